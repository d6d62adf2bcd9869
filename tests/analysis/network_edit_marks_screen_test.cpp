// What the network's edit commands leave behind, on the headless screen: a
// pruned network is marked changed and shows no results of the network it
// was, new weights start training afresh, and a deleted layer gives back
// the cases its time window ignored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/run_results.h"
#include "documents/network_follow.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/message_table.h"
#include "files/pattern_file_path.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_state.h"
#include "engine/training/training_stop.h"
#include "gui/menu_tree.h"
#include "platform/dialogs/message_box.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

constexpr const char* kSensitivity = "&Statistics/&Sensitivity...";
constexpr const char* kBackprop = "&Train/&Back Propagation...";

class NetworkEditMarks : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-edit-marks-", folder), 0); }
    void TearDown() override
    {
        if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gNetworkModified = gPatternsModified = gNetbankModified = 0;
        gBestRemember = 0;
        StopTestWorkbench(folder);
    }
    // Clicks the button of the window at the menu path, opening it first.
    static void Click(const char* window, const char* button)
    {
        ASSERT_TRUE(ChooseMenuItem(window)) << window;
        KagParameter* record = FindRecordIn(button, window);
        ASSERT_TRUE(record && plat::is_window(record->control)) << button;
        pt::click(record->control, {5, 5});
        DriveWorkbench();
    }
    // Types into a field of the window at the menu path, as the user does.
    static void Type(const char* window, const char* field, const std::string& text)
    {
        ASSERT_TRUE(ChooseMenuItem(window)) << window;
        KagParameter* record = FindRecordIn(field, window);
        ASSERT_TRUE(record && plat::is_window(record->control)) << field;
        plat::set_focus(record->control);
        plat::edit::select_all(record->control);
        pt::type_text(record->control, text);
        pt::key(record->control, plat::key::enter);
        DriveWorkbench();
    }
    // Chooses the menu path and answers the box it raises with Cancel: the
    // box's text, empty when none was shown.
    static std::string ChooseCancelling(const char* path)
    {
        std::string text;
        const int abandoned = pt::modal_loops_abandoned();
        pt::answer_modal([&text](plat::Window box) {
            text = pt::message_box_text(box);
            pt::click(pt::message_box_button(box, plat::answer_cancel), {5, 5});
        });
        EXPECT_TRUE(ChooseMenuItem(path)) << path;
        EXPECT_EQ(pt::modal_loops_abandoned(), abandoned) << "a second box";
        if (pt::modal_answers_left() > 0) text.clear();
        return text;
    }
    fs::path folder;
};

// The pre/post window's counts of inputs and outputs change the network
// only when the number typed differs from its own: then the network is marked
// and Close asks; retyping its own count changes nothing and asks nothing.
TEST_F(NetworkEditMarks, RetypingTheNetworksOwnVariableCountLeavesItUnmarked)
{
    constexpr const char* kPrepost = "&Train/&Pre- and Post-processing...";
    OpenIrisWithPerceptron(folder, 6);
    for (const char* field : {"norm_inputs", "norm_outputs"}) {
        const bool outputs = std::string(field) == "norm_outputs";
        for (const int change : {-1, 0, +1}) {
            SCOPED_TRACE(std::string(field) + " " + std::to_string(change));
            if (!gCurrentNetwork) {
                // the set opened again, with its network set beside it, and a fresh network
                OpenPatternThroughDialog(folder / "iris.pat");
                BuildPerceptronOfSet(6);
                DriveWorkbench();
            }
            ASSERT_TRUE(gCurrentNetwork);
            // the one output variable of the iris flowers gets a second, so that one can go
            if (outputs && change < 0) Type(kPrepost, field, "2");
            gNetworkModified = gNetbankModified = 0;  // as after a save
            const int before = outputs ? gCurrentNetwork->io.outputs : gCurrentNetwork->io.inputs;
            Type(kPrepost, field, std::to_string(before + change));
            ASSERT_TRUE(gCurrentNetwork);
            EXPECT_EQ(outputs ? gCurrentNetwork->io.outputs : gCurrentNetwork->io.inputs, before + change);
            EXPECT_EQ(gNetworkModified, change != 0 ? 1 : 0);
            if (change != 0) {
                const std::string asked = ChooseCancelling("&File/&Close Network");
                EXPECT_NE(asked.find(MsgText(432)), std::string::npos) << "asked: " << asked;
                ASSERT_TRUE(gCurrentNetwork) << "Cancel keeps the network";
                gNetworkModified = gNetbankModified = 0;
            }
            const int abandoned = pt::modal_loops_abandoned();
            ASSERT_TRUE(ChooseMenuItem("&File/&Close Network"));
            EXPECT_EQ(pt::modal_loops_abandoned(), abandoned) << "a question about an unchanged network";
            EXPECT_FALSE(gCurrentNetwork);
            gCurrentNetwork.reset();
        }
    }
}

