// The tables a network owns beside its weights: class priors and loss
// coefficients of a probabilistic network, and the class labels of the units
// of a radial layer, as their matrices show and edit them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/class_tables.h"
#include "analysis/run_results.h"
#include "engine/core/text_lines.h"
#include "engine/network/network.h"
#include "engine/network/weight_init.h"
#include "engine/training/training_driver.h"
#include "tests/support/net_builder.h"
#include "tests/support/sink_recorder.h"

namespace {

// Numeric inputs and one output variable, nominal over `labels` when given.
void GiveVariables(Network& net, int inputs, const std::vector<std::string>& labels)
{
    IoRecord& io = net.io;
    io.inputs = io.inputUnits = inputs;
    io.outputs = 1;
    // Without labels the output is numeric and takes one unit; with labels it takes one unit for
    // each.
    io.outputUnits = labels.empty() ? 1 : static_cast<int>(labels.size());
    // Allocation follows the counts, and the label list is stored afterwards at index `inputs`,
    // the first variable after the inputs.
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    io.nominalValues[static_cast<std::size_t>(inputs)] = labels;
}

// Layers are 2 inputs, `patterns` radial units and `classes` units, with a second layer of
// `classes` units when a loss layer is wanted. The loss layer is then layers[3], fed from
// layers[2].
std::unique_ptr<Network> Probabilistic(int patterns, int classes, bool lossLayer)
{
    std::vector<LayerSpec> layers = {{2}, {patterns, kPspRadial, kActNegExponential}, {classes}};
    if (lossLayer) layers.push_back({classes});
    auto net = std::make_unique<Network>(BuildChain(layers, kNetProbabilistic));
    std::vector<std::string> labels;
    // Labels are single letters from 'a', so three classes are "a", "b", "c"; this serves for up
    // to 26 classes.
    for (int k = 0; k < classes; ++k) labels.push_back(std::string(1, char('a' + k)));
    GiveVariables(*net, 2, labels);
    NetResetProbabilistic(net.get());
    return net;
}

class ClassTables : public ::testing::Test {
protected:
    SinkRecorder sink;
    void TearDown() override
    {
        // The network goes first and the controls are refreshed after it, so that the matrices no
        // longer refer to the tables of a destroyed network when the next test starts.
        gCurrentNetwork.reset();
        RefreshNetworkControls();
        gNetworkModified = 0;
    }
    // Replacing the pointer alone leaves the matrices at their old sizes; the refresh fits them to
    // the new network, so tests change networks through here.
    void MakeCurrent(std::unique_ptr<Network> net)
    {
        gCurrentNetwork = std::move(net);
        RefreshNetworkControls();
    }
    // Cells are numbered row by row: with 3 columns, row 1, column 2 is cell 5. The result points
    // at the stored value itself, so assigning through it is an edit.
    static double* Cell(MatrixModel& m, int row, int column) { return m.cell(&m, row * m.columns + column); }
};

TEST_F(ClassTables, PriorsFollowTheProbabilisticNetworkAndAreEditedInPlace)
{
    MakeCurrent(Probabilistic(5, 3, false));
    ASSERT_EQ(gProbabilisticPriorsMatrix.columns, 3);
    ASSERT_EQ(gProbabilisticPriorsMatrix.rows, 1);
    *Cell(gProbabilisticPriorsMatrix, 0, 1) = 0.7;
    // The write through the cell is found in gClassPriors with no further call, and the neighbours
    // keep their starting value of 0.
    EXPECT_EQ(gClassPriors, (std::vector<double>{0.0, 0.7, 0.0}));
    EXPECT_STREQ(gProbabilisticPriorsMatrix.columnName(&gProbabilisticPriorsMatrix, 2), "c");

    // Another network type has no priors; a later probabilistic one starts at 0.
    MakeCurrent(std::make_unique<Network>(BuildChain({{2}, {3}, {1}})));
    EXPECT_EQ(gProbabilisticPriorsMatrix.columns, 0);
    EXPECT_TRUE(gClassPriors.empty());
    MakeCurrent(Probabilistic(5, 2, false));
    // The size follows the two new classes, and the 0.7 entered for the earlier network has not
    // come back.
    EXPECT_EQ(gClassPriors, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(gProbabilisticPriorsMatrix.rows, 1);
}

TEST_F(ClassTables, LossCellsAreTheWeightsOfTheLastLayer)
{
    MakeCurrent(Probabilistic(4, 3, true));
    ASSERT_EQ(gProbabilisticLossMatrix.columns, 3);
    ASSERT_EQ(gProbabilisticLossMatrix.rows, 3);
    LayerConnection& loss = gCurrentNetwork->layers[3].connections[2];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Addresses are compared, not values: cell (r, c) must be weight r of unit c, so
            // matrix columns are units and matrix rows are the weights within a unit.
            EXPECT_EQ(Cell(gProbabilisticLossMatrix, r, c), loss.Row(c) + r) << r << "," << c;
            // The starting loss is 0 on the diagonal, where the class is right, and 1 for every
            // mistake.
            EXPECT_EQ(*Cell(gProbabilisticLossMatrix, r, c), r == c ? 0.0 : 1.0);
        }
    EXPECT_STREQ(gProbabilisticLossMatrix.rowName(&gProbabilisticLossMatrix, 1), "b");

    // Editing a coefficient edits the network: its old results go.
    gNetworkModified = 0;
    gRunAllCaseErrors = {0.5};
    *Cell(gProbabilisticLossMatrix, 0, 2) = 4.0;
    // Assigning through the pointer informs nobody; this call is what marks the network modified
    // and drops the results.
    gProbabilisticLossMatrix.afterCellEdit(nullptr);
    EXPECT_EQ(loss.Row(2)[0], 4.0);
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_TRUE(gRunAllCaseErrors.empty());
}

TEST_F(ClassTables, NoLossMatrixWithoutAMatchingLossLayer)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below may not capture anything. Each network is
        // built only when its case runs.
        std::unique_ptr<Network> (*make)();
    };
    // A loss matrix needs a probabilistic network with a fourth layer as large as the third. Each
    // case breaks one of these conditions and keeps the others.
    const Case cases[] = {
        {"three layers", [] { return Probabilistic(4, 3, false); }},
        {"unequal last layers",
         [] {
             auto net = std::make_unique<Network>(
                 BuildChain({{2}, {4, kPspRadial, kActNegExponential}, {3}, {2}}, kNetProbabilistic));
             GiveVariables(*net, 2, {"a", "b"});
             return net;
         }},
        {"not probabilistic",
         [] {
             return std::make_unique<Network>(BuildChain({{2}, {3}, {3}, {3}}));
         }},
    };
    for (const Case& c : cases) {
        MakeCurrent(c.make());
        EXPECT_EQ(gProbabilisticLossMatrix.columns, 0) << c.what;
        EXPECT_EQ(gProbabilisticLossMatrix.rows, 0) << c.what;
        // Even an empty matrix must answer with a readable cell, since the pointer is dereferenced
        // here; it holds the missing value.
        EXPECT_EQ(*gProbabilisticLossMatrix.cell(&gProbabilisticLossMatrix, 0), kMissingValue) << c.what;
    }
}

