/*
 * Runs the loops that keep a box, dialog or menu in front until it is answered. Each round of
 * run_modal_loop takes a waiting message first, then gives the running operation a turn if asked
 * to, then runs a queued answer, and blocks for input only on the desktop screen. A caller that
 * wants other windows to wait calls disable_for_modal before the loop and hands its result to
 * enable_after_modal afterwards. The queued answers and the count of abandoned loops are shared by
 * all loops, nested ones included, until reset_modal clears them.
 */
#include "platform/dialogs/modal.h"

#include <cstring>
#include <deque>
#include <new>

#include "platform/detail/extensions.h"
#include "platform/memory_report.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace plat {
namespace {

struct Scripts {
    std::deque<std::function<void(Window)>> answers;
    int abandoned = 0;
};

Scripts& scripts()
{
    static Scripts s;
    return s;
}

bool on_desktop() { return std::strcmp(screen_name(), "sdl") == 0; }

OperationTurn operation_turn = nullptr;
bool in_turn = false;

// The operation's turn, never within itself (a box it opens waits as any box).
bool give_turn()
{
    if (!operation_turn || in_turn) return false;
    in_turn = true;
    const bool took = operation_turn();
    in_turn = false;
    return took;
}

// Handles one message; false when it was the quit message (posted again for the outer loop).
bool handle(const Message& m, const std::function<bool(const Message&)>& filter)
{
    if (m.message == msg::quit) {
        // Nested loops each take the quit message and post it again, so every one of them ends in
        // turn with the same exit code.
        post_quit_message(int(m.wparam));
        return false;
    }
    // A modal loop is a boundary too: memory that cannot be had for one
    // message drops it, and the box or menu stays for the next.
    try {
        if (filter && filter(m)) return true;
        translate_message(m);
        dispatch_message(m);
    } catch (const std::bad_alloc&) {
        report_out_of_memory();
    }
    // This runs even when the handler painted nothing or ran out of memory, so the same paint is
    // not left owing.
    if (m.message == msg::paint) validate(m.window);
    return true;
}

}  // namespace

OperationTurn set_operation_turn(OperationTurn turn)
{
    const OperationTurn was = operation_turn;
    operation_turn = turn;
    return was;
}

bool run_modal_loop(Window modal, const std::function<bool()>& done, const std::function<bool(const Message&)>& filter,
                    bool gives_turns)
{
    auto& s = scripts();
    while (!done() && is_window(modal)) {
        Message m;
        if (peek_message(m, Peek::remove)) {
            if (!handle(m, filter)) return false;
            continue;
        }
        // The turn comes before the look at the queue, so an operation that always has more to do
        // cannot hold back a queued answer.
        const bool turned = gives_turns && give_turn();
        if (!s.answers.empty()) {
            // The answer leaves the queue before it runs: it may open another box, whose loop must
            // find the next answer at the front.
            auto answer = std::move(s.answers.front());
            s.answers.pop_front();
            answer(modal);
            continue;
        }
        if (turned) continue;
        if (!on_desktop()) {
            ++s.abandoned;
            return false;
        }
        if (!get_message(m)) {
            post_quit_message(int(m.wparam));
            return false;
        }
        if (!handle(m, filter)) return false;
    }
    // True also when the window was destroyed without done() holding; the caller has to tell the
    // two apart.
    return true;
}

std::vector<Window> disable_for_modal(Window owner, bool whole_program)
{
    std::vector<Window> out;
    if (owner && !whole_program) {
        Window top = top_level_of(owner);
        // A window already disabled, say by an outer box, stays off the list, so closing the inner
        // box does not enable it too early.
        if (is_enabled(top)) {
            enable_window(top, false);
            out.push_back(top);
        }
        return out;
    }
    for (Window t : top_level_windows())
        if (is_enabled(t)) {
            enable_window(t, false);
            out.push_back(t);
        }
    return out;
}

void enable_after_modal(const std::vector<Window>& disabled, Window activate)
{
    // Enabling comes first, so the window to activate is no longer disabled when it is activated.
    for (Window w : disabled) enable_window(w, true);
    if (activate && is_window(activate)) set_active_window(top_level_of(activate));
}

namespace modal_detail {
void reset_modal() { scripts() = Scripts{}; }
}  // namespace modal_detail

}  // namespace plat

namespace plat::testing {

void answer_modal(std::function<void(Window)> answer) { scripts().answers.push_back(std::move(answer)); }
int modal_answers_left() { return int(scripts().answers.size()); }
int modal_loops_abandoned() { return scripts().abandoned; }

}  // namespace plat::testing
