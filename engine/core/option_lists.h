#pragma once
// Option lists: every user-visible label of choices, tables, views, boxes and
// file dialogs comes from the message file, cut into items at "|". Each list
// owns its strings, so no list depends on the message table or on a buffer
// that is reused later. The engine cuts every list and fills its own; the
// program gives the layers above theirs (app/option_lists.h).
#include <string>
#include <vector>

// Splits the text of message `number` at every "|" into the list (an empty
// text gives one empty item, adjacent separators an empty item between them).
// Afterwards the message table holds only the first item under that number.
void MsgSplitList(std::vector<std::string>& list, int number);
// Cuts every list from the loaded message file (a list whose message has
// fewer items than its consumers use is padded with empty items) and fills
// the engine's display names, word lists, choices, box captions and status
// prefixes. Called once at start-up, after MsgLoadFile.
void LoadEngineOptionLists();
// The items of a list cut by LoadEngineOptionLists; the list stays where it
// is until the lists are loaded again, so choices may point at it.
const std::vector<std::string>& OptionList(int number);
