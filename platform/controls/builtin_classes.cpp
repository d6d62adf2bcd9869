// The classes the layer brings itself, registered the first time a window of
// one is made, and the reset of everything the extensions keep.
#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/registry.h"
#include "platform/cursor.h"
#include "platform/detail/extensions.h"
#include "platform/detail/state.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/help_window.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/modal.h"
#include "platform/gdi.h"
#include "platform/mdi/mdi.h"
#include "platform/menus/menu_store.h"
#include "platform/services/help.h"

namespace plat::detail {

namespace {

// One row of the class table. The procedure member is a function that returns the window
// procedure; it is called only for the row that matches, when its class is registered.
struct Builtin {
    const char* name;
    WindowProc (*procedure)();
    std::uint32_t style;
    StockObject background;  // null: none
};

const char* combo_list_name() { return controls_detail::drop_list_class_name(); }

}  // namespace

// Answers true only when the name is in the table and register_class returns 1; an unknown name
// and a failed registration both give false.
bool register_builtin_class(const std::string& name)
{
    using namespace controls_detail;
    // Some names come from functions of their modules, so the table is filled at each call. A new
    // built-in class needs a row here to be found by name.
    const Builtin table[] = {
        {edit_class, edit_procedure, class_double_clicks, StockObject::null},
        {button_class, button_procedure, class_double_clicks, StockObject::null},
        {static_class, static_procedure, class_redraw_on_size, StockObject::null},
        {list_class, list_procedure, class_double_clicks, StockObject::null},
        {combo_class, combo_procedure, 0, StockObject::null},
        {combo_list_name(), drop_list_procedure, 0, StockObject::null},
        {scroll_bar_class, scroll_bar_procedure, class_redraw_on_size, StockObject::null},
        {tooltip_class, tooltip_procedure, 0, StockObject::null},
        {menu_detail::popup_class_name(), menu_detail::popup_procedure, 0, StockObject::null},
        {mdi_client_class, mdi_detail::client_procedure, 0, StockObject::grey},
        {dialogs_detail::message_box_class_name(), dialogs_detail::message_box_procedure, 0, StockObject::light_grey},
        {dialogs_detail::file_dialog_class_name(), dialogs_detail::file_dialog_procedure, 0, StockObject::light_grey},
        {dialogs_detail::help_window_class_name(), dialogs_detail::help_window_procedure, 0, StockObject::white},
    };
    for (const Builtin& b : table)
        if (name == b.name) {
            WindowClass wc;
            wc.name = b.name;
            wc.procedure = b.procedure();
            wc.style = b.style;
            // A row with a null background leaves the field as WindowClass initialises it.
            if (b.background != StockObject::null) wc.background = stock_brush(b.background);
            // Only the edit class gets the text cursor; the combo classes take the arrow like the
            // rest.
            wc.cursor = name == edit_class ? stock_cursor(StockCursor::ibeam) : stock_cursor(StockCursor::arrow);
            return register_class(wc) == 1;
        }
    return false;
}

// Each module keeps its own state and clears it in its own function, so a module that starts
// keeping state must be added here. The class registrations are not touched by this function
// itself.
void reset_extensions()
{
    using namespace controls_detail;
    reset_edits();
    reset_buttons();
    reset_lists();
    reset_combos();
    reset_scroll_bars();
    reset_tooltips();
    menu_detail::reset_menus();
    mdi_detail::reset_mdi();
    modal_detail::reset_modal();
    dialogs_detail::reset_help_window();
    help_disconnect_viewer();
}

}  // namespace plat::detail
