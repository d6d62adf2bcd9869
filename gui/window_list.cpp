/*
 * Keeps an entry with handle, place, size and kind for each named window; the entry outlives the
 * window, so that it can reopen where it stood. KagShowRecordWindow activates a window that is
 * already open, or has KagCreateWindow measure the records located there, merge in the stored
 * place and make it. KagCloseWindow goes the other way: it saves the place, destroys the window
 * and clears the handles in entry and records. A record's location is the name of its window,
 * which ties the two tables together.
 */
#include "gui/window_list.h"

#include <algorithm>
#include <list>

#include "gui/mdi_calls.h"
#include "gui/refresh_notice.h"
#include "gui/shell_texts.h"
#include "gui/window_classes.h"
#include "gui/window_open_actions.h"
#include "gui/window_positions.h"
#include "platform/input.h"
#include "platform/display_scale.h"
#include "platform/metrics.h"
#include "platform/window.h"
#include "views/shell_window.h"

KagWindowInCreation gWindowInCreation;

namespace {

// std::list keeps entries where they are: callers hold pointers to them.
std::list<KagWindowEntry> gWindowList;
// The frame's entry stands outside the list, so loops over gWindowList do not meet it;
// KagWindowExtent reaches it by the empty name.
KagWindowEntry gFrameEntry;

bool PlacedIn(const KagParameter& record, const std::string& name) { return record.location == name; }

// A name shorter than the nine characters compares unequal, so it needs no length check.
bool IsWizardPage(const std::string& name) { return name.compare(0, 9, ":NetWizar") == 0; }

// The wizard's pages share one place: a page that has none yet takes that of
// another page, open or closed, so that Next and Back never move the wizard.
bool WizardPlace(const std::string& name, int& x, int& y)
{
    if (!IsWizardPage(name)) return false;
    // Open pages are asked first, since the user may have moved one after its entry was last
    // saved.
    for (const auto& e : gWindowList)
        if (e.name != name && IsWizardPage(e.name) && plat::is_window(e.window)) {
            const plat::Rect r = plat::get_window_rect(e.window);
            x = r.left, y = r.top;
            return true;
        }
    for (const auto& e : gWindowList)
        if (e.name != name && IsWizardPage(e.name) && e.x != plat::use_default && e.y != plat::use_default) {
            x = e.x, y = e.y;
            return true;
        }
    return false;
}

// Where a pop-up of that outer size opens: inside the MDI client's area, so
// that it never covers the menu bar, the tool strip or the status bar. One
// without a place of its own is centred there; a stored place is kept as far
// as the area allows; a pop-up larger than the area keeps its top-left corner
// in it.
plat::Point PopupCorner(const std::string& name, int x, int y, int width, int height)
{
    // Without a wizard place to share, x and y stay at the default and the centring below applies.
    if (x == plat::use_default || y == plat::use_default) WizardPlace(name, x, y);
    if (!plat::is_window(gMdiClient)) return {x, y};
    const plat::Rect area = plat::get_window_rect(gMdiClient);
    if (x == plat::use_default || y == plat::use_default) {
        x = area.left + (area.width() - width) / 2;
        y = area.top + (area.height() - height) / 2;
    }
    // The outer max decides when the pop-up is too wide: an area from 100 to 500 and a width of
    // 600 cap x at -100, which max then lifts to 100. The other way round, the corner would end up
    // outside the area.
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
    return {x, y};
}

}  // namespace

// Adds an entry or updates the one of that name; the handle is taken over in each case. Without
// replace, a known entry keeps its x, y and kind, so a remembered place survives reopening. The
// pointer stays valid until KagFreeWindowList.
KagWindowEntry* KagAddWindowToList(const std::string& name, plat::Window window, int kind, int x, int y, int width,
                                   int height, bool replace)
{
    KagWindowEntry* entry = KagFindWindowEntry(name);
    if (!entry) {
        gWindowList.push_back({name, window, {}, x, y, width, height, kind});
        return &gWindowList.back();
    }
    if (replace) {
        entry->x = x, entry->y = y, entry->width = width, entry->height = height, entry->kind = kind;
    } else if (kind != kWindowMdiChild || entry->width == 0 || entry->height == 0) {
        // Pop-ups always take their computed size; an MDI child keeps the one the user gave it.
        entry->width = width, entry->height = height;
    }
    entry->window = window;
    return entry;
}

KagWindowEntry* KagFindWindowEntry(const std::string& name)
{
    for (auto& e : gWindowList)
        if (e.name == name) return &e;
    return nullptr;
}

