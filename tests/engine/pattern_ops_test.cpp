/*
 * Runs the editing operations on the current pattern set and checks that counts, flags, codes and
 * array sizes still agree afterwards. A table gives a starting set, an operation, its result and
 * messages, and a check of the outcome; one loop builds a fresh set for each entry and runs it.
 * The remaining tests follow the lead of a time series, the first steps + lookahead - 1 cases,
 * which are ignored because their rows would reach back before the first case. The operations
 * share the current set, the current network and the marks of lead cases, so the fixture clears
 * all three.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_ops.h"
#include "engine/core/io_record.h"
#include "engine/core/random.h"
#include "engine/network/network.h"
#include "tests/support/sink_recorder.h"

namespace {

// A current set of `cases` cases and the given variables (first input, the
// rest outputs); case c holds c + 1 in column 0, and is named "c<c>".
void MakeCurrent(int cases, int variables, const std::vector<int>& codes = {})
{
    auto set = std::make_unique<PatternSet>();
    set->variables = variables;
    set->cases = cases;
    // A failed ASSERT leaves this helper but not the calling test, which would go on with whatever
    // set was current before.
    ASSERT_EQ(PatAllocArrays(*set), 1);
    for (int v = 0; v < variables; ++v) {
        set->names[v] = "VAR" + std::to_string(v + 1);
        set->inputFlags[v] = v == 0;
        set->outputFlags[v] = v != 0;
    }
    set->inputs = 1;
    set->outputs = variables - 1;
    for (int c = 0; c < cases; ++c) {
        // A value shows where it came from: case 0 holds 1 in column 0 and 101 in column 1.
        for (int v = 0; v < variables; ++v) set->rows[c][v] = c + 1 + 100 * v;
        set->caseNames[c] = "c" + std::to_string(c);
        set->subsetCodes[c] = codes.empty() ? kSubsetTraining : codes[c];
    }
    for (int c = 0; c < cases; ++c) {
        const int code = set->subsetCodes[c];
        // Code 3, ignored, has no counter, so the three counts may add up to less than the number
        // of cases.
        if (code == 0) ++set->training;
        if (code == 1) ++set->verification;
        if (code == 2) ++set->test;
    }
    gCurrentPatternSet = std::move(set);
}

// Every count agrees with the flags and codes, every array with the shape.
void ExpectConsistent(const PatternSet& s)
{
    int counts[4] = {0, 0, 0, 0};
    for (int c = 0; c < s.cases; ++c) {
        // These two stop the check before a bad code could index outside counts.
        ASSERT_GE(s.subsetCodes[c], 0);
        ASSERT_LE(s.subsetCodes[c], 3);
        ++counts[s.subsetCodes[c]];
        // A row may be wider than the number of variables, but not narrower.
        EXPECT_GE(static_cast<int>(s.rows[c].size()), s.variables);
    }
    EXPECT_EQ(s.training, counts[0]);
    EXPECT_EQ(s.verification, counts[1]);
    EXPECT_EQ(s.test, counts[2]);
    int inputs = 0, outputs = 0;
    for (int v = 0; v < s.variables; ++v) {
        inputs += s.inputFlags[v];
        outputs += s.outputFlags[v];
    }
    EXPECT_EQ(s.inputs, inputs);
    EXPECT_EQ(s.outputs, outputs);
    EXPECT_EQ(static_cast<int>(s.names.size()), s.variables);
    EXPECT_EQ(static_cast<int>(s.nominalLists.size()), s.variables);
    EXPECT_EQ(static_cast<int>(s.variableInfo.size()), s.variables);
    // Arrays by case are as long as the capacity, which may exceed the number of cases; arrays by
    // variable match their count exactly.
    EXPECT_EQ(static_cast<int>(s.rows.size()), s.capacity);
    EXPECT_EQ(static_cast<int>(s.caseNames.size()), s.capacity);
    EXPECT_EQ(static_cast<int>(s.subsetCodes.size()), s.capacity);
    EXPECT_GE(s.capacity, s.cases);
}

std::vector<double> Column(const PatternSet& s, int v)
{
    std::vector<double> values;
    for (int c = 0; c < s.cases; ++c) values.push_back(s.rows[c][v]);
    return values;
}

std::vector<int> Codes(const PatternSet& s)
{
    // Cut at the number of cases, because the slots beyond it hold codes that belong to no case.
    return std::vector<int>(s.subsetCodes.begin(), s.subsetCodes.begin() + s.cases);
}

// Replaces the current network with one that has just these two settings. Steps 3 and lookahead 1
// give a lead of 3 + 1 - 1 = 3 cases.
void SetTimeSeriesNetwork(int steps, int lookahead)
{
    gCurrentNetwork = std::make_unique<Network>();
    gCurrentNetwork->io.steps = steps;
    gCurrentNetwork->io.lookahead = lookahead;
}

class PatternOps : public testing::Test {
protected:
    // The marks live outside the set, so a test must not start with those of an earlier one.
    void SetUp() override { PatForgetLeadMarks(); }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        gCurrentNetwork.reset();
        PatForgetLeadMarks();
    }
    SinkRecorder sink;
};

// One table entry. The messages are the numbers shown during the operation, in order, and the
// check sees the set afterwards, also when the operation refused.
struct OpCase {
    const char* what;
    int cases, variables;
    std::vector<int> codes;
    std::function<int()> op;
    int result;
    std::vector<int> messages;
    std::function<void(const PatternSet&)> check;
};

TEST_F(PatternOps, EveryOperationKeepsCountsAndSubsetsConsistent)
{
    const std::vector<OpCase> table = {
        {"delete every case",
         10,
         2,
         {},
         [] { return PatInsertCases(0, -10); },
         0,
         {47},
         [](const PatternSet& s) { EXPECT_EQ(s.cases, 10); }},
        {"delete nine of ten",
         10,
         2,
         {},
         [] { return PatInsertCases(0, -9); },
         1,
         {},
         [](const PatternSet& s) {
             EXPECT_EQ(s.cases, 1);
             // The nine go from the front, so the case left is the old case 9 with the value 10.
             EXPECT_EQ(s.rows[0][0], 10);
             EXPECT_EQ(s.caseNames[0], "c9");
         }},
        {"insert past the limit",
         3,
         2,
         {},
         [] { return PatInsertCases(0, kMaxPatternCases); },
         0,
         {48},
         [](const PatternSet& s) { EXPECT_EQ(s.cases, 3); }},
        {"growth raised to 256",
         256,
         2,
         {},
         [] { return PatInsertCases(256, 1); },
         1,
         {},
         [](const PatternSet& s) {
             // The array grows by the largest of 256, a tenth of its size and the number inserted:
             // here 256 + 256 = 512, below 300 + 400 = 700 and 5000 + 500 = 5500.
             EXPECT_EQ(s.capacity, 512);
             EXPECT_EQ(s.rows[256][0], kMissingValue);
         }},
        {"growth raised to the cases inserted",
         300,
         2,
         {},
         [] { return PatInsertCases(0, -100) && PatInsertCases(200, 400); },
         1,
         {},
         [](const PatternSet& s) {
             // Deleting 100 of 300 cases leaves 200 cases but keeps the 300 slots; 400 more make
             // 600 cases.
             EXPECT_EQ(s.cases, 600);
             EXPECT_EQ(s.capacity, 700) << "300 slots and 400 more, not only what was missing";
         }},
        {"growth by a tenth",
         5000,
         1,
         {},
         [] { return PatInsertCases(0, 1); },
         1,
         {},
         [](const PatternSet& s) { EXPECT_EQ(s.capacity, 5500); }},
        {"new case takes the subset before it",
         5,
         2,
         {0, 0, 1, 2, 2},
         [] { return PatInsertCases(3, 1); },
         1,
         {},
         [](const PatternSet& s) {
             // The new case at index 3 copies code 1 from the case at index 2, which raises the
             // verification count from 1 to 2. The old case 3 moves to index 4 with its name.
             EXPECT_EQ(Codes(s), (std::vector<int>{0, 0, 1, 1, 2, 2}));
             EXPECT_EQ(s.verification, 2);
             EXPECT_EQ(s.caseNames[3], "");
             EXPECT_EQ(s.caseNames[4], "c3");
         }},
        {"delete from the middle",
         5,
         2,
         {0, 1, 2, 3, 0},
         [] { return PatInsertCases(1, -2); },
         1,
         {},
         [](const PatternSet& s) {
             // Cases 1 and 2 go with their codes and values, and the ignored case 3 moves up to
             // index 1.
             EXPECT_EQ(Codes(s), (std::vector<int>{0, 3, 0}));
             EXPECT_EQ(Column(s, 0), (std::vector<double>{1, 4, 5}));
         }},
        {"delete every variable",
         3,
         2,
         {},
         [] { return PatInsertVariables(0, -2); },
         0,
         {49},
         [](const PatternSet& s) { EXPECT_EQ(s.variables, 2); }},
        {"two variables at the front",
         3,
         2,
         {},
         [] { return PatInsertVariables(0, 2); },
         1,
         {},
         [](const PatternSet& s) {
             // New names come from the position alone, so they may repeat existing ones; code must
             // not take names as unique keys.
             EXPECT_EQ(s.names, (std::vector<std::string>{"VAR1", "VAR2", "VAR1", "VAR2"}));
             // At the front there is no variable to take a role from, and the new ones become
             // inputs like the old first one.
             EXPECT_EQ(s.inputFlags, (std::vector<int>{1, 1, 1, 0}));
             EXPECT_EQ(Column(s, 0), std::vector<double>(3, kMissingValue));
             // The old column 0 is now column 2, with its values intact.
             EXPECT_EQ(Column(s, 2), (std::vector<double>{1, 2, 3}));
         }},
        {"a variable after an output",
         2,
         2,
         {},
         [] { return PatInsertVariables(2, 1); },
         1,
         {},
         [](const PatternSet& s) {
             // Named for position 3, and an output like the variable before it.
             EXPECT_EQ(s.names[2], "VAR3");
             EXPECT_EQ(s.outputFlags[2], 1);
         }},
        {"delete the input variable",
         2,
         3,
         {},
         [] { return PatInsertVariables(0, -1); },
         1,
         {},
         [](const PatternSet& s) {
             // The variables left keep their names instead of being numbered again, and a set
             // without any input is accepted.
             EXPECT_EQ(s.names, (std::vector<std::string>{"VAR2", "VAR3"}));
             EXPECT_EQ(Column(s, 0), (std::vector<double>{101, 102}));
         }},
        {"reorder by subset",
         6,
         2,
         {2, 0, 3, 1, 0, 2},
         [] { return PatReorderBySubset(gCurrentPatternSet.get()); },
         1,
         {},
         [](const PatternSet& s) {
             // Within a subset the old order holds: training takes old cases 1 and 4, verification
             // 3, test 0 and 5, and the ignored case 2 goes last.
             EXPECT_EQ(Codes(s), (std::vector<int>{0, 0, 1, 2, 2, 3}));
             EXPECT_EQ(Column(s, 0), (std::vector<double>{2, 5, 4, 1, 6, 3}));
             EXPECT_EQ(s.caseNames[0], "c1");
         }},
        {"deal training and verification",
         10,
         2,
         {0, 0, 0, 0, 0, 0, 1, 1, 2, 2},
         [] { return PatSetOperation(gCurrentPatternSet.get(), 0); },
         1,
         {},
         [](const PatternSet& s) {
             // Operation 0 deals among training and verification cases, so the test cases at 8 and
             // 9 keep their places and the totals stay 6 and 2.
             EXPECT_EQ(s.subsetCodes[8], 2);
             EXPECT_EQ(s.subsetCodes[9], 2);
             EXPECT_EQ(s.training, 6);
             EXPECT_EQ(s.verification, 2);
         }},
        {"deal every case",
         8,
         2,
         {0, 0, 0, 1, 1, 2, 3, 3},
         [] { return PatSetOperation(gCurrentPatternSet.get(), 2); },
         1,
         {},
         [](const PatternSet& s) {
             // Which case gets which code depends on the random numbers, but the number of cases
             // in each subset does not.
             EXPECT_EQ(s.training, 3);
             EXPECT_EQ(s.test, 1);
         }},
        {"index variable",
         3,
         2,
         {},
         [] { return PatSetOperation(gCurrentPatternSet.get(), 4); },
         0,
         {},
         [](const PatternSet& s) {
             // The index goes in as a new first column with neither role, numbered from 1. The
             // operation returns 0 without a message although it changed the set, so 0 alone does
             // not mean a refusal.
             EXPECT_EQ(s.names[0], "NNINDEX");
             EXPECT_EQ(Column(s, 0), (std::vector<double>{1, 2, 3}));
             EXPECT_EQ(s.inputFlags[0] + s.outputFlags[0], 0);
             EXPECT_EQ(s.variables, 3);
         }},
        {"sort descending",
         3,
         2,
         {0, 1, 2},
         [] {
             auto& s = *gCurrentPatternSet;
             // Column 1 is given an order unlike column 0, so sorting by the wrong column would
             // show.
             s.rows[0][1] = 3, s.rows[1][1] = 1, s.rows[2][1] = 2;
             return PatSortCases(0, 1);
         },
         0,
         {},
         [](const PatternSet& s) {
             EXPECT_EQ(Column(s, 1), (std::vector<double>{3, 2, 1}));
             // Codes and names travel with their rows here, whereas the shuffle below leaves the
             // codes in place.
             EXPECT_EQ(Codes(s), (std::vector<int>{0, 2, 1}));
             EXPECT_EQ(s.caseNames[1], "c2");
         }},
        {"shuffle keeps codes in place",
         20,
         2,
         {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3},
         [] { return PatShuffleCases(gCurrentPatternSet.get()); },
         1,
         {},
         [](const PatternSet& s) {
             EXPECT_EQ(s.subsetCodes[0], 0);
             EXPECT_EQ(s.subsetCodes[19], 3);
             std::vector<double> values = Column(s, 0);
             // Sorted, the values must be 1 to 20, which proves that no case was lost or doubled.
             std::sort(values.begin(), values.end());
             for (int c = 0; c < 20; ++c) EXPECT_EQ(values[c], c + 1);
             // A name must still fit its row: the value 5 belongs to "c4".
             for (int c = 0; c < 20; ++c) EXPECT_EQ(s.caseNames[c], "c" + std::to_string(int(s.rows[c][0]) - 1));
         }},
        {"ignore cases with missing values",
         4,
         2,
         {0, 1, 3, 2},
         [] {
             auto& s = *gCurrentPatternSet;
             // Case 1 is a verification case and must become ignored; case 2 is ignored already
             // and stays so.
             s.rows[1][1] = kMissingValue;
             s.rows[2][0] = kMissingValue;
             // Mode 0 ignores the cases with a missing value; mode 1, in the next entry, takes the
             // role from the variables instead.
             PatDropMissingCases(&s, 0);
             return 1;
         },
         1,
         {},
         [](const PatternSet& s) {
             EXPECT_EQ(Codes(s), (std::vector<int>{0, 3, 3, 2}));
         }},
        {"drop variables missing in active cases only",
         3,
         3,
         {0, 3, 0},
         [] {
             auto& s = *gCurrentPatternSet;
             s.rows[1][1] = kMissingValue;  // ignored case: variable stays
             s.rows[2][2] = kMissingValue;
             PatDropMissingCases(&s, 1);
             return 1;
         },
         1,
         {},
         [](const PatternSet& s) {
             // Variable 2 is missing in an active case and loses its output flag, but its column
             // stays in the set.
             EXPECT_EQ(s.outputFlags, (std::vector<int>{0, 1, 0}));
             EXPECT_EQ(s.outputs, 1);
         }},
    };
    for (const OpCase& t : table) {
        SCOPED_TRACE(t.what);
        // Seeded anew for each entry, so a deal or shuffle does not depend on the entries before
        // it.
        SeedRandomFrom(7);
        MakeCurrent(t.cases, t.variables, t.codes);
        // Cleared after the set is built, so that the numbers compared are those of the operation
        // alone.
        sink.shown.clear();
        EXPECT_EQ(t.op(), t.result);
        EXPECT_EQ(sink.Numbers(), t.messages);
        ExpectConsistent(*gCurrentPatternSet);
        t.check(*gCurrentPatternSet);
    }
}

TEST_F(PatternOps, TimeSeriesLeadIsReappliedAndKeepsUserIgnoredCases)
{
    MakeCurrent(8, 2, {0, 3, 0, 0, 1, 0, 0, 0});  // case 1 ignored by the user
    SetTimeSeriesNetwork(3, 1);
    PatIgnoreTimeSeriesLead();
    // The lead of 3 + 1 - 1 = 3 covers cases 0 to 2. Of six training cases, 0 and 2 are taken
    // away, which leaves the 4 expected in the global count.
    EXPECT_EQ(Codes(*gCurrentPatternSet), (std::vector<int>{3, 3, 3, 0, 1, 0, 0, 0}));
    EXPECT_EQ(gPatternNoTraining, 4);
    EXPECT_EQ(gPatternNoVerification, 1);

    // The lead drops to 2 + 1 - 1 = 2. Marks are needed to tell case 2, ignored by the lead, from
    // a case the user ignored.
    gCurrentNetwork->io.steps = 2;
    PatIgnoreTimeSeriesLead();
    // Case 2 returns to training; case 1 stays ignored as the user left it.
    EXPECT_EQ(Codes(*gCurrentPatternSet), (std::vector<int>{3, 3, 0, 0, 1, 0, 0, 0}));
    ExpectConsistent(*gCurrentPatternSet);

    // A reorder moves the ignored cases to the end; the lead is applied again
    // so the first cases of the new order are not trained on.
    ASSERT_EQ(PatReorderBySubset(gCurrentPatternSet.get()), 1);
    const auto codes = Codes(*gCurrentPatternSet);
    EXPECT_EQ(codes[0], 3);
    EXPECT_EQ(codes[1], 3);
    ExpectConsistent(*gCurrentPatternSet);
    // Case 0 was ignored by the lead alone and must be active again unless it falls in the new
    // lead. Had it kept code 3 on its way to the end, there would be four ignored cases.
    int ignored = 0;
    for (int c : codes) ignored += c == 3;
    EXPECT_EQ(ignored, 3);  // the user's case, and the two of the lead

    // Sorting too.
    PatSortCases(0, 0);
    EXPECT_EQ(gCurrentPatternSet->subsetCodes[0], 3);
    EXPECT_EQ(gCurrentPatternSet->subsetCodes[1], 3);
    ExpectConsistent(*gCurrentPatternSet);
}

TEST_F(PatternOps, LeadMarksFollowInsertedCases)
{
    MakeCurrent(5, 2);
    // A lead of 2 + 0 - 1 = 1 case.
    SetTimeSeriesNetwork(2, 0);
    PatIgnoreTimeSeriesLead();
    ASSERT_EQ(gCurrentPatternSet->subsetCodes[0], 3);
    // Before the ignored lead case: the lead moves onto the new first case.
    ASSERT_EQ(PatInsertCases(0, 1), 1);
    // The old first case is back in training at index 1; a mark that kept its index or a code that
    // kept its case would leave the wrong case ignored.
    EXPECT_EQ(Codes(*gCurrentPatternSet), (std::vector<int>{3, 0, 0, 0, 0, 0}));
    // Applying the same lead again must change nothing.
    PatIgnoreTimeSeriesLead();
    EXPECT_EQ(Codes(*gCurrentPatternSet), (std::vector<int>{3, 0, 0, 0, 0, 0}));
    ExpectConsistent(*gCurrentPatternSet);
}

TEST_F(PatternOps, NoLeadWithoutATimeSeriesNetwork)
{
    MakeCurrent(4, 2);
    PatIgnoreTimeSeriesLead();
    // One step without lookahead gives a lead of 1 + 0 - 1 = 0, the same as having no network.
    SetTimeSeriesNetwork(1, 0);
    PatIgnoreTimeSeriesLead();
    EXPECT_EQ(gCurrentPatternSet->training, 4);
}

TEST_F(PatternOps, ShuffleAllAfterAnInsertionKeepsTheLeadAndTheCounts)
{
    MakeCurrent(5, 2);
    SetTimeSeriesNetwork(2, 0);  // lead of 1
    PatIgnoreTimeSeriesLead();
    ASSERT_EQ(PatInsertCases(0, 1), 1);
    // The insertion applies the lead itself, without a further call.
    EXPECT_EQ(gCurrentPatternSet->subsetCodes[0], kSubsetIgnored);  // the lead stays applied
    ExpectConsistent(*gCurrentPatternSet);
    SeedRandomFrom(3u);
    ASSERT_EQ(PatSetOperation(gCurrentPatternSet.get(), 2), 1);
    // The five cases outside the lead are all training cases, so every possible deal gives these
    // codes.
    EXPECT_EQ(Codes(*gCurrentPatternSet), (std::vector<int>{3, 0, 0, 0, 0, 0}));
    ExpectConsistent(*gCurrentPatternSet);
}

TEST_F(PatternOps, DealingCountsOnlyTheCasesItDeals)
{
    // A training case inside the lead (set so by hand) stays out of the deal,
    // and the deal hands out only the codes of the cases it takes.
    MakeCurrent(6, 2, {0, 0, 0, 1, 2, 3});
    // The lead is 1, but it is not applied here, so case 0 keeps the training code it was given.
    SetTimeSeriesNetwork(2, 0);
    // Several seeds, because a single deal could come out right by chance.
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SeedRandomFrom(seed);
        ASSERT_EQ(PatSetOperation(gCurrentPatternSet.get(), 2), 1);
        EXPECT_EQ(gCurrentPatternSet->subsetCodes[0], kSubsetTraining);
        ExpectConsistent(*gCurrentPatternSet);
        // Case 0, which was not dealt, and the two training codes handed out among the others.
        EXPECT_EQ(gCurrentPatternSet->training, 3);
        EXPECT_EQ(gCurrentPatternSet->verification, 1);
        EXPECT_EQ(gCurrentPatternSet->test, 1);
    }
}

TEST_F(PatternOps, LeadMarksStayWithTheirSet)
{
    MakeCurrent(5, 2);
    SetTimeSeriesNetwork(2, 0);
    PatIgnoreTimeSeriesLead();  // case 0 ignored by the lead
    // Another set takes the same record, and so the same address; its first
    // case was ignored by the user, which no lead may undo.
    std::unique_ptr<PatternSet> record = std::move(gCurrentPatternSet);
    MakeCurrent(5, 2, {3, 0, 0, 0, 0});
    *record = std::move(*gCurrentPatternSet);
    gCurrentPatternSet = std::move(record);
    // A lead of 0 would bring marked cases back to training. The mark was made for the earlier
    // contents at this address, so case 0 must stay ignored and the training count must stay 4.
    PatIgnoreLeadCases(0);  // returns only the cases a lead ignored
    EXPECT_EQ(Codes(*gCurrentPatternSet), (std::vector<int>{3, 0, 0, 0, 0}));
    EXPECT_EQ(gCurrentPatternSet->training, 4);
}

}  // namespace
