// Results appended to the pattern set as new variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/results_to_data.h"
#include "analysis/run_results.h"
#include "app/option_lists.h"
#include "documents/pattern_commands.h"
#include "engine/core/messages.h"
#include "files/binary_pattern_file.h"
#include "files/pattern_file_path.h"
#include "tests/support/io_test_support.h"
#include "tests/support/pass_through.h"
#include "tests/support/sink_recorder.h"

namespace {

// Appends the results of a run to the current pattern set and checks the new columns: their names,
// values, value names and flags. The fixture installs a small pass-through network with matching
// cases, ResultsToData runs over the global network and patterns, and the helpers read the grown
// set back. The run results, the shown result kind and the modified mark are global too, so they
// are reset around each test. Missing values are compared with plain equality throughout.
const double M = kMissingValue;

class ResultsToDataTest : public ::testing::Test {
protected:
    // The messages and option lists are loaded once for the whole suite, and the messages are
    // freed once after its last test.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        LoadOptionLists();
    }
    static void TearDownTestSuite() { MsgFreeFile(); }
    // No results of an earlier test's network stand in for the pass these run.
    void SetUp() override { ResetRunResults(); }
    void TearDown() override
    {
        ResetRunResults();
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gOutputsShown.value = 0;
        gPatternsModified = 0;
    }

    // One numeric output and one of two values; the third case is ignored.
    void Use(int steps = 1, bool targets = true)
    {
        // The two-valued output takes two units, so the network has three inputs for two outputs,
        // and each case holds five values: three inputs and two targets. The fourth case has
        // inputs but no targets.
        gCurrentNetwork = passthrough::MakeNet({0, 2}, steps);
        gCurrentPatternSet =
            passthrough::MakeSet(*gCurrentNetwork, {0, 2},
                                 {{1.5, 0.9, 0.1, 1, 1}, {2, 0.1, 0.9, 2, 1}, {3, 0.9, 0.1, 3, 1}, {4, 0.9, 0.1, M, M}},
                                 {0, 1, 3, 0}, targets);
    }

    const PatternSet& Set() const { return *gCurrentPatternSet; }
    std::vector<double> Column(int v) const
    {
        std::vector<double> values;
        for (int c = 0; c < Set().cases; ++c) values.push_back(Set().Value(c, v));
        return values;
    }
    std::vector<std::string> NamesFrom(int first) const
    {
        return std::vector<std::string>(Set().names.begin() + first, Set().names.end());
    }
};

TEST_F(ResultsToDataTest, OutputsErrorsAndCaseErrorsBecomeVariablesWithoutRoles)
{
    Use();
    ASSERT_EQ(RunAllStatistics(), 1);
    // Copied before the call, because appending the variables empties the run results.
    const std::vector<double> caseErrors = gRunAllCaseErrors;
    ResultsToData(nullptr);
    // Five original variables, a prediction and an error for each of the two outputs, and one
    // error per case.
    ASSERT_EQ(Set().variables, 5 + 2 + 2 + 1);
    EXPECT_EQ(NamesFrom(5), (std::vector<std::string>{"PR_Y1", "PR_Y2", "E_Y1", "E_Y2", "RMSERROR"}));
    EXPECT_EQ(Column(5), (std::vector<double>{1.5, 2, M, 4}));
    // The stronger of the two units decides: 0.9 against 0.1 is value 1, 0.1 against 0.9 is value
    // 2, counted from 1 into the names A and B.
    EXPECT_EQ(Column(6), (std::vector<double>{1, 2, M, 1}));
    EXPECT_EQ(Set().nominalLists[6], (std::vector<std::string>{"A", "B"}));
    // The numeric error is output minus target: 1.5 - 1 = 0.5, then 2 - 2 = 0.
    EXPECT_EQ(Column(7), (std::vector<double>{0.5, 0, M, M}));
    // Agreement is stored as 2, disagreement as 1; a missing target stays missing.
    EXPECT_EQ(Column(8), (std::vector<double>{2, 1, M, M}));
    EXPECT_EQ(Set().nominalLists[8], (std::vector<std::string>{"Wrong", "Right"}));
    EXPECT_EQ(Column(9), caseErrors);
    for (int v = 5; v < Set().variables; ++v) {
        EXPECT_EQ(Set().inputFlags[v], 0);
        EXPECT_EQ(Set().outputFlags[v], 0);
    }
    EXPECT_EQ(Set().inputs, 3);
    EXPECT_EQ(Set().outputs, 2);
    // The data changed: marked, and the results of the old data are gone.
    EXPECT_EQ(gPatternsModified, 1);
    EXPECT_TRUE(gRunResults.empty());
}

