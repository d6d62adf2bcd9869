// Window classes, creation and destruction, the tree and the window's own data.
#include <algorithm>

#include "platform/detail/state.h"
#include "platform/input.h"
#include "platform/window.h"

namespace plat {
namespace detail {

// The function-local static is built on first use, so callers don't depend on the initialisation
// order of other globals.
State& state()
{
    static State s;
    return s;
}

// The pointer is borrowed and dies when destroy_window erases the record. After anything that runs
// a window procedure, look the id up again or keep a hold on it.
WindowRecord* find(std::uint32_t id)
{
    if (id == 0) return nullptr;
    auto& ws = state().windows;
    auto it = ws.find(id);
    return it == ws.end() ? nullptr : it->second.get();
}

// Shares ownership, so the record outlives its removal from the map for as long as the caller
// keeps the result.
std::shared_ptr<WindowRecord> hold(std::uint32_t id)
{
    auto& ws = state().windows;
    auto it = ws.find(id);
    return it == ws.end() ? nullptr : it->second;
}

}  // namespace detail

using namespace detail;

int register_class(const WindowClass& wc)
{
    if (wc.name.empty() || !wc.procedure) return 0;
    // emplace leaves an existing entry untouched, so a second registration under the same name
    // changes nothing and answers 0.
    return state().classes.emplace(wc.name, wc).second ? 1 : 0;
}

// Windows copy the procedure, style, background and cursor at creation, so existing ones keep
// working from their copies after this.
int unregister_class(const std::string& name) { return state().classes.erase(name) ? 1 : 0; }

namespace {

// Where a top-level window goes when the caller leaves the choice to the layer:
// cascading from the top-left corner, three quarters of the screen in size.
Rect default_top_level_rect(const WindowSpec& spec)
{
    int& cascade = state().cascade;
    int sw = system_metric(Metric::screen_width), sh = system_metric(Metric::screen_height);
    int x = spec.x, y = spec.y;
    // One missing coordinate replaces both. The step is 20 pixels and wraps after eight windows:
    // cascade 3 gives (60, 60), cascade 8 gives (0, 0) again.
    if (x == use_default || y == use_default) {
        x = 20 * (cascade % 8);
        y = 20 * (cascade % 8);
        ++cascade;
    }
    // On an 800 by 600 screen the default size is 600 by 450.
    int w = spec.width == use_default ? sw * 3 / 4 : spec.width;
    int h = spec.height == use_default ? sh * 3 / 4 : spec.height;
    return {x, y, x + w, y + h};
}

int or_zero(int v) { return v == use_default ? 0 : v; }

// The rectangle moved onto a screen of that size, and cut to it where larger.
Rect fit_on_screen(Rect r, Size screen)
{
    // The size is cut first, so that the position can be clamped against what remains: left 900
    // and width 300 on a screen 800 wide gives left 500, while width 1000 becomes 800 at left 0.
    int w = std::min(r.width(), screen.width), h = std::min(r.height(), screen.height);
    int x = std::clamp(r.left, 0, std::max(0, screen.width - w));
    int y = std::clamp(r.top, 0, std::max(0, screen.height - h));
    return {x, y, x + w, y + h};
}

// Puts a top-level window and then every window it owns (in their order) on top;
// a window that takes its own turn stays where it was.
void raise_top_level(std::uint32_t id)
{
    auto& tl = state().top_levels;
    // The list grows while it is walked, hence the index loop: if A owns B and B owns C, raising A
    // picks up B and then C. The search through moving keeps a window from being added twice. What
    // a skipped own-turn window owns isn't followed through it.
    std::vector<std::uint32_t> moving{id};
    for (std::size_t i = 0; i < moving.size(); ++i)
        for (auto t : tl)
            if (auto* r = find(t); r && r->owner == moving[i] && !(r->ex_style & ex_own_turn) &&
                                   std::find(moving.begin(), moving.end(), t) == moving.end())
                moving.push_back(t);
    // keep the relative order the owned windows had among themselves
    std::vector<std::uint32_t> owned(moving.begin() + 1, moving.end());
    // The order is read from positions in tl, so this must run before the moved ids are erased
    // from it.
    std::stable_sort(owned.begin(), owned.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::find(tl.begin(), tl.end(), a) < std::find(tl.begin(), tl.end(), b);
    });
    std::erase_if(tl, [&](std::uint32_t t) { return std::find(moving.begin(), moving.end(), t) != moving.end(); });
    std::vector<std::uint32_t> front = owned;
    // The front of the list is topmost, so the raised window goes in behind those it owns. With X,
    // C, A, B, where A owns B and C, raising A gives C, B, A, X.
    front.push_back(id);
    tl.insert(tl.begin(), front.begin(), front.end());
    mark_screen_dirty();
}

// Takes the id out of the ordering lists only; the record stays in the map until destroy_window
// erases it.
void unlink(WindowRecord& w)
{
    if (auto* p = find(w.parent); p && w.is_child()) std::erase(p->children, w.id);
    std::erase(state().top_levels, w.id);
}

}  // namespace

