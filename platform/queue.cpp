// The message queue: sending, posting, taking messages, translating keys and the
// default processing; and how input events of the screen become messages.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/detail/state.h"
#include "platform/input.h"
#include "platform/memory_report.h"
#include "platform/services/clipboard.h"
#include "platform/services/session_end.h"
#include "platform/window.h"

namespace plat {
namespace detail {

// Turns screen input into window messages, hands them out one by one and supplies the default
// handling. pump_input collects raw events; take_queued routes them through handle when neither
// message queue has a match, and take_other then offers quit, paint and timers. get_message
// repeats this with wait_for_input in between, and dispatch_message passes the result on through
// call_proc, which keeps a hold on the window for the length of the call and answers 0 if there is
// none. Handlers can destroy windows, so code here keeps ids across calls and looks records up
// again.
Result call_proc(std::uint32_t window, unsigned message, WParam wparam, LParam lparam)
{
    auto keep = hold(window);
    if (!keep || !keep->proc) return 0;
    return keep->proc(Window{window}, message, wparam, lparam);
}

// Stamps the message with the time and pointer of this moment; took later gives them out through
// message_time and message_pointer. The id is not checked here, post_message does that.
void queue_message(std::uint32_t window, unsigned message, WParam wparam, LParam lparam)
{
    auto& st = state();
    st.queue.push_back(Message{Window{window}, message, wparam, lparam, tick_count(), st.pointer});
}

// Events still waiting in state().input name no window yet, so the two message queues are enough.
void drop_messages_of(std::uint32_t window)
{
    std::erase_if(state().queue, [&](const Message& m) { return m.window.id == window; });
    std::erase_if(state().input_queue, [&](const Message& m) { return m.window.id == window; });
}

namespace {

// Input messages have a queue of their own so that take_queued can put posted messages ahead of
// them.
void queue_input(std::uint32_t window, unsigned message, WParam wparam, LParam lparam)
{
    auto& st = state();
    st.input_queue.push_back(Message{Window{window}, message, wparam, lparam, tick_count(), st.pointer});
}

// These bits lie above the low 21, which key uses for the character.
constexpr LParam alt_bit = LParam(1) << 29;
constexpr LParam released_bit = LParam(1) << 31;

// Uses the physical state, which follows events as they are routed; key_state changes later, when
// a key message is taken. Entries 1 and 2 are the left and right mouse buttons, set by button.
WParam mouse_flags()
{
    auto& st = state();
    WParam f = 0;
    if (st.key_physical[1]) f |= mouse_left;
    if (st.key_physical[2]) f |= mouse_right;
    if (st.key_physical[key::shift]) f |= mouse_shift;
    if (st.key_physical[key::control]) f |= mouse_control;
    return f;
}

bool in_client(const WindowRecord& w, Point screen)
{
    Point c = screen_to_client(Window{w.id}, screen);
    Size s = client_size_of(w);
    // The right and bottom limits are outside: a client 100 wide takes x from 0 to 99.
    return c.x >= 0 && c.y >= 0 && c.x < s.width && c.y < s.height;
}

// The window a mouse event at this point is for: the capture window, or the
// deepest visible window under it; none when a disabled window is in the way.
WindowRecord* mouse_target(Point screen)
{
    auto& st = state();
    // Capture comes before any test of place, visibility or enabled state.
    if (auto* c = find(st.capture)) return c;
    for (auto t : st.top_levels) {
        auto* w = find(t);
        if (!w || !w->visible || w->minimised || !w->rect.contains(screen)) continue;
        if (!w->enabled) return nullptr;
        // Goes one level down each round. The point is converted again every time because child
        // rectangles are relative to their parent's client area, and a point on a window's own
        // frame ends the descent there.
        for (;;) {
            Point c = screen_to_client(Window{w->id}, screen);
            WindowRecord* hit = nullptr;
            if (in_client(*w, screen))
                for (auto id : w->children)
                    if (auto* ch = find(id); ch && ch->visible && ch->rect.contains(c)) {
                        hit = ch;
                        break;
                    }
            if (!hit) return w;
            if (!hit->enabled) return nullptr;
            w = hit;
        }
    }
    return nullptr;
}

void mouse_move(Point p)
{
    auto& st = state();
    st.pointer = p;
    // While a frame part is being dragged the move belongs to the drag, and no window gets a
    // message for it.
    if (st.drag.kind != NonClientDrag::Kind::none) {
        nonclient_drag_move(p);
        return;
    }
    WindowRecord* w = mouse_target(p);
    if (!w) return;
    bool captured = st.capture == w->id;
    // A window with capture skips this test, so it also gets moves outside its client area, with
    // coordinates that may be negative.
    if (!captured && !in_client(*w, p)) {
        apply_cursor(nonclient_cursor(*w, p));
        return;
    }
    if (!captured && w->cursor) apply_cursor(w->cursor);
    // consecutive moves to one window are merged, as only the latest position matters
    Point c = screen_to_client(Window{w->id}, p);
    // Just the last entry is looked at, so a move is not merged across a click or key queued in
    // between.
    if (!st.input_queue.empty() && st.input_queue.back().message == msg::mouse_move &&
        st.input_queue.back().window.id == w->id)
        st.input_queue.pop_back();
    queue_input(w->id, msg::mouse_move, mouse_flags(), point_param(c));
}

// Tells each ancestor up to the top-level window about the press, with the point in that
// ancestor's client coordinates. It stops if the child is destroyed by a handler.
void notify_parents(WindowRecord& w, unsigned message, Point screen)
{
    std::uint32_t child = w.id;
    int id = w.control_id;
    auto* cur = &w;
    while (cur && cur->is_child()) {
        auto* p = find(cur->parent);
        if (!p) break;
        Point c = screen_to_client(Window{p->id}, screen);
        std::uint32_t pid = p->id;
        call_proc(pid, msg::parent_notify, make_param(message, unsigned(id)), point_param(c));
        if (!find(child)) return;
        // The parent may have been destroyed by its own handler; the lookup then gives null and
        // ends the loop.
        cur = find(pid);
    }
}

void button(Point p, int b, bool down)
{
    auto& st = state();
    st.pointer = p;
    // Recorded before any early return below, so the physical state stays right even when no
    // window gets the event.
    st.key_physical[b == 2 ? 2 : 1] = down;
    // A click while Alt is held makes the later release of Alt part of a chord, as another key
    // would.
    if (down && st.key_physical[key::alt]) st.alt_chord = true;
    // The release goes to the drag wherever the pointer is, before a target is sought.
    if (!down && st.drag.kind != NonClientDrag::Kind::none) {
        nonclient_drag_release(p);
        return;
    }
    WindowRecord* w = mouse_target(p);
    if (!w) return;
    bool captured = st.capture == w->id;
    if (down && st.help_mode) {
        // after the caption's "?" button, a click asks for help about the window under it
        st.help_mode = false;
        // The structure lives on this stack, which works because call_proc returns after the
        // handler is done.
        HelpInfo info{HelpContext::window, w->control_id, Window{w->id}, p};
        call_proc(w->id, msg::help, 0, LParam(&info));
        // The release belonging to this click is dropped when it arrives, so no window gets an up
        // message without its press.
        st.swallow_release = true;
        return;
    }
    if (!down && st.swallow_release) {
        st.swallow_release = false;
        return;
    }
    // The window is activated before the press is delivered. Windows under a top-level window with
    // ex_no_activate, and windows with capture, leave activation as it is.
    if (down && !captured && !(top_record(w)->ex_style & ex_no_activate)) {
        std::uint32_t id = w->id;
        WindowRecord* top = top_record(w);
        if (st.active != top->id || (st.focus != top->id && !is_child(Window{top->id}, Window{st.focus})))
            set_active_window(Window{top->id});
        // Tested again because set_active_window may have changed the focus; a focus already
        // within the window is left alone.
        if (st.focus != top->id && !is_child(Window{top->id}, Window{st.focus})) set_focus(Window{top->id});
        // Activation may run handlers that destroy the window, so the pointer is fetched anew.
        w = find(id);
        if (!w) return;
    }
    if (!captured && !in_client(*w, p)) {
        if (down) {
            // a press on a child's frame (an MDI child's caption) is told to its parents too
            std::uint32_t id = w->id;
            if (w->is_child()) notify_parents(*w, b == 2 ? msg::right_down : msg::left_down, p);
            // The parents' handlers ran just before, so the window is looked up again before its
            // frame is operated.
            if (auto* still = find(id)) nonclient_press(*still, p, b);
        }
        return;
    }
    Point c = screen_to_client(Window{w->id}, p);
    unsigned message = b == 2 ? (down ? msg::right_down : msg::right_up) : (down ? msg::left_down : msg::left_up);
    if (down) {
        std::uint32_t now = tick_count();
        // A third quick click is not a second double: four in a row give down, double, down,
        // double. As well as the time and distance, the window and the button must match.
        bool dbl = !st.last_was_double && (w->class_style & class_double_clicks) && st.last_click_window == w->id &&
                   st.last_click_button == b && now - st.last_click_time <= double_click_ms &&
                   std::abs(p.x - st.last_click_point.x) <= 4 && std::abs(p.y - st.last_click_point.y) <= 4;
        st.last_click_window = w->id;
        st.last_click_button = b;
        st.last_click_time = now;
        st.last_click_point = p;
        st.last_was_double = dbl;
        if (dbl) message = b == 2 ? msg::right_double : msg::left_double;
        std::uint32_t id = w->id;
        // The parents hear of the press before the child's message is queued, and the queuing is
        // skipped if they destroy the child.
        notify_parents(*w, b == 2 ? msg::right_down : msg::left_down, p);
        if (!find(id)) return;
    }
    queue_input(w->id, message, mouse_flags(), point_param(c));
}

// Keys go to the focus window, or to the active window if the focus names none that exists; 0
// means the key is dropped.
std::uint32_t key_target()
{
    auto& st = state();
    if (find(st.focus)) return st.focus;
    return find(st.active) ? st.active : 0;
}

void wheel(Point p, int notches)
{
    state().pointer = p;
    // The point is passed in screen coordinates, unlike the move and button messages, so it stays
    // valid when default_window_proc hands the message up to a parent.
    if (WindowRecord* w = mouse_target(p))
        queue_input(w->id, msg::mouse_wheel, make_param(unsigned(mouse_flags()), unsigned(notches * wheel_notch)),
                    point_param(p));
}

void key(unsigned k, unsigned character, bool down)
{
    auto& st = state();
    k &= 255;
    bool chord = st.alt_chord;
    // A fresh press of Alt starts without a chord. The test of the physical state keeps Alt's own
    // repeated presses from clearing one already made.
    if (k == key::alt && down && !st.key_physical[key::alt]) st.alt_chord = false;
    else if (down && k != key::alt && st.key_physical[key::alt]) st.alt_chord = true;
    st.key_physical[k] = down;
    std::uint32_t target = key_target();
    if (!target) return;
    // The second test is needed for the release of Alt itself, whose physical state has just been
    // set to up.
    bool alt = st.key_physical[key::alt] || k == key::alt;
    unsigned message = alt ? (down ? msg::system_key_down : msg::system_key_up) : (down ? msg::key_down : msg::key_up);
    // The character is stored plus one so that 0 can mean none: 65 travels as 66, and
    // translate_message takes the one off again.
    LParam lp = LParam(character ? (character + 1) & 0x1fffff : 0);
    if (alt) lp |= alt_bit;
    if (!down) lp |= released_bit;
    if (k == key::alt && !down && chord) lp |= alt_chord_bit;
    queue_input(target, message, k, lp);
}

// Decodes UTF-8 and queues one character message per code point.
void text(const std::string& utf8)
{
    std::uint32_t target = key_target();
    if (!target) return;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = c;
        int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        // Keeps the payload bits of the lead byte: the mask is 0x1f, 0x0f or 0x07 for one, two or
        // three further bytes. The bytes c3 a9 give 3, then 3 * 64 + 41 = 233.
        if (extra) cp = c & (0x3f >> extra);
        ++i;
        // A sequence cut short by the end of the string ends there, without reading past it.
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3f);
        queue_input(target, msg::character, cp, 0);
    }
}

void resize(Size s)
{
    auto& st = state();
    // A desktop frame is fitted to the new size; any other frame is moved to 0, 0 and made as
    // large as the screen.
    if (auto* f = find(st.frame); f && f->desktop) fit_frame_to_screen(s);
    else if (f) move_window(Window{f->id}, 0, 0, s.width, s.height, true);
    mark_screen_dirty();
}

// The window manager changed the desktop window's state: the frame follows
// (without asking the desktop again).
void desktop_state(InputEvent::Kind kind)
{
    auto* f = find(state().frame);
    if (!f || !f->desktop) return;
    using K = InputEvent::Kind;
    if (kind == K::minimised) {
        // A repeated event changes nothing, so the size message is sent once per minimising.
        if (f->minimised) return;
        f->minimised = true;
        call_proc(f->id, msg::size, size_minimised, 0);
    } else {
        bool was_min = f->minimised, was_max = f->maximised;
        f->minimised = false;
        // A window minimised while maximised comes back maximised even if the event says restored;
        // restored from the normal or maximised state clears the flag.
        f->maximised = kind == K::maximised || (was_min && was_max);
        if (was_min) {
            f->nc_dirty = true;
            invalidate(Window{f->id}, true);
        }
        if (was_min || was_max != f->maximised) {
            // No client area has this size, so the comparison in send_size_if_changed finds a
            // difference and the message goes out even if the size is what it was.
            f->client_size_sent = {-1, -1};
            send_size_if_changed(*f);
        }
    }
    mark_screen_dirty();
}

void handle(const InputEvent& e)
{
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::mouse_move: mouse_move(e.point); break;
    case K::button_down: button(e.point, e.button, true); break;
    case K::button_up: button(e.point, e.button, false); break;
    case K::key_down: key(e.key, e.character, true); break;
    case K::key_up: key(e.key, e.character, false); break;
    case K::text: text(e.text); break;
    case K::resize: resize({e.point.x, e.point.y}); break;
    case K::expose:
        // shown again: the picture goes up at once, before anything else is done
        mark_screen_dirty();
        present_screen();
        break;
    case K::minimised:
    case K::maximised:
    case K::restored: desktop_state(e.kind); break;
    case K::wheel: wheel(e.point, e.wheel); break;
    case K::close: {
        auto& st = state();
        // Closing is left to the frame's window procedure; with no frame there is nobody to ask,
        // so the program is told to quit.
        if (find(st.frame)) queue_message(st.frame, msg::close, 0, 0);
        else post_quit_message(0);
        break;
    }
    }
}

}  // namespace

