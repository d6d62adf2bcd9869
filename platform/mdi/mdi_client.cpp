// The MDI client's procedure: making, activating, arranging and listing children.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/controls/control_kit.h"
#include "platform/detail/extensions.h"
#include "platform/detail/state.h"
#include "platform/input.h"
#include "platform/mdi/mdi.h"
#include "platform/metrics.h"
#include "platform/scrollbar.h"

namespace plat {
namespace {

// Runs the MDI client window, keeping a record for each client of its children, the active one and
// the window menu. Most actions arrive as messages: client_messages first forgets dead children,
// then finds the target child and calls the helper that moves or activates windows, and
// client_proc refits the scroll bars afterwards. A child's index in the record gives its control
// id and menu command, which default_frame_proc turns back into a child. default_mdi_child_proc
// feeds caption buttons and size changes back to the client. Window calls can run other procedures
// that change the record, so it is looked up again after creating or destroying a child.
enum class Kind { normal, minimised, maximised };

// The client's own view of a child's state. It is kept in step with the core's maximised flag by
// mark_maximised and note_child_size. The normal rectangle is in client coordinates and may be out
// of date while kind is normal.
struct Child {
    Window window;
    Kind kind = Kind::normal;
    Rect normal;  // where it was before it was minimised or maximised
};

struct Client {
    std::vector<Child> children;  // in the order they were made
    Window active;
    Menu menu;
    int first_id = 1000;
    // True while the separator before the list was added by list_children; one that belongs to the
    // frame's menu is then left alone.
    bool listed_separator = false;
    std::string more_text;
    // 0 means there is no such item, and every child is listed.
    int more_id = 0;
    bool scrolling = false;  // the scroll bars are being set: their size messages change nothing
};

kit::Records<Client>& clients()
{
    static kit::Records<Client> r;
    return r;
}

constexpr int icon_width = 160;
// The caption with a frame edge above and below: a caption of 20 and a frame of 4 give 28.
int icon_height() { return system_metric(Metric::caption_height) + 2 * system_metric(Metric::sizing_frame_width); }
// Far enough to leave the caption of the window underneath in view: 20 and 4 give 24.
int cascade_step() { return system_metric(Metric::caption_height) + system_metric(Metric::sizing_frame_width); }

// The pointer leads into the vector, so it is no longer valid once a child is added or removed.
Child* child_of(Client& c, Window w)
{
    for (auto& ch : c.children)
        if (ch.window == w) return &ch;
    return nullptr;
}

// Converts the top left corner from screen coordinates and carries the size over unchanged.
Rect rect_in_client(Window w)
{
    Rect r = get_window_rect(w);
    Point o = screen_to_client(get_parent(w), {r.left, r.top});
    return {o.x, o.y, o.x + r.width(), o.y + r.height()};
}

void place(Window w, const Rect& r) { move_window(w, r.left, r.top, r.width(), r.height(), true); }

// Every plain item with an id from first_id up counts as part of the list, so the frame's own
// commands in this menu need lower ids. The "more windows" id is tested separately because it may
// lie below first_id.
bool listed_item(const Client& c, const MenuItem& it)
{
    return !it.separator && !it.popup && (it.id >= c.first_id || (c.more_id && it.id == c.more_id));
}

// The children the menu names: all of them, or with a "more windows" item the
// first nine, the active one taking the ninth place when it comes later.
std::vector<std::size_t> listed_children(const Client& c)
{
    std::vector<std::size_t> out;
    // Exactly nine children are still all listed; the tenth brings in the cap. With twelve
    // children and the active one at index 10, the list holds indexes 0 to 7 and then 10.
    const bool capped = c.more_id && !c.more_text.empty() && c.children.size() > std::size_t(mdi_listed_children);
    const std::size_t n = capped ? std::size_t(mdi_listed_children) : c.children.size();
    for (std::size_t i = 0; i < n; ++i) out.push_back(i);
    if (capped)
        for (std::size_t i = n; i < c.children.size(); ++i)
            if (c.children[i].window == c.active) out.back() = i;
    return out;
}

// The frame's own windows that take their own turn (help), shown, topmost first.
std::vector<Window> beside_windows()
{
    std::vector<Window> out;
    const std::uint32_t frame = detail::state().frame;
    // The id order of top_levels is kept, and it decides the numbering of these windows in the
    // menu as well as the lookup of their commands.
    for (std::uint32_t id : detail::state().top_levels)
        if (const auto* r = detail::find(Window{id}); r && frame && r->owner == frame && (r->ex_style & ex_own_turn) &&
                                                      is_visible(Window{id}))
            out.push_back(Window{id});
    return out;
}

std::string numbered(std::size_t k, const std::string& title)
{
    // k counts from 0, so the first entry reads "&1 Title". From the tenth on there is no single
    // digit left to serve as hot key, and the number stands without the mark.
    return k < 9 ? "&" + std::to_string(k + 1) + " " + title : std::to_string(k + 1) + " " + title;
}

// Takes the old list off the end of the menu and appends a fresh one. Removal stops at the first
// item that is not the list's own, so the list has to stay last in the menu.
void list_children(Client& c)
{
    if (!is_menu(c.menu)) return;
    for (;;) {
        int n = menu_item_count(c.menu);
        MenuItem it;
        if (n == 0 || !get_menu_item(c.menu, n - 1, it)) break;
        if (listed_item(c, it)) {
            remove_menu_item(c.menu, n - 1);
            continue;
        }
        // Only one separator was added, so only one is removed; the item found above it belongs to
        // the frame.
        if (it.separator && c.listed_separator) {
            remove_menu_item(c.menu, n - 1);
            c.listed_separator = false;
        }
        break;
    }
    c.listed_separator = false;
    const std::vector<Window> beside = beside_windows();
    // With nothing to list, the menu ends without a dangling separator.
    if (c.children.empty() && beside.empty()) return;
    append_separator(c.menu);
    c.listed_separator = true;
    const std::vector<std::size_t> listed = listed_children(c);
    for (std::size_t k = 0; k < listed.size(); ++k) {
        const std::size_t i = listed[k];
        // The number shown is the place in the menu, but the id is the child's index: when index
        // 10 takes the ninth place, the entry starts with "&9" and has the id first_id + 10.
        append_menu_item(c.menu, c.first_id + int(i), numbered(k, get_window_text(c.children[i].window)),
                         c.children[i].window == c.active ? unsigned(item_checked) : 0u);
    }
    if (listed.size() < c.children.size()) append_menu_item(c.menu, c.more_id, c.more_text);
    // The numbering runs on from the children. After two of them the first window here shows 3,
    // while its id is first_id + 500 whatever the number of children.
    for (std::size_t j = 0; j < beside.size(); ++j)
        append_menu_item(c.menu, c.first_id + mdi_beside_offset + int(j),
                         numbered(listed.size() + j, get_window_text(beside[j])));
}

// Forgets children destroyed behind the client's back, and numbers the rest.
void prune(Client& c)
{
    std::size_t before = c.children.size();
    std::erase_if(c.children, [](const Child& ch) { return !is_window(ch.window); });
    if (!is_window(c.active)) c.active = {};
    // Closes the gaps: when the second of three children goes, the third moves from first_id + 2
    // to first_id + 1, which keeps ids equal to positions.
    for (std::size_t i = 0; i < c.children.size(); ++i) set_control_id(c.children[i].window, c.first_id + int(i));
    // The menu is rebuilt only when a child has gone, because this runs for nearly every message
    // the client gets.
    if (before != c.children.size()) list_children(c);
}

Rect work_area(Window client, const Client& c)
{
    Rect r = get_client_rect(client);
    bool icons =
        std::any_of(c.children.begin(), c.children.end(), [](const Child& ch) { return ch.kind == Kind::minimised; });
    // Leaves one row free for icons, but never less than one pixel of height.
    if (icons) r.bottom = std::max(r.top + 1, r.bottom - icon_height());
    return r;
}

// Fills rows from left to right, starting at the bottom edge. In a client 500 wide three icons fit
// in a row, and the fourth starts a second row above the first.
void arrange_icons(Window client, Client& c)
{
    Rect r = get_client_rect(client);
    int per_row = std::max(1, r.width() / icon_width);
    int k = 0;
    for (auto& ch : c.children)
        if (ch.kind == Kind::minimised) {
            int row = k / per_row, col = k % per_row;
            place(ch.window, {col * icon_width, r.bottom - (row + 1) * icon_height(), col * icon_width + icon_width,
                              r.bottom - row * icon_height()});
            ++k;
        }
}

// The core's own maximised state, which the caption's button toggles.
void mark_maximised(Window w, bool on, const Rect& normal)
{
    if (auto* r = detail::find(w)) {
        r->maximised = on;
        r->nc_dirty = true;
        // Stored only when maximising, since callers turning the state off pass an empty
        // rectangle.
        if (on) r->restore_rect = normal;
    }
}

// Always goes back to the normal state, even for a child that was maximised before it became an
// icon.
void restore(Window client, Client& c, Child& ch)
{
    if (ch.kind == Kind::normal) return;
    Kind was = ch.kind;
    // Set before any window call, because size messages caused by those calls can come back
    // through note_child_size, which must then find nothing left to change.
    ch.kind = Kind::normal;
    mark_maximised(ch.window, false, {});
    if (was == Kind::minimised) show_window(ch.window, Show::restore);
    place(ch.window, ch.normal);
    // Closes the gap this child leaves among the icons.
    if (was == Kind::minimised) arrange_icons(client, c);
}

void maximise(Window client, Client& c, Child& ch)
{
    if (ch.kind == Kind::maximised) return;
    // Restored first so that the rectangle measured next is the child's real place and not its
    // icon's.
    if (ch.kind == Kind::minimised) restore(client, c, ch);
    ch.normal = rect_in_client(ch.window);
    ch.kind = Kind::maximised;
    mark_maximised(ch.window, true, ch.normal);
    place(ch.window, get_client_rect(client));
}

void minimise(Window client, Client& c, Child& ch)
{
    if (ch.kind == Kind::minimised) {
        arrange_icons(client, c);
        return;
    }
    // A maximised child keeps the place noted when it was maximised; measuring now would record
    // the full client area instead.
    if (ch.kind == Kind::normal) ch.normal = rect_in_client(ch.window);
    ch.kind = Kind::minimised;
    // The request may come from a child the core has already minimised. When the window is
    // minimised here, its size message asks for the same again and ends in the early return above.
    if (!is_minimised(ch.window)) show_window(ch.window, Show::minimise);
    arrange_icons(client, c);
}

// Only the active child's caption shows active.
void show_caption_active(Window w, bool on)
{
    // Does nothing for a window that is gone, such as a former active child, or when the caption
    // already looks right.
    if (auto* r = detail::find(w); r && r->caption_active != on) {
        r->caption_active = on;
        r->nc_dirty = true;
        detail::mark_screen_dirty();
    }
}

// Makes w the active child: captions, z-order, focus and the menu's check mark follow. A window
// that is not a child of this client is ignored.
void activate(Window client, Client& c, Window w)
{
    Child* ch = child_of(c, w);
    if (!ch) return;
    Window old = c.active;
    c.active = w;
    show_caption_active(old, false);
    show_caption_active(w, true);
    // The maximised state passes from the old active child to the new one, so switching between
    // maximised documents keeps the client filled.
    if (Child* prev = child_of(c, old); prev && prev != ch && prev->kind == Kind::maximised) {
        restore(client, c, *prev);
        // Looked up again because restoring runs window procedures that may have changed the
        // children.
        if ((ch = child_of(c, w))) maximise(client, c, *ch);
    }
    raise_window(w);
    // Focus already inside the child stays put, so clicking one of its controls does not take the
    // focus away from that control.
    if (get_focus() != w && !is_child(w, get_focus())) set_focus(w);
    // Moves the check mark, and brings a later child into the ninth place when the list is capped.
    list_children(c);
}

// The next (or previous) child after w, in z-order, that is not w.
Window neighbour(Window client, Window w, bool previous)
{
    std::vector<Window> z = child_windows(client);
    // Hidden children and icons are passed over.
    std::erase_if(z, [&](Window x) { return !is_visible(x) || is_minimised(x); });
    if (z.size() < 2) return {};
    // Taking the lowest child walks through all of them, since activating raises it: from A, B, C,
    // top first, C is next, then B, then A. When w is itself the lowest, the one above it is
    // taken.
    if (!previous) return z.back() == w ? z[z.size() - 2] : z.back();
    auto it = std::find(z.begin(), z.end(), w);
    // The child just below w; at the bottom, or when w is not among them, it starts again from the
    // top.
    return (it == z.end() || it + 1 == z.end()) ? z.front() : *(it + 1);
}

void tile(Window client, Client& c, bool vertical)
{
    // These pointers hold only as long as no child is added or removed while tiling.
    std::vector<Child*> shown;
    for (auto& ch : c.children)
        if (ch.kind != Kind::minimised) shown.push_back(&ch);
    if (shown.empty()) return;
    for (auto* ch : shown)
        if (ch->kind == Kind::maximised) {
            // Only the state is cleared; the old place is not brought back, since the child gets
            // its tile below.
            ch->kind = Kind::normal;
            mark_maximised(ch->window, false, {});
        }
    Rect a = work_area(client, c);
    int n = int(shown.size());
    // One band per window while each keeps room for its caption bar; with more
    // windows they go into a grid of bands (rows when tiled horizontally,
    // columns when vertically), the last band sharing its length among fewer.
    int lowest = icon_height();
    int length = vertical ? a.width() : a.height();
    // A row needs the height of a caption bar, a column four times that in width.
    int most = std::max(1, length / (vertical ? 4 * lowest : lowest));
    int bands = n <= most ? n : std::max(1, std::min(most, int(std::ceil(std::sqrt(double(n))))));
    // Rounds up. Ten windows in a height of 200 with a lowest of 28 allow 7 rows; the square root
    // asks for 4, so each row takes 3 and the last one 1.
    int per_band = (n + bands - 1) / bands;
    // Counted again from per_band so that the last band holds at least one window; in_band is a
    // divisor below.
    bands = (n + per_band - 1) / per_band;
    for (int i = 0; i < n; ++i) {
        int band = i / per_band, k = i % per_band;
        int in_band = band == bands - 1 ? n - band * per_band : per_band;
        // Each edge is worked out from the whole length, so neighbours share it exactly and no
        // rounding gap opens: a width of 100 in three gives 0, 33, 66 and 100.
        Rect r = vertical ? Rect{a.left + a.width() * band / bands, a.top + a.height() * k / in_band,
                                 a.left + a.width() * (band + 1) / bands, a.top + a.height() * (k + 1) / in_band}
                          : Rect{a.left + a.width() * k / in_band, a.top + a.height() * band / bands,
                                 a.left + a.width() * (k + 1) / in_band, a.top + a.height() * (band + 1) / bands};
        place(shown[std::size_t(i)]->window, r);
    }
}

// Gives every child that is not an icon the same size, three quarters of the work area but at
// least 100 by 60, and steps them down to the right.
void cascade(Window client, Client& c)
{
    Rect a = work_area(client, c);
    int step = cascade_step();
    int w = std::max(100, a.width() * 3 / 4), h = std::max(60, a.height() * 3 / 4);
    int k = 0;
    // from the bottom of the z-order up, so that each caption stays below the one above
    std::vector<Window> z = child_windows(client);
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
        Child* found = child_of(c, *it);
        if (!found || found->kind == Kind::minimised) continue;
        Child& ch = *found;
        if (ch.kind == Kind::maximised) mark_maximised(ch.window, false, {});
        ch.kind = Kind::normal;
        int off = step * k;
        // Starts again at the corner when the window would cross an edge. In 400 by 300 with a
        // step of 24, windows of 300 by 225 go to 0, 24, 48 and 72; at 96 the bottom would reach
        // 321.
        if (off + h > a.height() || off + w > a.width()) {
            k = 0;
            off = 0;
        }
        place(ch.window, {a.left + off, a.top + off, a.left + off + w, a.top + off + h});
        ++k;
    }
}

// The scroll bars show while a child lies beyond the client's edges: their
// range spans the children and the client's own area, and their position is
// where the client's area lies in it, so that every child can be reached.
Rect children_extent(Window client, const Client& c)
{
    Rect r = get_client_rect(client);
    // a maximised child fills the client: nothing lies beyond it
    if (std::any_of(c.children.begin(), c.children.end(), [](const Child& ch) { return ch.kind == Kind::maximised; }))
        return r;
    for (const auto& ch : c.children) {
        // Icons are laid out along the client's bottom edge and hidden children cannot be seen, so
        // neither widens the range.
        if (ch.kind != Kind::normal || !is_visible(ch.window)) continue;
        Rect w = rect_in_client(ch.window);
        r = {std::min(r.left, w.left), std::min(r.top, w.top), std::max(r.right, w.right), std::max(r.bottom, w.bottom)};
    }
    return r;
}

void update_scroll_bars(Window client, Client& c)
{
    // Setting a range can change the client area and bring a size message back here; the flag ends
    // that round at once.
    if (c.scrolling) return;
    c.scrolling = true;
    // twice: a bar that shows takes room from the other direction
    for (int pass = 0; pass < 2; ++pass) {
        Rect view = get_client_rect(client);
        Rect all = children_extent(client, c);
        int hmax = all.width() - view.width(), vmax = all.height() - view.height();
        set_scroll_range(client, Bar::horizontal, 0, std::max(0, hmax), true);
        // A child reaching 50 pixels past the left edge gives a range of 50 and position 50; one
        // reaching 50 past the right edge gives the same range at position 0.
        if (hmax > 0) set_scroll_position(client, Bar::horizontal, view.left - all.left, true);
        set_scroll_range(client, Bar::vertical, 0, std::max(0, vmax), true);
        if (vmax > 0) set_scroll_position(client, Bar::vertical, view.top - all.top, true);
    }
    c.scrolling = false;
}

// Moves every child by the scroll from the bar's position to pos.
void scroll_children(Window client, Client& c, bool vertical, int pos)
{
    Bar bar = vertical ? Bar::vertical : Bar::horizontal;
    int lo = 0, hi = 0;
    get_scroll_range(client, bar, lo, hi);
    // Callers may pass any position; this keeps it within the range, so scrolling at either end
    // moves nothing.
    pos = std::clamp(pos, lo, hi);
    int delta = pos - get_scroll_position(client, bar);
    if (delta == 0) return;
    for (auto& ch : c.children) {
        // Icons stay along the bottom edge and a maximised child keeps filling the client.
        if (ch.kind != Kind::normal) continue;
        Rect r = rect_in_client(ch.window);
        if (vertical) place(ch.window, r.offset(0, -delta));
        else place(ch.window, r.offset(-delta, 0));
    }
    // The position is not set directly but follows from where the children now lie.
    update_scroll_bars(client, c);
}

void on_scroll(Window client, Client& c, bool vertical, unsigned code, int thumb)
{
    Bar bar = vertical ? Bar::vertical : Bar::horizontal;
    Rect view = get_client_rect(client);
    // A client without any height or width still scrolls by at least one pixel.
    int page = std::max(1, vertical ? view.height() : view.width());
    int line = system_metric(Metric::caption_height);
    int pos = get_scroll_position(client, bar), lo = 0, hi = 0;
    get_scroll_range(client, bar, lo, hi);
    switch (code) {
    case scroll::line_up: pos -= line; break;
    case scroll::line_down: pos += line; break;
    case scroll::page_up: pos -= page; break;
    case scroll::page_down: pos += page; break;
    case scroll::thumb_position:
    case scroll::thumb_track: pos = thumb; break;
    case scroll::top: pos = lo; break;
    case scroll::bottom: pos = hi; break;
    // Other codes ask for no movement.
    default: return;
    }
    scroll_children(client, c, vertical, pos);
}

// Where a new child of that size goes: the place asked for, moved as little as
// it takes to lie wholly in the client; by default offset from the child made
// last, back at the corner when that would leave the client and the child
// fits there. One that cannot fit keeps the offset and reaches past the
// client's edges (the scroll bars show), rather than lie over the last one
// at the corner and hide its caption.
Point new_child_place(Window client, Client& c, const MdiCreate& mc, int w, int h)
{
    Rect a = get_client_rect(client);
    auto inside = [&](int x, int y) {
        // The inner max keeps the upper bound from falling below 0 for a child larger than the
        // client. In a client 400 wide, a child of 300 asked for at 150 goes to 100.
        return Point{std::clamp(x, 0, std::max(0, a.width() - w)), std::clamp(y, 0, std::max(0, a.height() - h))};
    };
    // Both coordinates must be given; with only one of them the default placing is used.
    if (mc.x != use_default && mc.y != use_default) return inside(mc.x, mc.y);
    int step = cascade_step();
    for (auto it = c.children.rbegin(); it != c.children.rend(); ++it) {
        // Icons and maximised children say nothing about where the last normal window lies, so the
        // search goes back past them.
        if (it->kind != Kind::normal || !is_window(it->window)) continue;
        Rect last = rect_in_client(it->window);
        int x = last.left + step, y = last.top + step;
        if (x >= 0 && y >= 0 && x + w <= a.width() && y + h <= a.height()) return {x, y};
        const bool fitsAtCorner = w <= a.width() && h <= a.height();
        // A last child already at the corner would be covered there. So a child as large as a 400
        // by 300 client, made after one at 0, 0, goes to 24, 24 with a step of 24 and reaches past
        // the edges.
        if (fitsAtCorner && (last.left != 0 || last.top != 0)) return {0, 0};
        return {std::max(x, 0), std::max(y, 0)};
    }
    return {0, 0};
}

Window create_child(Window client, Client& c, const MdiCreate& mc)
{
    Rect a = get_client_rect(client);
    int w = mc.width == use_default ? std::max(100, a.width() * 3 / 4) : mc.width;
    int h = mc.height == use_default ? std::max(60, a.height() * 3 / 4) : mc.height;
    Point at = new_child_place(client, c, mc, w, h);
    int x = at.x, y = at.y;
    WindowSpec spec;
    spec.class_name = mc.class_name;
    spec.text = mc.title;
    spec.style = style_child | style_clip_siblings | style_overlapped_window | mc.style;
    spec.x = x, spec.y = y, spec.width = w, spec.height = h;
    spec.parent = client;
    // The index the child is about to get, which holds because prune ran before this call.
    spec.control_id = c.first_id + int(c.children.size());
    spec.create_param = mc.create_param;
    Window child = create_window(spec);
    // Creating the window runs the child's procedure, which may even have ended the client; c is
    // not used after this point.
    Client* again = clients().get(client);
    if (!child || !again) return {};
    // The caption starts inactive; activate below turns it on together with the rest.
    show_caption_active(child, false);
    again->children.push_back({child, Kind::normal, {}});
    show_window(child, Show::normal);
    // If the previous active child was maximised, the new one is maximised in its place.
    activate(client, *again, child);
    return child;
}

// Creates the record on msg::create and drops it on msg::destroy; messages outside that span get
// only the default processing.
Result client_messages(Window w, unsigned m, WParam wp, LParam lp)
{
    if (m == msg::create) {
        Client& c = clients().make(w);
        auto* info = reinterpret_cast<const CreateInfo*>(lp);
        // Without a parameter the record keeps its defaults: no menu, and ids from 1000.
        if (auto* mi = static_cast<const MdiClientInfo*>(info->create_param)) {
            c.menu = mi->window_menu;
            c.first_id = mi->first_child_id;
            c.more_text = mi->more_windows_text;
            c.more_id = mi->more_windows_id;
        }
        // its scroll bars show only while a child lies beyond its edges
        set_scroll_range(w, Bar::horizontal, 0, 0, false);
        set_scroll_range(w, Bar::vertical, 0, 0, false);
        return 0;
    }
    Client* cp = clients().get(w);
    if (!cp) return default_window_proc(w, m, wp, lp);
    // Must come before any lookup, because removing dead children shifts the others within the
    // vector.
    prune(*cp);
    Client& c = *cp;
    Window target = param_window(wp);
    // The messages whose wparam names a child, with none meaning the active one. The range test
    // depends on the order of the enum, so a message added between destroy and minimise is treated
    // the same way.
    bool on_child = (m >= mdi_message::destroy && m <= mdi_message::minimise && m != mdi_message::get_active &&
                     m != mdi_message::next) ||
                    m == mdi_message::is_maximised;
    if (on_child && !target) target = c.active;
    Child* ch = child_of(c, target);
    switch (m) {
    // The record is gone after this, so neither c nor ch may be used.
    case msg::destroy: clients().drop(w); return 0;
    case msg::size:
        for (auto& x : c.children)
            if (x.kind == Kind::maximised) place(x.window, get_client_rect(w));
        arrange_icons(w, c);
        return 0;
    case msg::hscroll:
    case msg::vscroll: on_scroll(w, c, m == msg::vscroll, low_half(wp), int(high_half(wp))); return 0;
    case msg::parent_notify: {
        unsigned what = low_half(wp);
        if (what == msg::left_down || what == msg::right_down) {
            Window hit = child_window_from_point(w, param_point(lp));
            // Only clicks on a child that is not yet active count; clicks on the bare client area
            // change nothing.
            if (hit && hit != w && child_of(c, hit) && hit != c.active) activate(w, c, hit);
        }
        return 0;
    }
    case mdi_message::create: return lp ? Result(create_child(w, c, *reinterpret_cast<const MdiCreate*>(lp)).id) : 0;
    case mdi_message::destroy: {
        if (!ch) return 0;
        // Noted now, because prune clears the active child once its window is gone.
        bool was_active = target == c.active;
        destroy_window(target);
        Client* again = clients().get(w);
        if (!again) return 1;
        prune(*again);
        if (was_active) {
            // Cleared so that activate does not treat the old child as the previous one; the
            // topmost child left takes over.
            again->active = {};
            std::vector<Window> z = child_windows(w);
            if (!z.empty()) activate(w, *again, z.front());
            else list_children(*again);
        }
        return 1;
    }
    case mdi_message::activate:
        // An icon is opened before it is activated. If the previous child was maximised, activate
        // then maximises this one.
        if (ch && ch->kind == Kind::minimised) restore(w, c, *ch);
        activate(w, c, target);
        return 0;
    case mdi_message::get_active: return Result(c.active.id);
    case mdi_message::next: {
        Window from = target ? target : c.active;
        Window to = neighbour(w, from, lp != 0);
        if (to) activate(w, c, to);
        return 0;
    }
    case mdi_message::restore:
        if (ch) restore(w, c, *ch);
        return 0;
    case mdi_message::maximise:
        if (ch) {
            // Done before activating: activate restores a previously maximised child and then
            // finds this one already maximised.
            maximise(w, c, *ch);
            activate(w, c, target);
        }
        return 0;
    case mdi_message::minimise:
        if (ch) minimise(w, c, *ch);
        return 0;
    case mdi_message::tile: tile(w, c, wp == mdi_message::tile_vertical); return 0;
    case mdi_message::cascade: cascade(w, c); return 0;
    case mdi_message::arrange_icons: arrange_icons(w, c); return 0;
    case mdi_message::minimise_all:
        // Goes by index and checks the size each time, since every step runs window procedures
        // that may change the list.
        for (std::size_t i = 0; i < c.children.size(); ++i) minimise(w, c, c.children[i]);
        return 0;
    case mdi_message::restore_all:
        for (std::size_t i = 0; i < c.children.size(); ++i) restore(w, c, c.children[i]);
        return 0;
    case mdi_message::set_window_menu:
        c.menu = Menu{std::uint32_t(wp)};
        // A separator at the end of the new menu belongs to the frame until list_children adds its
        // own.
        c.listed_separator = false;
        list_children(c);
        return 0;
    case mdi_message::is_maximised: return ch && ch->kind == Kind::maximised ? 1 : 0;
    case mdi_message::list_windows: list_children(c); return 0;
    default: return default_window_proc(w, m, wp, lp);
    }
}

// After whatever may have moved, made or ended a child, the scroll bars follow.
Result client_proc(Window w, unsigned m, WParam wp, LParam lp)
{
    Result r = client_messages(w, m, wp, lp);
    // Scroll messages are missing here because scroll_children refits the bars itself.
    bool moves = m == msg::size || m == msg::parent_notify || (m >= mdi_message::create && m <= mdi_message::restore_all);
    if (moves && m != mdi_message::get_active)
        if (Client* c = clients().get(w)) update_scroll_bars(w, *c);
    return r;
}

}  // namespace

