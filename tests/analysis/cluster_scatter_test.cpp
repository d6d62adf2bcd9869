// The cluster diagram on small sets whose points are known, with a network
// that copies its inputs into its outputs (tests/analysis/pass_through.h).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/cluster_scatter.h"
#include "app/application.h"
#include "documents/case_var_editors.h"
#include "engine/core/display_names.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "tests/support/pass_through.h"
#include "tests/support/sink_recorder.h"
#include "views/chart_models.h"
#include "views/scatter_model.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

// Copies the first s.count entries of a series' parallel x and y arrays into pairs, so that one
// comparison checks the number, the order and the values of its points.
Points PointsOf(const ScatterSeries& s)
{
    Points p;
    for (int i = 0; i < s.count; ++i) p.emplace_back(s.x[i], s.y[i]);
    return p;
}

// Gives the series names in plotting order. Tests assert on this list before they index
// gPatternScatter.series, so a missing series stops the test instead of being read.
std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const auto& s : gPatternScatter.series) names.push_back(s->name);
    return names;
}

// The diagram is driven through globals. A test installs a network and a pattern set, adjusts the
// axis and group settings, calls OnClusterUpdate or a selection function, and reads back
// gPatternScatter or the settings. SetUp and TearDown put this shared state in order around each
// test, so one test's plot or documents do not reach the next.
class ClusterScatter : public ::testing::Test {
protected:
    void SetUp() override
    {
        gInteractive = 1;
        // Series grouped by subset are expected under these labels, so the names must be in place
        // before an update.
        gTrainingGraphLabels = {"Training", "Verification", "Test", "Ignored"};
        gRunOutputRowNames = {"Output", "Target", "Error"};
        // Axis and group numbers count from 1. With both axis kinds at 0 the axes are the set's
        // first two variables. Group 4 is Y1 after the three inputs of Classes, but Y2 in Numeric,
        // where two inputs and Y1 come before it.
        gClusterX = 1;
        gClusterY = 2;
        gClusterXtype.value = gClusterYtype.value = 0;
        gClusterGrouptype.value = 0;
        gClusterGroupby = 4;
        gNetLayer = 2;
    }
    void TearDown() override
    {
        // The scatter model is a global, so series left here would still be in it when the next
        // test starts.
        ScatterFreeModelSeries(&gPatternScatter);
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        // Later tests of the program meet the settings of a first run.
        SorvexResetSettings();
    }
    // Three score inputs and a nominal output of three values A, B, C.
    void Classes(const std::vector<std::vector<double>>& rows, const std::vector<int>& subsets)
    {
        // A row holds P1, P2 and P3, then the label as a number from 1. On the default axes {0, 1,
        // 0, 2} is a point at (0, 1) labelled B.
        gCurrentNetwork = passthrough::MakeNet({3});
        gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {3}, rows, subsets);
    }
    // Two inputs copied into two numeric outputs, with the targets Y1 and Y2.
    void Numeric(const std::vector<std::vector<double>>& rows, const std::vector<int>& subsets, bool targets = true)
    {
        // A row holds P1, P2, Y1 and Y2. As the network copies its inputs, output 1 equals P1
        // whatever Y1 holds, which lets a test tell outputs from targets.
        gCurrentNetwork = passthrough::MakeNet({0, 0});
        gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {0, 0}, rows, subsets, targets);
    }
};

constexpr int T = kSubsetTraining, V = kSubsetVerification, X = kSubsetTest, I = kSubsetIgnored;

