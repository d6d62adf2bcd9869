/*
 * Fills gViewHost with four GUI functions, through which the views reach the refresh, the busy
 * check, the status line and the Edit menu.
 */
#include "gui/view_host_install.h"

#include "gui/kag_parameter.h"
#include "gui/menu_tree.h"
#include "gui/pumps.h"
#include "gui/status_bar.h"
#include "views/view_host.h"

namespace {

// There is no status line to wipe before the bar exists.
void ClearStatusLine()
{
    if (StatusBarExists()) StatusBarSetText("");
}

void EnableEditItem(ViewEditItem item, int enabled)
{
    // Indexed by the item's value, so this order must match ViewEditItem.
    KagMenuNode* const nodes[] = {gEditUndoNode, gEditCutNode, gEditCopyNode, gEditPasteNode, gEditClearNode};
    MenuItemSetEnabled(nodes[static_cast<int>(item)], enabled);
}

}  // namespace

void KagInstallViewHost() { gViewHost = {KagRefreshAllControls, KagCheckBusy, ClearStatusLine, EnableEditItem}; }
