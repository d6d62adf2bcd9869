/*
 * Keeps the network set's index in memory in step with the records in its working file. Adding
 * brings the current network's figures up to date, makes room by the set's policy if it is full,
 * writes the record and only then describes it in the index. Selecting goes the other way: it
 * reads a record and makes it the current network. Records are appended and never overwritten
 * here, so replaced or deleted entries just lose their reference. Slots are 0-based in the index,
 * while set.current and the numbers shown to the user are 1-based, with 0 for none.
 */
#include "documents/netbank_manage.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <new>
#include <system_error>

#include "documents/documents_settings.h"
#include "documents/network_follow.h"
#include "engine/cases/bind_patterns.h"
#include "engine/cases/run_results.h"
#include "engine/core/bin_file.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/net_types.h"
#include "engine/network/unit_names.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"
#include "files/binary_network_record.h"
#include "files/document_texts.h"
#include "files/netbank_file.h"
#include "files/netbank_rank.h"
#include "views/control_records.h"

int gNetbankMaxNetworks = 0;
int gNetbankNoNetworks = 0;
int gNetbankCurrent = 0;
int gNetbankReplaceNo = 0;
int gNetbankInformWhenFull = 1;
int gBestNetbank = 1;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(DocumentsStartValues(), gBestNetbank, gNetbankCurrent, gNetbankInformWhenFull,
                                      gNetbankMaxNetworks, gNetbankNoNetworks, gNetbankReplaceNo);

// These two are not in the list above, so putting the settings back through it leaves them alone.
int gNetworkFromNetbank = 0;
int gNetbankModified = 0;

namespace {

bool Confirmed(const char* caption, const std::string& text)
{
    return gEngineHooks.askOkCancel(caption, text.c_str()) == 3;
}

// What a network add changes besides the index, so a refused add can put
// everything back.
struct AddSnapshot {
    NetbankIndex set;
    // The initialisers read the globals at the moment the snapshot is built, so it has to be built
    // before MakeRoom, which may delete an entry and change all three.
    int modified = gNetbankModified;
    int fromNetbank = gNetworkFromNetbank;
    int replaceNo = gNetbankReplaceNo;

