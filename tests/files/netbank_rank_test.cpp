/*
 * Checks how a network set ranks its entries: which one a new network replaces, which is best,
 * oldest or worst, and how a sort reorders them. IndexOf turns a table of rows into the index that
 * the ranking functions read; only the candidate test feeds its records directly. The choosing
 * functions answer with positions from 0, or -1 when no entry qualifies, while the index's current
 * mark counts from 1. The sort tests give the entries distinct serials, so the order of the
 * serials afterwards tells where each entry went.
 */
#include <gtest/gtest.h>

#include "files/netbank_rank.h"

namespace {

// The tables fill these fields by position, so reordering them changes the meaning of every row.
// Defaults serve what a row leaves out: {0, 2, 3, 0, 0.1} has training error 0.1, no verification
// error and no lock.
struct Row {
    int type = 0;
    int inputs = 2;
    int hidden1 = 3;
    int hidden2 = 0;
    double training = 0.0;
    double verification = 0.0;
    int locked = 0;
    int serial = 0;
};

// An index whose entries (the last one in the work slot when `spare`) are
// the rows.
NetbankIndex IndexOf(const std::vector<Row>& rows, bool spare)
{
    // With `spare` the last row is left out of the count but still written by the loop, so the
    // index needs a slot beyond its count: three rows give count 2 and the new network at position
    // 2.
    const int count = static_cast<int>(rows.size()) - (spare ? 1 : 0);
    // An empty table still asks for room for one entry; the count set next is 0 all the same.
    std::unique_ptr<NetbankIndex> set = NetbankIndexAlloc(count > 0 ? count : 1);
    set->count = count;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        set->type[i] = r.type;
        set->inputs[i] = r.inputs;
        set->hidden1[i] = r.hidden1;
        set->hidden2[i] = r.hidden2;
        set->trainingError[i] = r.training;
        set->verificationError[i] = r.verification;
        set->locked[i] = r.locked;
        // A serial of 0 means that the row names none. Such rows are numbered from 1 in table
        // order, which makes the first unlocked one the oldest.
        set->serial[i] = r.serial ? r.serial : static_cast<int>(i) + 1;
        set->performance1[i] = r.training * 10;
        set->performance2[i] = r.verification * 10;
        set->note[i] = "n" + std::to_string(i);
    }
    return *set;
}

// The replacement heuristics: rows are the entries, the last the new network.
TEST(NetbankRank, ReplacementHeuristics)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        // Position of the entry to go. The last row's position means the new network itself, -1
        // that nothing may be replaced.
        int chosen;
    };
    const Case cases[] = {
        {"no record dominates: the scores favour the simplest pair",
         {{0, 4, 3, 0, 0.2}, {0, 4, 5, 0, 0.1}, {0, 4, 10, 0, 0.05}},
         0},
        {"one dominates two exact duplicates: the first of them goes",
         {{0, 2, 3, 0, 0.1}, {0, 2, 5, 0, 0.3}, {0, 2, 5, 0, 0.3}},
         1},
        {"the rarer type is never a candidate",
         {{0, 2, 3, 0, 0.1}, {0, 2, 3, 0, 0.2}, {1, 2, 3, 0, 0.9}, {0, 2, 3, 0, 0.15}, {0, 2, 3, 0, 0.05}},
         1},
        {"an entry without verification error keeps out those with one",
         {{0, 2, 3, 0, 0.1, 0.5}, {0, 2, 3, 0, 0.4, 0.0}, {0, 2, 3, 0, 0.1, 0.9}},
         1},
        {"the new network may be the least useful", {{0, 2, 3, 0, 0.1}, {0, 2, 3, 0, 0.2}, {0, 2, 3, 0, 0.3}}, 2},
        {"locked entries are no candidates", {{0, 2, 3, 0, 0.9, 0, 1}, {0, 2, 3, 0, 0.1}}, 1},
        {"of two the one with the higher error", {{0, 2, 3, 0, 0.1}, {0, 2, 4, 0, 0.4}}, 1},
        {"of two with equal errors the simpler", {{0, 2, 4, 0, 0.2}, {0, 2, 3, 0, 0.2}}, 1},
        {"every entry locked", {{0, 2, 3, 0, 0.1, 0, 1}, {0, 2, 3, 0, 0.1, 0, 1}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NetbankChooseReplacement(IndexOf(c.rows, true)), c.chosen);
    }
}

TEST(NetbankRank, PickAmongCandidateRecords)
{
    // Scores (e_k - e_k+1) / c_k+1 - c_k: the complexity is subtracted after
    // the division, so the simplest record of a gainless pair goes.
    std::vector<NetbankCandidate> records = {{1.0, 0.5, 7}, {2.0, 0.4, 8}, {3.0, 0.1, 9}};
    // With the complexities 1, 2, 3 and the errors 0.5, 0.4, 0.1 the scores are 0.1 / 2 - 1 =
    // -0.95 and 0.3 / 3 - 2 = -1.9. The first is the higher, so its record, 7, is picked.
    EXPECT_EQ(NetbankPickCandidate(records), 7);
    std::vector<NetbankCandidate> none;
    EXPECT_EQ(NetbankPickCandidate(none), -1);
}