// Starts from three radial units labelled 1, 0 and 2 over two names, which covers the first name,
// the unknown class and the last name. Clean-up is inherited from ClassTables.
class UnitClasses : public ClassTables {
protected:
    void SetUp() override
    {
        auto net = std::make_unique<Network>(BuildChain({{2}, {3, kPspRadial, kActNegExponential}, {2}}, kNetRbf));
        GiveVariables(*net, 2, {"Setosa", "Versicolor"});
        net->layers[1].classLabels = {1.0, 0.0, 2.0};
        MakeCurrent(std::move(net));
    }
    std::string Text(int index)
    {
        std::string text;
        gClassMatrix.formatCell(&gClassMatrix, index, text);
        return text;
    }
};

TEST_F(UnitClasses, CellsShowTheLabelOfEachUnit)
{
    ASSERT_EQ(gClassMatrix.columns, 3);
    ASSERT_EQ(gClassMatrix.rows, 1);
    // The same address, so an edit of the cell changes the unit's label directly.
    EXPECT_EQ(gClassMatrix.cell(&gClassMatrix, 2), &gCurrentNetwork->layers[1].classLabels[2]);
    EXPECT_EQ(Text(0), "Setosa");
    EXPECT_EQ(Text(1), "?");
    EXPECT_EQ(Text(2), "Versicolor");
    // Only 1 and 2 name a label here; 7 is shown as unknown instead of being used to index the
    // list.
    gCurrentNetwork->layers[1].classLabels[0] = 7.0;  // beyond the labels
    EXPECT_EQ(Text(0), "?");
    // Beyond the layer: a missing cell, shown as unknown.
    EXPECT_EQ(*gClassMatrix.cell(&gClassMatrix, 3), kMissingValue);
    EXPECT_EQ(Text(3), "?");
    const std::vector<std::string>* choices = gClassMatrix.cellChoices(&gClassMatrix, 0);
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(*choices, (std::vector<std::string>{"Setosa", "Versicolor"}));
}

TEST_F(UnitClasses, TypedTextBecomesALabelNumber)
{
    struct Case {
        const char* text;
        double code;
    };
    // A whole name matches in any case, but a part of one or a trailing space does not. Otherwise
    // a leading number counts if it lies within 1 to 2, so "1abc" gives 1 while "3", "0" and "-1"
    // give 0, the unknown class.
    const Case cases[] = {
        {"Versicolor", 2}, {"setosa", 1}, {"VERSICOLOR", 2}, {"Setos", 0}, {"Setosa ", 0}, {"2", 2},
        {"1abc", 1},       {"3", 0},      {"0", 0},          {"-1", 0},    {"", 0},        {"?", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gClassMatrix.parseCell(&gClassMatrix, 0, c.text), c.code) << '"' << c.text << '"';
}

TEST_F(UnitClasses, EditingALabelChangesTheNetwork)
{
    gNetworkModified = 0;
    gRunAllCaseErrors = {0.5};
    *gClassMatrix.cell(&gClassMatrix, 1) = gClassMatrix.parseCell(&gClassMatrix, 1, "versicolor");
    // The parsed 2 is already in the layer; this step adds the modified flag and clears the old
    // results.
    gClassMatrix.afterCellEdit(nullptr);
    EXPECT_EQ(gCurrentNetwork->layers[1].classLabels[1], 2.0);
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_TRUE(gRunAllCaseErrors.empty());
}

TEST_F(UnitClasses, WithoutANetworkThereAreNoColumns)
{
    gCurrentNetwork.reset();
    RefreshNetworkControls();
    EXPECT_EQ(gClassMatrix.columns, 0);
    EXPECT_EQ(*gClassMatrix.cell(&gClassMatrix, 0), kMissingValue);
    // With no network there are no names to match, so even a name valid in the other tests becomes
    // 0.
    EXPECT_EQ(gClassMatrix.parseCell(&gClassMatrix, 0, "Setosa"), 0.0);
}

}  // namespace