    void Restore(NetbankIndex& target)
    {
        // Moves the saved index out, so a snapshot can be restored only once.
        target = std::move(set);
        gNetbankModified = modified;
        gNetworkFromNetbank = fromNetbank;
        gNetbankReplaceNo = replaceNo;
    }
};

// Brings the current network's figures up to date before it enters the set:
// the best network of the last training when asked for, its errors and
// statistics measured on the data, unit outputs cleared, the display redrawn.
void PrepareCurrentNetwork()
{
    // Comes before the pass over the data, so that the errors measured belong to the weights that
    // will be stored.
    if (gBestNetbank) TrnBestRestore();
    if (!gSuppressRedraw) ProgressStart(0);
    // The entry's errors and performance figures come from a pass over the
    // data; without data that fits there is nothing to measure.
    BindPatternsToNet();
    if (gCurrentNetwork && NetInputsMatchPatterns()) NotifyChanged(EngineChange::ResultsDue);
    if (gCurrentNetwork) NetZeroOutputs(*gCurrentNetwork);
    NotifyChanged(EngineChange::Weights);
    if (!gSuppressRedraw) ProgressEnd();
}

bool EveryEntryLocked(const NetbankIndex& set)
{
    // Also true for a count of 0, since all_of holds over an empty range.
    return std::all_of(set.locked.begin(), set.locked.begin() + set.count, [](int l) { return l != 0; });
}

// Outcome of the when-full policy.
enum class Room { kMade, kNothingToAdd, kRefused };

// Policy 0: the heuristics choose the entry, perhaps the new network itself.
Room ReplaceLeastUseful(NetbankIndex& set, const char* caption, int quiet)
{
    // The new network is described in the slot behind the last entry, so the heuristics can weigh
    // it against the others. In a full set of 5 that is slot 5, and an answer of 5 means the new
    // network itself is the one to drop.
    const int spare = set.count;
    NetbankFillEntry(set, *gCurrentNetwork, spare);
    set.locked[spare] = 0;
    const int r = NetbankChooseReplacement(set);
    if (r < 0) return Room::kRefused;
    if (r == spare) {
        if (set.informWhenFull && !Confirmed(caption, MsgText(354))) return Room::kRefused;
        if (quiet) return Room::kNothingToAdd;
        // Clearing the flag keeps NetbankSelectNetwork from asking whether to save the network
        // that was just turned down; the set's current entry is then loaded in its place.
        gNetworkModified = 0;
        NetbankSelectNetwork(set.current);
        return Room::kNothingToAdd;
    }
    if (set.informWhenFull && !Confirmed(caption, MsgFormat(355, {r + 1}))) return Room::kRefused;
    NetbankDeleteRange(set, r, r);
    return Room::kMade;
}

// Policy 2 of the designers: the new network must beat the worst entry.
bool BeatsWorst(const NetbankIndex& set, int r)
{
    const double verify = gVerificationError;
    // With a verification error of exactly 0.0 the training errors decide, and only against an
    // entry whose verification error is 0.0 too. Otherwise 0.12 beats 0.15; an equal error does
    // not win.
    if (verify == 0.0) return set.verificationError[r] == 0.0 && gTrainingError < set.trainingError[r];
    return verify < set.verificationError[r];
}

Room MakeRoom(NetbankIndex& set, const char* caption, int quiet)
{
    // Growing needs no entry to give way, so locked entries do not stop that policy.
    if (set.whenFull != kGrowSet && EveryEntryLocked(set)) {
        // Nothing can give way: the add fails, and says so.
        if (set.informWhenFull) gEngineHooks.askOkCancel(caption, MsgText(353));
        else ShowErrorMsg(365);
        return Room::kRefused;
    }
    switch (set.whenFull) {
    case kReplaceLeastUseful: return ReplaceLeastUseful(set, caption, quiet);
    case kReplaceOldest:
        if (set.informWhenFull && !Confirmed(caption, MsgText(356))) return Room::kRefused;
        // Both calls are evaluated before anything is deleted, so they name the same single entry.
        NetbankDeleteRange(set, NetbankFindOldest(set), NetbankFindOldest(set));
        return Room::kMade;
    case kReplaceWorst: {
        const int r = NetbankFindWorst(set);
        // Without this test the designers' own set could lose an entry to a worse network.
        if (quiet && !BeatsWorst(set, r)) return Room::kRefused;
        if (set.informWhenFull && !Confirmed(caption, MsgFormat(357, {r + 1}))) return Room::kRefused;
        NetbankDeleteRange(set, r, r);
        return Room::kMade;
    }
    default:
        if (set.informWhenFull && !Confirmed(caption, MsgText(358))) return Room::kRefused;
        // Grows by one slot, as from 10 to 11. NetbankResize refuses beyond the maximum capacity,
        // and the add is then refused as well.
        return NetbankResize(set, set.capacity + 1) ? Room::kMade : Room::kRefused;
    }
}

// The figure of a subset for the first output, from the last run over all
// cases: its error S.D. ratio, or, for a nominal first output, the share of
// correct classifications.
void FillPerformance(NetbankIndex& set, const Network& net, int i)
{
    // Zeroed first, so a network that does not fit the data, or a subset without a ratio, shows 0
    // and not the figures of an earlier entry in this slot.
    set.performance1[i] = set.performance2[i] = set.performance3[i] = 0.0;
    if (!NetMatchesPatterns() || net.io.outputs < 1) return;
    // Variables are counted with the inputs first, so with 4 inputs index 4 is the first output.
    if (net.io.NominalCount(net.io.inputs) > 0) {
        ClassificationRates(&set.performance1[i], &set.performance2[i], &set.performance3[i]);
        return;
    }
    if (!gTrainSdRatio.empty()) set.performance1[i] = gTrainSdRatio[0];
    if (!gVerifySdRatio.empty()) set.performance2[i] = gVerifySdRatio[0];
    if (!gTestSdRatio.empty()) set.performance3[i] = gTestSdRatio[0];
}

template <class T>
void EraseSlots(std::vector<T>& field, int first, int removed)
{
    field.erase(field.begin() + first, field.begin() + first + removed);
    // Refilling at the end keeps the vector's length, which belongs to the capacity and not to the
    // count: removing 2 slots from 1 on turns 7 8 9 4 5 into 7 4 5 0 0.
    field.insert(field.end(), static_cast<std::size_t>(removed), T{});
}

int ReplaceCurrentEntry()
{
    NetbankIndex* set = gCurrentNetbank.get();
    if (!set) return 0;
    if (!gCurrentNetwork) {
        ShowErrorMsg(1);
        return 0;
    }
    if (set->count == 0) return NetbankAddCurrent(MsgText(359));
    // The entry overwritten is the one in the replace field, 1-based, which need not be the
    // current one.
    const int n = gNetbankReplaceNo;
    if (n < 1 || n > set->count) {
        ShowErrorMsg(366, {n});
        return 0;
    }
    PrepareCurrentNetwork();
    std::int64_t start = 0;
    // The record is written before the entry is touched, so a failed write leaves the old entry
    // pointing at its old record.
    if (!NetbankWriteNetwork(*set, *gCurrentNetwork, gNetbankWorkFile, start)) return 0;
    // Serial and locked flag stay; the old record stays unused in the working file.
    NetbankFillEntry(*set, *gCurrentNetwork, n - 1);
    set->startOffset[n - 1] = start;
    set->endOffset[n - 1] = set->appendOffset;
    NetbankStoreIndex(*set, gNetbankWorkFile);
    gNetworkFromNetbank = 1;
    gNetworkModified = 0;
    gNetbankModified = 1;
    NetbankRefreshDisplay();
    return 1;
}

int CapacityAllowed(std::int64_t capacity)
{
    // Takes 64 bits so that the sum of two counts can be checked before it is narrowed to int.
    if (capacity <= kNetbankMaxCapacity) return 1;
    ShowErrorMsg(367, {kNetbankMaxCapacity});
    return 0;
}

// Copies the other set's records behind everything the working file holds.
int CopyRecords(NetbankIndex& grown, const NetbankIndex& other, const std::string& fileName,
                const std::string& workFile)
{
    if (!BinOpenUpdate(workFile)) return 0;
    int ok = BinOpenSource(fileName) && NetbankSeekNextRecord() >= 0;
    for (int k = 0; k < other.count && ok; ++k) {
        // grown.count must still be the old count here: with 4 entries in place, the other set's
        // first record belongs to slot 4. The caller raises the count after the copy.
        const int i = grown.count + k;
        grown.startOffset[i] = BinTell();
        ok = BinCopyRange(other.startOffset[k], other.endOffset[k]);
        grown.endOffset[i] = BinTell();
        ok = ok && grown.endOffset[i] <= INT32_MAX;
    }
    BinCloseSource();
    const std::int64_t end = BinTell();
    // BinClose stands first so that the file is closed after a failed copy too, and a failing
    // close also counts as failure.
    ok = BinClose() && ok;
    // After a failure the append offset stays where it was, and the caller throws the grown index
    // away.
    if (ok) grown.appendOffset = end;
    return ok;
}

}  // namespace