TEST_F(ClusterScatter, LabelsGroupTheCasesAndIgnoredCasesStayOut)
{
    // The last two rows are the edge cases. The fifth has no label, and the sixth would be a
    // second point of B if its subset did not keep it out.
    Classes({{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {1, 0, 0, 1}, {0.2, 0.3, 0, kMissingValue}, {0, 1, 0, 2}},
            {T, T, V, X, T, I});
    SinkRecorder rec;
    OnClusterUpdate(nullptr);
    EXPECT_EQ(rec.Numbers(), (std::vector<int>{43}));
    ASSERT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(PointsOf(*gPatternScatter.series[0]), (Points{{1, 0}, {1, 0}, {0.2, 0.3}}))
        << "a missing label joins the first group";
    EXPECT_EQ(PointsOf(*gPatternScatter.series[1]), (Points{{0, 1}}));
    EXPECT_EQ(PointsOf(*gPatternScatter.series[2]), (Points{{0, 0}}));
    // Shape, colour and table position all follow the group's index. The table points at the same
    // objects that the series list owns, so the two have to be emptied together.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(gPatternScatter.series[k]->shape, k);
        EXPECT_EQ(gPatternScatter.series[k]->colour, k);
        EXPECT_EQ(gPatternScatter.groupTable[k], gPatternScatter.series[k].get());
    }
    EXPECT_EQ(gClusterGroupvar, "Y1");
    EXPECT_STREQ(gPatternScatter.xLabelFn(), gClusterXvar.c_str());
}

// Sent to the statistics package, the diagram is titled by its group
// variable: its classes when it has labels, its cases by it otherwise.
TEST_F(ClusterScatter, TheTitleNamesTheGroupVariableAndTheLayer)
{
    ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
    Classes({{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}}, {T, T, T});
    OnClusterUpdate(nullptr);
    ASSERT_EQ(gPatternScatter.title, FormatPatternScatterTitle);
    std::string title;
    gPatternScatter.title(&gPatternScatter, title);
    // A search by rfind from position 0 can match at the front alone, so a result of 0 means that
    // the title starts with this text.
    EXPECT_EQ(title.rfind("Classes of Y1 on ", 0), 0u) << title;
    EXPECT_TRUE(title.ends_with(", layer 2")) << title;
    // No update runs between these changes and the calls, so the title has to be worked out from
    // the settings and names as they stand when it is asked for.
    gClusterGroupby = 1;  // numeric
    gPatternScatter.title(&gPatternScatter, title);
    EXPECT_EQ(title.rfind("Cases by " + gCurrentPatternSet->names[0] + " on ", 0), 0u) << title;
    gCurrentPatternSet->names[0].clear();
    gPatternScatter.title(&gPatternScatter, title);
    // A variable without a name is shown by its number counted from 1, so names[0] becomes VAR1.
    EXPECT_EQ(title.rfind("Cases by VAR1 on ", 0), 0u) << title;
}

TEST_F(ClusterScatter, AGroupVariableWithoutLabelsMakesOneSeriesOfEveryCase)
{
    Classes({{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {5, 5, 5, 1}}, {T, V, X, I});
    gClusterGroupby = 1;  // P1 is numeric
    OnClusterUpdate(nullptr);
    // The three plotted cases belong to three different subsets and still share one series; the
    // ignored case at (5, 5) is left out.
    ASSERT_EQ(Names(), (std::vector<std::string>{"Output"}));
    EXPECT_EQ(PointsOf(*gPatternScatter.series[0]), (Points{{1, 0}, {0, 1}, {0, 0}}));
}

TEST_F(ClusterScatter, BySubsetWithoutTrainingCasesMakesTheTwoOthers)
{
    Classes({{1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}, {4, 0, 0, 1}, {5, 0, 0, 1}}, {V, X, V, X, I});
    // Group type 1 splits the cases by subset and not by the group variable. A subset without
    // cases gets no series, so Verification is at index 0 here.
    gClusterGrouptype.value = 1;
    OnClusterUpdate(nullptr);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Verification", "Test"}));
    EXPECT_EQ(PointsOf(*gPatternScatter.series[0]), (Points{{1, 0}, {3, 0}}));
    EXPECT_EQ(PointsOf(*gPatternScatter.series[1]), (Points{{2, 0}, {4, 0}}));
    // Only ignored cases: nothing to plot and nothing said.
    gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {3}, {{1, 0, 0, 1}}, {I});
    // The recorder starts after the first plot and hears the second update alone. The two series
    // of the first plot must be gone afterwards, even though nothing replaces them.
    SinkRecorder rec;
    OnClusterUpdate(nullptr);
    EXPECT_TRUE(gPatternScatter.series.empty());
    EXPECT_TRUE(rec.shown.empty());
}