Window create_window(const WindowSpec& spec)
{
    auto& st = state();
    auto cls = st.classes.find(spec.class_name);
    // Built-in classes are registered when first asked for, and the lookup is then repeated
    // because the first one found nothing.
    if (cls == st.classes.end() && register_builtin_class(spec.class_name)) cls = st.classes.find(spec.class_name);
    if (cls == st.classes.end()) return {};
    bool child = (spec.style & style_child) != 0;
    WindowRecord* parent = find(spec.parent);
    // A child needs a live parent, while a top-level window whose owner is stale is simply created
    // without one.
    if (child && !parent) return {};
    auto rec = std::make_shared<WindowRecord>();
    rec->id = st.next_window_id++;
    rec->class_name = spec.class_name;
    rec->proc = cls->second.procedure;
    rec->class_style = cls->second.style;
    rec->background = cls->second.background;
    rec->cursor = cls->second.cursor;
    rec->text = spec.text;
    // Visibility lives in the record's own flag, and get_style puts the bit back. The window so
    // stays hidden during msg::create and is shown only at the end.
    rec->style = spec.style & ~style_visible;
    rec->ex_style = spec.ex_style;
    rec->enabled = (spec.style & style_disabled) == 0;
    rec->control_id = spec.control_id;
    rec->hbar.shown = (spec.style & style_hscroll) != 0;
    rec->vbar.shown = (spec.style & style_vscroll) != 0;
    if (child) {
        rec->parent = parent->id;
        // A child has no default placement: each value left to the layer becomes 0, so an
        // unspecified size is empty.
        rec->rect = {or_zero(spec.x), or_zero(spec.y), or_zero(spec.x) + or_zero(spec.width),
                     or_zero(spec.y) + or_zero(spec.height)};
        parent->children.push_back(rec->id);  // below its siblings
    } else {
        // the owner of a top-level window is itself a top-level window
        if (parent) rec->owner = top_record(parent)->id;
        rec->rect = default_top_level_rect(spec);
        st.top_levels.insert(st.top_levels.begin(), rec->id);  // above its owner too
        // The first top-level window that is neither a pop-up nor owned becomes the main frame.
        // Destroying it clears st.frame, so a later one can take the role.
        bool overlapped = !(spec.style & style_popup) && !rec->owner;
        if (overlapped && !st.frame) {
            // the main frame: on a desktop screen it is the window the user sees
            st.frame = rec->id;
            if (st.screen && st.screen->frame_fills_screen()) {
                // its client area keeps the size asked for; the decorations are
                // the desktop's. Neither is larger than the usable area (a
                // size kept at another scale or on a larger screen).
                const Rect usable = st.screen->usable_area();
                // With a usable area of 1024 by 768, a request for 1200 by 700 gives 1024 by 700.
                const Size outer{std::min(rec->rect.width(), usable.width()),
                                 std::min(rec->rect.height(), usable.height())};
                Size s = desktop_size_for(rec->style, rec->ex_style, outer);
                // The position goes over as the caller gave it, use_default included; the cascaded
                // position only went into rec->rect, which is replaced below.
                st.screen->open_frame({spec.x, spec.y}, s, outer, spec.text);
                rec->desktop = true;
                rec->rect = {0, 0, s.width, s.height};
            } else if (st.screen) {
                // on the in-memory screen it stays within the screen: a place
                // kept from a larger screen never puts it out of reach
                rec->rect = fit_on_screen(rec->rect, st.screen->size());
            }
        }
    }
    std::uint32_t id = rec->id;
    // The record must be in the map before msg::create, since the procedure is called by id and
    // may use its own handle at once.
    st.windows.emplace(id, rec);
    if (!child) ensure_surface(*rec);

    CreateInfo info;
    info.create_param = spec.create_param;
    // These pointers borrow from the record and the spec and are good only during the call; a
    // procedure that wants the strings later must copy them. The local rec keeps the class name
    // alive even if the window is destroyed meanwhile.
    info.class_name = rec->class_name.c_str();
    info.text = spec.text.c_str();
    info.style = spec.style;
    info.ex_style = spec.ex_style;
    info.rect = rec->rect;
    info.parent = spec.parent;
    info.control_id = spec.control_id;
    // A refusal takes the normal destruction path, so the procedure gets msg::destroy as well and
    // can release what it had set up.
    if (call_proc(id, msg::create, 0, LParam(&info)) == -1) {
        destroy_window(Window{id});
        return {};
    }
    // The procedure may have destroyed the window while handling msg::create, so the record is
    // looked up afresh.
    auto* w = find(id);
    if (!w) return {};
    send_size_if_changed(*w);
    // The size message runs the procedure again, hence another lookup before showing and one more
    // before answering.
    if ((spec.style & style_visible) && find(id)) show_window(Window{id}, Show::normal);
    return find(id) ? Window{id} : Window{};
}

