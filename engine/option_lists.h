#pragma once
// Option lists: every user-visible label of choices, tables, views, boxes and
// file dialogs comes from the message file, cut into items at "|". Each list
// owns its strings, so no list depends on the message table or on a buffer
// that is reused later.
#include <string>
#include <vector>

#include "views/matrix_model.h"

// Splits the text of message `number` at every "|" into the list (an empty
// text gives one empty item, adjacent separators an empty item between them).
// Afterwards the message table holds only the first item under that number.
void MsgSplitList(std::vector<std::string>& list, int number);
// Splits message `number` and stores item i as the text of menu entry i for
// every entry the menu has; entries beyond the message's items get empty texts.
void MsgSplitIntoTable(MatrixMenu& menu, int number);
// Fills every list, choice, caption, label table and text from the loaded
// message file. A list whose message has fewer items than its consumers use
// is padded with empty items. Called once at start-up, after MsgLoadFile.
void LoadOptionLists();