// Collects events without routing them. The wait of up to timeout_ms applies to the first event;
// those already there after it are taken without waiting.
void pump_input(std::uint32_t timeout_ms)
{
    auto& st = state();
    // other programs asking for what was copied are answered as input is taken,
    // and the end of the session is met wherever input is being taken
    clipboard_serve_desktop();
    serve_session_end();
    if (st.screen) {
        InputEvent e;
        bool first = true;
        while (st.screen && st.screen->next_event(e, first ? timeout_ms : 0)) {
            st.input.push_back(std::move(e));
            first = false;
        }
    }
}

bool route_next_input()
{
    auto& st = state();
    if (st.input.empty()) return false;
    InputEvent e = std::move(st.input.front());
    // Removed before it is handled, because handlers may take messages themselves and would
    // otherwise route the same event again.
    st.input.pop_front();
    handle(e);
    return true;
}

}  // namespace detail

using namespace detail;

// Calls the window procedure directly, ahead of anything queued, and returns its result.
Result send_message(Window w, unsigned message, WParam wparam, LParam lparam)
{
    return call_proc(w.id, message, wparam, lparam);
}

int post_message(Window w, unsigned message, WParam wparam, LParam lparam)
{
    // A null window is accepted and the message queued without one, which dispatch_message then
    // ignores; an id that no longer exists is refused with 0.
    if (w && !find(w)) return 0;
    queue_message(w.id, message, wparam, lparam);
    return 1;
}