std::unique_ptr<Network> NetbankReadEntry(const NetbankIndex& set, int i)
{
    // The index i is not checked here; NetbankSelectNetwork clamps its number before the call.
    if (!BinOpenRead(gNetbankWorkFile)) {
        ShowErrorMsg(323);
        return nullptr;
    }
    std::unique_ptr<Network> net = NetReadBinary(set.startOffset[i]);
    BinClose();
    return net;
}

void NetbankFillEntry(NetbankIndex& set, const Network& net, int i)
{
    const int layers = net.LayerCount();
    set.type[i] = net.type;
    set.inputs[i] = net.io.inputs;
    // The layers include input and output. Units of 4, 6, 1 give 6 and 0; units of 4, 6, 3, 1 give
    // 6 and 3; further hidden layers are not recorded.
    set.hidden1[i] = layers >= 3 ? net.layers[1].units : 0;
    set.hidden2[i] = layers >= 4 ? net.layers[2].units : 0;
    // The errors come from the globals of the last run and not from net, so PrepareCurrentNetwork
    // has to run before an entry is filled.
    set.trainingError[i] = gTrainingError;
    set.verificationError[i] = gVerificationError;
    set.testError[i] = gTestError;
    // The slot at the capacity is the trial place used by ReplaceLeastUseful, which gets no
    // performance figures or history.
    if (i == set.capacity) return;
    FillPerformance(set, net, i);
    set.description[i] = gTrainingHistory;
}