namespace {

// Lists a window before its children, which gives msg::destroy its order from the top down.
void collect_subtree(std::uint32_t id, std::vector<std::uint32_t>& out)
{
    auto* w = find(id);
    if (!w) return;
    out.push_back(id);
    for (auto c : w->children) collect_subtree(c, out);
}

}  // namespace

int destroy_window(Window window)
{
    auto* w = find(window);
    // The destroying flag turns a repeated call from inside a handler into a harmless 0.
    if (!w || w->destroying) return 0;
    auto& st = state();
    // Destroying the owned pop-ups runs their procedures, which might destroy this window too; the
    // hold keeps w valid throughout.
    auto keep = hold(window.id);
    // Owned pop-ups go first, as their owner cannot outlive them.
    std::vector<std::uint32_t> owned;
    // The ids are copied first because each nested destroy changes top_levels. Only direct
    // ownership is checked, as the recursion handles pop-ups owned by pop-ups.
    for (auto t : st.top_levels)
        if (auto* r = find(t); r && r->owner == window.id) owned.push_back(t);
    for (auto t : owned) destroy_window(Window{t});

    std::vector<std::uint32_t> subtree;
    collect_subtree(window.id, subtree);
    // The whole subtree is marked before any of its handlers run, so a handler can't start
    // destroying a descendant a second time.
    for (auto id : subtree)
        if (auto* r = find(id)) r->destroying = true;
    if (w->visible && w->is_child()) expose_in_parent(*w, w->rect);
    bool had_focus = false;
    for (auto id : subtree) had_focus = had_focus || st.focus == id;
    if (had_focus) {
        // the focus leaves before the window goes
        std::uint32_t old = st.focus;
        // Cleared before the message, so the procedure already finds the focus gone.
        st.focus = 0;
        call_proc(old, msg::kill_focus, 0, 0);
    }
    // All handlers run before any record of the subtree is removed, so they can still read their
    // parent's and children's data by handle.
    for (auto id : subtree) call_proc(id, msg::destroy, 0, 0);
    for (auto id : subtree) {
        // Everything that refers to the id is dropped before its record goes, so no timer or
        // queued message is left for a window that no longer exists.
        forget_window_input(id);
        forget_window_timers(id);
        forget_caret_of(id);
        drop_messages_of(id);
        reset_dcs_of(id);
        if (auto* r = find(id)) unlink(*r);
        if (st.frame == id) st.frame = 0;
        if (st.active == id) st.active = 0;
    }
    for (auto id : subtree) st.windows.erase(id);
    // the next window up that can be active takes over (not a tip or a menu
    // that happens to be shown, which would leave nobody the keys)
    if (!st.active && !st.top_levels.empty())
        for (auto t : st.top_levels)
            if (auto* r = find(t); r && r->visible && !r->minimised && !(r->ex_style & ex_no_activate)) {
                // Activation reorders top_levels, the list being walked, so the loop must end
                // right after it.
                set_active_window(Window{t});
                break;
            }
    mark_screen_dirty();
    return 1;
}

bool is_window(Window w)
{
    // Answers false as soon as destruction has begun, although find still reaches the record for
    // the handlers.
    auto* r = find(w);
    return r && !r->destroying;
}

