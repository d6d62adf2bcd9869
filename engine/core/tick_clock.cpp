/*
 * Gives the millisecond count from the installed source, or from the steady clock when none is
 * set.
 */
#include "engine/core/tick_clock.h"

#include <chrono>

namespace {

std::function<std::uint32_t()>& Source()
{
    static std::function<std::uint32_t()> source;
    return source;
}

}  // namespace

std::uint32_t KagTickCount()
{
    if (Source()) return Source()();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::function<std::uint32_t()> SetTickSource(std::function<std::uint32_t()> source)
{
    auto old = std::move(Source());
    Source() = std::move(source);
    return old;
}