KagWindowEntry* KagWindowEntryByHandle(plat::Window window)
{
    // Entries of closed windows hold a null handle, so a null argument would match one of them.
    if (!window) return nullptr;
    for (auto& e : gWindowList)
        if (e.window == window) return &e;
    return nullptr;
}

plat::Window KagWindowHandleByName(const std::string& name)
{
    KagWindowEntry* e = KagFindWindowEntry(name);
    return e && plat::is_window(e->window) ? e->window : plat::Window{};
}

const std::string* KagWindowNameByHandle(plat::Window window)
{
    KagWindowEntry* e = KagWindowEntryByHandle(window);
    return e ? &e->name : nullptr;
}

// Drops the handles but keeps the entry with its place and size, for the next time the window
// opens.
void KagForgetWindowHandle(plat::Window window)
{
    if (KagWindowEntry* e = KagWindowEntryByHandle(window)) e->window = {}, e->background = {};
}

// Gives the client area's size as stored, not as the window is now; answers 0 and leaves both
// results alone when the name has no entry.
int KagWindowExtent(const std::string& name, int& width, int& height)
{
    const KagWindowEntry* e = name.empty() ? &gFrameEntry : KagFindWindowEntry(name);
    if (!e) return 0;
    width = e->width, height = e->height;
    return 1;
}

void KagSetFrameEntryWindow(plat::Window frame) { gFrameEntry.window = frame; }

void KagFreeWindowList()
{
    gWindowList.clear();
    gFrameEntry = {};
}

// Finds the furthest right and bottom edges of the window's records, in layout units: tenths of
// gCharWidth across and of gLineHeight down. With a character width of 8, 400 units make 320
// pixels, plus the margin. Records that already have a control are passed over, so this has to run
// before the controls are made.
void KagComputeWindowExtent(const std::string& name, int& width, int& height)
{
    int across = 0, down = 0;
    for (auto& r : gKagParameters) {
        if (r->control || !PlacedIn(*r, name)) continue;
        // For an anchored record, right is subtracted, so a negative value asks for more room:
        // left 10, width 100 and right -5 reach 115.
        int h = r->rightAnchor == 0.0 ? r->left + r->width + r->promptWidth : r->left + r->width - r->right;
        // At scale 1, with a line height of 16 and a character width of 8, the spin control below
        // takes 6 + 12 + 3 = 21 pixels, counted as 210 / 8 + 1 = 27 units.
        const int type = r->binding ? r->binding->type : kKaMarker;
        // Room for the spin control right of the field (of every type that has one),
        // which would otherwise be cut off at the window's edge.
        if ((type == kKaInteger || type == kKaDouble || type == kKaIntegerNoRange) && r->style != kStyleReadOnly &&
            r->style != kStyleBanner && gCharWidth > 0)
            h += (plat::scaled(6) + (gLineHeight + plat::scaled(8)) / 2 + plat::scaled(3)) * 10 / gCharWidth + 1;
        if (type == kKaChoice) h += 3;
        // Without a bottom anchor, a record whose top is 0 is measured by its bottom value instead
        // of top plus height.
        int v = r->bottomAnchor != 0.0 ? r->top + r->height - r->bottom : r->top != 0 ? r->top + r->height : r->bottom;
        // The text window is placed and sized in pixels (at the desktop's
        // scale): its extent is counted in units, rounded up.
        if (type == kKaTextWindow && gCharWidth > 0 && gLineHeight > 0)
            h = (plat::scaled(h) * 10 + gCharWidth - 1) / gCharWidth,
            v = (plat::scaled(v) * 10 + gLineHeight - 1) / gLineHeight;
        across = std::max(across, h);
        down = std::max(down, v);
    }
    // the margin is pixels of the 96-dot design, as the factory's offsets are
    width = across * gCharWidth / 10 + plat::scaled(10);
    height = down * gLineHeight / 10 + plat::scaled(10);
}