Result default_frame_proc(Window frame, Window client, unsigned m, WParam wp, LParam lp)
{
    Client* c = clients().get(client);
    if (m == msg::command && c && lp == 0) {
        int id = int(low_half(wp));
        // With a first id of 1000, command 1002 is the third child and 1500 the first window
        // beside the children. Ids that match neither go on to the default processing.
        int k = id - c->first_id;
        if (k >= 0 && k < int(c->children.size())) {
            send_message(client, mdi_message::activate, WParam(c->children[std::size_t(k)].window.id));
            return 0;
        }
        // a window beside the children comes to the front
        const std::vector<Window> beside = beside_windows();
        if (int j = k - mdi_beside_offset; j >= 0 && j < int(beside.size())) {
            show_window(beside[std::size_t(j)], Show::normal);
            set_active_window(beside[std::size_t(j)]);
            return 0;
        }
    }
    // A minimised frame leaves the client at its size, so the children's layout is not squeezed.
    if (m == msg::size && wp != size_minimised && is_window(client)) {
        Rect r = get_client_rect(frame);
        move_window(client, 0, 0, r.width(), r.height(), true);
        return 0;
    }
    return default_window_proc(frame, m, wp, lp);
}

// A child maximised or restored by its caption's button: the client follows.
void note_child_size(Window client, Window child, WParam how)
{
    Client* c = clients().get(client);
    Child* ch = c ? child_of(*c, child) : nullptr;
    if (!ch) return;
    // Only a change made by the core gets here with kind still normal; maximise sets the kind
    // before it resizes the child.
    if (how == size_maximised && ch->kind == Kind::normal) {
        auto* r = detail::find(child);
        // The window already has its large size, so the earlier place comes from the core's
        // record.
        ch->normal = r ? r->restore_rect : rect_in_client(child);
        ch->kind = Kind::maximised;
        activate(client, *c, child);
    } else if (how == size_restored && ch->kind == Kind::maximised && !detail::find(child)->maximised) {
        // The flag is tested as well because merely resizing a maximised child can also report it
        // as restored.
        ch->kind = Kind::normal;
    }
    // Activating may have run procedures that ended the client, so the record is fetched once
    // more.
    if ((c = clients().get(client))) update_scroll_bars(client, *c);
}

