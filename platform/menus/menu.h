// Menus: a menu bar under a top-level window's caption and pop-up menus, with
// "&" mnemonics, check marks and greyed items; keyboard navigation with Alt;
// pop-up menus tracked at a screen point; accelerator tables.
//
// A chosen item reaches the owner window as msg::command with wparam
// make_param(item id, 0) and lparam 0; an accelerator as make_param(command, 1).
// Text after a tab in an item's text is drawn right-aligned (a key name).
#pragma once

#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/handles.h"
#include "platform/message.h"

namespace plat {

struct MenuTag {};
using Menu = Handle<MenuTag>;

Menu create_menu();  // a menu bar
Menu create_popup_menu();
// Destroys the menu and the pop-ups it holds; a bar is taken off its window first.
int destroy_menu(Menu m);
bool is_menu(Menu m);

enum : unsigned { item_greyed = 1, item_checked = 2 };
int append_menu_item(Menu m, int id, const std::string& text, unsigned flags = 0);
int append_separator(Menu m);
int append_popup(Menu m, Menu popup, const std::string& text);
// Removes the item at a position (0 first); a pop-up it held is not destroyed.
int remove_menu_item(Menu m, int position);

// By command id, looking into the pop-ups too; each answers the previous state
// (1 enabled / checked, 0 not), or -1 when no item has the id.
int enable_menu_item(Menu m, int id, bool enable);
int check_menu_item(Menu m, int id, bool check);

struct MenuItem {
    int id = 0;
    std::string text;
    bool separator = false;
    bool greyed = false;
    bool checked = false;
    Menu popup;
};
int menu_item_count(Menu m);
bool get_menu_item(Menu m, int position, MenuItem& out);
// The item of a command id anywhere in the menu; false when none.
bool find_menu_item(Menu m, int id, MenuItem& out);

// The bar of a top-level window (a menu made by create_menu); none removes it.
// The client area shrinks by the bar's height (Metric::menu_bar_height).
int set_menu(Window w, Menu bar);
Menu get_menu(Window w);
// Redraws the bar after its items changed.
void draw_menu_bar(Window w);

// Shows the pop-up with its top-left corner at the screen point and tracks it until
// an item is chosen (with either mouse button, or the keys) or the menu is left.
// The choice is posted to the owner as a command and answered; 0 when none.
int track_popup_menu(Menu popup, Point screen, Window owner);
// While on (a long operation waits for an open menu), the Esc that closes a
// bar's last open menu leaves the bar too, instead of leaving it highlighted
// for the keys. Answers the previous setting.
bool set_menus_leave_bar_on_escape(bool on);

// Accelerator tables: a key with Alt (or with Ctrl) giving a command id.
struct Accelerator {
    unsigned key = 0;  // key code: 'A'..'Z', '0'..'9', or key::*
    bool alt = true;
    bool ctrl = false;
    int command = 0;
};
using AcceleratorTable = std::vector<Accelerator>;
// Sends the target msg::command (make_param(command, 1)) when the message is a
// key down of the table; answers 1 then, else 0.
int translate_accelerator(Window target, const AcceleratorTable& table, const Message& m);

}  // namespace plat
