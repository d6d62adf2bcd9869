#pragma once
// Waits on another program, a server, a window manager or a file last as long
// as a loaded machine takes (a sanitizer build on a busy machine can take
// minutes to start a session): no time of the test's own decides them. Only
// a wait far beyond anything a working program needs ends unanswered, so that
// what never comes fails saying what it was, before the test's own limit
// stops the whole test program without a word of why.
#include <chrono>
#include <functional>
#include <thread>

// The limit a test has in the test run (tests/CMakeLists.txt gives it).
#ifndef SORVEX_TEST_TIMEOUT_SECONDS
#define SORVEX_TEST_TIMEOUT_SECONDS 300
#endif

// Two thirds of the test's limit: minutes, with room left to say why.
inline constexpr int kHangSeconds = SORVEX_TEST_TIMEOUT_SECONDS * 2 / 3;

// Made as a wait begins; reached once it has lasted kHangSeconds, when what
// it waits for counts as never coming.
class HangCap {
public:
    bool Reached() const { return std::chrono::steady_clock::now() >= end_; }

private:
    std::chrono::steady_clock::time_point end_ = std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
};

// Looks at done every every_ms until it holds (true) or the cap is reached (false).
inline bool WaitUntil(const std::function<bool()>& done, int every_ms = 50)
{
    const HangCap cap;
    while (!done()) {
        if (cap.Reached()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(every_ms));
    }
    return true;
}
