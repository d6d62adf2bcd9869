#include "gui/mdi_calls.h"

#include "gui/menu_tree.h"
#include "platform/mdi/mdi.h"
#include "platform/window.h"

plat::Window gMdiClient;

plat::Window MdiCreateChild(const std::string& className, const std::string& title, int x, int y, int width,
                            int height)
{
    plat::MdiCreate mc;
    mc.class_name = className;
    mc.title = title;
    mc.x = x, mc.y = y, mc.width = width, mc.height = height;
    const plat::Result id = plat::send_message(gMdiClient, plat::mdi::create, 0, plat::LParam(&mc));
    return plat::Window{std::uint32_t(id)};
}

void MdiDestroyChild(plat::Window child) { plat::send_message(gMdiClient, plat::mdi::destroy, plat::window_param(child)); }

void MdiActivateAndRestore(plat::Window child)
{
    plat::send_message(gMdiClient, plat::mdi::activate, plat::window_param(child));
    plat::send_message(gMdiClient, plat::mdi::restore, plat::window_param(child));
}

plat::Window MdiCreateClient(plat::Window frame, int x, int y, int width, int height, int id)
{
    plat::MdiClientInfo info;
    info.window_menu = gWindowMenu;
    info.first_child_id = 1000;
    plat::WindowSpec spec;
    spec.class_name = plat::mdi_client_class;
    spec.style = plat::style_child | plat::style_clip_children | plat::style_hscroll | plat::style_vscroll;
    spec.ex_style = plat::ex_client_edge;
    spec.x = x, spec.y = y, spec.width = width, spec.height = height;
    spec.parent = frame;
    spec.control_id = id;
    spec.create_param = &info;
    return plat::create_window(spec);
}
