/*
 * Finds texts by a linear scan of gMessages, so of two entries with the same number the first
 * wins.
 */
#include "engine/core/message_table.h"

std::vector<MessageEntry> gMessages;
int gMessageCount = 0;
bool gMessagesLoaded = false;

namespace {

// Shared by the failed lookups: the next one overwrites the text an earlier pointer refers to.
std::string gPlaceholder;

}  // namespace

const char* MsgText(int number)
{
    if (!gMessagesLoaded) {
        gPlaceholder = "Message " + std::to_string(number) + " (message file not loaded)";
        return gPlaceholder.c_str();
    }
    if (std::string* slot = MsgTextSlot(number)) return slot->c_str();
    gPlaceholder = "Message " + std::to_string(number) + " (not found in message file)";
    return gPlaceholder.c_str();
}

std::string* MsgTextSlot(int number)
{
    for (auto& entry : gMessages)
        if (entry.number == number) return &entry.text;
    return nullptr;
}

void MsgFreeFile()
{
    gMessages.clear();
    // clear() alone would keep the capacity.
    gMessages.shrink_to_fit();
    gMessagesLoaded = false;
}