Result default_mdi_child_proc(Window child, unsigned m, WParam wp, LParam lp)
{
    Window client = get_parent(child);
    switch (m) {
    // Goes through the client so that the next child is activated and the menu listed again.
    case msg::close: send_message(client, mdi_message::destroy, WParam(child.id)); return 0;
    case msg::system_command:
        // the caption's buttons act through the client, which keeps the children's places
        switch (wp) {
        case window_command::minimise: mdi::minimise(client, child); return 0;
        case window_command::maximise: mdi::maximise(client, child); return 0;
        case window_command::restore:
            mdi::restore(client, child);
            mdi::activate(client, child);
            return 0;
        default: return default_window_proc(child, m, wp, lp);
        }
    case msg::size:
        // Tells the client when the child was minimised by another route; if the client did it,
        // this only lays out the icons again.
        if (wp == size_minimised) send_message(client, mdi_message::minimise, WParam(child.id));
        else note_child_size(client, child, wp);
        return 0;
    default: return default_window_proc(child, m, wp, lp);
    }
}

int translate_mdi_accelerator(Window client, const Message& m)
{
    Client* c = clients().get(client);
    if (!c || m.message != msg::key_down || !key_is_down(key::control)) return 0;
    if (m.wparam == key::f4) {
        // Sent to the child and not to the client, so the document's own procedure can act first,
        // for example to ask about closing.
        if (is_window(c->active)) send_message(c->active, msg::close);
        // The key counts as taken even when no child is active.
        return 1;
    }
    if (m.wparam == key::f6) {
        send_message(client, mdi_message::next, 0, key_is_down(key::shift) ? 1 : 0);
        return 1;
    }
    return 0;
}