struct PruneCommand {
    const char* name;
    const char* field;   // the threshold typed first
    const char* value;
    const char* button;  // in the sensitivity window
    int inputs, hidden;  // what the 4-6-3 network keeps
};

void PrintTo(const PruneCommand& c, std::ostream* os) { *os << c.name; }

class PruningMarks : public NetworkEditMarks, public testing::WithParamInterface<PruneCommand> {};

// A pruned network is a changed network: the mark is set, the results of
// the network it was are gone, and closing it asks before it is lost.
TEST_P(PruningMarks, APrunedNetworkIsMarkedChangedAndLosesItsResults)
{
    const PruneCommand& c = GetParam();
    OpenIrisWithPerceptron(folder, 6);
    gEpochs = 5;
    Click(kBackprop, "backprop_train");
    Click("&Run/&Data Set...", "runall_run");
    ASSERT_GT(gRunResultRows, 0) << "the run's results are shown";
    gNetworkModified = gNetbankModified = 0;  // as after a save

    Type(kSensitivity, c.field, c.value);
    Click(kSensitivity, c.button);
    ASSERT_TRUE(gCurrentNetwork);
    ASSERT_EQ(gCurrentNetwork->io.inputs, c.inputs);
    ASSERT_EQ(gCurrentNetwork->layers[1].units, c.hidden);
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_EQ(gRunResultRows, 0) << "no results of the unpruned network";
    EXPECT_TRUE(gRunResults.empty());

    const std::string asked = ChooseCancelling("&File/&Close Network");
    EXPECT_NE(asked.find(MsgText(432)), std::string::npos) << "asked: " << asked;
    EXPECT_TRUE(gCurrentNetwork) << "Cancel keeps the pruned network";
}

INSTANTIATE_TEST_SUITE_P(
    EveryPruneCommand, PruningMarks,
    testing::Values(PruneCommand{"BySensitivity", "sensitivity_threshold", "1000", "sensitivity_prune", 1, 6},
                    PruneCommand{"HiddenUnits", "weigend_fanout", "1000", "weigend_prune_hidden", 4, 1},
                    PruneCommand{"InputsByWeights", "weigend_fanout", "1000", "weigend_prune_input", 1, 6}),
    [](const testing::TestParamInfo<PruneCommand>& info) { return std::string(info.param.name); });

struct WeightCommand {
    const char* name;
    const char* window;
    const char* button;
    bool endsAlgorithm;  // the run's work arrays and its best network go
};

void PrintTo(const WeightCommand& c, std::ostream* os) { *os << c.name; }

class WeightCommands : public NetworkEditMarks, public testing::WithParamInterface<WeightCommand> {};

