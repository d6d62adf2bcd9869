/*
 * Sends the framework's MDI requests to the platform, with children made, closed and activated
 * through the one client in gMdiClient. MdiCreateClient returns its window without storing it, so
 * the caller must set gMdiClient from the result before making children.
 */
#include "gui/mdi_calls.h"

#include "engine/core/message_table.h"
#include "platform/mdi/mdi.h"
#include "platform/window.h"

plat::Window gMdiClient;

plat::Window MdiCreateChild(const std::string& className, const std::string& title, int x, int y, int width, int height)
{
    plat::MdiCreate mc;
    mc.class_name = className;
    mc.title = title;
    mc.x = x, mc.y = y, mc.width = width, mc.height = height;
    return plat::mdi::create(gMdiClient, mc);
}

void MdiDestroyChild(plat::Window child) { plat::mdi::destroy(gMdiClient, child); }

void MdiActivateAndRestore(plat::Window child)
{
    plat::mdi::activate(gMdiClient, child);
    plat::mdi::restore(gMdiClient, child);
}

plat::Window MdiCreateClient(plat::Window frame, plat::Menu windowMenu, int x, int y, int width, int height, int id)
{
    plat::MdiClientInfo info;
    info.window_menu = windowMenu;
    info.first_child_id = 1000;
    info.more_windows_text = MsgText(4440);
    info.more_windows_id = kMoreWindowsCommand;
    // The rectangle takes edges, not a size: x 10 with width 200 gives a right edge of 210.
    return plat::mdi::create_client(frame, plat::Rect{x, y, x + width, y + height}, id, info);
}