// Sets a flag instead of queuing, so messages already waiting are taken before quit is reported.
void post_quit_message(int code)
{
    auto& st = state();
    st.quit_pending = true;
    st.quit_code = code;
}

namespace {

bool is_key_message(unsigned m)
{
    return m == msg::key_down || m == msg::key_up || m == msg::system_key_down || m == msg::system_key_up;
}

// Brings the state that programs ask about up to the message just taken. Key state changes here
// and not when the key is pressed, so it fits the message being handled.
void took(const Message& m)
{
    auto& st = state();
    st.message_time = m.time;
    st.message_pointer = m.pointer;
    if (is_key_message(m.message)) {
        bool down = m.message == msg::key_down || m.message == msg::system_key_down;
        st.key_state[m.wparam & 255] = down;
    }
}

bool take_from(std::deque<Message>& q, Message& out, Peek mode, bool key_downs_only)
{
    for (auto it = q.begin(); it != q.end(); ++it) {
        // Other messages are passed over and stay queued in their order.
        if (key_downs_only && it->message != msg::key_down && it->message != msg::system_key_down) continue;
        out = *it;
        // A mere look leaves the message in place and does not touch message time, pointer or key
        // state.
        if (mode == Peek::remove) {
            q.erase(it);
            took(out);
        }
        return true;
    }
    return false;
}

// Posted messages first, then input. Input events are routed one at a time as
// they are reached, so that each goes to the focus and capture the messages
// before it have left behind.
bool take_queued(Message& out, Peek mode, bool key_downs_only)
{
    auto& st = state();
    for (;;) {
        // routing an event may post messages (a close from the caption, a menu's choice)
        if (take_from(st.queue, out, mode, key_downs_only)) return true;
        if (take_from(st.input_queue, out, mode, key_downs_only)) return true;
        // An event may yield no message, or none that is wanted, so the queues are searched again
        // after each one until no event is left.
        if (!route_next_input()) return false;
    }
}

bool take_other(Message& out, Peek mode)
{
    auto& st = state();
    if (st.quit_pending) {
        out = Message{Window{}, msg::quit, WParam(st.quit_code), 0, tick_count(), st.pointer};
        // Looking without removing leaves the quit pending for the next call.
        if (mode == Peek::remove) st.quit_pending = false;
        return true;
    }
    // Repeats and frames come before the search for painting, so what a scroll step invalidates is
    // found at once.
    nonclient_repeat();
    flush_nonclient();
    if (auto* w = window_needing_paint()) {
        // Made on the spot from the update region and not queued, so it is offered again until
        // that region is emptied.
        out = Message{Window{w->id}, msg::paint, 0, 0, tick_count(), st.pointer};
        return true;
    }
    // Timers come last: a due timer waits while any window still needs painting.
    if (take_due_timer(out, mode == Peek::remove)) {
        if (mode == Peek::remove) took(out);
        return true;
    }
    return false;
}

}  // namespace

