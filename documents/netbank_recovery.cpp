#include "documents/netbank_recovery.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "engine/core/bin_file.h"
#include "engine/core/hooks.h"
#include "engine/core/message_format.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/core/string_helpers.h"
#include "files/binary_network_record.h"
#include "files/netbank_file.h"
#include "files/netbank_work_file.h"
#include "files/netbank_index.h"
#include "platform/services/temp_files.h"

namespace {

constexpr int kMsgRecoverCaption = 4401;
constexpr int kMsgRecoverQuestion = 4402;
constexpr int kMsgRecovered = 4403;

// Drops the entries whose records do not read back whole from the file, and
// those whose record begins inside another's (a damaged offset): each kept
// entry ends where its record does, so that a save copies that record whole
// and nothing of its neighbour.
void KeepWholeEntries(NetbankIndex& set, const std::string& fileName)
{
    const NetbankQuietReads quiet;
    if (!BinOpenRead(fileName)) {
        set.count = set.current = 0;
        return;
    }
    std::vector<int> dropped;
    std::vector<std::pair<std::int64_t, int>> whole;  // start, entry
    for (int i = 0; i < set.count; ++i) {
        if (!NetReadBinary(set.startOffset[i])) {
            dropped.push_back(i);
            continue;
        }
        set.endOffset[i] = BinTell();
        whole.emplace_back(set.startOffset[i], i);
    }
    BinClose();
    std::sort(whole.begin(), whole.end());
    std::int64_t covered = 0;
    for (const auto& [start, i] : whole) {
        if (start < covered) dropped.push_back(i);
        else covered = set.endOffset[i];
    }
    std::sort(dropped.begin(), dropped.end());
    // The set is not the current one yet: the current set's notes stay.
    for (auto i = dropped.rbegin(); i != dropped.rend(); ++i) NetbankEraseEntries(set, *i, *i);
}

std::string ChangedAt(long long seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[64] = "";
    if (localtime_r(&t, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

enum class Answer { kRecovered, kDeleted, kLater, kNothing };

Answer Offer(plat::LeftoverFile& file)
{
    std::unique_ptr<NetbankIndex> set = NetbankReadWorkFile(file.path());
    // An empty set holds nothing to recover; the sweep takes it in time.
    if (!set || set->count == 0) return Answer::kNothing;
    const int stored = set->count;
    KeepWholeEntries(*set, file.path());
    const int readable = set->count;
    if (readable == 0) return Answer::kNothing;
    // Each text is copied before the next is looked up.
    const std::string caption = MsgText(kMsgRecoverCaption);
    // The text's line breaks are written as escapes in the message file; the
    // names filled in keep every character they hold.
    std::string text;
    SetEscapedString(text, MsgText(kMsgRecoverQuestion));
    const std::string question = MsgFormatText(text.c_str(), {stored, file.path(), ChangedAt(file.changed()), readable});
    const int answer = gEngineHooks.askYesNoCancel(caption.c_str(), question.c_str());
    if (answer == 2) {
        file.remove();
        return Answer::kDeleted;
    }
    if (answer != 3 || !ConfirmSaveNetworkSet(caption.c_str())) return Answer::kLater;
    if (!NetbankTakeRecovered(std::move(set), file.path())) return Answer::kLater;
    file.remove();
    ShowInfoMsg(kMsgRecovered, {readable, stored});
    return Answer::kRecovered;
}

}  // namespace

void OfferNetworkSetRecovery()
{
    std::vector<plat::LeftoverFile> files = plat::take_leftover_temp_files(kNetbankWorkFilePrefix);
    for (plat::LeftoverFile& file : files) {
        if (file.path() == gNetbankWorkFile) continue;
        const Answer answer = Offer(file);
        if (answer == Answer::kRecovered || answer == Answer::kLater) return;
    }
}
