/*
 * Runs the canvas child windows: it creates them, hands painting, clicks and menu choices to the
 * owner's callbacks, and keeps the scroll position in the owner's CanvasView. KagCreateCanvasAt
 * puts a CanvasState into gCanvases, which owns it, while the record holds a bare pointer.
 * SorCanvasWndProc finds the state and record of a window, then sends keys to OnKey, scroll
 * messages to OnScroll and button commands to ToolClick. Scrolling by key and by bar meets in
 * ScrollTo. The state ends with the window's destroy message.
 */
#include "views/canvas_view.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/core/hooks.h"
#include "engine/core/report.h"
#include "platform/cursor.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/menus/menu.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "views/chart_models.h"
#include "views/draw_helpers.h"
#include "views/view_export.h"
#include "views/view_frame.h"
#include "views/view_host.h"

// One pair of key flags serves all canvases: key_down sets them, key_up or a finished key command
// clears them.
int gCanvasShiftDown = 0;
int gCanvasCtrlDown = 0;

namespace {

ViewStore<CanvasState> gCanvases;

CanvasState* StateOfWindow(plat::Window w)
{
    // A state stored before its window exists has a null window, so a null argument could
    // otherwise match it.
    if (!w) return nullptr;
    return gCanvases.find([w](const CanvasState& s) { return s.window == w; });
}

bool Plain(const KagParameter* r) { return r && r->style == kStylePlainCanvas; }

// The title stands centred over the canvas and 20 pixels of the design beyond it.
int TitleCentre(const CanvasState* s) { return (s->width + plat::scaled(20)) / 2; }

// Stores a new scroll position, moves the thumb and repaints at once.
void ScrollTo(KagParameter* record, bool horizontal, int position)
{
    CanvasView* view = CanvasViewOf(record);
    CanvasState* s = CanvasStateOf(record);
    if (!view || !s) return;
    const int extent = horizontal ? view->xExtent : view->yExtent;
    // A reference into the owner's view, so the assignment below is what the painter reads on the
    // repaint.
    int& at = horizontal ? view->xScroll : view->yScroll;
    // Callers pass unchecked targets: 95 + 15 with an extent of 100 ends at 100, and 3 - 5 ends at
    // 0. The inner max keeps the bounds of clamp in order should an extent be negative.
    const int next = std::clamp(position, 0, std::max(0, extent));
    if (next == at) return;
    at = next;
    plat::set_scroll_position(s->window, horizontal ? plat::Bar::horizontal : plat::Bar::vertical, at, true);
    plat::invalidate(s->window, true);
    plat::update_window(s->window);
}

void OpenMenu(KagParameter* record, plat::Point screen)
{
    CanvasView* view = CanvasViewOf(record);
    CanvasState* s = CanvasStateOf(record);
    if (!view || !s || !view->menuItems) return;
    // Asked anew at each opening, so the owner can vary the items; a null or empty list opens
    // nothing.
    const char* const* texts = view->menuItems(record);
    if (!texts || !texts[0]) return;
    const plat::Menu menu = plat::create_popup_menu();
    bool made = bool(menu);
    // Item i has the id i + 1 so that no choice reads as "nothing chosen".
    for (int i = 0; made && texts[i]; ++i) made = plat::append_menu_item(menu, i + 1, texts[i]) != 0;
    // One failed append stops the loop and the menu is not shown at all, rather than shown with
    // items missing. The choice comes back to SorCanvasWndProc as a command message.
    if (!made) ShowErrorMsg(20);
    else plat::track_popup_menu(menu, screen, s->window);
    // Also reached after a failed append, so a half-filled menu is released too.
    if (menu) plat::destroy_menu(menu);
}

void ToolClick(KagParameter* record, int tool)
{
    CanvasView* view = CanvasViewOf(record);
    // Stored before the action runs, because statAction and fileAction take no argument that names
    // the record.
    gLastClickedRecord = record;
    if (tool == kToolClip) RunViewExport(gCanvasExports, kToolClip, record);
    else if (tool == kToolStat && view && view->statAction) view->statAction();
    else if (tool == kToolFile && view && view->fileAction) view->fileAction();
}

void OnKey(KagParameter* record, unsigned key)
{
    CanvasView* view = CanvasViewOf(record);
    CanvasState* s = CanvasStateOf(record);
    if (!s) return;
    if (key == plat::key::shift) gCanvasShiftDown = 1;
    if (key == plat::key::control) gCanvasCtrlDown = 1;
    // Without Ctrl only the arrow keys act, 5 units a press and only along an axis with a scroll
    // range; with Ctrl held the arrows do nothing.
    if (!gCanvasCtrlDown) {
        if (!view) return;
        if (view->xExtent && (key == plat::key::left || key == plat::key::right))
            ScrollTo(record, true, view->xScroll + (key == plat::key::left ? -5 : 5));
        if (view->yExtent && (key == plat::key::up || key == plat::key::down))
            ScrollTo(record, false, view->yScroll + (key == plat::key::up ? -5 : 5));
        return;
    }
    switch (key) {
    case 'C':
        // Both flags are cleared before the command runs: if it moves the focus, the key releases
        // go to another window and the flags would stay set. The other commands below do the same.
        gCanvasShiftDown = gCanvasCtrlDown = 0;
        ToolClick(record, kToolClip);
        break;
    case 'Q':
        gCanvasShiftDown = gCanvasCtrlDown = 0;
        // The button stands for the command being offered: without statAction neither the stat nor
        // the file button is made, and the key does nothing.
        if (s->statButton) ToolClick(record, kToolStat);
        break;
    case 'S':
        // Ctrl+S without Shift is ignored and leaves the Ctrl flag set, so Shift can still follow.
        if (!gCanvasShiftDown) break;
        gCanvasShiftDown = gCanvasCtrlDown = 0;
        if (s->fileButton) ToolClick(record, kToolFile);
        break;
    case 'U':
        gCanvasShiftDown = gCanvasCtrlDown = 0;
        // The keyboard gives no mouse point, so the menu opens at the canvas's top-left corner.
        OpenMenu(record, plat::client_to_screen(s->window, {0, 0}));
        break;
    default: break;
    }
}

void OnScroll(KagParameter* record, bool horizontal, unsigned code, unsigned thumb)
{
    CanvasView* view = CanvasViewOf(record);
    if (!view || gViewHost.commandBusy()) return;
    gViewHost.clearStatus();  // an old status text goes
    const int at = horizontal ? view->xScroll : view->yScroll;
    const int extent = horizontal ? view->xExtent : view->yExtent;
    int next = at;
    switch (code) {
    // Line steps match the arrow keys' 5 units and a page is three lines; steps past either end
    // are left for ScrollTo to clamp.
    case plat::scroll::line_up: next = at - 5; break;
    case plat::scroll::line_down: next = at + 5; break;
    case plat::scroll::page_up: next = at - 15; break;
    case plat::scroll::page_down: next = at + 15; break;
    // The thumb position travels in 16 bits of the message, so dragging can reach 65535 at most.
    case plat::scroll::thumb_position: next = int(thumb); break;
    case plat::scroll::top: next = 0; break;
    case plat::scroll::bottom: next = extent; break;
    // Other codes, such as those sent while the thumb is still dragged, do not move the view; it
    // follows when the thumb is released.
    default: return;
    }
    ScrollTo(record, horizontal, next);
}

}  // namespace

