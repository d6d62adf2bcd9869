/*
 * Checks how a network set takes in, drops, replaces, appends and selects networks, and how its
 * option fields are kept in range. Each test fills a set through the fixture, runs a command and
 * compares the index arrays, the global marks and the numbers of the messages shown; several also
 * read records back from the working file at their start offsets. A recorder of messages has to
 * exist before the command runs, as it supplies the answer or collects the numbers. The index
 * arrays count entries from 0, while the current and replace numbers count from 1, with 0 for no
 * current entry.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/bin_file.h"
#include "engine/core/messages.h"
#include "files/binary_network_record.h"
#include "files/document_texts.h"
#include "tests/support/file_limit.h"
#include "tests/support/netbank_fixture.h"
#include "tests/support/sink_recorder.h"

namespace {

// The lock and the type have defaults, so a short {0.1, 0.0} in the tables means an unlocked
// multilayer perceptron.
struct Entry {
    double training;
    double verification;
    int locked = 0;
    int designType = kDesignMlp;
};

struct PolicyCase {
    const char* what;
    // As the cases below use it: 0 drops the least useful entry, 1 the oldest, 2 the one with the
    // highest error, and 3 lets the set grow.
    int policy;
    int inform;
    int answer;  // to every question: 3 OK, 1 cancel
    int quiet;
    std::vector<Entry> entries;  // fill the set to its capacity
    Entry added;
    int result;
    std::vector<int> serials;  // after the add, in entry order
    // The messages expected, in order; empty means that nothing may be shown.
    std::vector<int> messages;
    int capacity;
};

// Takes only the first count serials, because the set's arrays have room for more entries than it
// holds.
std::vector<int> Serials(const NetbankIndex& set)
{
    return std::vector<int>(set.serial.begin(), set.serial.begin() + set.count);
}

using NetbankManage = NetbankFixture;

// The when-full policies on a full set.
TEST_F(NetbankManage, WhenFullPolicies)
{
    const Entry plain{0.1, 0.0};
    const std::vector<Entry> three = {{0.1, 0.0}, {0.2, 0.0}, {0.3, 0.0}};
    // The training errors are equal, so only the verification error can single out the second
    // entry (0.5) as the worst.
    const std::vector<Entry> verified = {{0.1, 0.3}, {0.1, 0.5}, {0.1, 0.2}};
    const std::vector<Entry> locked = {{0.1, 0.0, 1}, {0.2, 0.0, 1}, {0.3, 0.0, 1}};
    // A full set of three has serials 1, 2, 3 and the new network gets 4, so {1, 3, 4} means the
    // second entry went. In the rarer type case the RBF entry has the largest error, 0.9, yet
    // stays; of the three perceptrons the one with 0.3 goes, leaving {1, 2, 4, 5}. A result of 1
    // does not prove the network was added: when the least useful one is the new network itself,
    // the call succeeds with the serials unchanged. The worst policy in quiet mode refuses with 0
    // instead.
    const PolicyCase cases[] = {
        {"oldest: the only unlocked entry goes whatever its serial",
         1,
         0,
         3,
         0,
         {{0.1, 0.0, 1}, {0.2, 0.0, 1}, {0.3, 0.0}},
         plain,
         1,
         {1, 2, 4},
         {},
         3},
        {"oldest: the smallest serial goes", 1, 0, 3, 0, three, plain, 1, {2, 3, 4}, {}, 3},
        {"worst: the highest verification error goes", 2, 0, 3, 0, verified, plain, 1, {1, 3, 4}, {}, 3},
        {"worst, quiet: a worse new network is refused", 2, 0, 3, 1, verified, {0.1, 0.6}, 0, {1, 2, 3}, {}, 3},
        {"worst, quiet: a better new network replaces the worst",
         2,
         0,
         3,
         1,
         verified,
         {0.1, 0.4},
         1,
         {1, 3, 4},
         {},
         3},
        {"grow: every entry locked, the set grows", 3, 0, 3, 0, locked, plain, 1, {1, 2, 3, 4}, {}, 4},
        {"every entry locked, not informed: refused with a message", 0, 0, 3, 0, locked, plain, 0, {1, 2, 3}, {365}, 3},
        {"every entry locked, informed, OK: refused", 1, 1, 3, 0, locked, plain, 0, {1, 2, 3}, {353}, 3},
        {"every entry locked, informed, cancel: refused", 2, 1, 1, 0, locked, plain, 0, {1, 2, 3}, {353}, 3},
        {"oldest, informed, cancel: unchanged", 1, 1, 1, 0, three, plain, 0, {1, 2, 3}, {356}, 3},
        {"worst, informed, OK", 2, 1, 3, 0, verified, plain, 1, {1, 3, 4}, {357}, 3},
        {"grow, informed, OK", 3, 1, 3, 0, three, plain, 1, {1, 2, 3, 4}, {358}, 4},
        {"grow, informed, cancel", 3, 1, 1, 0, three, plain, 0, {1, 2, 3}, {358}, 3},
        {"least useful: the rarer type is no candidate",
         0,
         0,
         3,
         0,
         {{0.1, 0.0}, {0.2, 0.0}, {0.3, 0.0}, {0.9, 0.0, 0, kDesignRbf}},
         {0.05, 0.0, 0, kDesignRbf},
         1,
         {1, 2, 4, 5},
         {},
         4},
        {"least useful, informed, OK: the chosen entry goes", 0, 1, 3, 0, three, {0.05, 0.0}, 1, {1, 2, 4}, {355}, 3},
        {"least useful, quiet: the new network itself is dropped", 0, 0, 3, 1, three, {0.5, 0.0}, 1, {1, 2, 3}, {}, 3},
        {"least useful, informed, cancel", 0, 1, 1, 0, three, {0.5, 0.0}, 0, {1, 2, 3}, {354}, 3},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The capacity equals the number of entries, so the set is exactly full when the new
        // network comes and the policy has to decide.
        MakeSet(static_cast<int>(c.entries.size()), c.policy, 0);
        for (const Entry& e : c.entries) {
            const int i = Add(2, 3, e.training, e.verification, e.designType);
            Set().locked[i] = e.locked;
        }
        Set().informWhenFull = c.inform;
        MakeCurrent(2, 3, c.added.training, c.added.verification, c.added.designType);
        // Cleared after the filling, so that a mark seen later can come only from the add under
        // test.
        gNetbankModified = 0;
        MsgFreeFile();
        SinkRecorder rec;
        rec.answer = c.answer;
        EXPECT_EQ(NetbankAddNetwork(Set(), work, nullptr, c.quiet), c.result);
        EXPECT_EQ(ShownMessageNumbers(rec), c.messages);
        EXPECT_EQ(Serials(Set()), c.serials);
        EXPECT_EQ(Set().capacity, c.capacity);
        if (!c.result) {
            EXPECT_EQ(gNetworkModified, 1) << "a refused add keeps the network's changed mark";
            EXPECT_EQ(gNetbankModified, 0) << "and the set's";
        }
        // Every live entry's record still reads.
        for (int i = 0; i < Set().count; ++i) {
            // Dropping an entry or growing the set may not leave an offset pointing at anything
            // but a whole record, so each one is read back. The file is closed again before the
            // next round opens it.
            ASSERT_EQ(BinOpenRead(work), 1);
            EXPECT_TRUE(NetReadBinary(Set().startOffset[i]));
            BinClose();
        }
    }
}

TEST_F(NetbankManage, DroppedCandidateGivesBackTheSetsCurrentNetwork)
{
    MakeSet(3, 0, 1);
    for (double e : {0.1, 0.2, 0.3}) Add(2, 3, e, 0.0);
    // Entry 2 is current when the outside network takes its place in memory, so it is the one that
    // must come back.
    ASSERT_EQ(NetbankSelectNetwork(2), 1);
    // An error of 0.5 is larger than the set's 0.1 to 0.3, which makes the new network itself the
    // one to drop.
    MakeCurrent(2, 3, 0.5, 0.0);
    SinkRecorder rec;
    rec.answer = 3;
    EXPECT_EQ(NetbankAddNetwork(Set(), work, nullptr, 0), 1);
    EXPECT_EQ(ShownMessageNumbers(rec), std::vector<int>{354});
    EXPECT_EQ(Set().count, 3);
    // The call succeeds, but the current network is again the set's entry 2, unchanged and marked
    // as coming from the set.
    EXPECT_EQ(Set().current, 2);
    EXPECT_EQ(gNetworkModified, 0);
    EXPECT_EQ(gNetworkFromNetbank, 1);
    EXPECT_EQ(gCurrentNetwork->layers[1].units, 3);
}

TEST_F(NetbankManage, DeletingTheCurrentEntryMakesTheFirstCurrent)
{
    for (double e : {0.1, 0.2, 0.3}) Add(2, 3, e, 0.0);
    // Set by hand so that the delete can be seen to clear it: once its entry is gone, the network
    // in memory no longer belongs to the set.
    gNetworkFromNetbank = 1;
    // The bounds are indexes from 0 and both are included, so 2, 2 removes just the third entry.
    NetbankDeleteRange(Set(), 2, 2);
    EXPECT_EQ(Set().count, 2);
    EXPECT_EQ(Set().current, 1);
    EXPECT_EQ(gNetworkFromNetbank, 0);
    // Current number 2 is index 1. Deleting index 0 moves that entry to the front, so its number
    // must fall to 1 for the same network to stay current.
    Set().current = 2;
    NetbankDeleteRange(Set(), 0, 0);
    EXPECT_EQ(Set().current, 1) << "an entry after the range moves down";
    EXPECT_EQ(Serials(Set()), std::vector<int>{2});
    // Bounds beyond either end are cut to the entries there are; an emptied set has 0 as its
    // current number.
    NetbankDeleteRange(Set(), -5, 9);
    EXPECT_EQ(Set().count, 0);
    EXPECT_EQ(Set().current, 0);
    EXPECT_EQ(gNetbankModified, 1);
}

TEST_F(NetbankManage, AppendingASetFileRaisesTheCapacityAndGivesNewSerials)
{
    MakeSet(5);
    for (double e : {0.1, 0.2, 0.3}) Add(2, 3, e, 0.0);
    Set().note[1] = "kept";
    const std::string other = folder / "other.bnt";
    ASSERT_GT(NetbankWriteFile(Set(), other, work), 0);
    // A new set with fewer places: its two entries and the file's three need five, one more than
    // its capacity of 4.
    MakeSet(4);
    for (double e : {0.4, 0.5}) Add(3, 2, e, 0.0);
    Set().current = 1;
    ASSERT_EQ(NetbankAppendFile(Set(), other, work), 1);
    EXPECT_EQ(Set().capacity, 5);
    // The appended entries had serials 1 to 3 in their own file and get 3 to 5 here, so that no
    // serial occurs twice.
    EXPECT_EQ(Serials(Set()), (std::vector<int>{1, 2, 3, 4, 5}));
    // Index 1 in the file becomes 3 behind the two entries already there; in the same way the
    // file's third error, 0.3, ends at index 4.
    EXPECT_EQ(Set().note[3], "kept");
    EXPECT_EQ(Set().current, 1);
    EXPECT_EQ(Set().trainingError[4], 0.3);
    for (int i = 0; i < Set().count; ++i) {
        ASSERT_EQ(BinOpenRead(work), 1);
        std::unique_ptr<Network> net = NetReadBinary(Set().startOffset[i]);
        BinClose();
        ASSERT_TRUE(net);
        // The set's own networks have 3 inputs and the appended ones 2, so this shows that each
        // offset leads to the right record in the working file.
        EXPECT_EQ(net->io.inputs, i < 2 ? 3 : 2);
    }

    // A copy that fails leaves the set as it was.
    const NetbankIndex before = Set();
    iotest::ShownNumbers shown;
    // The limit lets the file reach only 50 bytes past the append offset, so the copy starts and
    // then fails part of the way.
    const int result = WithFileLimit(static_cast<rlim_t>(Set().appendOffset + 50),
                                     [&] { return NetbankAppendFile(Set(), other, work); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown.numbers, std::vector<int>{364});
    EXPECT_EQ(Set().count, before.count);
    EXPECT_EQ(Set().capacity, before.capacity);
    EXPECT_EQ(Set().appendOffset, before.appendOffset);
    // Both the file written and the file copied from must be closed after the failure too.
    EXPECT_EQ(gBinFile, nullptr);
    EXPECT_EQ(gBinSourceFile, nullptr);
}

TEST_F(NetbankManage, ReplaceOverwritesItsEntryAndRefusesOneOutsideTheSet)
{
    for (double e : {0.1, 0.2}) Add(2, 3, e, 0.0);
    // A lock does not stop an explicit replacement, and it is still there afterwards.
    Set().locked[0] = 1;
    MakeCurrent(4, 5, 0.7, 0.6);
    const std::int64_t append = Set().appendOffset;
    // The set holds two entries numbered from 1, so these are the number below the first, the one
    // after the last and a negative one.
    for (int outside : {0, 3, -1}) {
        gNetbankReplaceNo = outside;
        iotest::ShownNumbers shown;
        NetbankReplaceCommand(nullptr);
        EXPECT_EQ(shown.numbers, std::vector<int>{366});
        EXPECT_EQ(Set().appendOffset, append);
    }
    gNetbankReplaceNo = 1;
    // The new record goes behind the index the working file stores at the append offset.
    const std::int64_t end = std::int64_t(std::filesystem::file_size(gNetbankWorkFile));
    // The file's size was taken before this call, as the call itself makes the file longer.
    NetbankReplaceCommand(nullptr);
    EXPECT_EQ(Set().count, 2);
    // The entry keeps its identity, serial and lock, while its size, errors and offset become
    // those of the new network.
    EXPECT_EQ(Set().serial[0], 1);
    EXPECT_EQ(Set().locked[0], 1);
    EXPECT_EQ(Set().inputs[0], 4);
    EXPECT_EQ(Set().verificationError[0], 0.6);
    EXPECT_EQ(Set().startOffset[0], end);
    // The network in memory now equals its entry, so it counts as unchanged and as taken from the
    // set.
    EXPECT_EQ(gNetworkModified, 0);
    EXPECT_EQ(gNetworkFromNetbank, 1);
}

TEST_F(NetbankManage, SelectingAnEntry)
{
    // Each entry keeps the history that was current when it was added, so the text is set before
    // each Add; selecting the entry brings it back.
    gTrainingHistory = "BP 10";
    Add(2, 3, 0.1, 0.0);
    gTrainingHistory = "BP 20";
    Add(2, 4, 0.2, 0.0);
    ASSERT_EQ(NetbankSelectNetwork(1), 1);
    EXPECT_EQ(gCurrentNetwork->layers[1].units, 3);
    EXPECT_EQ(gTrainingHistory, "BP 10");
    EXPECT_EQ(gNetbankReplaceNo, 1);
    EXPECT_EQ(Set().current, 1);

    // A changed network is asked about; cancel keeps everything.
    gNetworkModified = 1;
    {
        SinkRecorder rec;
        rec.answer = 1;
        EXPECT_EQ(NetbankSelectNetwork(2), 0);
        EXPECT_EQ(ShownMessageNumbers(rec), std::vector<int>{351});
        EXPECT_EQ(Set().current, 1);
    }
    // Yes puts it over its own entry first.
    gCurrentNetwork->layers[1].thresholds[0] = 42.0;
    {
        SinkRecorder rec;
        rec.answer = 3;
        EXPECT_EQ(NetbankSelectNetwork(2), 1);
        EXPECT_EQ(Set().current, 2);
    }
    // Selecting entry 1 reads it from the file again, so finding 42.0 there proves that the "yes"
    // stored the change before entry 2 was loaded.
    EXPECT_EQ(NetbankSelectNetwork(1), 1);
    EXPECT_EQ(gCurrentNetwork->layers[1].thresholds[0], 42.0);

    // A damaged record is refused and the current network stays.
    iotest::WriteFile(work, iotest::ReadFile(work).substr(0, static_cast<std::size_t>(Set().startOffset[1]) + 40));
    iotest::ShownNumbers shown;
    // The file now ends 40 bytes into entry 2's record. Entry 1 was loaded before the cut, so it
    // can stay current in memory.
    EXPECT_EQ(NetbankSelectNetwork(2), 0);
    EXPECT_EQ(shown.numbers, std::vector<int>{323});
    ASSERT_TRUE(gCurrentNetwork);
    EXPECT_EQ(gCurrentNetwork->layers[1].units, 3);
    EXPECT_EQ(Set().current, 1);
}

TEST_F(NetbankManage, FieldsOfTheSetsOptions)
{
    for (double e : {0.1, 0.2, 0.3}) Add(2, 3, e, 0.0);
    struct Case {
        int typed;
        int capacity;
    };
    // The capacity never falls below the three entries held: 0, 2 and -4 all give 3, while 10 and
    // 31 are taken as typed. Going from 10 to 3 also shows that the set can shrink.
    for (const Case c : {Case{10, 10}, Case{0, 3}, Case{2, 3}, Case{-4, 3}, Case{31, 31}}) {
        gNetbankMaxNetworks = c.typed;
        NetbankSetMaxNetworks(nullptr);
        EXPECT_EQ(Set().capacity, c.capacity) << c.typed;
        EXPECT_EQ(gNetbankMaxNetworks, c.capacity);
        // The arrays follow the capacity with spare places, one for the types and two for the
        // notes: a capacity of 10 gives 11 and 12.
        EXPECT_EQ(Set().type.size(), static_cast<std::size_t>(c.capacity) + 1);
        EXPECT_EQ(Set().note.size(), static_cast<std::size_t>(c.capacity) + 2);
    }
    // A number outside the set is refused with its message: the field goes
    // back to the current entry and no other entry is chosen in its place.
    ASSERT_EQ(NetbankSelectNetwork(2), 1);
    struct Typed {
        int typed;
        int kept;
        int refused;
    };
    // The current entry is 2 throughout. After 3 was accepted, a typed 9 gives 2, not the 3
    // accepted before and not the nearest valid number.
    for (const Typed c : {Typed{0, 2, 1}, Typed{3, 3, 0}, Typed{9, 2, 1}, Typed{-1, 2, 1}}) {
        SinkRecorder rec;
        gNetbankReplaceNo = c.typed;
        NetbankClampReplaceNo(nullptr);
        EXPECT_EQ(gNetbankReplaceNo, c.kept) << c.typed;
        EXPECT_EQ(rec.Numbers(), c.refused ? std::vector<int>{366} : std::vector<int>{}) << c.typed;
    }
    // A refused number leaves the current entry at 2 and puts the field back to it; the valid 1
    // comes last because it changes what the others fall back to.
    for (const Typed c : {Typed{9, 2, 1}, Typed{0, 2, 1}, Typed{1, 1, 0}}) {
        SinkRecorder rec;
        gNetbankCurrent = c.typed;
        NetbankSetCurrent(nullptr);
        EXPECT_EQ(Set().current, c.kept) << c.typed;
        EXPECT_EQ(gNetbankCurrent, c.kept) << c.typed;
        EXPECT_EQ(rec.Numbers(), c.refused ? std::vector<int>{366} : std::vector<int>{}) << c.typed;
    }
    gNetbankWhenFull.value = 2;
    NetbankSetWhenFull(nullptr);
    EXPECT_EQ(Set().whenFull, 2);
    NetbankRefreshDisplay();
    EXPECT_EQ(gNetbankNoNetworks, 3);
    // Without a set the refresh must still run, and it shows a capacity of 0 instead of the last
    // set's.
    gCurrentNetbank.reset();
    NetbankRefreshDisplay();
    EXPECT_EQ(gNetbankMaxNetworks, 0);
}

}  // namespace
