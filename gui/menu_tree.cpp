/*
 * Turns the slash-separated locations of records into a tree of nodes, and that tree into the
 * platform's menus. KagCreateMenuBar registers the records first and builds afterwards, since
 * building walks the finished tree. The id table owns the nodes and the tree links them by plain
 * pointers, which stay good until KagMenuFreeAll. A node's index in that table is also its menu
 * command id, so a chosen command leads straight back to its node.
 */
#include "gui/menu_tree.h"

#include <memory>
#include <vector>

#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "gui/refresh_notice.h"
#include "gui/status_bar.h"
#include "gui/window_list.h"
#include "views/shell_window.h"

KagMenuNode* gMenuRoot = nullptr;
KagMenuNode* gEditUndoNode = nullptr;
KagMenuNode* gEditCutNode = nullptr;
KagMenuNode* gEditCopyNode = nullptr;
KagMenuNode* gEditPasteNode = nullptr;
KagMenuNode* gEditClearNode = nullptr;
plat::Menu gWindowMenu;
plat::Menu gEditMenu;
int gMenuTableFull = 0;

namespace {

// The id table owns the nodes; a node's id is its index.
std::vector<std::unique_ptr<KagMenuNode>> gMenuIdTable;

// A chain of first children below `from` for components k..depth; the last node, or null when full.
KagMenuNode* CreateChain(KagMenuNode* from, const std::string& path, int k, int depth)
{
    // Overwrites from->child, so `from` must have no children yet. With path "File/Open/Recent", k
    // 1 and depth 2 it hangs Open below `from` and Recent below Open; with k beyond depth it
    // returns `from` itself.
    KagMenuNode* node = from;
    for (; k <= depth; ++k) {
        KagMenuNode* made = KagMenuNewNode();
        if (!made) return nullptr;
        made->name = KagMenuPathComponent(path, k);
        node->child = made;
        node = made;
    }
    return node;
}

// Goes down one level per path component, matching sibling names exactly. A missing name is added
// after the last sibling, so menus keep the order in which records were registered. Without
// `create` the first missing component ends the search with null.
KagMenuNode* Walk(const std::string& path, bool create)
{
    const int depth = KagMenuPathDepth(path);
    if (!gMenuRoot) {
        if (!create) return nullptr;
        gMenuRoot = KagMenuNewNode();
        if (!gMenuRoot) return nullptr;
        // The root is itself the first top-level item, not a holder above it; later top-level
        // menus become its siblings.
        gMenuRoot->name = KagMenuPathComponent(path, 0);
        return CreateChain(gMenuRoot, path, 1, depth);
    }
    KagMenuNode* level = gMenuRoot;
    for (int k = 0;; ++k) {
        const std::string component = KagMenuPathComponent(path, k);
        KagMenuNode* last = nullptr;
        KagMenuNode* match = nullptr;
        for (KagMenuNode* n = level; n; n = n->next) {
            if (n->name == component) {
                match = n;
                break;
            }
            last = n;
        }
        if (!match) {
            if (!create) return nullptr;
            KagMenuNode* made = KagMenuNewNode();
            if (!made) return nullptr;
            made->name = component;
            // `last` cannot be null here: `level` is the root or an existing child, so the loop
            // passed at least one node.
            last->next = made;
            return CreateChain(made, path, k + 1, depth);
        }
        if (k == depth) {
            // A path that is already taken is reported but still returned, so for two commands at
            // one path the later handler replaces the earlier.
            if (create && match->handler) ShowInfoMsg(398, {path.c_str()});
            else if (create && match->child) ShowInfoMsg(399, {path.c_str()});
            return match;
        }
        if (!match->child) {
            if (!create) return nullptr;
            if (match->handler) ShowInfoMsg(397, {path.c_str()});
            return CreateChain(match, path, k + 1, depth);
        }
        level = match->child;
    }
}

// Takes the text before the first slash, so "&Edit/Cu&t" gives "&Edit"; an unknown parameter gives
// an empty name, which KagBuildMenu treats as no match.
std::string TopLevelName(const char* parameter)
{
    KagParameter* record = KagFindParameter(parameter);
    if (!record) return {};
    return record->location.substr(0, record->location.find('/'));
}

bool BoundTo(const KagParameter* record, const char* name)
{
    return record && record->binding && record->binding->name && std::string(record->binding->name) == name;
}

}  // namespace

int KagMenuPathDepth(const std::string& path)
{
    // Counts separators, which is also the index of the last component: "A/B/C" gives 2.
    int depth = 0;
    for (char c : path) depth += c == '/';
    return depth;
}

std::string KagMenuPathComponent(const std::string& path, int k)
{
    std::string out;
    int at = 0;
    for (char c : path) {
        if (c == '/') {
            ++at;
            continue;
        }
        // A slash always separates, so a backslash is how a name gets a slash of its own:
        // component 1 of "File/Read\Write" is "Read/Write". An index past the end gives an empty
        // string.
        if (at == k) out += c == '\\' ? '/' : c;
    }
    return out;
}

KagMenuNode* KagMenuNewNode()
{
    // Ids run from 0 to 150. The flag keeps the error to one showing and tells registration and
    // KagCreateMenuBar to stop.
    if (static_cast<int>(gMenuIdTable.size()) >= kMenuNodeLimit) {
        if (!gMenuTableFull) ShowErrorMsg(598);
        gMenuTableFull = 1;
        return nullptr;
    }
    gMenuIdTable.push_back(std::make_unique<KagMenuNode>());
    gMenuIdTable.back()->id = static_cast<int>(gMenuIdTable.size()) - 1;
    return gMenuIdTable.back().get();
}

