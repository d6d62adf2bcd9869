/*
 * Cuts message texts into lists kept in one map, pads them to the sizes in kLists, then fills the
 * engine's names, captions and prefixes from them. The message table has to be loaded first, or
 * the placeholders from MsgText would be stored as the lists. Cutting also shortens the table's
 * own text, so loading the lists again needs a freshly read message file: otherwise each list has
 * its first item and empty padding.
 */
#include "engine/core/option_lists.h"

#include <map>

#include "engine/core/display_names.h"
#include "engine/core/message_sink.h"
#include "engine/core/message_table.h"

namespace {

using StringList = std::vector<std::string>;

// Every split message with the number of items its consumers read.
struct ListSize {
    int number;
    std::size_t items;
};
constexpr ListSize kLists[] = {
    {3219, 7}, {4000, 1},  {4001, 2},  {4002, 4}, {4003, 2}, {4004, 1}, {4005, 1}, {4006, 2}, {4007, 1}, {4008, 1},
    {4009, 6}, {4010, 5},  {4011, 13}, {4012, 2}, {4013, 2}, {4014, 2}, {4015, 2}, {4016, 2}, {4017, 4}, {4018, 4},
    {4019, 2}, {4020, 3},  {4021, 4},  {4022, 2}, {4023, 3}, {4024, 2}, {4025, 3}, {4026, 1}, {4027, 4}, {4028, 4},
    {4029, 4}, {4034, 3},  {4035, 3},  {4043, 3}, {4044, 3}, {4045, 2}, {4046, 5}, {4047, 4}, {4049, 4}, {4050, 3},
    {4051, 4}, {4053, 3},  {4054, 3},  {4055, 3}, {4056, 3}, {4062, 6}, {4064, 7}, {4065, 3}, {4066, 3}, {4067, 3},
    {4069, 3}, {4072, 4},  {4075, 10}, {4076, 3}, {4077, 5}, {4078, 6}, {4079, 7}, {4080, 5}, {4081, 3}, {4082, 6},
    {4083, 7}, {4084, 15}, {4090, 6},  {4091, 2}, {4092, 3},
};

// The lists cut at start-up, by message number. Map nodes never move, so
// the choices can point at them.
std::map<int, StringList>& Lists()
{
    static std::map<int, StringList> lists;
    return lists;
}

}  // namespace

void MsgSplitList(StringList& list, int number)
{
    const std::string text = MsgText(number);
    list.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        // "A||B" gives "A", "" and "B". After a trailing bar start equals the text's length, which
        // substr accepts, giving a last empty item.
        list.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // The loop pushes at least one item, so front() is valid. A missing number has no slot, and
    // its placeholder text becomes the list's single item.
    if (std::string* slot = MsgTextSlot(number)) *slot = list.front();
}

// An unknown number inserts an empty list, so the reference is valid but indexing it is not.
const StringList& OptionList(int number) { return Lists()[number]; }

void LoadEngineOptionLists()
{
    Lists().clear();
    for (const ListSize& entry : kLists) {
        StringList& list = Lists()[entry.number];
        MsgSplitList(list, entry.number);
        // Only grows: surplus items are kept, while 12 items under 4084 gain three empty ones, so
        // index 14 can be read.
        if (list.size() < entry.items) list.resize(entry.items);
    }
    const auto list = [](int number) -> const StringList& { return Lists()[number]; };

    // A pointer into the map, so the clear() above invalidates it until this line runs again.
    gLvqType.labels = &list(4020);

    // Display names and word lists.
    gActivationDisplayNames = list(4075);
    gPspDisplayNames = list(4076);
    gErrorFnDisplayNames = list(4077);
    gInputConversionDisplayNames = list(4078);
    gOutputConversionDisplayNames = list(4079);
    gMissingPolicyDisplayNames = list(4080);
    gInputVecNormDisplayNames = list(4081);
    gOutputVecNormDisplayNames = list(4082);
    gNetTypeDisplayNames = list(4083);
    gTrainAlgorithmNames = list(4084);
    gTrainingGraphLabels = list(4021);
    gRandomiseWhichNames = list(4027);
    gRandomiseTypeNames = list(4028);
    gUnknownClassLabels = list(4026);

    // Captions of the boxes and prefixes of the status line.
    gMessageBoxCaptions = list(4049);
    gStatusPrefixes = list(4050);
}