TEST_F(ClusterScatter, AxesOfTheNetworkShowOutputsUnitsAndErrors)
{
    Numeric({{1, 2, 1.5, 0}, {-1, 4, -1, 5}}, {T, T});
    // P1 has no labels, so all cases fall into one series and the loop below can check series[0].
    gClusterGroupby = 1;
    struct Case {
        int xKind, x, yKind, y;
        Points points;
    };
    // Output 2 gives 2 and 4, unit 1 gives 1 and -1. An error is output minus target, so the first
    // case is at 1 - 1.5 = -0.5 and 2 - 0 = 2. Variable 3 is the target Y1. In the last entry unit
    // 9 becomes unit 2 and variable 0 becomes variable 1.
    const Case cases[] = {
        {kClusterOutput, 2, kClusterUnit, 1, {{2, 1}, {4, -1}}},
        {kClusterError, 1, kClusterError, 2, {{1 - 1.5, 2 - 0}, {0, 4 - 5}}},
        {kClusterVariable, 3, kClusterOutput, 1, {{1.5, 1}, {-1, -1}}},
        {kClusterUnit, 9, kClusterVariable, 0, {{2, 1}, {4, -1}}},  // numbers out of bounds are brought in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xKind * 10 + c.yKind);
        gClusterXtype.value = c.xKind;
        gClusterYtype.value = c.yKind;
        gClusterX = c.x;
        gClusterY = c.y;
        OnClusterUpdate(nullptr);
        ASSERT_EQ(gPatternScatter.series.size(), 1u);
        EXPECT_EQ(PointsOf(*gPatternScatter.series[0]), c.points);
    }
    // The update writes the corrected numbers back into the settings, so the fields show what was
    // plotted.
    EXPECT_EQ(gClusterX, 2);
    EXPECT_EQ(gClusterY, 1);
}

TEST_F(ClusterScatter, RefusesWhatItCannotPlotAndLeavesThePlotEmpty)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing and work on the
        // globals; one with a capture would not convert.
        void (*make)();
        int xKind, yKind, message;
    };
    // Kind 0 takes a variable of the set, 1 an output, 2 a unit and 3 an error. In four entries
    // one axis stays at 0, so the other axis is what causes the refusal; the entry without a
    // pattern set fails with two plain variable axes.
    const Case cases[] = {
        {"no network, an output axis",
         [] {
             gCurrentPatternSet = passthrough::MakeSet(*passthrough::MakeNet({0}), {0}, {{1, 1}}, {T});
         },
         1, 0, 1},
        {"no pattern set", [] { gCurrentNetwork = passthrough::MakeNet({0}); }, 0, 0, 2},
        {"errors without targets",
         [] {
             gCurrentNetwork = passthrough::MakeNet({0, 0});
             gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {0, 0}, {{1, 2}}, {T}, false);
         },
         0, 3, 17},
        // The set has three inputs where the network has two: gathering them
        // would read the wrong columns.
        {"outputs of other inputs",
         [] {
             gCurrentNetwork = passthrough::MakeNet({0, 0});
             gCurrentPatternSet =
                 passthrough::MakeSet(*passthrough::MakeNet({0, 0, 0}), {0, 0, 0}, {{1, 2, 3, 4, 5, 6}}, {T});
         },
         1, 0, 17},
        {"units of other inputs",
         [] {
             gCurrentNetwork = passthrough::MakeNet({0, 0});
             gCurrentPatternSet = passthrough::MakeSet(*passthrough::MakeNet({0}), {0}, {{1, 2}}, {T});
         },
         0, 2, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        // What an earlier plot left is released first.
        ScatterNewSeries(&gPatternScatter, nullptr, nullptr, 0, "old", 0, -1, -1);
        c.make();
        gClusterXtype.value = c.xKind;
        gClusterYtype.value = c.yKind;
        // Created after the documents are made, so that it records what the update reports and
        // nothing from the preparation.
        SinkRecorder rec;
        OnClusterUpdate(nullptr);
        EXPECT_EQ(rec.Numbers(), (std::vector<int>{c.message}));
        EXPECT_TRUE(gPatternScatter.series.empty());
        EXPECT_TRUE(gPatternScatter.groupTable.empty());
    }
}

