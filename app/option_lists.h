#pragma once
// The option lists of the views, the windows and the commands: choices,
// fixed labels of matrices, header menus, graph texts, file-dialog filters
// and single texts, from the lists the engine cut (engine/core/option_lists.h).
// They fill the storages of every layer, so they live at the program's top
// and run as a start-up step.
#include "engine/core/option_lists.h"
#include "views/matrix_model.h"

// Splits message `number` and stores item i as the text of menu entry i for
// every entry the menu has; entries beyond the message's items get empty texts.
void MsgSplitIntoTable(MatrixMenu& menu, int number);
// Loads the engine's lists, then fills every list, choice, caption, label
// table and text of the layers above it. Called once at start-up, after
// MsgLoadFile.
void LoadOptionLists();
