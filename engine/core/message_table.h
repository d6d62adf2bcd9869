#pragma once
// The message catalogue's table: every user-visible text by its number, as
// the message file gave it (engine/core/messages.h loads it). Looking a text
// up reports nothing, so the no-window answers of the hooks can ask for
// their texts.
#include <string>
#include <vector>

struct MessageEntry {
    int number;
    std::string text;
};

inline constexpr int kMaxMessages = 1024;

// The loaded table, in file order; empty until MsgLoadFile succeeded.
extern std::vector<MessageEntry> gMessages;
extern int gMessageCount;
extern bool gMessagesLoaded;

// The text of a message. Points into the table; a missing number (or a table
// not loaded) gives a placeholder naming the number.
const char* MsgText(int number);
// Releases the table.
void MsgFreeFile();
// Replaces the stored text of a message (the option lists cut texts in place).
std::string* MsgTextSlot(int number);
