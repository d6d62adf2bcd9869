// Window timers on the message clock.
#include <algorithm>

#include "platform/clock.h"
#include "platform/detail/state.h"
#include "platform/timer.h"

namespace plat {
namespace detail {

// With remove false the entry keeps its due time, so a peek followed by a take finds the timer
// still due.
bool take_due_timer(Message& out, bool remove)
{
    auto& st = state();
    std::uint32_t now = tick_count();
    // the timer overdue longest goes first
    TimerRecord* best = nullptr;
    // Times are compared by signed difference, so the order survives the 32-bit counter wrapping:
    // due 0xFFFFFFF0 with now 0x10 gives 32, which counts as overdue.
    for (auto& t : st.timers)
        if (std::int32_t(now - t.due) >= 0 && (!best || std::int32_t(best->due - t.due) > 0)) best = &t;
    if (!best) return false;
    out = Message{Window{best->window}, msg::timer, WParam(best->id), 0, now, st.pointer};
    // With interval 100 and due 1000, a take at 1350 sets 1450, not 1100.
    if (remove) best->due = now + best->interval;  // one message per elapsed interval, never a backlog
    return true;
}

// When any comes back false, the returned 0 is no time at all.
std::uint32_t next_timer_due(bool& any)
{
    any = false;
    std::uint32_t best = 0;
    std::uint32_t now = tick_count();
    for (auto& t : state().timers) {
        if (!any || std::int32_t(t.due - best) < 0) best = t.due;
        any = true;
    }
    // a held scroll-bar press repeats like a timer
    const auto& d = state().drag;
    if (d.kind == NonClientDrag::Kind::scroll && d.code != scroll::thumb_track) {
        if (!any || std::int32_t(d.next_repeat - best) < 0) best = d.next_repeat;
        any = true;
    }
    // An overdue entry is answered as now, so the result never lies in the past.
    if (any && std::int32_t(best - now) < 0) best = now;
    return best;
}

void forget_window_timers(std::uint32_t window)
{
    std::erase_if(state().timers, [&](const TimerRecord& t) { return t.window == window; });
}

}  // namespace detail

using namespace detail;

int set_timer(Window w, unsigned id, unsigned interval_ms)
{
    if (!find(w)) return 0;
    auto& timers = state().timers;
    // Restarting drops the old entry first, so a window and id pair occurs at most once.
    std::erase_if(timers, [&](const TimerRecord& t) { return t.window == w.id && t.id == id; });
    // An interval of 0 would leave the timer due again in the very tick it was taken.
    unsigned interval = std::max(1u, interval_ms);
    timers.push_back(TimerRecord{w.id, id, interval, tick_count() + interval});
    return 1;
}

int kill_timer(Window w, unsigned id)
{
    auto& timers = state().timers;
    auto before = timers.size();
    std::erase_if(timers, [&](const TimerRecord& t) { return t.window == w.id && t.id == id; });
    return timers.size() != before ? 1 : 0;
}

}  // namespace plat
