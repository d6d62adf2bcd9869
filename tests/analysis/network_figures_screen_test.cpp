// The figures a window shows belong to the current network: once another
// network is built, the windows that measured the old one show blank fields
// (and no old curve) until the new one is measured.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/roc_curve.h"
#include "engine/cases/run_results.h"
#include "engine/training/training_params.h"
#include "gui/status_bar.h"
#include "platform/dialogs/message_box.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "views/graph_model.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// The setosa and versicolor flowers of the iris set: a two-state output, so
// that the ROC curve has classes to separate.
void WriteTwoSpecies(const fs::path& file)
{
    std::ifstream in(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat");
    std::ofstream out(file);
    out << "# Sorvex v1.0 Patterns\n\nno_attributes 5\nno_patterns 100\nattributes\n";
    out << "i  sepal_length\ni  sepal_width\ni  petal_length\ni  petal_width\no  species={setosa,versicolor}\n";
    std::string line;
    while (std::getline(in, line) && line.rfind("o  species", 0) != 0) {
    }
    for (int i = 0; i < 200 && std::getline(in, line); ++i) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << line << '\n';
    }
}

constexpr const char* kTrainingWindow = "&Statistics/&Training Graph...";
constexpr const char* kRocWindow = "&Statistics/&ROC Curve...";
constexpr const char* kSensitivityWindow = "&Statistics/&Sensitivity...";

// One window that measures a network: where it opens, the command run to
// measure network A there (its window, its button), and the figures it shows.
struct FiguresCase {
    const char* name;
    const char* window;
    const char* measureWindow;
    const char* measureButton;
    std::vector<const char*> fields;
};

class NetworkFigures : public WorkbenchTest {
protected:
    NetworkFigures() : WorkbenchTest("sorvex-network-figures-") {}

    static KagParameter* Shown(const char* name, const char* window)
    {
        KagParameter* r = FindRecordIn(name, window);
        return r && plat::is_window(r->control) ? r : nullptr;
    }
    static std::string FieldText(const char* name, const char* window)
    {
        KagParameter* r = Shown(name, window);
        return r ? plat::get_window_text(r->control) : std::string("(no field)");
    }
    static void Press(const char* name, const char* window)
    {
        ASSERT_TRUE(ChooseMenuItem(window));
        KagParameter* r = Shown(name, window);
        ASSERT_TRUE(r) << name;
        pt::click(r->control, {5, 5});
        DriveWorkbench();
    }
    // Network A: built from the two species and trained twenty epochs.
    void TrainNetworkA()
    {
        const fs::path patterns = folder / "species.pat";
        WriteTwoSpecies(patterns);
        OpenPatternThroughDialog(patterns);
        ASSERT_TRUE(gCurrentPatternSet) << plat::get_window_text(gStatusText);
        NetDesignSetupVars(gCurrentPatternSet.get());
        gNewnetType = kDesignMlp;
        ASSERT_EQ(NewNetworkBuild(), 1);
        gEpochs = 20;
        KagRefreshAllControls();
        Press("backprop_train", "&Train/&Back Propagation...");
    }
    // Network B from the New Network dialog, the trained A not kept.
    static void BuildNetworkB()
    {
        pt::answer_modal([](plat::Window box) { pt::click(pt::message_box_button(box, plat::answer_no), {5, 5}); });
        Press("newnet_commit", "&File/New Ne&twork...");
        EXPECT_EQ(pt::modal_answers_left(), 0) << "the trained network was changed: Create asks first";
    }
};

TEST_F(NetworkFigures, AWindowShowsNoFigureOfTheNetworkBefore)
{
    const std::vector<FiguresCase> cases = {
        {"training graph",
         kTrainingWindow,
         "&Run/&Data Set...",
         "runall_run",
         {"training_error", "verification_error", "test_error"}},
        {"ROC curve", kRocWindow, kRocWindow, "roc_update", {"roc_area", "roc_threshold"}},
        {"sensitivity", kSensitivityWindow, kSensitivityWindow, "sensitivity_update", {"sensitivity_tbase", "sensitivity_vbase"}},
    };
    for (const FiguresCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrainNetworkA();
        if (HasFatalFailure()) return;
        Press(c.measureButton, c.measureWindow);
        ASSERT_TRUE(ChooseMenuItem(c.window));
        for (const char* field : c.fields) {
            const std::string text = FieldText(field, c.window);
            EXPECT_FALSE(text.empty()) << field << ": network A's figure is shown";
            EXPECT_NE(text, "0") << field;
        }
        if (c.window == kRocWindow) {
            ASSERT_TRUE(gRocSeries);
            EXPECT_GT(gRocSeries->count, 2) << "A's curve is drawn";
        }

        BuildNetworkB();
        ASSERT_TRUE(ChooseMenuItem(c.window));
        for (const char* field : c.fields) EXPECT_EQ(FieldText(field, c.window), "") << field << " after B was built";
        if (c.window == kRocWindow) {
            EXPECT_TRUE(!gRocSeries || gRocSeries->count == 0) << "no curve of A";
        }
    }
}

TEST_F(NetworkFigures, TrainingTheNewNetworkShowsItsOwnErrorsAndNoTestErrorOfTheOld)
{
    TrainNetworkA();
    if (HasFatalFailure()) return;
    Press("runall_run", "&Run/&Data Set...");
    ASSERT_NE(gTestError, 0.0);
    BuildNetworkB();
    gEpochs = 5;
    KagRefreshAllControls();
    Press("backprop_train", "&Train/&Back Propagation...");
    ASSERT_TRUE(ChooseMenuItem(kTrainingWindow));
    const std::string training = FieldText("training_error", kTrainingWindow);
    ASSERT_FALSE(training.empty());
    EXPECT_NEAR(std::stod(training), gTrainingError, 1e-3 * gTrainingError) << "B's own training error";
    EXPECT_FALSE(FieldText("verification_error", kTrainingWindow).empty());
    EXPECT_EQ(FieldText("test_error", kTrainingWindow), "") << "training measures no test error: A's is not shown";
}

}  // namespace
