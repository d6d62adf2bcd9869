#pragma once
// The menu tree: every record placed at a menu path adds a node; commands are
// leaves that call their handler, other records make their path an item that
// opens the window holding them. Built once at start-up into the frame's
// menu bar; found again by command id or by path.
#include <string>

#include "gui/kag_parameter.h"
#include "platform/menus/menu.h"

struct KagMenuNode {
    std::string name;              // the component as shown ("&" marks the mnemonic)
    KagMenuNode* next = nullptr;   // next sibling
    KagMenuNode* child = nullptr;  // first node of the sub-menu
    plat::Menu menu;               // the menu holding this item, once built
    int id = 0;
    KagParameter* record = nullptr;
    KaHandler handler = nullptr;
};

// Room of the id table; a GUI definition with more nodes is refused.
inline constexpr int kMenuNodeLimit = 151;

extern KagMenuNode* gMenuRoot;
extern KagMenuNode* gEditUndoNode;
extern KagMenuNode* gEditCutNode;
extern KagMenuNode* gEditCopyNode;
extern KagMenuNode* gEditPasteNode;
extern KagMenuNode* gEditClearNode;
extern plat::Menu gWindowMenu;
extern plat::Menu gEditMenu;
// Set once the tree ran out of room (message 341 was shown).
extern int gMenuTableFull;

int KagMenuPathDepth(const std::string& path);
// Component k (from 0), each backslash turned into "/".
std::string KagMenuPathComponent(const std::string& path, int k);
KagMenuNode* KagMenuNewNode();  // null when the table is full
KagMenuNode* KagMenuFindOrCreate(const std::string& path);
KagMenuNode* KagMenuFind(const std::string& path);
void KagMenuAddCommand(KagParameter* record);
void KagRegisterMenuParameter(KagParameter* record);
void KagRegisterMenuParameters();
KagMenuNode* KagMenuNodeById(int id);
// Appends a level's items to a menu, recursively.
void KagBuildMenu(KagMenuNode* node, plat::Menu menu);
// Builds the status bar and the menu bar of the frame; 0 when the tree was refused.
int KagCreateMenuBar();
void KagCheckMenuItem(KagParameter* record, int flag);
void MenuItemSetEnabled(KagMenuNode* node, int flag);
// Runs a node: a command's handler with no row and a refresh, else the
// window of the node's record.
void KagRunMenuNode(KagMenuNode* node);
void KagMenuFreeAll();