CanvasView* CanvasViewOf(const KagParameter* record)
{
    // The type test must come before the cast, since storage is untyped and belongs to other
    // structures in other rows.
    if (!record || !record->binding || record->binding->type != kKaCanvas) return nullptr;
    return static_cast<CanvasView*>(record->binding->storage);
}

CanvasState* CanvasStateOf(const KagParameter* record)
{
    // The view pointer is untyped and may outlive its state; it is cast only while gCanvases still
    // holds it. Callers therefore get null after the window is destroyed.
    if (!record || !record->view || !gCanvases.holds(record->view)) return nullptr;
    return static_cast<CanvasState*>(record->view);
}

int CanvasRegisterClasses()
{
    const plat::Cursor arrow = plat::stock_cursor(plat::StockCursor::arrow);
    plat::register_class({kCanvasClass,
                          SorCanvasWndProc,
                          plat::class_redraw_on_size,
                          plat::stock_brush(plat::StockObject::white),
                          arrow,
                          {}});
    // Same procedure as the framed canvas, but on a light grey background; the procedure tells the
    // two apart by the record's style.
    plat::register_class({kPlainCanvasClass,
                          SorCanvasWndProc,
                          plat::class_redraw_on_size,
                          plat::stock_brush(plat::StockObject::light_grey),
                          arrow,
                          {}});
    return 1;
}