TEST_F(ClusterScatter, AxisAndGroupSelectionsStayWithinTheirDocuments)
{
    Numeric({{1, 2, 3, 4}}, {T});
    struct Case {
        int kind, number, clamped;
        const char* name;
    };
    // The upper bound depends on the kind: four variables, two outputs or errors, and two units in
    // layer 2. Output 5 therefore becomes 2, which is named after its variable Y2.
    const Case cases[] = {
        {kClusterVariable, 9, 4, "Y2"}, {kClusterVariable, 0, 1, "P1"}, {kClusterOutput, 5, 2, "Y2"},
        {kClusterUnit, 7, 2, ""},       {kClusterError, -3, 1, "Y1"},
    };
    for (const Case& c : cases) {
        gClusterXtype.value = c.kind;
        gClusterX = c.number;
        SelectClusterAxes(nullptr);
        EXPECT_EQ(gClusterX, c.clamped) << c.kind << " " << c.number;
        // For a unit the test asks just for some text, not for a particular name.
        if (c.kind != kClusterUnit) EXPECT_EQ(gClusterXvar, c.name) << c.kind;
        else EXPECT_FALSE(gClusterXvar.empty());
    }
    gClusterGroupby = 11;
    SelectClusterGroupVariable(nullptr);
    EXPECT_EQ(gClusterGroupby, 4);
    EXPECT_EQ(gClusterGroupvar, "Y2");
    // Without the documents the numbers fall to 1 and the names are cleared.
    gCurrentNetwork.reset();
    // With no network there are no outputs to choose from, and the lower bound of 1 wins over a
    // count of none.
    gClusterXtype.value = kClusterOutput;
    gClusterX = 2;
    SelectClusterAxes(nullptr);
    EXPECT_EQ(gClusterX, 1);
    EXPECT_TRUE(gClusterXvar.empty());
    gCurrentPatternSet.reset();
    SelectClusterGroupVariable(nullptr);
    EXPECT_EQ(gClusterGroupby, 1);
    EXPECT_TRUE(gClusterGroupvar.empty());
}

TEST_F(ClusterScatter, TheDefaultGroupIsTheFirstLabelledOutput)
{
    Classes({{1, 0, 0, 1}}, {T});
    PatternSet& set = *gCurrentPatternSet;
    // The lists count from 0 and gClusterGroupby from 1: list 1 belongs to P2, number 2, and list
    // 3 to Y1, number 4.
    set.nominalLists[1] = {"low", "high"};  // an input with labels comes first
    SelectClusterDefaultGroup();
    EXPECT_EQ(gClusterGroupby, 4);
    EXPECT_EQ(gClusterGroupvar, "Y1");
    // With no labelled output left, the choice falls back to the labelled input.
    set.nominalLists[3].clear();
    SelectClusterDefaultGroup();
    EXPECT_EQ(gClusterGroupby, 2);
    EXPECT_EQ(gClusterGroupvar, "P2");
    set.nominalLists[1].clear();
    SelectClusterDefaultGroup();
    // Number and name now disagree: number 1 is P1, while the name still says P2.
    EXPECT_EQ(gClusterGroupby, 1);
    EXPECT_EQ(gClusterGroupvar, "P2") << "no labels anywhere: the name is left as it was";
}

}  // namespace

namespace {

// The variable editor's fields are brought within the set before each edit,
// and so are the cluster settings that name its variables.
TEST_F(ClusterScatter, TheVariableEditorKeepsTheClusterSettingsWithinTheSet)
{
    Numeric({{1, 2, 3, 4}}, {T});
    // Both numbers lie beyond the four variables, so each should come back as 4, with its name
    // refreshed to match.
    gClusterGroupby = 40;
    gClusterXtype.value = kClusterVariable;
    gClusterX = 12;
    VarEditClampFields();
    EXPECT_EQ(gClusterGroupby, 4);
    EXPECT_EQ(gClusterGroupvar, "Y2");
    EXPECT_EQ(gClusterX, 4);
    EXPECT_EQ(gClusterXvar, "Y2");
    gCurrentPatternSet.reset();
    // The clamp must also work with no set at all, as there is then no variable to name.
    VarEditClampFields();
    EXPECT_EQ(gClusterGroupby, 1);
    EXPECT_TRUE(gClusterGroupvar.empty());
    EXPECT_TRUE(gClusterXvar.empty());
}

}  // namespace
