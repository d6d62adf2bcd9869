/*
 * Builds a fixed MDI scene and can put a file dialog and a message box over it. build makes the
 * windows from the outside in, since each needs its parent, and on a failure returns the Scene as
 * far as it got, so callers should check the number of children. with_box_and_dialog needs a Scene
 * whose frame and client exist; it sets its handlers first and then enters the modal calls, which
 * run them.
 */
#include "tests/platform/probe_scene.h"

#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/gdi.h"
#include "platform/mdi/mdi.h"
#include "platform/menus/menu.h"
#include "platform/metrics.h"
#include "platform/testing.h"
#include "platform/window.h"

using namespace plat;

namespace probe {

namespace {

// Shared by build and frame_proc, because a window procedure has no parameter for it. It is still
// null while the first frame is being created, and a later build replaces it.
Window g_client;

Result frame_proc(Window w, unsigned m, WParam wp, LParam lp) { return default_frame_proc(w, g_client, m, wp, lp); }
Result child_proc(Window w, unsigned m, WParam wp, LParam lp) { return default_mdi_child_proc(w, m, wp, lp); }

// The rectangle holds edges, not a size: {10, 14, 70, 30} gives a control 60 wide and 16 high.
Window control(Window parent, const char* cls, const std::string& text, Rect r, int id, std::uint32_t style = 0,
               std::uint32_t ex = 0)
{
    WindowSpec s;
    s.class_name = cls;
    s.text = text;
    s.style = style_child | style_visible | style;
    s.ex_style = ex;
    s.x = r.left, s.y = r.top, s.width = r.width(), s.height = r.height();
    s.parent = parent;
    s.control_id = id;
    return create_window(s);
}

// Every kind of control: labels, a field, a drop-down list, a list, buttons and scroll bars.
void fill_child(Window child, int variant)
{
    // variant indexes this table and must be 0 to 2; it also varies the field, the selections and
    // the scroll position, so that the children differ.
    static const char* const titles[] = {"Training", "Patterns", "Network"};
    control(child, static_class, "&Epochs", {10, 14, 70, 30}, 3);
    control(child, edit_class, variant == 1 ? "0.5 0.25" : "100", {80, 10, 190, 34}, 4,
            style_bits(edit::Style::auto_hscroll), ex_client_edge);
    control(child, static_class, "&Activation", {10, 48, 78, 64}, 5);
    Window combo = control(child, combo_class, "", {80, 44, 190, 150}, 6, style_vscroll | style_border);
    for (const char* t : {"Linear", "Logistic", "Hyperbolic"}) combo::add_string(combo, t);
    // Needs the three strings in place first; variant 2 picks the last, Hyperbolic.
    combo::set_current(combo, variant);
    Window list = control(child, list_class, "", {10, 78, 190, 200}, 7, style_vscroll | style_bits(list::Style::notify),
                          ex_client_edge);
    for (int i = 1; i <= 12; ++i) {
        std::string t = std::string(titles[variant]) + " item " + std::to_string(i);
        list::add_string(list, t);
    }
    // Index 1, 2 or 3, well within the twelve items added above.
    list::set_selected(list, variant + 1);
    control(child, button_class, "&Train", {200, 10, 280, 36}, 8);
    control(child, button_class, "&Stop", {200, 44, 280, 70}, 9);
    Window h = control(child, scroll_bar_class, "", {10, 210, 190, 226}, 10);
    scroll_bar::set_range(h, 0, 100);
    // The range is set first, so that 30, 50 or 70 falls inside it.
    scroll_bar::set_position(h, 30 + 20 * variant);
    Window v = control(child, scroll_bar_class, "", {260, 78, 276, 226}, 11, style_bits(scroll_bar::Style::vertical));
    scroll_bar::set_range(v, 0, 10);
    scroll_bar::set_position(v, 4);
    control(child, static_class, "Ready.", {200, 84, 250, 100}, 12, style_bits(static_text::Style::centre));
}

}  // namespace

Scene build()
{
    Scene s;
    // Both classes must be registered before a window names them.
    register_class({"ProbeFrame", frame_proc, 0, stock_brush(StockObject::light_grey), {}, {}});
    register_class({"ProbeChild", child_proc, 0, stock_brush(StockObject::light_grey), {}, {}});
    WindowSpec fs;
    fs.class_name = "ProbeFrame";
    fs.text = "Sorvex";
    fs.style = style_overlapped_window | style_visible | style_clip_children;
    // Read at build time, so the frame fits whichever screen is open.
    fs.x = 0, fs.y = 0, fs.width = system_metric(Metric::screen_width),
    fs.height = system_metric(Metric::screen_height);
    s.frame = create_window(fs);
    if (!s.frame) return s;
    Menu bar = create_menu(), file = create_popup_menu(), edit_menu = create_popup_menu(),
         windows = create_popup_menu(), help = create_popup_menu();
    append_menu_item(file, 10, "&Open...\tCtrl+O");
    append_menu_item(file, 11, "&Save", item_greyed);
    append_separator(file);
    append_menu_item(file, 12, "E&xit");
    append_menu_item(edit_menu, 20, "Cu&t");
    append_menu_item(edit_menu, 21, "&Copy");
    append_menu_item(windows, 30, "&Cascade");
    append_menu_item(windows, 31, "Tile &horizontally");
    append_menu_item(help, 40, "&Contents");
    append_popup(bar, file, "&File");
    append_popup(bar, edit_menu, "&Edit");
    append_popup(bar, windows, "&Window");
    append_popup(bar, help, "&Help");
    set_menu(s.frame, bar);
    // Read after the menu is set, because the menu bar takes its height from the client area.
    Rect fc = get_client_rect(s.frame);
    // Stored for frame_proc and for the caller in one step; the Window popup menu is handed to the
    // client here.
    g_client = s.client = mdi::create_client(s.frame, fc, 3244, MdiClientInfo{windows, 1000});
    if (!s.client) return s;
    static const char* const titles[] = {"Training", "Patterns", "Network"};
    Rect area = get_client_rect(s.client);
    // The 40 is four gaps of 10, around and between three children. A client area 790 wide gives
    // 750 / 3 = 250; from 940 up the width stays at 300. Controls reach x = 280, so narrower
    // children cut off the rightmost ones.
    int width = std::min(300, (area.width() - 40) / 3);
    for (int i = 0; i < 3; ++i) {
        MdiCreate mc;
        mc.class_name = "ProbeChild";
        mc.title = titles[i];
        // At the full width of 300 the children start at 10, 320 and 630.
        mc.x = 10 + i * (width + 10), mc.y = 10, mc.width = width, mc.height = 270;
        Window child = mdi::create(s.client, mc);
        if (!child) return s;
        fill_child(child, i);
        s.children.push_back(child);
    }
    return s;
}

bool with_box_and_dialog(const Scene& s, const std::string& folder,
                         const std::function<void(Window dialog, Window box)>& look)
{
    bool box_seen = false;
    Window dialog;
    // Set before open_file_dialog, which does not return until the dialog is closed. The captures
    // by reference hold because the handler runs inside that call.
    plat::testing::answer_modal([&](Window dlg) {
        dialog = dlg;
        // the dialog keeps its size, below the children
        Rect r = get_window_rect(dlg);
        // The children start at 10 and are 270 high, so they end at 280 in the client, above the
        // 300 used here.
        move_window(dlg, 40, get_window_rect(s.client).top + 300, r.width(), r.height(), true);
        // Set from inside the first handler, just before message_box, so that it answers the box
        // and not the dialog.
        plat::testing::answer_modal([&](Window box) {
            box_seen = true;
            Rect b = get_window_rect(box);
            move_window(box, get_window_rect(dlg).right + 40, get_window_rect(dlg).top + 40, b.width(), b.height(),
                        true);
            // Lets both windows settle in their new places before look reads the screen.
            plat::testing::run_until_idle();
            look(dialog, box);
            // Closing the box lets message_box return, and only then is the dialog's Cancel
            // clicked.
            plat::testing::click(plat::testing::message_box_button(box, answer_ok), {10, 10});
        });
        message_box(dlg, "The network has 3 layers and 12 units.", "Sorvex", box_ok | box_icon_exclamation);
        plat::testing::click(dialog_item(dlg, file_dialog_cancel), {10, 10});
    });
    FileDialog d;
    d.owner = s.frame;
    d.title = "Open Pattern Set";
    d.filters = parse_filter_list("Pattern files (*.pat)|*.pat|All files (*.*)|*.*|");
    d.initial_folder = folder;
    bool chosen = open_file_dialog(d);
    // The dialog was cancelled, so a chosen file counts as failure, as does a box or dialog that
    // never came up.
    return box_seen && !chosen && dialog;
}

}  // namespace probe
