#include "gui/event_road.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "gui/anchored_layout.h"
#include "gui/binding_table.h"
#include "gui/control_factory.h"
#include "gui/default_buttons.h"
#include "gui/help_calls.h"
#include "gui/kag_boxes.h"
#include "gui/list_model.h"
#include "gui/mdi_calls.h"
#include "gui/out_of_memory_report.h"
#include "gui/menu_tree.h"
#include "gui/parameter_values.h"
#include "gui/pumps.h"
#include "gui/status_bar.h"
#include "gui/view_factory.h"
#include "gui/window_choice.h"
#include "gui/window_classes.h"
#include "gui/window_list.h"
#include "platform/clock.h"
#include "platform/controls/controls.h"
#include "platform/input.h"
#include "platform/mdi/mdi.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "views/bar_chart.h"
#include "views/canvas_view.h"
#include "views/graph_view.h"
#include "views/matrix_view.h"
#include "views/plot_frame.h"
#include "views/scatter_view.h"
#include "views/shell_window.h"

KagFrameEnding gFrameEnding;
plat::AcceleratorTable gAccelerators;
int gCreatingFrame = 0;
int gLeaveMessageLoop = 0;
int gShiftDown = 0, gCtrlDown = 0, gAltDown = 0;
int gHotKeyHandled = 0;
int gMdiClickPending = 0;
plat::Window gLastClickedControl;