std::string NetbankWorkFolder(const std::string& workFile)
{
    return std::filesystem::path(workFile).parent_path().string();
}

void ShowWorkFileFault(const std::string& workFile) { ShowErrorMsg(364, {NetbankWorkFolder(workFile)}); }

int NetbankEnsureWorkFile(NetbankIndex& set, const std::string& workFile)
{
    std::error_code ec;
    const bool there = !workFile.empty() && std::filesystem::is_regular_file(workFile, ec);
    // Both are needed: a file that is there and an append offset that reaches the first record's
    // place. The offset alone would not notice a deleted file.
    if (set.appendOffset >= kNetbankFirstRecord && there) return 1;
    // Only an empty set's file can be made again: the records of any other are gone.
    if (set.count > 0 || workFile.empty()) return 0;
    // A result of 0 or less is failure.
    set.appendOffset = NetbankWriteFile(set, workFile, "");
    return set.appendOffset > 0 ? 1 : 0;
}

int NetbankWriteNetwork(NetbankIndex& set, const Network& net, const std::string& workFile, std::int64_t& start)
{
    // A working file made anew moves the append offset: the place is taken after.
    if (!NetbankEnsureWorkFile(set, workFile)) {
        ShowWorkFileFault(workFile);
        return 0;
    }
    int ok = BinOpenUpdate(workFile);
    std::int64_t at = -1, end = -1;
    if (ok) {
        at = NetbankSeekNextRecord();
        ok = at >= 0 && NetWriteBinary(&net);
        end = BinTell();
        // Closing comes first in the expression so that it happens after a failed write as well.
        ok = BinClose() && ok;
    }
    // Offsets are 32-bit words in the set file.
    if (!ok || end < 0 || end > INT32_MAX) {
        ShowWorkFileFault(workFile);
        return 0;
    }
    // Start and append offset move only once the record is written and the file closed without
    // error, so a failed write is never referred to.
    start = at;
    set.appendOffset = end;
    return 1;
}

int NetbankAppendCurrent(NetbankIndex& set, const std::string& workFile)
{
    // A full set is turned away here; making room is left to NetbankAddNetwork.
    if (!gCurrentNetwork || set.count >= set.capacity) return 0;
    const int i = set.count;
    std::int64_t start = 0;
    // Nothing of the new entry is set until its record is in the file, so a failed write leaves
    // count, current and serial numbers as they were.
    if (!NetbankWriteNetwork(set, *gCurrentNetwork, workFile, start)) return 0;
    NetbankFillEntry(set, *gCurrentNetwork, i);
    set.serial[i] = set.nextSerial++;
    set.locked[i] = 0;
    set.startOffset[i] = start;
    set.endOffset[i] = set.appendOffset;
    set.count = i + 1;
    // Slot 4 becomes entry 5, since the current entry is counted from 1.
    set.current = set.count;
    NetbankStoreIndex(set, workFile);
    return set.count;
}

