// The figures a window shows belong to the current network: once another
// network is built, the windows that measured the old one show blank fields
// (and no old curve) until the new one is measured.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/roc_curve.h"
#include "analysis/analysis_views.h"
#include "analysis/run_one.h"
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
constexpr const char* kSingleCaseWindow = "&Run/&Single Case...";
constexpr const char* kOneOffWindow = "&Run/&One-off Case...";
constexpr const char* kDataSetWindow = "&Run/&Data Set...";

// The values a matrix shows: the texts of its cells that are not empty and
// not "?" (a missing value).
std::vector<std::string> ValuesShown(const char* matrix)
{
    std::vector<std::string> values;
    KagParameter* record = KagFindParameter(matrix);
    MatrixModel* model = record ? MatrixModelOf(record) : nullptr;
    if (!model) return values;
    for (int i = 0; i < model->rows * model->columns; ++i) {
        std::string text;
        MatrixCellText(model, i, text);
        if (!text.empty() && text != "?") values.push_back(text);
    }
    return values;
}

// One window that measures a network: where it opens, the command run to
// measure network A there (its window, its button), the figures it shows
// and the matrices that show what the run gave.
struct FiguresCase {
    const char* name;
    const char* window;
    const char* measureWindow;
    const char* measureButton;
    std::vector<const char*> fields;
    std::vector<const char*> matrices = {};
    // What the window is set to before A is measured (null: nothing).
    void (*prepare)() = nullptr;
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
    // Network B from the New Network dialog, the trained A not kept (a
    // network as it was made is replaced without a question).
    static void BuildNetworkB(bool replacesTrained = true)
    {
        if (replacesTrained)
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
        {"single case",
         kSingleCaseWindow,
         kSingleCaseWindow,
         "runone_run",
         {"runone_error"},
         {"runone_inputs_matrix", "runone_outputs_matrix"}},
        // The output units' activations: numbers, where the decoded class of
        // a barely trained network may be unknown.
        {"one-off case",
         kOneOffWindow,
         kOneOffWindow,
         "oneoff_test",
         {},
         {"oneoff_outputs_matrix"},
         [] { gOneoffOutputsShown.value = 1; }},
        {"data set", kDataSetWindow, kDataSetWindow, "runall_run", {}, {"runall_results_matrix"}},
    };
    for (const FiguresCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrainNetworkA();
        if (HasFatalFailure()) return;
        if (c.prepare) c.prepare();
        Press(c.measureButton, c.measureWindow);
        ASSERT_TRUE(ChooseMenuItem(c.window));
        for (const char* field : c.fields) {
            const std::string text = FieldText(field, c.window);
            EXPECT_FALSE(text.empty()) << field << ": network A's figure is shown";
            EXPECT_NE(text, "0") << field;
        }
        for (const char* matrix : c.matrices) EXPECT_FALSE(ValuesShown(matrix).empty()) << matrix << ": A's run is shown";
        if (c.window == kRocWindow) {
            ASSERT_TRUE(gRocSeries);
            EXPECT_GT(gRocSeries->count, 2) << "A's curve is drawn";
        }

        // Two networks after A, as a user trying designs makes them.
        BuildNetworkB();
        BuildNetworkB(false);
        ASSERT_TRUE(ChooseMenuItem(c.window));
        for (const char* field : c.fields) EXPECT_EQ(FieldText(field, c.window), "") << field << " after B was built";
        for (const char* matrix : c.matrices)
            EXPECT_TRUE(ValuesShown(matrix).empty()) << matrix << " after B was built: " << ValuesShown(matrix).front();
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