namespace {

// The status line as a tool's description left it, so that the description
// goes again when the pointer leaves the tool.
std::string gShownDescription;

int TypeOf(const KagParameter* r) { return r && r->binding ? r->binding->type : -1; }

bool SameWindow(const KagParameter& a, const KagParameter& b) { return a.location == b.location; }

// A matrix takes the keyboard on its cells only when it has some.
bool MatrixHasCells(const KagParameter* r)
{
    const MatrixModel* m = MatrixModelOf(r);
    return m && m->rows > 0 && m->columns > 0;
}

void ClickAt(plat::Window w, plat::Point p)
{
    plat::send_message(w, plat::msg::left_down, plat::mouse_left, plat::point_param(p));
    plat::send_message(w, plat::msg::left_up, 0, plat::point_param(p));
}

void SetEditItems(const KagParameter* record)
{
    if (!record || !record->binding) return;
    const int t = record->binding->type;
    if (t == kKaMatrix) return;
    const bool copyOnly = t == kKaInteger || t == kKaDouble || t == kKaIntegerNoRange || t == kKaGraph ||
                          t == kKaTextWindow || t == kKaCanvas || t == kKaBarChart || t == kKaScatter;
    MenuItemSetEnabled(gEditUndoNode, 0);
    MenuItemSetEnabled(gEditCutNode, 0);
    MenuItemSetEnabled(gEditCopyNode, copyOnly);
    MenuItemSetEnabled(gEditPasteNode, 0);
    MenuItemSetEnabled(gEditClearNode, 0);
}

plat::Window AcceleratorTarget(plat::Window focus)
{
    for (plat::Window w = focus; w; w = plat::get_parent(w)) {
        const plat::Window parent = plat::get_parent(w);
        if (!parent) return w;
        if (parent == gMdiClient) return w;
        if (parent == gMainWindow && plat::get_class_name(w) == kFrameClass) return w;
    }
    return {};
}

// Enter: commits the value fields that received it, clicks buttons and check boxes.
bool HandleEnter(const plat::Message& m)
{
    bool committed = false;
    // By index: a handler that ends the program empties the records.
    for (std::size_t i = 0; i < gKagParameters.size(); ++i) {
        KagParameter* r = gKagParameters[i].get();
        const int t = TypeOf(r);
        if (!r->control || r->control != m.window) continue;
        if (t == kKaDouble || t == kKaInteger || t == kKaIntegerNoRange || t == kKaString) {
            ShowInfoMessage("");
            const std::string text = KagOnScreenValue(r);
            KaParameter* row = r->binding;
            if (KagCommitFieldText(r, text)) KagRefreshAllControls();
            if (row->handler) row->handler(row);
            committed = true;
        } else if (t == kKaButton || t == kKaSwitch) {
            ClickAt(r->control, {0, 0});
        }
    }
    return committed;
}

// The click protocol of buttons and tool buttons.
void ClickProtocol(KagParameter* r, plat::Window control)
{
    // The handler may end the program and free the records: keep what is needed after it.
    const int action = r->actionMessage;
    KaParameter* row = r->binding;
    plat::enable_window(control, false);
    KagWindowEntry* entry = KagWindowEntryByHandle(plat::get_parent(control));
    const plat::Window target = entry ? entry->window : gMainWindow;
    plat::set_focus(target);
    if (action != -1) ShowInfoMessage(MsgFormat(action, {}).c_str());
    gErrorOccurred = 0;
    gLastClickedControl = control;
    gLastClickedRecord = r;
    if (row->handler) row->handler(row);
    ProgressClearAfterCommand();
    if (action != -1) ShowInfoMessage(gErrorOccurred ? "" : MsgFormat(action + 1, {}).c_str());
    plat::sleep_ms(200);
    if (plat::is_window(control)) {
        plat::enable_window(control, true);
        if (plat::get_focus() == target) plat::set_focus(control);
    }
    KagRefreshAllControls();
}

// The command message, shared by both procedures; `child` picks the default processing.
plat::Result OnCommand(plat::Window w, unsigned message, plat::WParam wp, plat::LParam lp, bool child)
{
    auto defaults = [&] { return child ? KagDefChildProc(w, message, wp, lp) : KagDefWindowProc(w, message, wp, lp); };
    const int id = int(plat::low_half(wp));
    const unsigned code = plat::high_half(wp);
    const plat::Window control = plat::param_window(std::uintptr_t(lp));
    if (code == plat::notify_edit_set_focus) {
        plat::edit::select_all(control);
        return 0;
    }
    if (code == plat::notify_combo_set_focus || code == plat::notify_combo_kill_focus) return defaults();
    if (!control) {
        if (code == 1) {
            if (gOperationBusy && KagCheckBusy()) return 0;
            if (!child && w == gMainWindow) return plat::default_frame_proc(w, gMdiClient, message, wp, lp);
            KagAcceleratorCommand(w, id);
            return 0;
        }
        if (id == kMoreWindowsCommand) {
            if (!(gOperationBusy && KagCheckBusy())) OpenWindowChoice();
            return 0;
        }
        if (id >= 1000) {
            ShowInfoMessage("");  // a Window menu item is a command like any other
            return plat::default_frame_proc(gMainWindow, gMdiClient, message, wp, lp);
        }
        if (gOperationBusy && KagCheckBusy()) return 0;
        if (KagMenuNode* node = KagMenuNodeById(id)) KagRunMenuNode(node);
        return 0;
    }
    if (code == plat::notify_selection_change) {
        if (!(gOperationBusy && KagCheckBusy()))
            if (KagParameter* r = KagRecordById(id); r && r->binding) {
                const int t = r->binding->type;
                if (t == kKaChoice || t == kKaList || child) {
                    std::string text = plat::get_window_text(control);
                    if (text.size() > kFieldTextMax) text.resize(kFieldTextMax);
                    KaSetParameterFromText(r->binding, text.c_str());
                } else {
                    // The selection lists keep their items in models their owners attach.
                    ListBoxStoreSelection(r);
                    KaSetParameterFromText(r->binding, "");
                }
                KagRefreshAllControls();
            }
        return defaults();
    }
    if (code == plat::notify_edit_kill_focus) {
        KagParameter* r = KagRecordById(id);
        if (!gOperationBusy && id >= 3 && r) {
            gFieldValidation = 1;
            if (KagCommitFieldText(r, KagOnScreenValue(r))) KagRefreshAllControls();
            gFieldValidation = 0;
        }
        return defaults();
    }
    if (code != plat::notify_click) return defaults();
    KagParameter* r = KagRecordById(id);
    if (gOperationBusy) {
        if (r && r->binding && r->binding->name && std::strcmp(r->binding->name, "stop") == 0) {
            gStopRequest = 1;
            return defaults();
        }
        if (KagCheckBusy()) return defaults();
    }
    if (id == 0) plat::show_window(w, plat::Show::hide);
    else if (id == 1) plat::post_quit_message(0);
    else if (r && r->binding) {
        ShowInfoMessage("");
        switch (r->binding->type) {
        case kKaSwitch:
            KaSetParameterFromText(r->binding, plat::get_property(control, "state") ? "on" : "off");
            KagRefreshAllControls();
            break;
        case kKaHelpToolButton:
            gLastClickedControl = control;
            gLastClickedRecord = r;
            if (r->binding->handler) r->binding->handler(r->binding);
            KagRefreshAllControls();
            break;
        case kKaButton:
        case kKaToolButton: ClickProtocol(r, control); break;
        default: break;
        }
    }
    return defaults();
}

// A point of the frame's client area that lies on the MDI client itself, not on a child.
bool OnEmptyMdiClient(plat::Point framePoint)
{
    if (!plat::is_window(gMdiClient)) return false;
    const plat::Point screen = plat::client_to_screen(gMainWindow, framePoint);
    return plat::child_window_from_point(gMdiClient, plat::screen_to_client(gMdiClient, screen)) == gMdiClient;
}

// Two clicks on the empty MDI client within 350 ms start the statistics
// package, as its tool button does. Clicks closer than 24 pixels to the
// client's right or bottom edge (or to a child) do not count.
void OnMdiClientClick(plat::Point at)
{
    if (!OnEmptyMdiClient(at) || !OnEmptyMdiClient({at.x + 24, at.y + 24})) return;
    if (!gMdiClickPending) {
        gMdiClickPending = 1;
        plat::set_timer(gMainWindow, 0, 350);
        return;
    }
    if (KaParameter* row = KagBindingByName("tool_module"); row && row->handler) row->handler(row);
}

// Esc closes the pop-up window that holds the focus, as it closes boxes and
// dialogs, when the focus is on the window or on a plain control of it; a
// control that takes the key itself keeps it (an open drop-down list; a
// matrix or another view, where Esc ends an edit).
bool EscClosesPopup(const plat::Message& m, plat::Window focus)
{
    if (m.message != plat::msg::key_down || m.wparam != plat::key::escape || !focus) return false;
    const plat::Window top = AcceleratorTarget(focus);
    const KagWindowEntry* entry = top ? KagWindowEntryByHandle(top) : nullptr;
    if (!entry || entry->kind == kWindowMdiChild) return false;
    if (focus != top && !plat::is_child(top, focus)) return false;
    static const char* const kPlainClasses[] = {
        plat::button_class, plat::edit_class,  plat::list_class, plat::static_class, kStaticClass, kCheckBoxClass,
        kRadioButtonClass,  kMicroScrollClass, kToolButtonClass, kRadioGroupClass,   kWhatifClass};
    const std::string cls = plat::get_class_name(focus);
    bool plain = std::find(std::begin(kPlainClasses), std::end(kPlainClasses), cls) != std::end(kPlainClasses) ||
                 (cls == plat::combo_class && !plat::combo::list_shown(focus));
    if (focus != top && !plain) return false;
    KagCloseWindow(top);
    return true;
}

}  // namespace

