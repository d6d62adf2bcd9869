// The records behind menu handles (internal).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/menus/menu.h"

namespace plat::menu_detail {

struct Item {
    int id = 0;
    std::string text;
    bool separator = false;
    bool greyed = false;
    bool checked = false;
    std::uint32_t popup = 0;
};

struct MenuRecord {
    bool bar = false;
    std::vector<Item> items;
    std::uint32_t window = 0;  // the window whose bar it is
};

MenuRecord* find_menu(Menu m);
void reset_menus();
// Marks the bar of the menu's window for drawing again.
void bar_changed(const MenuRecord& r);

// Geometry shared by the bar, the pop-ups and tests, at the desktop's scale.
int item_height();       // a pop-up's item
int separator_height();  // a pop-up's separator
int check_column();      // where a pop-up's texts start, right of the check marks
int bar_item_width(const Item& it);
// Items of a bar in window coordinates, given where the bar lies.
std::vector<Rect> bar_item_rects(const MenuRecord& r, const Rect& bar);
// The bar's rectangle in window coordinates (empty when the window has no bar).
Rect bar_rect_of(Window w);

// Tracking (menu_tracking.cpp): from the bar of a window, with one of its menus
// open (position) or none (-1: the bar is only highlighted, keyboard mode).
void track_bar(Window w, int position, bool select_first, bool keyboard);
int tracked_bar_position(Window w);  // -1 when the bar is not being tracked
void reset_tracking();

}  // namespace plat::menu_detail

namespace plat::detail {
void reset_menu_bar_keys();
}

namespace plat::menu_detail {
WindowProc popup_procedure();
const char* popup_class_name();
}  // namespace plat::menu_detail