TEST_F(ResultsToDataTest, EachResultKindNamesItsVariables)
{
    struct Kind {
        int kind;
        bool targets;
        std::vector<std::string> names;
    };
    // Without targets the outputs bring no error variables at all. Activations give one variable
    // per output unit, three here although there are two outputs; winner weights give one per
    // input, and the winner's number a single one.
    const Kind kinds[] = {
        {kResultOutputs, false, {"PR_Y1", "PR_Y2"}},
        {kResultActivations, true, {"OUT1", "OUT2", "OUT3"}},
        {kResultWinnerWeights, true, {"CB_P1", "CB_P2", "CB_P3"}},
        {kResultWinnerNumber, true, {"WINNER"}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        Use(1, k.targets);
        gOutputsShown.value = k.kind;
        // Taken before the call, so the names and values checked are just those this kind
        // appended.
        const int first = Set().variables;
        ResultsToData(nullptr);  // runs the pass itself
        EXPECT_EQ(NamesFrom(first), k.names);
        // The ignored case is missing in every kind.
        for (int v = first; v < Set().variables; ++v) EXPECT_EQ(Set().Value(2, v), M);
    }
}

TEST_F(ResultsToDataTest, NamesKeepEightCharactersAndUnnamedOutputsAreNumbered)
{
    Use();
    // Only the network's names change, so the new variables are named from the network and not
    // from the pattern set.
    gCurrentNetwork->io.names[3] = "Pressure";
    gCurrentNetwork->io.names[4].clear();
    ResultsToData(nullptr);
    // The prefix counts towards the eight characters: PR_ leaves five of Pressure and E_ leaves
    // six. The unnamed output is number 2 among the outputs, while its error variable is the ninth
    // of the set, hence EOUT9.
    EXPECT_EQ(NamesFrom(5), (std::vector<std::string>{"PR_Press", "PR2", "E_Pressu", "EOUT9", "RMSERROR"}));
    // A second run appends a second set under the same names; an unnamed
    // output's error variable is numbered by its own place.
    ResultsToData(nullptr);
    // Five more variables now stand in front, so the same error variable comes fourteenth.
    EXPECT_EQ(NamesFrom(10), (std::vector<std::string>{"PR_Press", "PR2", "E_Pressu", "EOUT14", "RMSERROR"}));
}

TEST_F(ResultsToDataTest, TheWarmUpOfATimeSeriesIsMissingInEveryNewVariable)
{
    // Two steps need the case before as well, so the first case has no whole window and the second
    // is the first with a result.
    Use(2);
    ResultsToData(nullptr);
    ASSERT_EQ(Set().variables, 10);
    for (int v = 5; v < 10; ++v) EXPECT_EQ(Set().Value(0, v), M) << Set().names[v];
    EXPECT_NE(Set().Value(1, 5), M);
}

TEST_F(ResultsToDataTest, AppendedVariablesAreSavedWithTheirValueNamesAndMissingValues)
{
    Use();
    ResultsToData(nullptr);
    iotest::ScratchFolder folder;
    const std::string path = folder / "results.bdf";
    ASSERT_EQ(PatWriteBinary(gCurrentPatternSet.get(), path), 1);
    PatternSet read;
    // The reader is given only the set to fill and takes the file's path from this global.
    gPatternFilePath = path;
    ASSERT_EQ(PatReadBinary(read), 1);
    EXPECT_EQ(read.names, Set().names);
    EXPECT_EQ(read.nominalLists, Set().nominalLists);
    EXPECT_EQ(read.rows, Set().rows);
    EXPECT_EQ(read.inputFlags, Set().inputFlags);
    EXPECT_EQ(read.outputFlags, Set().outputFlags);
}

TEST_F(ResultsToDataTest, RefusedBeforeAnythingChanges)
{
    SinkRecorder rec;
    ResultsToData(nullptr);
    // Patterns alone, with no network installed. The network they are built from is a temporary
    // that ends with this statement.
    gCurrentPatternSet = passthrough::MakeSet(*passthrough::MakeNet({0}), {0}, {{1, 1}}, {0});
    ResultsToData(nullptr);
    // The patterns are asked for first: with both absent the message is 2, and 1 comes only once a
    // set is there.
    EXPECT_EQ(ShownMessageNumbers(rec), (std::vector<int>{2, 1}));
    EXPECT_EQ(Set().variables, 2);
    EXPECT_EQ(gPatternsModified, 0);
}

}  // namespace