namespace {

int ProcessMessage(const plat::Message& m)
{
    const plat::Window focus = plat::get_focus();
    if (focus && focus != gMainWindow) {
        SetEditItems(KagRecordByAnyWindow(focus));
        const plat::Window target = AcceleratorTarget(focus);
        const bool isChild = target && plat::get_parent(target) == gMdiClient;
        if (isChild && plat::translate_mdi_accelerator(gMdiClient, m)) return 1;
        if (target) {
            gHotKeyHandled = 0;
            if (plat::translate_accelerator(target, gAccelerators, m) && gHotKeyHandled) {
                gHotKeyHandled = 0;  // the next Alt+letter starts afresh and may reach the menu
                return 1;
            }
        }
    }
    if (EscClosesPopup(m, focus)) return 1;
    if (KagEnterPressesDefaultButton(m)) return 1;
    plat::translate_message(m);
    if (m.message == plat::msg::character && m.wparam == plat::key::enter && HandleEnter(m)) return 1;
    // The modifiers as the screen last saw them: a key let go while a menu
    // or a box held the messages never comes this way.
    if (m.message == plat::msg::key_down || m.message == plat::msg::system_key_down || m.message == plat::msg::key_up ||
        m.message == plat::msg::system_key_up) {
        gShiftDown = plat::key_is_down(plat::key::shift);
        gCtrlDown = plat::key_is_down(plat::key::control);
        gAltDown = plat::key_is_down(plat::key::alt);
    }
    if (m.message == plat::msg::character && m.wparam == plat::key::tab && KagTabFocus()) return 1;
    // F1 asks for help about the window with the focus, whatever kind of control it is.
    if (m.message == plat::msg::key_down && m.wparam == plat::key::f1 && plat::is_window(m.window)) {
        const plat::HelpInfo info{plat::HelpContext::window, plat::get_control_id(m.window), m.window, m.pointer};
        plat::send_message(m.window, plat::msg::help, 0, plat::LParam(&info));
        return 1;
    }
    // While a modal panel is up (the frame is disabled) the fixed Ctrl commands do nothing.
    const bool modalUp = plat::is_window(gMainWindow) && !plat::is_enabled(gMainWindow);
    if (m.message == plat::msg::key_down && gCtrlDown && !gShiftDown && !gAltDown && !modalUp) {
        if (m.wparam == 'N') KagCtrlKeyCommand(1);
        if (m.wparam == 'O') KagCtrlKeyCommand(2);
        if (m.wparam == 'S') KagCtrlKeyCommand(3);
        if (m.wparam == 'L') KagCtrlKeyCommand(4);
    }
    plat::dispatch_message(m);
    return 1;
}

}  // namespace