// Makes the window and, unless it is a plain one, a background panel in it; answers a null window
// on failure. The sizes in the entry are those of the client area, so caption and borders are
// added here for the outer size.
plat::Window KagCreateWindow(const std::string& name, const std::string& caption, int kind)
{
    int width = 0, height = 0;
    KagComputeWindowExtent(name, width, height);
    // A window the position file names opens where it was last time.
    if (!KagFindWindowEntry(name))
        if (const KagWindowPlace* p = KagFindWindowPlace(name))
            KagAddWindowToList(name, {}, p->kind, p->x, p->y, p->width, p->height, true);
    // Passing replace as false lets a place just loaded, or left from an earlier opening, win over
    // the defaults given here.
    KagWindowEntry* entry =
        KagAddWindowToList(name, {}, kind, plat::use_default, plat::use_default, width, height, false);
    // Read back because an MDI child may have kept the user's size instead of the computed one.
    width = entry->width, height = entry->height;
    // Set before the window is made: the entry has no handle yet, so messages arriving during
    // creation could not be matched to a name through KagWindowEntryByHandle.
    gWindowInCreation.name = name;
    gWindowInCreation.caption = caption;
    gWindowInCreation.active = 1;
    const bool plain = name == gAboutMenuPath || name == ":WEB Page";
    const int caption_h = plat::system_metric(plat::Metric::caption_height);
    plat::Window w;
    if (kind == kWindowMdiChild) {
        const int frame_w = plat::system_metric(plat::Metric::sizing_frame_width);
        w = MdiCreateChild(kMdiChildClass, caption, entry->x, entry->y, width + 2 * frame_w,
                           height + caption_h + 2 * frame_w);
    } else {
        const int border = plat::system_metric(plat::Metric::border_width);
        plat::WindowSpec spec;
        spec.class_name = kFrameClass;
        spec.text = caption;
        spec.style = plat::style_popup | plat::style_caption | plat::style_system_menu | plat::style_modal_frame;
        spec.ex_style = plat::ex_dialog_frame | (plain ? 0u : std::uint32_t(plat::ex_context_help));
        spec.width = width + 2 * border, spec.height = height + caption_h + 2 * border;
        const plat::Point at = PopupCorner(name, entry->x, entry->y, spec.width, spec.height);
        spec.x = at.x, spec.y = at.y;
        spec.parent = gMainWindow;
        w = plat::create_window(spec);
    }
    // Cleared before the result is tested, so that a failed creation does not leave it set.
    gWindowInCreation.active = 0;
    if (!w) {
        // A control that failed left its window refused; forget what was made.
        KagReleaseWindowControls(name);
        entry->window = {};
        return {};
    }
    entry->window = w;
    if (!plain) {
        const int border = plat::system_metric(plat::Metric::border_width);
        plat::WindowSpec panel;
        panel.class_name = kStaticClass;
        panel.style = plat::style_child | plat::style_visible | plat::style_clip_siblings;
        // The panel starts 20 pixels outside the top-left corner and is 40 larger than the outer
        // size, so it reaches past all four edges.
        panel.x = -20, panel.y = -20;
        panel.width = width + 2 * border + 40, panel.height = height + caption_h + 2 * border + 40;
        panel.parent = w;
        entry->background = plat::create_window(panel);
    }
    if (kind != kWindowMdiChild) plat::show_window(w, plat::Show::normal);
    // KagCloseWindow enables the main window again; a modal pop-up destroyed by another road would
    // leave it disabled.
    if (kind == kWindowModalPopup) plat::enable_window(gMainWindow, false);
    plat::send_message(w, plat::msg::set_font, plat::WParam(gDialogFont.id), 0);
    plat::set_focus(w);
    // The new controls take their stored values and enabled states.
    KagNoticeControlsChanged();
    return w;
}

// Writes the window's present place and size to its entry and to the stored places. Does nothing
// once the window is gone, so it has to run before the window is destroyed.
void KagSaveWindowPosition(KagWindowEntry* entry)
{
    if (!entry || !plat::is_window(entry->window)) return;
    const plat::Rect client = plat::get_client_rect(entry->window);
    // The client size is kept because KagCreateWindow adds the frame again; storing the outer size
    // would make the window grow at each reopening.
    entry->width = client.width(), entry->height = client.height();
    const plat::Rect r = plat::get_window_rect(entry->window);
    if (entry->kind == kWindowMdiChild) {
        const plat::Rect m = plat::get_window_rect(gMdiClient);
        // An MDI child's place counts from the MDI client's corner, a pop-up's from the screen's:
        // a child at 312 in a client at 300 is stored as 10.
        entry->x = r.left - m.left - 2, entry->y = r.top - m.top - 2;
    } else {
        entry->x = r.left, entry->y = r.top;
    }
    // The page's place goes to all the wizard pages in the list, while each keeps its own size.
    if (IsWizardPage(entry->name))
        for (auto& e : gWindowList)
            if (IsWizardPage(e.name)) {
                e.x = entry->x, e.y = entry->y;
                KagStoreWindowPlace({e.name, e.kind, e.x, e.y, e.width, e.height});
            }
    KagStoreWindowPlace({entry->name, entry->kind, entry->x, entry->y, entry->width, entry->height});
}

void KagCaptureOpenWindows()
{
    for (auto& e : gWindowList)
        if (plat::is_window(e.window)) KagSaveWindowPosition(&e);
}