// After new or jogged weights the next run starts at epoch 0; drawn weights
// also end the old run's algorithm, so that neither its remembered best
// network nor its work arrays outlive the weights they belonged to.
TEST_P(WeightCommands, TheNextRunStartsAfresh)
{
    const WeightCommand& c = GetParam();
    OpenIrisWithPerceptron(folder, 6);
    gBestRemember = 1;
    gEpochs = 5;
    Click(kBackprop, "backprop_train");
    ASSERT_EQ(gEpochCount, 5);
    ASSERT_TRUE(gBestNetwork) << "the run remembered its best network";
    ASSERT_NE(gCleanupHook, nullptr) << "the run's work arrays are kept for the next";

    Click(c.window, c.button);
    EXPECT_EQ(gEpochCount, 0);
    EXPECT_EQ(gNetworkModified, 1);
    if (c.endsAlgorithm) {
        EXPECT_FALSE(gBestNetwork) << "Restore must not bring back the discarded network";
        EXPECT_EQ(gCleanupHook, nullptr);
        const Network before = *gCurrentNetwork;
        Click("&Train/Best &Network...", "best_restore");
        ASSERT_TRUE(gCurrentNetwork);
        EXPECT_EQ(gCurrentNetwork->layers[1].connections[0].weights, before.layers[1].connections[0].weights)
            << "the drawn weights stay";
    }
    Click(kBackprop, "backprop_train");
    EXPECT_EQ(gEpochCount, 5) << "the next run counts from 0";
}

INSTANTIATE_TEST_SUITE_P(
    DrawAndJog, WeightCommands,
    testing::Values(WeightCommand{"DrawWeights", "&Train/&Weight Initialisation...", "net_randomise", true},
                    WeightCommand{"JogWeights", "&Train/Network &Editing...", "backprop_jog", false}),
    [](const testing::TestParamInfo<WeightCommand>& info) { return std::string(info.param.name); });

struct LayerDeletion {
    const char* name;
    int steps;
    int layer;        // 1-based, the one deleted
    int stepsAfter;   // of the network left
};

void PrintTo(const LayerDeletion& c, std::ostream* os) { *os << c.name; }

class LayerDeletionLead : public NetworkEditMarks, public testing::WithParamInterface<LayerDeletion> {};

// The cases a time window ignored train again when a deleted layer takes
// the window with it, and stay ignored while the window stays.
TEST_P(LayerDeletionLead, TheCasesFollowTheStepsLeft)
{
    const LayerDeletion& c = GetParam();
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/sine.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    ASSERT_EQ(gCurrentPatternSet->training, 150);
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 4;
    ASSERT_EQ(NewNetworkBuild(), 1);
    Type("&Train/&Pre- and Post-processing...", "norm_steps", std::to_string(c.steps));
    ASSERT_EQ(gCurrentPatternSet->training, 150 - (c.steps - 1));

    Type("&Statistics/&Network...", "net_layer", std::to_string(c.layer));
    Click("&Train/Network &Editing...", "net_layer_delete");
    ASSERT_EQ(gCurrentNetwork->LayerCount(), 2);
    ASSERT_EQ(gCurrentNetwork->io.steps, c.stepsAfter);
    const int ignored = c.stepsAfter - 1;
    const PatternSet& set = *gCurrentPatternSet;
    for (int k = 0; k < c.steps; ++k)
        EXPECT_EQ(set.subsetCodes[k], k < ignored ? kSubsetIgnored : kSubsetTraining) << "case " << k;
    EXPECT_EQ(set.training, 150 - ignored);
    EXPECT_EQ(gPatternNoTraining, 150 - ignored) << "the count shown";
}

INSTANTIATE_TEST_SUITE_P(
    InputOrHidden, LayerDeletionLead,
    testing::Values(LayerDeletion{"InputLayerOfThreeSteps", 3, 1, 1}, LayerDeletion{"HiddenLayerOfThreeSteps", 3, 2, 3},
                    LayerDeletion{"InputLayerOfOneStep", 1, 1, 1}),
    [](const testing::TestParamInfo<LayerDeletion>& info) { return std::string(info.param.name); });

}  // namespace