KagMenuNode* KagMenuFindOrCreate(const std::string& path) { return Walk(path, true); }
KagMenuNode* KagMenuFind(const std::string& path) { return Walk(path, false); }

void KagMenuAddCommand(KagParameter* record)
{
    KagMenuNode* node = KagMenuFindOrCreate(record->location);
    if (!node) return;
    node->handler = record->binding->handler;
    node->record = record;
}

void KagRegisterMenuParameter(KagParameter* record)
{
    if (!record || record->location.empty()) return;
    if (record->binding && record->binding->type == kKaMenuCommand) {
        KagMenuAddCommand(record);
        return;
    }
    // A leading colon keeps an ordinary record out of the menus; commands were already placed
    // above, whatever their location starts with.
    if (record->location[0] == ':') return;
    KagMenuNode* node = KagMenuFindOrCreate(record->location);
    // Several records may share one path; the first keeps the node, and its window is the one the
    // item opens.
    if (node && !node->record) node->record = record;
}

void KagRegisterMenuParameters()
{
    for (auto& record : gKagParameters) {
        if (gMenuTableFull) return;
        KagRegisterMenuParameter(record.get());
    }
}

KagMenuNode* KagMenuNodeById(int id)
{
    if (id < 0 || id >= static_cast<int>(gMenuIdTable.size())) return nullptr;
    return gMenuIdTable[static_cast<std::size_t>(id)].get();
}

void KagBuildMenu(KagMenuNode* node, plat::Menu menu)
{
    // The Window and Edit popups are found through the locations of two known parameters, so their
    // captions may change in the GUI definition without a change here.
    const std::string windowMenuName = TopLevelName("cascade_mdi_window");
    const std::string editMenuName = TopLevelName("edit_cut");
    for (; node; node = node->next) {
        // Checking and enabling items need this handle; before it is set, both leave the item
        // alone.
        node->menu = menu;
        if (node->child) {
            plat::Menu popup = plat::create_popup_menu();
            KagBuildMenu(node->child, popup);
            plat::append_popup(menu, popup, node->name);
            if (!windowMenuName.empty() && node->name == windowMenuName) gWindowMenu = popup;
            if (!editMenuName.empty() && node->name == editMenuName) gEditMenu = popup;
            continue;
        }
        // Nine characters are compared, so "Separator1" and "Separator2" both draw a line.
        // Distinct endings matter within one menu, where equal names would share a node.
        if (node->name.compare(0, 9, "Separator") == 0) {
            plat::append_separator(menu);
            continue;
        }
        plat::append_menu_item(menu, node->id, node->name);
        // Recognised by binding name rather than caption or position, so these pointers survive
        // rewording of the menu.
        if (BoundTo(node->record, "edit_undo")) gEditUndoNode = node;
        if (BoundTo(node->record, "edit_cut")) gEditCutNode = node;
        if (BoundTo(node->record, "edit_copy")) gEditCopyNode = node;
        if (BoundTo(node->record, "edit_paste")) gEditPasteNode = node;
        if (BoundTo(node->record, "edit_clear")) gEditClearNode = node;
    }
}

int KagCreateMenuBar()
{
    KagSetFrameEntryWindow(gMainWindow);
    plat::Menu bar = plat::create_menu();
    KagCreateStatusBar(gMainWindow);
    KagRegisterMenuParameters();
    // A tree that ran out of room is refused as a whole: the frame gets no partial menu bar.
    if (gMenuTableFull) return 0;
    KagBuildMenu(gMenuRoot, bar);
    plat::set_menu(gMainWindow, bar);
    return 1;
}

void KagCheckMenuItem(KagParameter* record, int flag)
{
    if (!record) return;
    KagMenuNode* node = KagMenuFind(record->location);
    if (node && node->menu) plat::check_menu_item(node->menu, node->id, flag != 0);
}

void MenuItemSetEnabled(KagMenuNode* node, int flag)
{
    if (node && node->menu) plat::enable_menu_item(node->menu, node->id, flag != 0);
}

void KagRunMenuNode(KagMenuNode* node)
{
    // What the last command said goes with the next one.
    ShowInfoMessage("");
    if (node->handler) {
        // A menu has no row to pass, so a handler reachable from here must accept null.
        node->handler(nullptr);
        ProgressClearAfterCommand();
        KagNoticeControlsChanged();
        return;
    }
    if (node->record) KagShowRecordWindow(node->record);
}

void KagRunMenuCommand(const char* location)
{
    KagMenuNode* node = location ? KagMenuFind(location) : nullptr;
    if (!node) {
        ShowFatalMsg(340, {location ? location : ""});
        return;
    }
    KagRunMenuNode(node);
}

void KagMenuFreeAll()
{
    // Frees the nodes, so the root and the edit pointers must be cleared with it; resetting the
    // full flag lets a new tree be registered.
    gMenuIdTable.clear();
    gMenuRoot = gEditUndoNode = gEditCutNode = gEditCopyNode = gEditPasteNode = gEditClearNode = nullptr;
    gWindowMenu = {};
    gEditMenu = {};
    gMenuTableFull = 0;
}