// Best, oldest and worst entries.
TEST(NetbankRank, BestOldestWorst)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        // Positions from 0. In the third case the locked first row has the lowest serial, yet the
        // oldest is the row with serial 4.
        int best, oldest, worst;
    };
    const Case cases[] = {
        {"no verification errors: lowest training error, the later on a tie",
         {{0, 2, 3, 0, 0.2}, {0, 2, 3, 0, 0.1}, {0, 2, 3, 0, 0.1}, {0, 2, 3, 0, 0.3}},
         2,
         0,
         3},
        {"a verification error always wins over none",
         {{0, 2, 3, 0, 0.01}, {0, 2, 3, 0, 0.5, 0.4}, {0, 2, 3, 0, 0.02}},
         1,
         0,
         1},
        {"lowest verification error; locked entries count for the best only",
         {{0, 2, 3, 0, 0.5, 0.3, 1, 1}, {0, 2, 3, 0, 0.5, 0.6, 0, 9}, {0, 2, 3, 0, 0.5, 0.2, 0, 4}},
         2,
         2,
         1},
        {"a training error of 0 never becomes best", {{0, 2, 3, 0, 0.0}, {0, 2, 3, 0, 0.4}}, 1, 0, 1},
        {"worst: the earlier on equal errors", {{0, 2, 3, 0, 0.4}, {0, 2, 3, 0, 0.4}}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NetbankIndex set = IndexOf(c.rows, false);
        EXPECT_EQ(NetbankFindBest(set), c.best);
        EXPECT_EQ(NetbankFindOldest(set), c.oldest);
        EXPECT_EQ(NetbankFindWorst(set), c.worst);
    }
    EXPECT_EQ(NetbankFindBest(IndexOf({}, false)), -1);
}

// Sorting by each column: the order of the serials afterwards.
TEST(NetbankRank, SortByColumn)
{
    // The serials stand as 4, 2, 1, 3 before a sort. By type, which is 3, 0, 6, 1 here, ascending
    // order gives the serials 2, 3, 4, 1.
    const std::vector<Row> rows = {{3, 5, 1, 2, 0.3, 0.0, 0, 4},
                                   {0, 2, 7, 0, 0.1, 0.2, 0, 2},
                                   {6, 9, 4, 1, 0.2, 0.0, 0, 1},
                                   {1, 1, 2, 3, 0.5, 0.1, 0, 3}};
    struct Case {
        int column;
        int ascending;
        std::vector<int> serials;
    };
    // Entries equal in the sorted column keep their order: column 105 finds no verification error
    // for serials 4 and 1 and leaves 4 first, whereas column 1 goes on to their training errors,
    // 0.3 and 0.2, and puts 1 first.
    const Case cases[] = {
        {0, 1, {2, 3, 4, 1}},
        {100, 0, {1, 4, 3, 2}},
        {2, 1, {3, 2, 4, 1}},
        {101, 1, {3, 2, 4, 1}},
        {3, 1, {4, 3, 1, 2}},
        {102, 0, {2, 1, 3, 4}},
        {103, 1, {2, 1, 4, 3}},
        {104, 1, {2, 1, 4, 3}},
        {105, 1, {4, 1, 3, 2}},
        {106, 1, {4, 2, 1, 3}},
        {107, 0, {3, 4, 1, 2}},
        {108, 1, {4, 1, 3, 2}},
        {110, 1, {1, 2, 3, 4}},
        {110, 0, {4, 3, 2, 1}},
        {111, 1, {4, 2, 1, 3}},
        // Verification error, falling back on the training error only when
        // both compared entries have none.
        {1, 1, {1, 4, 3, 2}},
        {4, 1, {1, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column));
        NetbankIndex set = IndexOf(rows, false);
        set.current = 3;  // serial 1
        NetbankSort(set, c.ascending, c.column);
        EXPECT_EQ(std::vector<int>(set.serial.begin(), set.serial.begin() + 4), c.serials);
        // A mark below 1 would make the next check read before the start of the vector.
        ASSERT_GE(set.current, 1);
        EXPECT_EQ(set.serial[set.current - 1], 1) << "the current mark moves with its network";
    }
}

// Every field moves with its entry.
TEST(NetbankRank, SortMovesEveryField)
{
    // The serials 2 and 1 make an ascending sort by column 110 swap the entries, so position 0
    // must then hold the second row's values.
    NetbankIndex set = IndexOf({{1, 4, 5, 6, 0.3, 0.2, 1, 2}, {2, 7, 8, 9, 0.1, 0.4, 0, 1}}, false);
    set.description = {"d0", "d1", "", ""};
    // IndexOf does not fill these fields. The third element belongs to the slot after the two
    // entries.
    set.startOffset = {132, 500, 0};
    set.endOffset = {500, 900, 0};
    set.testError = {0.7, 0.8, 0.0};
    set.performance3 = {1.5, 2.5, 0.0};
    NetbankSort(set, 1, 110);
    EXPECT_EQ(set.type[0], 2);
    EXPECT_EQ(set.inputs[0], 7);
    EXPECT_EQ(set.hidden1[0], 8);
    EXPECT_EQ(set.hidden2[0], 9);
    EXPECT_EQ(set.locked[0], 0);
    EXPECT_EQ(set.locked[1], 1);
    EXPECT_EQ(set.trainingError[0], 0.1);
    EXPECT_EQ(set.verificationError[0], 0.4);
    EXPECT_EQ(set.testError[0], 0.8);
    EXPECT_EQ(set.performance1[0], 1.0);
    EXPECT_EQ(set.performance2[0], 4.0);
    EXPECT_EQ(set.performance3[0], 2.5);
    EXPECT_EQ(set.note[0], "n1");
    EXPECT_EQ(set.description[0], "d1");
    EXPECT_EQ(set.startOffset[0], 500);
    EXPECT_EQ(set.endOffset[0], 900);
    EXPECT_EQ(set.startOffset[1], 132);
}

}  // namespace