int NetbankAddNetwork(NetbankIndex& set, const std::string& workFile, const char* caption, int quiet)
{
    if (!gCurrentNetwork) {
        ShowErrorMsg(1);
        return 0;
    }
    // Has to come before the room is made: the heuristics and the worst-entry test compare the
    // errors this measures.
    PrepareCurrentNetwork();
    try {
        // The caption may lie in the shared text buffer that later texts reuse.
        const std::string title = caption ? caption : "";
        AddSnapshot before{set};
        Room room = Room::kMade;
        if (set.count >= set.capacity) room = MakeRoom(set, caption ? title.c_str() : nullptr, quiet);
        // Counts as success: the new network was weighed and dropped, no entry was lost, and
        // nothing is put back.
        if (room == Room::kNothingToAdd) return 1;
        if (room == Room::kMade && NetbankAppendCurrent(set, workFile)) {
            gNetworkFromNetbank = 1;
            gNetworkModified = 0;
            gNetbankModified = 1;
            return 1;
        }
        // Reached when room was refused or the write failed. An entry that MakeRoom had already
        // deleted comes back whole, because deletion leaves its record in the working file and the
        // saved offsets still point at it.
        before.Restore(set);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    }
    return 0;
}

int NetbankAddCurrent(const char* caption)
{
    if (!gCurrentNetbank) {
        ShowErrorMsg(1);
        return 0;
    }
    if (!NetbankAddNetwork(*gCurrentNetbank, gNetbankWorkFile, caption, 0)) return 0;
    NetbankRefreshDisplay();
    gNetbankReplaceNo = gCurrentNetbank->current;
    return 1;
}

int CommitCurrentNetwork(const char* caption)
{
    if (!gCurrentNetbank) {
        ShowErrorMsg(1);
        return 0;
    }
    // Overwrites the entry in gNetbankReplaceNo, which selecting and adding leave at the current
    // entry.
    if (gNetworkFromNetbank) return ReplaceCurrentEntry();
    return NetbankAddCurrent(caption);
}

int NetbankEraseEntries(NetbankIndex& set, int first, int last)
{
    if (first > last || set.count == 0) return -1;
    // With 5 entries the range 3 to 9 becomes 3 to 4.
    first = std::clamp(first, 0, set.count - 1);
    last = std::clamp(last, 0, set.count - 1);
    const int removed = last - first + 1;
    // Entry i is slot i of each of these vectors, so all are shifted by the same amount. A field
    // added to the entries has to be added here too, and to the copying in NetbankAppendFile.
    for (std::vector<int>* f : {&set.type, &set.inputs, &set.hidden1, &set.hidden2, &set.serial, &set.locked})
        EraseSlots(*f, first, removed);
    for (std::vector<double>* f : {&set.trainingError, &set.verificationError, &set.testError, &set.performance1,
                                   &set.performance2, &set.performance3})
        EraseSlots(*f, first, removed);
    EraseSlots(set.description, first, removed);
    EraseSlots(set.note, first, removed);
    EraseSlots(set.startOffset, first, removed);
    EraseSlots(set.endOffset, first, removed);
    const int current = set.current - 1;
    set.count -= removed;
    // Losing the current entry makes the first remaining one current, or 0 when none is left. This
    // changes only the number; no network is loaded.
    if (set.current >= 1 && current >= first && current <= last) {
        set.current = set.count > 0 ? 1 : 0;
        return 1;
    }
    // The same entry stays current under its new number: with entry 5 current, removing slots 1
    // and 2 makes it entry 3.
    if (current > last) set.current -= removed;
    return 0;
}

void NetbankDeleteRange(NetbankIndex& set, int first, int last)
{
    const int before = set.current;
    const int erased = NetbankEraseEntries(set, first, last);
    if (erased < 0) return;
    // The number alone is not enough: when entry 1 was current and is deleted, the new current is
    // 1 again, so the result is tested as well.
    if (erased == 1 || set.current != before) gNetbankReplaceNo = set.current;
    // The network in memory outlives its entry, and a later commit must add it as new and not
    // overwrite another.
    if (erased == 1) gNetworkFromNetbank = 0;
    gNetbankModified = 1;
}

