#include "documents/netbank_recovery.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "engine/core/bin_file.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "files/binary_network_record.h"
#include "files/netbank_file.h"
#include "files/netbank_index.h"
#include "platform/services/temp_files.h"

namespace {

constexpr int kMsgRecoverCaption = 4401;
constexpr int kMsgRecoverQuestion = 4402;
constexpr int kMsgRecovered = 4403;

// Keeps the reports of a probe to itself: a damaged record of a left-over
// file is no error of this session.
class QuietProbe {
public:
    QuietProbe() : saved_(gInteractive) { gInteractive = 0; }
    ~QuietProbe() { gInteractive = saved_; }
    QuietProbe(const QuietProbe&) = delete;
    QuietProbe& operator=(const QuietProbe&) = delete;

private:
    int saved_;
};

// Drops the entries whose records do not read back whole from the file.
void KeepReadableEntries(NetbankIndex& set, const std::string& fileName)
{
    QuietProbe quiet;
    if (!BinOpenRead(fileName)) {
        set.count = set.current = 0;
        return;
    }
    std::vector<int> unreadable;
    for (int i = 0; i < set.count; ++i)
        if (!NetReadBinary(set.startOffset[i])) unreadable.push_back(i);
    BinClose();
    for (auto i = unreadable.rbegin(); i != unreadable.rend(); ++i) NetbankDeleteRange(set, *i, *i);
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
    KeepReadableEntries(*set, file.path());
    const int readable = set->count;
    if (readable == 0) return Answer::kNothing;
    // Each text is copied before the next is looked up.
    const std::string caption = MsgText(kMsgRecoverCaption);
    const std::string question =
        MsgFormat(kMsgRecoverQuestion, {stored, file.path(), ChangedAt(file.changed()), readable});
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
