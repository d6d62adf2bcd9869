// The message clock: real milliseconds, or held and moved by tests.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace plat {

namespace {

struct ClockState {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool held = false;
    std::uint32_t held_at = 0;
};

ClockState& clock_state()
{
    static ClockState c;
    return c;
}

std::uint32_t real_ticks()
{
    auto d = std::chrono::steady_clock::now() - clock_state().start;
    // the layer's clock starts at 1000 so that "long ago" fits below it
    return 1000u + std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

}  // namespace

std::uint32_t tick_count()
{
    auto& c = clock_state();
    return c.held ? c.held_at : real_ticks();
}

void hold_clock()
{
    auto& c = clock_state();
    if (!c.held) {
        c.held_at = real_ticks();
        c.held = true;
    }
}

void advance_clock(std::uint32_t ms)
{
    auto& c = clock_state();
    if (c.held) c.held_at += ms;
}

void release_clock() { clock_state().held = false; }

bool clock_is_held() { return clock_state().held; }

void sleep_ms(std::uint32_t ms)
{
    if (clock_is_held()) advance_clock(ms);
    else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace plat