int KagCreateCanvasAt(KagParameter* record, plat::Window parent, int x, int y, int width, int height)
{
    if (!record || !record->binding || record->binding->type != kKaCanvas) return 0;
    CanvasRegisterClasses();
    // Must run before the new state is added: that one has no window yet and would count as stale.
    gCanvases.dropStale([](const CanvasState& s) { return plat::is_window(s.window); });
    std::unique_ptr<CanvasState> made;
    try {
        made = std::make_unique<CanvasState>();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    CanvasState* s = gCanvases.add(std::move(made));
    record->view = s;
    s->top = y;
    s->width = width;
    s->height = height;
    CanvasView* view = CanvasViewOf(record);
    const bool plain = Plain(record);
    plat::WindowSpec spec;
    spec.class_name = plain ? kPlainCanvasClass : kCanvasClass;
    spec.style = plat::style_child | plat::style_visible | (plain ? 0u : std::uint32_t(plat::style_border));
    // The scroll bars are fixed here, so the owner must set the extents before the canvas is
    // created.
    if (!plain && view && view->xExtent) spec.style |= plat::style_hscroll;
    if (!plain && view && view->yExtent) spec.style |= plat::style_vscroll;
    spec.x = x;
    spec.y = y;
    spec.width = width;
    spec.height = height;
    spec.parent = parent;
    spec.control_id = KagControlId(record);
    // Messages sent during this call find no state, as its window is not stored yet, and get the
    // default handling.
    s->window = plat::create_window(spec);
    if (!s->window) {
        // Once the store drops the state, CanvasStateOf answers null for this record although its
        // view pointer was set.
        gCanvases.forget(s);
        return 0;
    }
    record->control = s->window;
    if (plain) return 1;
    if (view && view->xExtent) {
        // The range goes in without a redraw, and the position call after it draws the bar once
        // with both values.
        plat::set_scroll_range(s->window, plat::Bar::horizontal, 0, view->xExtent, false);
        plat::set_scroll_position(s->window, plat::Bar::horizontal, view->xScroll, true);
    }
    if (view && view->yExtent) {
        plat::set_scroll_range(s->window, plat::Bar::vertical, 0, view->yExtent, false);
        plat::set_scroll_position(s->window, plat::Bar::vertical, view->yScroll, true);
    }
    const int w = width;
    const bool scrollsX = view && view->xExtent;
    // the row ends at the canvas's right edge, or clear of the scroll bar's room
    const ViewToolRow row = ViewToolButtonRow(w - plat::scaled(scrollsX ? 22 : 2));
    const int top = plat::scaled(2);
    if (!view || !view->statAction) {
        // With no statAction the clip button stands alone, in the row's third place.
        s->clipButton = CreateViewToolButton(s->window, "clip", kToolClip, row.third, top);
    } else {
        const ViewToolButtons made = CreateViewToolRow(s->window, row, top);
        s->statButton = made.stat;
        s->clipButton = made.clip;
        s->fileButton = made.file;
    }
    const ViewToolButtons buttons{s->statButton, s->clipButton, s->fileButton};
    AddViewToolTips(buttons, s->window);
    // The button stays visible but disabled when no copy routine is set at the time of creation.
    if (s->clipButton) plat::enable_window(s->clipButton, gCanvasExports.copy != nullptr);
    return 1;
}

void CanvasPaint(KagParameter* record)
{
    // Without a handler nothing is drawn and the class background remains.
    if (record && record->binding && record->binding->handler) record->binding->handler(record->binding);
}

void CanvasRedraw(KagParameter* record)
{
    CanvasState* s = CanvasStateOf(record);
    if (!s || !plat::is_window(s->window)) return;
    // The update forces the paint before this returns, so the owner's data must be ready for its
    // painter when this is called.
    plat::invalidate(s->window, true);
    plat::update_window(s->window);
}

plat::Window CanvasWindow(const KagParameter* record)
{
    const CanvasState* s = CanvasStateOf(record);
    return s ? s->window : plat::Window{};
}

int CanvasViewWidth(const KagParameter* record)
{
    const CanvasState* s = CanvasStateOf(record);
    const CanvasView* view = CanvasViewOf(record);
    if (!s) return 0;
    return s->width - (view && view->xExtent ? gScrollBarSize : 0);
}

int CanvasViewHeight(const KagParameter* record)
{
    const CanvasState* s = CanvasStateOf(record);
    const CanvasView* view = CanvasViewOf(record);
    if (!s) return 0;
    return s->height - (view && view->yExtent ? gScrollBarSize : 0);
}

void DrawBarChartTitle(KagParameter* record)
{
    const CanvasState* s = CanvasStateOf(record);
    if (!s) return;
    DrawViewTitle(s->window, record, TitleCentre(s), record == gFocusedView, 1);
}

plat::Result SorCanvasWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    CanvasState* s = StateOfWindow(w);
    KagParameter* record = ViewStore<CanvasState>::recordOf(s);
    // A window without a record counts as plain, which keeps the cases below from running with a
    // null record.
    const bool plain = !record || Plain(record);
    const ViewToolButtons buttons =
        s ? ViewToolButtons{s->statButton, s->clipButton, s->fileButton} : ViewToolButtons{};
    // Handled ahead of the plain test, so a plain canvas is painted by its handler too, only
    // without a title.
    if (message == plat::msg::paint) {
        DrawBeginPaint(w);
        if (!plain) DrawBarChartTitle(record);
        CanvasPaint(record);
        DrawEndPaint(w);
        return 0;
    }
    if (message == plat::msg::destroy && s) {
        // The tool tips go first, while the buttons copied from the state are at hand; after
        // forget the state must not be used, and the code below for this message does not touch
        // it.
        RemoveViewToolTips(buttons);
        if (gFocusedView == record) gFocusedView = nullptr;
        gCanvases.forget(s);
    }
    if (plain) return plat::default_window_proc(w, message, wparam, lparam);
    switch (message) {
    case plat::msg::set_focus:
        gFocusedView = record;
        // The title is drawn according to whether its record has the focus, so it is out of date
        // after each focus change.
        if (s) InvalidateViewTitle(w, record, TitleCentre(s));
        return 0;
    case plat::msg::kill_focus:
        gFocusedView = nullptr;
        if (s) InvalidateViewTitle(w, record, TitleCentre(s));
        return 0;
    // Taking the focus on a click is what brings the key messages to this canvas.
    case plat::msg::left_down: plat::set_focus(w); return 0;
    case plat::msg::left_up: {
        if (gViewHost.commandBusy()) return 0;
        gViewHost.clearStatus();  // an old status text goes
        CanvasView* view = CanvasViewOf(record);
        if (view && view->click) {
            const plat::Point p = plat::param_point(lparam);
            view->click(record, p.x, p.y);
            // The owner's click handler may have changed values shown in other controls.
            gViewHost.refreshControls();
        }
        return 0;
    }
    case plat::msg::right_down: OpenMenu(record, plat::client_to_screen(w, plat::param_point(lparam))); return 0;
    case plat::msg::command: {
        // Menu choices carry no window handle in lparam, while buttons do. Item id 1 reaches the
        // owner as index 0, and id 0 is dropped.
        if (!lparam) {
            // A pop-up menu item: numbered 0, 1, 2 for the owner.
            CanvasView* view = CanvasViewOf(record);
            const int id = int(plat::low_half(wparam));
            if (view && view->command && id > 0) view->command(record, id - 1);
        } else if (const int tool = ViewToolOfCommand(buttons, lparam)) {
            ToolClick(record, tool);
        }
        return 0;
    }
    case plat::msg::key_down: OnKey(record, unsigned(wparam)); return 0;
    case plat::msg::key_up:
        if (wparam == plat::key::shift) gCanvasShiftDown = 0;
        if (wparam == plat::key::control) gCanvasCtrlDown = 0;
        return 0;
    case plat::msg::hscroll:
    case plat::msg::vscroll:
        OnScroll(record, message == plat::msg::hscroll, plat::low_half(wparam), plat::high_half(wparam));
        return 0;
    // Passed on to the tool tips, then still given the default handling.
    case plat::msg::mouse_move: RelayViewMouse(w, message, wparam, lparam); break;
    case plat::msg::notify:
        if (s && ViewToolNotify(buttons, lparam)) return 0;
        break;
    default: break;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}