namespace {

// While this is null, report_out_of_memory returns without doing anything.
OutOfMemoryReport g_out_of_memory_report = nullptr;
// How often memory failed again while the report was shown.
int g_failures_in_report = 0;
char g_last_words[512] = "20\n";  // message 20 by its number until its text is set

// One attempt at taking a message: true with out set when one was taken.
// Memory that cannot be had drops the step (an input event, a frame being
// drawn, which is drawn again) after the report.
bool take_one(Message& out, Peek mode, bool key_downs_only)
{
    try {
        pump_input(0);
        if (take_queued(out, mode, key_downs_only)) return true;
        // A caller asking for key presses alone is not given quit, paint or timer messages, and
        // sets off no drawing.
        return !key_downs_only && take_other(out, mode);
    } catch (const std::bad_alloc&) {
        report_out_of_memory();
        return false;
    }
}

// Nothing to take: the picture goes up, and input (or the next timer) is waited for.
void wait_for_input()
{
    present_screen();
    bool any = false;
    std::uint32_t due = next_timer_due(any);
    std::uint32_t now = tick_count();
    // With the clock held, time does not pass by waiting: it is moved straight to the next timer
    // if one lies ahead, otherwise input is awaited briefly.
    if (clock_is_held()) {
        if (any && due > now) advance_clock(due - now);
        else pump_input(10);
        return;
    }
    // No wait is longer than 100 ms. A timer due in 250 waits 100 and is looked at again, one due
    // in 30 waits 30, and one overdue does not wait.
    std::uint32_t wait = any ? (due > now ? std::min<std::uint32_t>(due - now, 100) : 0) : 100;
    if (state().drag.kind == NonClientDrag::Kind::scroll)
        wait = std::min<std::uint32_t>(wait, 10);  // a held scroll-bar press repeats
    pump_input(wait);
}

}  // namespace