// Makes the records forget their windows. Afterwards the handle lookups pass them over, and
// KagComputeWindowExtent counts them again when the window is next opened.
void KagReleaseWindowControls(const std::string& name)
{
    for (auto& r : gKagParameters) {
        if (!PlacedIn(*r, name)) continue;
        r->control = {};
        r->extra = {};
        r->radioButtons.clear();
        r->view = nullptr;
    }
}

// Closes a listed window; a handle without an entry is ignored.
void KagCloseWindow(plat::Window window)
{
    KagWindowEntry* entry = KagWindowEntryByHandle(window);
    if (!entry) return;
    KagSaveWindowPosition(entry);
    // A copy, so that the name stays usable whatever the destruction messages do to the entry.
    const std::string name = entry->name;
    if (entry->kind == kWindowMdiChild) {
        MdiDestroyChild(window);
    } else {
        // Enabled before the pop-up is destroyed: a disabled main window cannot take the
        // activation, which could then pass to another program.
        plat::enable_window(gMainWindow, true);
        plat::destroy_window(window);
    }
    KagReleaseWindowControls(name);
    entry->window = {};
    entry->background = {};
}

// Closes the open windows except those that hold one of the three records named here.
void KagCloseDataWindows()
{
    std::vector<std::string> kept;
    for (const char* n : {"netbank_matrix", "pattern_matrix", "net_display"})
        if (KagParameter* r = KagFindParameter(n)) kept.push_back(r->location);
    // KagCloseWindow clears handles but erases no entry, so the loop may go on over the same list.
    for (auto& e : gWindowList)
        if (plat::is_window(e.window) && std::find(kept.begin(), kept.end(), e.name) == kept.end())
            KagCloseWindow(e.window);
}

plat::Window KagRecordParentWindow(const KagParameter* record)
{
    if (!record || !record->control) return {};
    if (record->binding && record->binding->type == kKaChoice && record->style == kStyleRadio)
        return plat::get_parent(record->control);
    return plat::get_parent(record->control);
}

// Several records can share a window; the first in record order with a control there is answered.
KagParameter* KagRecordOfTopWindow(plat::Window window)
{
    for (auto& r : gKagParameters)
        if (r->control && KagRecordParentWindow(r.get()) == window) return r.get();
    return nullptr;
}

KagParameter* KagRecordByWindow(plat::Window window)
{
    if (!window) return nullptr;
    for (auto& r : gKagParameters) {
        if (!r->control) continue;
        if (r->control == window) return r.get();
        for (plat::Window b : r->radioButtons)
            if (b == window) return r.get();
    }
    return nullptr;
}

// Climbs from the window through its parents until one belongs to a record, so a click on an inner
// part of a view still finds the record.
KagParameter* KagRecordByAnyWindow(plat::Window window)
{
    // Views keep their parts as children of the record's control.
    for (plat::Window w = window; w; w = plat::get_parent(w))
        if (KagParameter* r = KagRecordByWindow(w)) return r;
    return nullptr;
}

void KagShowRecordWindow(KagParameter* record)
{
    if (!record) return;
    // A window that is open is brought forward, not made twice; an MDI child goes through the MDI
    // call, which also restores it.
    if (plat::Window open = KagWindowHandleByName(record->location)) {
        KagWindowEntry* e = KagWindowEntryByHandle(open);
        if (e && e->kind == kWindowMdiChild) MdiActivateAndRestore(open);
        else plat::set_active_window(open);
        return;
    }
    // A record without a caption of its own shows the window's name as its title.
    const std::string caption = record->windowCaption.empty() ? record->location : record->windowCaption;
    if (!KagCreateWindow(record->location, caption, record->windowType)) return;
    // What the action changed must show in the controls just made.
    if (KagRunWindowOpenAction(record->location)) KagNoticeControlsChanged();
}

void KagOpenWindowByName(const char* location)
{
    // Given even when no window opens, as for a null or unknown location.
    KagNoticeControlsChanged();
    if (location) KagShowRecordWindow(KagFirstRecordOfWindow(location));
}

// The window closed is the control's direct parent; KagCloseWindow ignores it unless it is in the
// list.
void KagCloseRecordWindow(KagParameter* record)
{
    if (record && record->control) KagCloseWindow(plat::get_parent(record->control));
}

// Answers 1 when the title was set, and 0 when the record has no control, the text is null or the
// control's parent is not a listed window.
int SetNamedWindowTitle(KagParameter* record, const char* text)
{
    if (!record || !record->control || !text) return 0;
    plat::Window parent = plat::get_parent(record->control);
    if (!KagWindowEntryByHandle(parent)) return 0;
    plat::set_window_text(parent, text);
    return 1;
}
