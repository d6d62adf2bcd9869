// Every trainer's window on the headless screen: it opens from its menu
// item, its buttons are enabled for a network they can train, and a click
// changes the network without a complaint.
#include <gtest/gtest.h>

#include <filesystem>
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
#include "gui/status_bar.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// Runs one test per trainer, each described by a row of menu path, example pattern file, network
// design and buttons. The fixture starts the workbench and loads the patterns; the test then
// builds a network of the row's design, opens the window and clicks the buttons in order. The
// network is shaped from the loaded pattern set, so patterns must come first. Results are read
// from the workbench's globals, which the fixture clears again.
struct TrainerWindow {
    const char* name;
    const char* menu;
    const char* example;
    int design;
    std::vector<const char*> buttons;  // clicked in order; each adds to the history
};

// When an ASSERT stops SetUp, GoogleTest skips the test body but still calls TearDown, so the
// clean-up has to work after a partial start too.
class TrainerWindows : public testing::TestWithParam<TrainerWindow> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-trainers-", folder), 0);
        // A copy in the test's folder: the network set named beside the
        // pattern file is written there, not into the checkout.
        const fs::path copy = folder / GetParam().example;
        fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples" / GetParam().example, copy);
        // The open command takes no argument, so the path has to be in this global before the
        // call.
        gPatternFilePath = copy.string();
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
        gEpochs = 5;
    }
    void TearDown() override
    {
        // These globals outlive the fixture object; without the resets the next row would start
        // with this row's network and patterns.
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gPatternsModified = 0;
        StopTestWorkbench(folder);
    }
    // Fills the shared design settings and builds from them. The reset comes first, since it would
    // undo values set before it. With kDesignMlp this asks for 3 layers and 6 units in layer 1;
    // with kDesignKohonen it asks for 2 layers and leaves the unit counts alone.
    static void BuildNetwork(int design)
    {
        NewnetSpecInit();
        gNewnetType = design;
        NetDesignSetupVars(gCurrentPatternSet.get());
        gNewnetNoLayers = design == kDesignLinear || design == kDesignKohonen ? 2 : 3;
        // A probabilistic network has a pattern unit per training case.
        if (gNewnetNoLayers == 3)
            gNewnetLayerUnits[1] = design == kDesignProbabilistic ? gCurrentPatternSet->training : 6;
        // A failure here returns from this helper only, not from the calling test, which is why
        // the test checks gCurrentNetwork itself.
        ASSERT_EQ(NewNetworkBuild(), 1);
        KagRefreshAllControls();
        DriveWorkbench();
    }
    fs::path folder;
};

TEST_P(TrainerWindows, OpensFromItsMenuAndEachButtonTrains)
{
    const TrainerWindow& w = GetParam();
    BuildNetwork(w.design);
    ASSERT_TRUE(gCurrentNetwork);
    ASSERT_TRUE(ChooseMenuItem(w.menu)) << w.menu;
    for (const char* name : w.buttons) {
        SCOPED_TRACE(name);
        KagParameter* button = FindRecordIn(name, w.menu);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(plat::is_window(button->control));
        ASSERT_TRUE(plat::is_enabled(button->control));
        // Cleared before every click, so that the 1 expected below comes from this button and not
        // from an earlier one or from building the network.
        gNetworkModified = 0;
        std::string box;
        // Any message box is read and destroyed, so a complaint shows up as text in the comparison
        // below; box stays empty when none appears.
        pt::answer_modal([&box](plat::Window b) {
            box = pt::message_box_text(b);
            plat::destroy_window(b);
        });
        pt::click(button->control, {5, 5});
        DriveWorkbench();
        EXPECT_EQ(box, "");
        EXPECT_EQ(gNetworkModified, 1) << "the command changed the network: " << plat::get_window_text(gStatusText);
    }
}

// Button order matters in the radial row: centres, then deviations, then training, all on the same
// network. Quick propagation is clicked twice to train an already trained network again. The row's
// name becomes part of the test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryTrainer, TrainerWindows,
    testing::Values(
        TrainerWindow{"QuickPropagation",
                      "&Train/&Quick Propagation...",
                      "diabetes.pat",
                      kDesignMlp,
                      {"quickprop_train", "quickprop_train"}},
        TrainerWindow{"DeltaBarDelta", "&Train/&Delta-Bar-Delta...", "diabetes.pat", kDesignMlp, {"dbd_train"}},
        TrainerWindow{"ModelTrust", "&Train/&Model Trust...", "diabetes.pat", kDesignMlp, {"modeltrust_train"}},
        TrainerWindow{
            "ConjugateGradient", "&Train/Con&jugate Gradient...", "diabetes.pat", kDesignMlp, {"conjugate_train"}},
        TrainerWindow{"QuasiNewton", "&Train/Quasi-Newt&on...", "diabetes.pat", kDesignMlp, {"newton_train"}},
        TrainerWindow{
            "LevenbergMarquardt", "&Train/&Levenberg-Marquardt...", "diabetes.pat", kDesignMlp, {"levenberg_train"}},
        TrainerWindow{"Kohonen", "&Train/&Kohonen...", "iris.pat", kDesignKohonen, {"kohonen_train"}},
        TrainerWindow{"RadialBasisFunction",
                      "&Train/&Radial Basis Function...",
                      "diabetes.pat",
                      kDesignRbf,
                      {"kmeans_center", "isotropic_deviation", "rbf_train"}},
        TrainerWindow{"Probabilistic",
                      "&Train/Probabilis&tic...",
                      "iris.pat",
                      kDesignProbabilistic,
                      {"probabilistic_train"}}),
    [](const testing::TestParamInfo<TrainerWindow>& info) { return std::string(info.param.name); });


}  // namespace