// Returns the earlier report so that the caller can put it back.
OutOfMemoryReport set_out_of_memory_report(OutOfMemoryReport report)
{
    const OutOfMemoryReport was = g_out_of_memory_report;
    g_out_of_memory_report = report;
    return was;
}

void report_out_of_memory()
{
    // The report's own box takes messages too: a failure there is not
    // reported again, but counts as the report failing.
    static bool reporting = false;
    if (!g_out_of_memory_report) return;
    if (reporting) {
        out_of_memory_report_failed();
        return;
    }
    reporting = true;
    try {
        g_out_of_memory_report();
    } catch (const std::bad_alloc&) {
    }
    // Reached after a failed report too, so a later shortage is reported again.
    reporting = false;
}

namespace {

// Writes the text from its fixed buffer and leaves with status 1; _exit runs no destructors or
// exit handlers.
[[noreturn]] void end_without_a_report()
{
    // write, not stdio: nothing here may need memory.
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, g_last_words, std::strlen(g_last_words));
    ::_exit(1);
}

}  // namespace

// Starts the count of failures afresh for a new report.
void out_of_memory_report_begins() { g_failures_in_report = 0; }

void out_of_memory_report_failed()
{
    // The first failure during a report is tolerated, the second ends the program.
    if (++g_failures_in_report >= 2) end_without_a_report();
}

