// Keyboard focus, mouse capture, key state and the pointer.
#include "platform/detail/state.h"
#include "platform/input.h"
#include "platform/window.h"

namespace plat {
namespace detail {

// Clears every input role the window id holds, so that no later input is aimed at it. No handler
// is called: the window hears no kill_focus.
void forget_window_input(std::uint32_t window)
{
    auto& st = state();
    if (st.focus == window) st.focus = 0;
    if (st.capture == window) st.capture = 0;
    if (st.pointer_window == window) st.pointer_window = 0;
    if (st.last_click_window == window) st.last_click_window = 0;
    if (st.drag.window == window) st.drag = NonClientDrag{};
}

}  // namespace detail

using namespace detail;

Window set_focus(Window w)
{
    auto& st = state();
    if (w) {
        auto* r = find(w);
        // A refused window answers none and leaves the focus where it was; an empty w passes and
        // takes the focus away.
        if (!r || r->destroying || !r->enabled) return {};
    }
    std::uint32_t old = st.focus;
    if (old == w.id) return Window{old};
    // While the old window hears that it loses the focus, nobody has it; a focus
    // change made by that window's handler wins over this one.
    st.focus = 0;
    if (find(old)) call_proc(old, msg::kill_focus, window_param(w), 0);
    if (st.focus != 0) return Window{old};
    // The kill_focus handler may have destroyed w, so it is looked up again.
    if (!w || !find(w)) return Window{old};
    st.focus = w.id;
    if (auto* top = top_record(find(w))) {
        // Recorded along with the focus, before a top-level window that is not yet active is
        // activated.
        top->last_focus = w.id;
        if (st.active != top->id) set_active_window(Window{top->id});
    }
    call_proc(w.id, msg::set_focus, WParam(old), 0);
    return Window{old};
}

Window get_focus() { return Window{find(state().focus) ? state().focus : 0}; }

Window set_capture(Window w)
{
    auto& st = state();
    std::uint32_t old = st.capture;
    // An unknown or empty window leaves the capture unchanged; release_capture is the way to end
    // it.
    if (find(w)) st.capture = w.id;
    return Window{old};
}

void release_capture() { state().capture = 0; }

Window get_capture() { return Window{find(state().capture) ? state().capture : 0}; }

// The mask keeps the index within 0 to 255, so code 321 reads the entry of 65.
bool key_is_down(unsigned key_code) { return state().key_state[key_code & 255]; }

Point pointer_position() { return state().pointer; }

void set_pointer_position(Point screen)
{
    auto& st = state();
    st.pointer = screen;
    if (st.screen) st.screen->warp_pointer(screen);
    // The move is also queued as input, with or without a screen, so it is handled like a move of
    // the mouse.
    InputEvent e;
    e.kind = InputEvent::Kind::mouse_move;
    e.point = screen;
    st.input.push_back(e);
}

}  // namespace plat
