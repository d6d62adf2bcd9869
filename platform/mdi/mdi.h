// The MDI client: a child of the frame holding the documents' windows (MDI
// children) with their window menu, arrangement and the default frame and child
// behaviour. Children are numbered from the client's first id (1000) in the
// order they were made; the window menu lists them with those command ids and
// checks the active one. With more than nine children and a "more windows" item
// given, the menu lists nine and that item, so that it stays short and every
// entry keeps its digit as hot key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/menus/menu.h"
#include "platform/message.h"
#include "platform/window.h"

namespace plat {

inline constexpr const char* mdi_client_class = "MDICLIENT";

// The create_param of an MDI client window.
struct MdiClientInfo {
    Menu window_menu;  // where the children are listed (none: nowhere)
    int first_child_id = 1000;
    // The item after the ninth child; its command goes to the frame, which lets
    // the user choose among every child. Empty text: every child is listed.
    std::string more_windows_text = {};
    int more_windows_id = 0;
};

// How many children the window menu lists before its "more windows" item.
inline constexpr int mdi_listed_children = 9;
// After the children the window menu lists the frame's own windows that take
// their own turn in the stacking order (help): the workspace, once clicked,
// lies above them, and there they are found again. Their items' ids follow
// the children's from first_child_id + mdi_beside_offset on.
inline constexpr int mdi_beside_offset = 500;

// What mdi::create makes: a child of the class with caption, sizing frame and
// the caption buttons, at a cascading position when none is given.
struct MdiCreate {
    std::string class_name;
    std::string title;
    int x = use_default, y = use_default, width = use_default, height = use_default;
    std::uint32_t style = 0;  // added to the child's styles
    void* create_param = nullptr;
};

// The client's messages. The functions in mdi:: below send them; a window
// procedure only meets them when it wraps the client.
namespace mdi_message {
enum : unsigned {
    create = 0x200,  // lparam const MdiCreate*; answers the new child's window id (0 on failure)
    destroy,         // wparam the child
    activate,        // wparam the child
    get_active,      // answers the active child's id, or 0
    next,            // wparam the child (0: the active one); lparam 1 for the previous one
    restore,         // wparam the child
    maximise,        // wparam the child
    minimise,        // wparam the child
    tile,            // wparam tile_horizontal or tile_vertical
    cascade,
    arrange_icons,
    minimise_all,
    restore_all,
    set_window_menu,  // wparam the Menu id
    is_maximised,     // wparam the child: 1 or 0
    list_windows      // the window menu lists again what it lists (a window beside the children came or went)
};
enum : WParam { tile_horizontal = 0, tile_vertical = 1 };
}  // namespace mdi_message

namespace mdi {

// Horizontal tiling stacks the children one above the other, each the full width;
// vertical tiling puts them side by side, each the full height.
enum class Tile { horizontal, vertical };

// The client as a visible child of the frame filling area (frame client
// coordinates), with a sunken edge; none on failure.
Window create_client(Window frame, const Rect& area, int control_id, const MdiClientInfo& info);
// A new child, shown and activated; none on failure.
Window create(Window client, const MdiCreate& child);
// Each of these does nothing for a window that is not one of the client's children;
// a none child means the active one.
void destroy(Window client, Window child);
void activate(Window client, Window child);
Window active(Window client);
// Activates the child after from (none: the active one) in z-order, or the one before.
void next(Window client, Window from = {}, bool previous = false);
void restore(Window client, Window child = {});
void maximise(Window client, Window child = {});
void minimise(Window client, Window child = {});
bool is_maximised(Window client, Window child = {});
void tile(Window client, Tile how);
void cascade(Window client);
void arrange_icons(Window client);
void minimise_all(Window client);
void restore_all(Window client);
void set_window_menu(Window client, Menu menu);
// The children in the order they were made (the order of their command ids).
std::vector<Window> children(Window client);

}  // namespace mdi

// Default processing of the frame: commands from the first child id up activate
// that child; a size change fills the frame's client area with the MDI client.
Result default_frame_proc(Window frame, Window client, unsigned message, WParam wparam, LParam lparam);
// Default processing of an MDI child: close destroys it through the client, the
// caption's minimise button leaves it as an icon.
Result default_mdi_child_proc(Window child, unsigned message, WParam wparam, LParam lparam);
// Ctrl+F4 closes the active child, Ctrl+F6 activates the next one (with Shift the
// previous one). Answers 1 when it took the message.
int translate_mdi_accelerator(Window client, const Message& m);

}  // namespace plat