namespace mdi {

Window create_client(Window frame, const Rect& area, int control_id, const MdiClientInfo& info)
{
    WindowSpec s;
    s.class_name = mdi_client_class;
    s.style = style_child | style_visible | style_clip_children;
    s.ex_style = ex_client_edge;
    s.x = area.left, s.y = area.top, s.width = area.width(), s.height = area.height();
    s.parent = frame;
    s.control_id = control_id;
    // The client only reads the info and copies its fields while it is being created, so info need
    // not outlive this call.
    s.create_param = const_cast<MdiClientInfo*>(&info);
    return create_window(s);
}

Window create(Window client, const MdiCreate& child)
{
    return Window{std::uint32_t(send_message(client, mdi_message::create, 0, LParam(&child)))};
}

void destroy(Window client, Window child) { send_message(client, mdi_message::destroy, window_param(child)); }
void activate(Window client, Window child) { send_message(client, mdi_message::activate, window_param(child)); }
Window active(Window client) { return Window{std::uint32_t(send_message(client, mdi_message::get_active))}; }
void next(Window client, Window from, bool previous)
{
    send_message(client, mdi_message::next, window_param(from), previous ? 1 : 0);
}
void restore(Window client, Window child) { send_message(client, mdi_message::restore, window_param(child)); }
void maximise(Window client, Window child) { send_message(client, mdi_message::maximise, window_param(child)); }
void minimise(Window client, Window child) { send_message(client, mdi_message::minimise, window_param(child)); }
bool is_maximised(Window client, Window child)
{
    return send_message(client, mdi_message::is_maximised, window_param(child)) != 0;
}
void tile(Window client, Tile how)
{
    send_message(client, mdi_message::tile,
                 how == Tile::vertical ? mdi_message::tile_vertical : mdi_message::tile_horizontal);
}
void cascade(Window client) { send_message(client, mdi_message::cascade); }
void arrange_icons(Window client) { send_message(client, mdi_message::arrange_icons); }
void minimise_all(Window client) { send_message(client, mdi_message::minimise_all); }
void restore_all(Window client) { send_message(client, mdi_message::restore_all); }
void set_window_menu(Window client, Menu menu) { send_message(client, mdi_message::set_window_menu, WParam(menu.id)); }

// Reads the record directly instead of sending a message, and prunes it first so that destroyed
// windows are not returned. A window that is not a client gives an empty list.
std::vector<Window> children(Window client)
{
    std::vector<Window> out;
    if (Client* c = clients().get(client)) {
        prune(*c);
        for (const auto& ch : c->children) out.push_back(ch.window);
    }
    return out;
}

}  // namespace mdi

namespace mdi_detail {
WindowProc client_procedure() { return client_proc; }
// Forgets the records only and destroys no windows; a client still open then gets just the default
// processing.
void reset_mdi() { clients().clear(); }
}  // namespace mdi_detail

}  // namespace plat