int KagProcessMessage(const plat::Message& m)
{
    // The one boundary of every command, whichever loop runs it: memory that
    // cannot be had ends the command with message 20, never the program.
    try {
        return ProcessMessage(m);
    } catch (const std::bad_alloc&) {
        KagReportOutOfMemory();
        return 1;
    }
}

int KagMessageLoop()
{
    plat::Message m;
    while (plat::get_message(m)) {
        KagProcessMessage(m);
        if (gLeaveMessageLoop) return int(m.wparam);
    }
    return int(m.wparam);
}

int KagRunUntilIdle()
{
    int handled = 0;
    plat::Message m;
    while (plat::peek_message(m, plat::Peek::remove)) {
        if (m.message == plat::msg::quit) {
            plat::post_quit_message(int(m.wparam));
            break;
        }
        KagProcessMessage(m);
        ++handled;
    }
    return handled;
}

// The close button's command: the control clicked last is the event road's to know.
int KagCloseCommand()
{
    if (gLastClickedControl) KagCloseWindow(plat::get_parent(gLastClickedControl));
    return 0;
}

void KagCtrlKeyCommand(int which)
{
    if (which == 4) {
        ShowInfoMessage("");
        KagCloseDataWindows();
        return;
    }
    static const char* const names[] = {"kry_launch", "file_open_pattern", "file_save_pattern"};
    KagParameter* r = which >= 1 && which <= 3 ? KagFindParameter(names[which - 1]) : nullptr;
    if (!r) {
        ReportError("Internal error identifying accelerator");
        return;
    }
    KagRunMenuCommand(r->location.c_str());
}

int KagAcceleratorCommand(plat::Window window, int id)
{
    const char wanted = id >= 1 && id <= 26 ? char('a' + id - 1) : id >= 27 && id <= 35 ? char('1' + id - 27) : 0;
    for (auto& r : gKagParameters) {
        if (!wanted || r->hotKey != wanted || KagRecordParentWindow(r.get()) != window) continue;
        const plat::Window f = KagFocusWindow(r.get());
        if (!f) continue;
        ClickAt(f, {1, 1});
        gHotKeyHandled = 1;
        return 1;
    }
    gHotKeyHandled = 0;
    return 0;
}