int NetbankSelectNetwork(int n)
{
    if (!gCurrentNetbank) return 0;
    if (gCurrentNetwork && gNetworkModified) {
        // A missing text is formatted in the shared buffer, so each is
        // copied before the next is looked up.
        const std::string caption = MsgText(350);
        const std::string question = MsgText(351);
        const int answer = gEngineHooks.askYesNoCancel(caption.c_str(), question.c_str());
        // Answer 1 stops the selection and 3 stores the network first, stopping if that fails; any
        // other answer goes on and gives up the changes.
        if (answer == 1) return 0;
        if (answer == 3 && !CommitCurrentNetwork(MsgText(352))) return 0;
    }
    NetbankIndex& set = *gCurrentNetbank;
    if (set.count == 0) return 0;
    // Clamped after the question, because storing the old network may have changed the count. In a
    // set of 5, asking for 9 selects 5.
    n = std::clamp(n, 1, set.count);
    // The record is read before the current network goes, so a damaged
    // record leaves the network the user had.
    std::unique_ptr<Network> net = NetbankReadEntry(set, n - 1);
    if (!net) return 0;
    gNetbankCurrent = set.current = n;
    gEpochCount = 0;
    // Ends the training algorithm while the network it is given still exists; the next line frees
    // that network.
    if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
    NetFree(gCurrentNetwork);
    TrnBestDiscard();
    // Closed, then replaced: what showed the old network empties first.
    NotifyChanged(EngineChange::NetworkReplaced);
    gCurrentNetwork = std::move(net);
    // Read through gCurrentNetwork, since net is null after the move.
    gCurrentNetworkType = gCurrentNetwork->type;
    TrnHistorySet(set.description[n - 1].c_str());
    NotifyChanged(EngineChange::NetworkReplaced);
    gNetbankReplaceNo = n;
    gNetworkFromNetbank = 1;
    gNetworkModified = 0;
    // The data follows the entry now current: its roles, its lead cases and
    // the results of the network that went.
    BindPatternsToNet();
    ResetAfterNetworkLoad();
    // The current entry is part of the index, so merely selecting another marks the set as
    // changed.
    gNetbankModified = 1;
    NetbankRefreshDisplay();
    return 1;
}