Window get_parent(Window w)
{
    auto* r = find(w);
    if (!r) return {};
    return Window{r->is_child() ? r->parent : r->owner};
}

Window get_owner(Window w)
{
    auto* r = find(w);
    return r && !r->is_child() ? Window{r->owner} : Window{};
}

bool is_child(Window parent, Window w)
{
    auto* r = find(w);
    // Only parent links are followed, not owners: a pop-up isn't a child of its owner, and a
    // window isn't its own child.
    while (r && r->is_child()) {
        if (r->parent == parent.id) return true;
        r = find(r->parent);
    }
    return false;
}

std::vector<Window> child_windows(Window w)
{
    std::vector<Window> out;
    if (auto* r = find(w))
        for (auto c : r->children) out.push_back(Window{c});
    return out;
}

std::vector<Window> top_level_windows()
{
    std::vector<Window> out;
    // The result is a snapshot, so callers may create, raise or destroy windows while going
    // through it.
    for (auto t : state().top_levels) out.push_back(Window{t});
    return out;
}

void raise_window(Window w)
{
    auto* r = find(w);
    if (!r) return;
    if (!r->is_child()) {
        raise_top_level(r->id);
        return;
    }
    auto* p = find(r->parent);
    // The front child is already topmost, so nothing moves and no repaint is asked for.
    if (!p || p->children.front() == r->id) return;
    std::erase(p->children, r->id);
    p->children.insert(p->children.begin(), r->id);
    if (r->visible) invalidate(w, true);
}

Window top_level_of(Window w)
{
    auto* r = find(w);
    return r ? Window{top_record(r)->id} : Window{};
}

int get_control_id(Window w)
{
    auto* r = find(w);
    return r ? r->control_id : 0;
}

void set_control_id(Window w, int id)
{
    if (auto* r = find(w)) r->control_id = id;
}

std::string get_class_name(Window w)
{
    auto* r = find(w);
    return r ? r->class_name : std::string();
}

std::string get_window_text(Window w)
{
    auto* r = find(w);
    return r ? r->text : std::string();
}

void set_window_text(Window w, const std::string& text)
{
    if (auto* r = find(w)) {
        r->text = text;
        r->nc_dirty = true;
        if (r->desktop && state().screen) state().screen->set_title(text);
        // Sent last, so the procedure reads the new text; it is sent even when the text is
        // unchanged.
        call_proc(w.id, msg::text_changed, 0, 0);
    }
}

std::uint32_t get_style(Window w)
{
    auto* r = find(w);
    if (!r) return 0;
    std::uint32_t s = r->style;
    if (r->visible) s |= style_visible;
    if (!r->enabled) s |= style_disabled;
    return s;
}

std::uint32_t get_ex_style(Window w)
{
    auto* r = find(w);
    return r ? r->ex_style : 0;
}

WindowProc get_window_proc(Window w)
{
    auto* r = find(w);
    return r ? r->proc : nullptr;
}

WindowProc set_window_proc(Window w, WindowProc proc)
{
    auto* r = find(w);
    if (!r || !proc) return nullptr;
    // After the swap the parameter holds the old procedure, which a wrapper needs for passing
    // messages on. A null replacement was refused above, leaving the current one in place.
    std::swap(r->proc, proc);
    return proc;
}

int set_property(Window w, const std::string& name, std::intptr_t value)
{
    auto* r = find(w);
    if (!r) return 0;
    r->properties[name] = value;
    return 1;
}

std::intptr_t get_property(Window w, const std::string& name)
{
    auto* r = find(w);
    if (!r) return 0;
    auto it = r->properties.find(name);
    return it == r->properties.end() ? 0 : it->second;
}

std::intptr_t remove_property(Window w, const std::string& name)
{
    auto* r = find(w);
    if (!r) return 0;
    auto it = r->properties.find(name);
    if (it == r->properties.end()) return 0;
    std::intptr_t v = it->second;
    r->properties.erase(it);
    return v;
}

bool enable_window(Window w, bool enable)
{
    auto* r = find(w);
    if (!r) return false;
    // Taken before the change, since the answer describes the earlier state; a stale window also
    // answers false.
    bool was_disabled = !r->enabled;
    if (r->enabled == enable) return was_disabled;
    r->enabled = enable;
    invalidate(w, true);  // controls look different disabled
    if (!enable) {
        auto& st = state();
        // Focus on a descendant counts too, because a disabled window must not leave the keys with
        // a control inside it.
        if (st.focus == w.id || is_child(w, Window{st.focus})) set_focus(Window{});
        if (st.capture == w.id) release_capture();
    }
    return was_disabled;
}

