// The one-pass trainers (centres, deviations, pseudo-inverse) clicked in the
// running workbench on the headless screen between two back-propagation runs,
// and what their message boxes say.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "files/pattern_file_path.h"
#include "gui/kag_parameter.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "views/graph_model.h"
#include "views/training_graph.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

constexpr const char* kBackprop = "&Train/&Back Propagation...";
constexpr const char* kRadial = "&Train/&Radial Basis Function...";

class OnePassScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-one-pass-", folder), 0);
        // A copy in the test's folder: the network set named beside the
        // pattern file is written there, not into the checkout.
        const fs::path copy = folder / "diabetes.pat";
        fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/diabetes.pat", copy);
        gPatternFilePath = copy.string();
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
        gEpochs = 3;
        gTrainingGraphInterval = 1;
    }
    void TearDown() override
    {
        if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
        GraphClearModelSeries(&gTrainingGraph);
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gNetworkModified = gPatternsModified = 0;
        StopTestWorkbench(folder);
    }
    static void BuildNetwork(int design)
    {
        NewnetSpecInit();
        gNewnetType = design;
        NetDesignSetupVars(gCurrentPatternSet.get());
        gNewnetNoLayers = design == kDesignLinear ? 2 : 3;
        if (gNewnetNoLayers == 3) gNewnetLayerUnits[1] = 6;
        ASSERT_EQ(NewNetworkBuild(), 1);
        KagRefreshAllControls();
        DriveWorkbench();
    }
    // Clicks the button of the window at the menu path; the text of the
    // message box it shows, empty when it shows none.
    static std::string Click(const char* window, const char* button)
    {
        EXPECT_TRUE(ChooseMenuItem(window)) << window;
        KagParameter* record = FindRecordIn(button, window);
        EXPECT_TRUE(record && plat::is_window(record->control)) << button;
        if (!record || !plat::is_window(record->control)) return "no button";
        return AnsweringBox([record] { pt::click(record->control, {5, 5}); });
    }
    template <class Action>
    static std::string AnsweringBox(Action action)
    {
        std::string box;
        const int abandoned = pt::modal_loops_abandoned();
        pt::answer_modal([&box](plat::Window b) {
            box = pt::message_box_text(b);
            plat::destroy_window(b);
        });
        action();
        DriveWorkbench();
        EXPECT_EQ(pt::modal_loops_abandoned(), abandoned) << "a second box";
        return box;
    }
    fs::path folder;
};

struct OnePassCommand {
    const char* name;
    int design;
    const char* window;   // the window that holds the button; null: a menu command
    const char* command;  // the button, or the menu path
};

void PrintTo(const OnePassCommand& c, std::ostream* os) { *os << c.name; }

class OnePassStartsANewRun : public OnePassScreen, public testing::WithParamInterface<OnePassCommand> {};

// Back propagation, the one-pass command, back propagation again: the second
// run starts its own series at epoch 0 on the graph instead of carrying the
// first run's on from an exact fit.
TEST_P(OnePassStartsANewRun, TheNextIterativeRunDrawsAFreshSeries)
{
    const OnePassCommand& c = GetParam();
    BuildNetwork(c.design);
    ASSERT_TRUE(gCurrentNetwork);
    ASSERT_EQ(Click(kBackprop, "backprop_train"), "");
    ASSERT_EQ(gEpochCount, 3);
    const std::size_t seriesBefore = gTrainingGraph.series.size();
    ASSERT_GT(seriesBefore, 0u);
    GraphSeries* firstRun = gTrainSeries;

    gNetworkModified = 0;
    const std::string box = c.window ? Click(c.window, c.command)
                                     : AnsweringBox([&] { EXPECT_TRUE(ChooseMenuItem(c.command)) << c.command; });
    EXPECT_EQ(box, "");
    ASSERT_EQ(gNetworkModified, 1) << "the command changed the network";

    ASSERT_EQ(Click(kBackprop, "backprop_train"), "");
    EXPECT_EQ(gEpochCount, 3) << "the second run counts from 0";
    EXPECT_GT(gTrainingGraph.series.size(), seriesBefore) << "a series of its own";
    ASSERT_NE(gTrainSeries, nullptr);
    EXPECT_NE(gTrainSeries, firstRun);
    ASSERT_EQ(gTrainSeries->count, 4) << "the starting error and three epochs";
    EXPECT_EQ(gTrainSeries->x[0], 0.0);
    EXPECT_EQ(firstRun->count, 4) << "the first run's series ends where it ended";
}

INSTANTIATE_TEST_SUITE_P(
    EveryOnePassCommand, OnePassStartsANewRun,
    testing::Values(OnePassCommand{"SampleCentres", kDesignRbf, kRadial, "sample_center"},
                    OnePassCommand{"KMeansCentres", kDesignRbf, kRadial, "kmeans_center"},
                    OnePassCommand{"ExplicitDeviation", kDesignRbf, kRadial, "explicit_deviation"},
                    OnePassCommand{"IsotropicDeviation", kDesignRbf, kRadial, "isotropic_deviation"},
                    OnePassCommand{"KNearestDeviation", kDesignRbf, kRadial, "knearest_deviation"},
                    OnePassCommand{"PseudoInverse", kDesignRbf, kRadial, "rbf_train"},
                    OnePassCommand{"LinearPseudoInverse", kDesignLinear, nullptr, "&Train/L&inear (Pseudo-Inverse)"}),
    [](const testing::TestParamInfo<OnePassCommand>& info) { return std::string(info.param.name); });

// A centre command on a perceptron sets the weights of its second layer all
// the same and says so, counting the input layer as layer 1 as every other
// message about layers does.
TEST_F(OnePassScreen, CentresOnANonRadialLayerNameItTheSecondLayer)
{
    BuildNetwork(kDesignMlp);
    ASSERT_TRUE(gCurrentNetwork);
    for (const char* button : {"sample_center", "kmeans_center"}) {
        SCOPED_TRACE(button);
        const std::string box = Click(kRadial, button);
        EXPECT_NE(box.find("Layer 2 of the network does not use the Radial PSP"), std::string::npos) << box;
        EXPECT_EQ(box.find("Layer 1"), std::string::npos) << box;
    }
}

}  // namespace