int NetbankAppendFile(NetbankIndex& set, const std::string& fileName, const std::string& workFile)
{
    std::unique_ptr<NetbankIndex> other = NetbankReadFile(fileName);
    if (!other) return 0;
    try {
        // All the work is done on a copy, so leaving at any point before the move below keeps the
        // set as it was.
        NetbankIndex grown = set;
        const std::int64_t total = static_cast<std::int64_t>(set.count) + other->count;
        if (total > set.capacity) {
            if (!CapacityAllowed(total)) return 0;
            NetbankIndexSize(grown, static_cast<int>(total));
        }
        for (int k = 0; k < other->count; ++k) {
            // With 4 entries here and 3 in the file, slots 4 to 6 are filled and the total is 7.
            const int i = set.count + k;
            grown.type[i] = other->type[k];
            grown.locked[i] = other->locked[k];
            grown.inputs[i] = other->inputs[k];
            grown.hidden1[i] = other->hidden1[k];
            grown.hidden2[i] = other->hidden2[k];
            grown.trainingError[i] = other->trainingError[k];
            grown.verificationError[i] = other->verificationError[k];
            grown.testError[i] = other->testError[k];
            grown.performance1[i] = other->performance1[k];
            grown.performance2[i] = other->performance2[k];
            grown.performance3[i] = other->performance3[k];
            grown.note[i] = std::move(other->note[k]);
            grown.description[i] = std::move(other->description[k]);
            // The file's own serials are dropped and new ones drawn from this set, so the two
            // numberings cannot collide.
            grown.serial[i] = grown.nextSerial++;
        }
        // The working file is made sure of first, since making it anew sets the append offset; if
        // that fails, no record is copied.
        if (!NetbankEnsureWorkFile(grown, workFile) || !CopyRecords(grown, *other, fileName, workFile)) {
            ShowWorkFileFault(workFile);
            return 0;
        }
        grown.count = static_cast<int>(total);
        set = std::move(grown);
        NetbankStoreIndex(set, workFile);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
    NetbankRefreshDisplay();
    gNetbankModified = 1;
    return 1;
}

int NetbankResize(NetbankIndex& set, int capacity)
{
    // The count is not checked here. Callers must not ask for less than it: the capacity field
    // takes the larger of the two, and the grow policy adds one.
    if (!CapacityAllowed(capacity)) return 0;
    try {
        NetbankIndexSize(set, capacity);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
    gNetbankModified = 1;
    return 1;
}

void NetbankRefreshDisplay()
{
    const NetbankIndex* set = gCurrentNetbank.get();
    gNetbankMaxNetworks = set ? set->capacity : 0;
    // Both fields are overwritten from the set, so a replace number typed earlier does not survive
    // an add, a replace or a selection.
    gNetbankCurrent = gNetbankReplaceNo = set ? set->current : 0;
    gNetbankNoNetworks = set ? set->count : 0;
    // What the entries show now is what a crash must leave in the working file.
    if (set) NetbankStoreIndex(*set, gNetbankWorkFile);
    NotifyChanged(EngineChange::NetworkSet);
}

int NetbankAddCommand(KaParameter*)
{
    ProgressStart(0);
    if (!gCurrentNetwork) ShowErrorMsg(1);
    else NetbankAddCurrent(MsgText(359));
    ProgressEnd();
    return 0;
}

int NetbankReplaceCommand(KaParameter*)
{
    ProgressStart(0);
    ReplaceCurrentEntry();
    ProgressEnd();
    return 0;
}

int NetbankBestCommand(KaParameter*)
{
    if (gCurrentNetbank && gCurrentNetbank->count > 0) NetbankSelectNetwork(NetbankFindBest(*gCurrentNetbank) + 1);
    return 0;
}

int NetbankSetMaxNetworks(KaParameter*)
{
    NetbankIndex* set = gCurrentNetbank.get();
    if (!set) {
        gNetbankMaxNetworks = 0;
        return 0;
    }
    if (gNetbankMaxNetworks == set->capacity) return 0;
    // With 5 entries a typed 3 becomes 5, and on an empty set a typed 0 becomes 1.
    const int wanted = std::max({gNetbankMaxNetworks, 1, set->count});
    NetbankResize(*set, wanted);
    // Shows the capacity really in force, which is the old one when the resize was refused.
    gNetbankMaxNetworks = set->capacity;
    return 0;
}

int NetbankClampReplaceNo(KaParameter*)
{
    const NetbankIndex* set = gCurrentNetbank.get();
    if (!set || set->count == 0) {
        gNetbankReplaceNo = 0;
        return 0;
    }
    // A number outside the set is refused, not moved onto another entry.
    if (gNetbankReplaceNo < 1 || gNetbankReplaceNo > set->count) {
        ShowErrorMsg(366, {gNetbankReplaceNo});
        gNetbankReplaceNo = set->current;
    }
    return 0;
}

int NetbankSetCurrent(KaParameter*)
{
    const NetbankIndex* set = gCurrentNetbank.get();
    if (!set || set->count == 0) {
        gNetbankCurrent = 0;
        return 0;
    }
    // Entering the number already current does not load the record again, so changes to the
    // network in memory are kept.
    if (gNetbankCurrent == set->current) return 0;
    if (gNetbankCurrent < 1 || gNetbankCurrent > set->count) {
        ShowErrorMsg(366, {gNetbankCurrent});
        gNetbankCurrent = set->current;
        return 0;
    }
    NetbankSelectNetwork(gNetbankCurrent);
    // The selection may have been cancelled or failed, so the field goes back to the entry that is
    // really current.
    gNetbankCurrent = gCurrentNetbank ? gCurrentNetbank->current : 0;
    return 0;
}

int NetbankSetWhenFull(KaParameter*)
{
    if (!gCurrentNetbank) return 0;
    // Values outside the four policies are moved to the nearest, so 7 is stored as 3, the growing
    // one.
    gCurrentNetbank->whenFull = std::clamp(gNetbankWhenFull.value, 0, 3);
    gNetbankModified = 1;
    return 0;
}

int NetbankSetInform(KaParameter*)
{
    if (!gCurrentNetbank) return 0;
    // The add functions ask the set and not the global, so the switch takes effect only through
    // this copy.
    gCurrentNetbank->informWhenFull = gNetbankInformWhenFull;
    gNetbankModified = 1;
    return 0;
}