bool is_enabled(Window w)
{
    auto* r = find(w);
    return r && r->enabled;
}

bool is_visible(Window w)
{
    auto* r = find(w);
    return r && visible_chain(*r);
}

bool is_minimised(Window w)
{
    auto* r = find(w);
    return r && r->minimised;
}

bool show_window(Window w, Show how)
{
    auto* r = find(w);
    if (!r) return false;
    // Remembered now, because the cases below change the flag and their handlers may destroy the
    // record.
    bool was = r->visible;
    switch (how) {
    case Show::hide:
        if (!r->visible) break;
        r->visible = false;
        if (r->is_child()) expose_in_parent(*r, r->rect);
        if (state().focus == w.id || is_child(w, Window{state().focus})) set_focus(Window{});
        if (state().active == w.id) {
            state().active = 0;
            for (auto t : state().top_levels)
                if (auto* o = find(t); o && t != w.id && o->visible && !o->minimised) {
                    // This reorders the list under the loop, so the break must follow at once.
                    set_active_window(Window{t});
                    break;
                }
        }
        mark_screen_dirty();
        break;
    case Show::minimise:
        // The desktop is asked even when the flag is already set; only the layer's own bookkeeping
        // is skipped then.
        if (r->desktop && state().screen) state().screen->minimise();
        if (r->minimised) break;
        r->visible = true;
        r->minimised = true;
        r->nc_dirty = true;
        // Only a child gives up the focus here; a minimised top-level window keeps it.
        if (r->is_child() && (state().focus == w.id || is_child(w, Window{state().focus}))) set_focus(Window{});
        // Sent directly with its own code instead of through send_size_if_changed, which
        // show_window uses on the way back.
        call_proc(w.id, msg::size, size_minimised, 0);
        mark_screen_dirty();
        break;
    case Show::normal:
    case Show::restore:
    case Show::no_activate: {
        if (r->desktop && state().screen) {
            // Show::normal leaves a maximised desktop window maximised; only Show::restore undoes
            // that.
            if (r->minimised || (how == Show::restore && r->maximised)) state().screen->restore();
            state().screen->show();
        }
        bool was_min = r->minimised;
        r->minimised = false;
        // A window already shown and not minimised is left alone: it is neither raised nor
        // activated again.
        if (r->visible && !was_min) break;
        r->visible = true;
        r->nc_dirty = true;
        invalidate(w, true);
        if (was_min) {
            // No real client size equals (-1, -1), so msg::size goes out even if the size is the
            // same as before minimising.
            r->client_size_sent = {-1, -1};
            send_size_if_changed(*r);
        }
        // the size message may have destroyed the window
        if (find(w) && !find(w)->is_child() && how != Show::no_activate) set_active_window(w);
        else if (find(w) && !find(w)->is_child()) raise_top_level(w.id);
        mark_screen_dirty();
        break;
    }
    }
    return was;
}

Window active_window() { return Window{state().active}; }

void set_active_window(Window w)
{
    auto* r = find(w);
    if (!r) return;
    // A child stands for the top-level window that holds it, so activating a control activates its
    // frame.
    r = top_record(r);
    auto& st = state();
    if (st.active != r->id) {
        // the captions inside (MDI children) change with their top-level window's
        if (auto* old = find(st.active)) mark_nonclient_dirty(*old);
        st.active = r->id;
        mark_nonclient_dirty(*r);
    }
    // Raising and the focus check also happen when the window was already active, which brings it
    // back to the top.
    raise_top_level(r->id);
    // the activated window takes the keyboard focus: back to the window inside it that
    // had it last, or itself
    auto* f = find(st.focus);
    // Focus already somewhere inside this window stays put. A disabled or no-activate window is
    // still marked active and raised, but gets no focus.
    if (r->enabled && !(r->ex_style & ex_no_activate) && (!f || top_record(f) != r)) {
        auto* back = find(r->last_focus);
        // The remembered window may since have been destroyed, disabled, hidden or placed under
        // another top-level window; in each case the focus goes to the top-level window itself.
        bool usable = back && !back->destroying && back->enabled && top_record(back) == r && visible_chain(*back);
        set_focus(Window{usable ? back->id : r->id});
    }
}

}  // namespace plat