void set_out_of_memory_last_words(const char* text)
{
    // Two bytes are kept for the newline and the terminator: a text of 600 is cut to 510, with the
    // newline at 510 and the terminator at 511. A null text leaves just the newline.
    const std::size_t n = text ? std::min(std::strlen(text), sizeof g_last_words - 2) : 0;
    if (n > 0) std::memcpy(g_last_words, text, n);
    g_last_words[n] = '\n';
    g_last_words[n + 1] = '\0';
}

// Returns when a message has been taken: 0 for quit, 1 for any other. A shortage of memory does
// not end the loop, as take_one and the handler below report it and the next round tries again.
int get_message(Message& out)
{
    for (;;) {
        if (take_one(out, Peek::remove, false)) return out.message == msg::quit ? 0 : 1;
        try {
            wait_for_input();
        } catch (const std::bad_alloc&) {
            report_out_of_memory();
        }
    }
}

// Does not wait: 0 means that nothing suitable was there, or that memory ran out on the way.
int peek_message(Message& out, Peek mode, bool key_downs_only) { return take_one(out, mode, key_downs_only) ? 1 : 0; }

int translate_message(const Message& m)
{
    if (m.message != msg::key_down && m.message != msg::system_key_down) return 0;
    // The low 21 bits hold the character plus one, as key stored it; 0 means the key makes none.
    unsigned ch = unsigned(m.lparam & 0x1fffff);
    if (ch == 0) return 0;
    // the character comes next, before anything else waiting
    auto& st = state();
    // The time and pointer are those of the key press, and of its flags the Alt bit alone is kept.
    st.queue.push_front(Message{m.window, m.message == msg::key_down ? msg::character : msg::system_character, ch - 1,
                                m.lparam & (LParam(1) << 29), m.time, m.pointer});
    return 1;
}