plat::Window KagFocusWindow(const KagParameter* r)
{
    switch (TypeOf(r)) {
    case kKaInteger:
    case kKaDouble:
    case kKaString:
    case kKaIntegerNoRange:
        if (r->style == kStyleReadOnly || r->style == kStyleBanner) return {};
        return r->control;
    case kKaList:
    case kKaChoice:
        if (r->style == kStyleRadio) {
            const int at = KagCurrentOptionIndex(r->binding);
            return at >= 0 && at < int(r->radioButtons.size()) ? r->radioButtons[std::size_t(at)] : plat::Window{};
        }
        return r->control;
    case kKaSwitch:
    case kKaButton: return plat::is_enabled(r->control) ? r->control : plat::Window{};
    case kKaMultiSelectList:
    case kKaSingleSelectList: return r->control;
    case kKaGraph:
        if (const PlotView* v = PlotViewOf(gGraphPlot, r)) return v->plot;
        return {};
    case kKaScatter:
        if (const PlotView* v = PlotViewOf(gScatterPlot, r)) return v->plot;
        return {};
    case kKaBarChart: return BarChartFrameWindow(r);
    case kKaCanvas: return r->style == kStylePlainCanvas ? plat::Window{} : CanvasWindow(r);
    case kKaMatrix: return MatrixHasCells(r) ? MatrixGridWindow(r) : plat::Window{};
    default: return {};
    }
}

int KagRecordOwnsWindow(const KagParameter* r, plat::Window w)
{
    if (!r || !w || !r->control) return 0;
    if (r->control == w) return 1;
    for (plat::Window b : r->radioButtons)
        if (b == w) return 1;
    // A view's parts (plot, key, axes, grid, scroll and zoom buttons) are
    // children of its frame or drawing window, the record's control.
    if (KagIsViewType(TypeOf(r)))
        for (plat::Window p = plat::get_parent(w); p; p = plat::get_parent(p))
            if (p == r->control) return 1;
    return 0;
}

int KagTabFocus()
{
    const plat::Window focus = plat::get_focus();
    if (!focus) return 0;
    const int n = int(gKagParameters.size());
    int at = -1;
    for (int i = 0; i < n && at < 0; ++i)
        if (KagRecordOwnsWindow(gKagParameters[std::size_t(i)].get(), focus)) at = i;
    if (at < 0) return 0;
    const KagParameter& current = *gKagParameters[std::size_t(at)];
    const int step = gShiftDown ? -1 : 1;
    int taken = at;
    for (int k = 1; k < n; ++k) {
        const int i = ((at + step * k) % n + n) % n;
        const KagParameter& r = *gKagParameters[std::size_t(i)];
        if (SameWindow(r, current) && KagFocusWindow(&r)) {
            taken = i;
            break;
        }
    }
    const KagParameter* next = gKagParameters[std::size_t(taken)].get();
    // A matrix is entered at its first cell, as a click there would.
    if (TypeOf(next) == kKaMatrix) {
        if (MatrixHasCells(next)) ClickAt(MatrixGridWindow(next), {1, 1});
        else plat::set_focus(MatrixFrameWindow(next));
        return 1;
    }
    plat::set_focus(KagFocusWindow(next));
    return 1;
}

void KagFocusFirstControl(plat::Window window)
{
    for (auto& r : gKagParameters)
        if (KagRecordParentWindow(r.get()) == window)
            if (plat::Window f = KagFocusWindow(r.get())) {
                plat::set_focus(f);
                return;
            }
}

int KagCreateWindowControls(const std::string& name, const std::string&, plat::Window window)
{
    // The entry knows its window from here on, so that the size the window
    // is told once it is made lays out its views as their anchors say (the
    // text window keeps its margin on the right as on the left).
    if (KagWindowEntry* entry = KagFindWindowEntry(name)) entry->window = window;
    for (auto& r : gKagParameters) {
        if (r->control || r->location != name) continue;
        if (!KagCreateControl(r.get(), window)) {
            ShowErrorMsg(160);
            return 0;
        }
    }
    return 1;
}

plat::Result KagDefWindowProc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    if (w == gMainWindow) return plat::default_frame_proc(w, gMdiClient, m, wp, lp);
    return plat::default_window_proc(w, m, wp, lp);
}

plat::Result KagDefChildProc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    return plat::default_mdi_child_proc(w, m, wp, lp);
}