Result dispatch_message(const Message& m)
{
    if (!m.window) return 0;
    return call_proc(m.window.id, m.message, m.wparam, m.lparam);
}

Result default_window_proc(Window w, unsigned message, WParam wparam, LParam lparam)
{
    auto* r = find(w);
    if (!r) return 0;
    switch (message) {
    case msg::close: destroy_window(w); return 0;
    case msg::paint: {
        PaintInfo pi;
        // The paint is begun and ended even though nothing is drawn, because take_other keeps
        // offering paint while the update region is not empty.
        begin_paint(w, pi);
        end_paint(w, pi);
        return 0;
    }
    case msg::erase_background: {
        if (!r->background) return 0;
        Dc dc{std::uint32_t(wparam)};
        fill_rect(dc, get_client_rect(w), r->background);
        return 1;
    }
    case msg::query_end_session: return 1;
    case msg::system_command: return default_system_command(*r, wparam);
    case msg::mouse_wheel: {
        // three lines a notch on a shown bar (the vertical one first), else up to the parent
        int lines = -3 * wheel_distance(wparam) / wheel_notch;
        bool vertical = r->vbar.shown;
        if (lines && (vertical || r->hbar.shown)) {
            unsigned m = vertical ? msg::vscroll : msg::hscroll;
            // One notch up gives lines -3 and so three line_up messages. The lookup stops the loop
            // if a handler destroys the window.
            for (int i = 0; i < std::abs(lines) && find(w); ++i)
                send_message(w, m, make_param(lines < 0 ? scroll::line_up : scroll::line_down, 0), 0);
            send_message(w, m, make_param(scroll::end, 0), 0);
            return 0;
        }
        // Limited to children, because for a top-level window get_parent gives the owner, which
        // should not scroll in its place.
        Window up = r->is_child() ? get_parent(w) : Window{};
        return up ? send_message(up, message, wparam, lparam) : 0;
    }
    case msg::set_font:
        r->font = std::uint32_t(wparam);
        // The font is stored in either case; the caller chooses through lparam whether the window
        // is redrawn.
        if (lparam) invalidate(w, true);
        return 0;
    case msg::get_font: return Result(r->font);
    case msg::help: {
        // help goes up to the parent, or from a top-level window to its owner
        Window up = get_parent(w);
        return up ? send_message(up, msg::help, wparam, lparam) : 0;
    }
    case msg::key_down:
        if (wparam == key::f1) {
            HelpInfo info{HelpContext::window, r->control_id, w, state().pointer};
            send_message(w, msg::help, 0, LParam(&info));
        }
        return 0;
    case msg::system_key_down:
        if (wparam == key::f4) {
            // Alt and F4 close the whole top-level window even when a control inside it has the
            // focus.
            post_message(top_level_of(w), msg::close);
            return 0;
        }
        return menu_bar_key(w, message, wparam, lparam);
    case msg::system_key_up:
    case msg::system_character: return menu_bar_key(w, message, wparam, lparam);
    default: return 0;
    }
}

// Belongs to the last message removed through took; looking at a message without removing it
// leaves this unchanged.
std::uint32_t message_time() { return state().message_time; }

Point message_pointer() { return state().message_pointer; }

}  // namespace plat