plat::Result SorvexWndProc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    const bool frame = w == gMainWindow;
    switch (m) {
    case plat::msg::create:
        if (gCreatingFrame) {
            gMainWindow = w;
            return KagCreateFrameControls(w) ? 0 : -1;
        }
        if (gWindowInCreation.active)
            return KagCreateWindowControls(gWindowInCreation.name, gWindowInCreation.caption, w) ? 0 : -1;
        return 0;
    case plat::msg::destroy:
        if (frame && gFrameEnding.frameDestroyed) gFrameEnding.frameDestroyed();
        return 0;
    case plat::msg::size: {
        KagLayoutWindow(w, int(plat::low_half(std::uintptr_t(lp))), int(plat::high_half(std::uintptr_t(lp))));
        return frame ? 0 : plat::default_window_proc(w, m, wp, lp);
    }
    case plat::msg::set_focus:
        if (frame) return KagDefWindowProc(w, m, wp, lp);
        KagFocusFirstControl(w);
        return 0;
    case plat::msg::close:
        if (frame) {
            if (gFrameEnding.exitCommand) gFrameEnding.exitCommand();
            return 0;
        }
        plat::set_active_window(gMainWindow);
        KagCloseWindow(w);
        plat::set_active_window(gMainWindow);
        return 0;
    case plat::msg::query_end_session:
        // Logoff or shutdown: the same save-changes questions as the exit command; 0 keeps the session.
        return gFrameEnding.endSession && gFrameEnding.endSession() ? 1 : 0;
    case plat::msg::mouse_move:
        if (gTooltipWindow) {
            plat::Message relay{w, m, wp, lp, plat::message_time(), plat::message_pointer()};
            plat::tooltip::relay_event(gTooltipWindow, relay);
        }
        return 0;
    case plat::msg::parent_notify:
        if (frame && plat::low_half(wp) == plat::msg::left_down) OnMdiClientClick(plat::param_point(lp));
        return 0;
    case plat::msg::help: return KagContextHelp(w, *reinterpret_cast<const plat::HelpInfo*>(lp), true);
    case plat::msg::timer:
        plat::kill_timer(w, 0);
        gMdiClickPending = 0;
        return 0;
    case plat::msg::notify: {
        const auto* h = reinterpret_cast<const plat::NotifyHeader*>(lp);
        if (!h || h->from != gTooltipWindow) break;
        if (h->code == plat::tooltip::show) {
            const auto* s = reinterpret_cast<const plat::TooltipShow*>(lp);
            KagParameter* r = KagRecordByAnyWindow(s->tool);
            if (r && !r->description.empty()) {
                ShowInfoMessage(r->description.c_str());
                gShownDescription = plat::get_window_text(gStatusText);
            }
        } else if (h->code == plat::tooltip::leave) {
            // The description goes with the pointer, unless something else has
            // been shown in the status line since.
            if (!gShownDescription.empty() && plat::get_window_text(gStatusText) == gShownDescription)
                ShowInfoMessage("");
            gShownDescription.clear();
        } else if (h->code == plat::tooltip::need_text) {
            auto* t = reinterpret_cast<plat::TooltipText*>(lp);
            KagParameter* r = KagRecordByAnyWindow(t->tool);
            if (r) t->text = r->tip.substr(0, 79);
        }
        return 0;
    }
    case plat::msg::command: return OnCommand(w, m, wp, lp, false);
    default: break;
    }
    return KagDefWindowProc(w, m, wp, lp);
}

plat::Result KagChildWndProc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    switch (m) {
    case plat::msg::create:
        if (gWindowInCreation.active)
            return KagCreateWindowControls(gWindowInCreation.name, gWindowInCreation.caption, w) ? 0 : -1;
        return 0;
    case plat::msg::close: KagCloseWindow(w); return 0;
    case plat::msg::size: {
        const plat::Result result = KagDefChildProc(w, m, wp, lp);
        KagLayoutWindow(w, int(plat::low_half(std::uintptr_t(lp))), int(plat::high_half(std::uintptr_t(lp))));
        return result;
    }
    case plat::msg::set_focus: KagFocusFirstControl(w); return 0;
    case plat::msg::help: return KagContextHelp(w, *reinterpret_cast<const plat::HelpInfo*>(lp), false);
    case plat::msg::command: return OnCommand(w, m, wp, lp, true);
    default: break;
    }
    return KagDefChildProc(w, m, wp, lp);
}
