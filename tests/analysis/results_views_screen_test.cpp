// The results windows on the headless screen: each opened from its menu and
// its cells read through the model the view draws, against the figures
// numpy and scikit-learn computed for the same outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/prepost_editor.h"
#include "analysis/run_one.h"
#include "analysis/run_results.h"
#include "engine/training/training_driver.h"
#include "gui/menu_tree.h"
#include "gui/window_list.h"
#include "tests/support/pass_through.h"
#include "tests/support/run_all_fixture.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/matrix_view.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using namespace view_test;
// Opens the results windows by their menu paths and reads back the cells each view draws. The
// fixture starts a workbench and builds a pass-through network with its pattern set. A test opens
// a window, takes its matrix model from Shown, triggers a calculation through a handler, an edit
// or a click, and lets DriveWorkbench run before it compares cells. Results and output choices are
// globals, so the fixture clears them after each test. A missing figure has the value M and is
// drawn as "?".
const double M = kMissingValue;

class ResultsWindows : public testing::Test {
protected:
    // The network must exist before a pattern set can be made from it, and the controls are
    // refreshed once both are in place. If the workbench fails to start, SetUp ends there and the
    // test body is not run.
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-results-windows-", folder), 0);
        run_all_fixture::LoadCases(rows, subsets);
        // Two steps: the first case is the window's warm-up.
        gCurrentNetwork = passthrough::MakeNet({0, 0, 3}, 2);
        gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {0, 0, 3}, rows, subsets);
        RefreshNetworkControls();
    }
    void TearDown() override
    {
        ResetRunResults();
        gCurrentPatternSet.reset();
        gOutputsShown.value = 0;
        gClassOutput = gRegOutput = 0;
        StopTestWorkbench(folder);
    }
    // A failed assertion returns from Choose alone and the test body runs on, which is why the
    // callers check the model for null before they use it.
    static void Choose(const std::string& path) { ASSERT_TRUE(ChooseMenuItem(path)) << path; }
    // The model of a matrix whose view is open.
    static MatrixModel* Shown(const char* name)
    {
        KagParameter* control = KagFindParameter(name);
        EXPECT_NE(control, nullptr) << name;
        if (!control) return nullptr;
        EXPECT_NE(MatrixViewOf(control), nullptr) << name << " has no view";
        return MatrixModelOf(control);
    }
    // Cells are numbered row by row: with 10 columns, row 2 and column 3 give index 23. The range
    // is not checked here, so a column beyond the last one reads from the next row.
    static double Cell(MatrixModel* m, int row, int column) { return *m->cell(m, row * m->columns + column); }
    static std::string Text(MatrixModel* m, int row, int column)
    {
        std::string text;
        m->formatCell(m, row * m->columns + column, text);
        return text;
    }
    fs::path folder;
    std::vector<std::vector<double>> rows;
    std::vector<int> subsets;
};

// The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 2000 allows
// a difference of 2e-6, an expected 0.001 allows 1e-9.
void ExpectClose(double actual, double expected, const std::string& what)
{
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

TEST_F(ResultsWindows, TheDataSetWindowListsOutputsTargetsErrorsAndCaseErrors)
{
    // The window is opened before the pass, so the model pointer taken here must show the new size
    // and cells once OnRunAll and DriveWorkbench have run.
    Choose("&Run/&Data Set...");
    MatrixModel* m = Shown("runall_results_matrix");
    ASSERT_NE(m, nullptr);
    OnRunAll(nullptr);
    DriveWorkbench();
    ASSERT_EQ(m->rows, static_cast<int>(rows.size()));
    // Three outputs each have a value, a target and an error, and the case error adds the tenth
    // column.
    ASSERT_EQ(m->columns, 3 * 3 + 1);
    EXPECT_STREQ(m->columnName(m, 0), "Y1");
    EXPECT_STREQ(m->columnName(m, 4), "Target Y2");
    EXPECT_STREQ(m->columnName(m, 8), "Error Y3");
    EXPECT_STREQ(m->columnName(m, 9), "Case error");
    for (int c = 1; c < m->columns; ++c) EXPECT_EQ(m->columnSeparator(m, c), c % 3 == 0 ? 1 : 0) << "column " << c;
    for (int r = 0; r < m->rows; ++r) {
        SCOPED_TRACE("case " + std::to_string(r));
        EXPECT_EQ(m->colour(r, 0, 0), SubsetColour(subsets[r]));
        // A window of two steps needs a preceding case, which case 0 does not have.
        const bool run = r > 0 && subsets[r] != kSubsetIgnored;
        if (!run) {
            // The warm-up case and ignored cases were not run.
            for (int c = 0; c < m->columns; ++c) EXPECT_EQ(Text(m, r, c), "?") << "column " << c;
            continue;
        }
        // A row holds five inputs, then three targets: x[0] and x[1] are P1 and P2, x[2] to x[4]
        // the scores, x[5] to x[7] the targets.
        const std::vector<double>& x = rows[r];
        // Outputs copy P1, P2 and the class of the scores S1..S3.
        EXPECT_EQ(Cell(m, r, 0), x[0]);
        EXPECT_EQ(Cell(m, r, 1), x[1]);
        EXPECT_EQ(Cell(m, r, 3), x[5]);  // target Y1
        EXPECT_EQ(Cell(m, r, 5), x[7]);  // target class
        if (x[5] == M) {
            EXPECT_EQ(Text(m, r, 6), "?");
        } else {
            ExpectClose(Cell(m, r, 6), x[0] - x[5], "error Y1");
        }
        // One missing target blanks the case error even when the other outputs have errors. The
        // text is compared because the store can still hold a number for such a case.
        const bool anyMissing = x[5] == M || x[6] == M || x[7] == M;
        if (x[6] == M) {
            EXPECT_EQ(Text(m, r, 7), "?") << "a missing target has no error";
        }
        if (anyMissing) {
            EXPECT_EQ(Text(m, r, 9), "?") << "a case error needs every target";
        } else {
            EXPECT_EQ(Cell(m, r, 9), gRunAllCaseErrors[r]);
        }
        if (Cell(m, r, 2) == M) {
            // No class reached the thresholds: the output and its error are unknown.
            EXPECT_EQ(Text(m, r, 2), "?");
            EXPECT_EQ(Text(m, r, 8), "?");
        } else if (x[7] != M) {
            // Classes are numbered from 1, so class 2 gives 'A' + 2 - 1, which is "B".
            const int cls = static_cast<int>(Cell(m, r, 2));
            EXPECT_EQ(Text(m, r, 2), std::string(1, static_cast<char>('A' + cls - 1)));
            EXPECT_EQ(Text(m, r, 8), cls == static_cast<int>(x[7]) ? "Right" : "Wrong");
        }
    }
}

TEST_F(ResultsWindows, RegressionCellsAgreeWithNumpyForEveryNumericOutput)
{
    Choose("&Statistics/&Regression...");
    MatrixModel* m = Shown("reg_factors_matrix");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->rows, kRegressionRows);
    int checked = 0;
    // Outputs are numbered from 1 in gRegOutput but from 0 in the expected figures, hence the
    // output - 1 below. Output 3 is nominal and gets no round of its own.
    for (int output = 1; output <= 2; ++output) {
        gRegOutput = output;
        OnRegOutput(nullptr);
        DriveWorkbench();
        ASSERT_EQ(gRegOutput, output);
        ASSERT_EQ(m->columns, 3);  // every subset has cases
        EXPECT_EQ(std::string(m->columnName(m, 1)), "Verification. Y" + std::to_string(output));
        for (const run_all_fixture::Expected& e : run_all_fixture::LoadExpected()) {
            if (e.tag != "reg" || e.index != output - 1) continue;
            EXPECT_EQ(m->colour(0, e.subset, 0), SubsetColour(e.subset));
            for (int r = 0; r < kRegressionRows; ++r)
                ExpectClose(Cell(m, r, e.subset), e.figures[r],
                            "subset " + std::to_string(e.subset) + " output " + std::to_string(output) + " row " +
                                std::to_string(r));
            ++checked;
        }
    }
    // Two outputs by three subsets; without this count a fixture that yielded no matching records
    // would pass.
    EXPECT_EQ(checked, 6);
    // The nominal output is passed over: the choice stays on a numeric one.
    gRegOutput = 3;
    OnRegOutput(nullptr);
    EXPECT_EQ(gRegOutput, 2);
}

TEST_F(ResultsWindows, ConfusionCellsAgreeWithScikitLearn)
{
    Choose("&Statistics/&Classification...");
    MatrixModel* m = Shown("class_factors_matrix");
    ASSERT_NE(m, nullptr);
    gClassOutput = 3;
    OnClassOutput(nullptr);
    DriveWorkbench();
    ASSERT_EQ(gClassCount, 3);
    ASSERT_EQ(m->columns, 3 * 3);
    // Four summary rows (total, right, wrong and unknown) stand above one row for each output
    // class.
    ASSERT_EQ(m->rows, 3 + 4);
    EXPECT_STREQ(m->rowName(m, 0), "Total");
    EXPECT_STREQ(m->rowName(m, 3), "Unknown");
    EXPECT_STREQ(m->rowName(m, 5), "B");
    EXPECT_STREQ(m->columnName(m, 7), "Test. B");
    EXPECT_EQ(m->rowSeparator(m, 4), 1);
    EXPECT_EQ(m->columnSeparator(m, 3), 1);
    EXPECT_EQ(m->columnSeparator(m, 4), 0);
    int checked = 0;
    for (const run_all_fixture::Expected& e : run_all_fixture::LoadExpected()) {
        if (e.tag == "rate") {
            // Accuracy from the cells: correct over total, summed over the classes.
            double right = 0.0, total = 0.0;
            // Rows 0 and 1 hold the totals and the right answers. They are summed over the classes
            // before the one division, as an average of three class rates would weigh a small
            // class like a large one.
            for (int j = 0; j < 3; ++j) {
                right += Cell(m, 1, e.subset * 3 + j);
                total += Cell(m, 0, e.subset * 3 + j);
            }
            ExpectClose(right / total, e.figures[0], "accuracy of subset " + std::to_string(e.subset));
            continue;
        }
        if (e.tag != "conf") continue;
        const int column = e.subset * 3 + e.index;
        SCOPED_TRACE("subset " + std::to_string(e.subset) + " class " + std::to_string(e.index));
        EXPECT_EQ(m->colour(0, column, 0), SubsetColour(e.subset));
        // figures[0] to figures[2] count the cases of this class by the class the network gave,
        // and figures[3] is their total. With 1, 5, 2 and 9 for class index 1, decoded is 8, so 5
        // are right, 3 wrong and 1 unknown.
        double decoded = 0.0;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Cell(m, 4 + k, column), e.figures[k]) << "output class " << k + 1;
            decoded += e.figures[k];
        }
        EXPECT_EQ(Cell(m, 0, column), e.figures[3]);
        EXPECT_EQ(Cell(m, 1, column), e.figures[e.index]);
        EXPECT_EQ(Cell(m, 2, column), decoded - e.figures[e.index]);
        EXPECT_EQ(Cell(m, 3, column), e.figures[3] - decoded);
        ++checked;
    }
    EXPECT_EQ(checked, 9);
}

// Each block of the confusion view says whose cases it counts in the title
// of every column, subset and class, as the regression view titles its
// columns; without verification cases the second block is the test cases'.
TEST_F(ResultsWindows, EveryConfusionColumnNamesItsSubsetAndClass)
{
    struct Case {
        const char* set;
        bool verification;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"all three subsets",
         true,
         {"Training. A", "Training. B", "Training. C", "Verification. A", "Verification. B", "Verification. C",
          "Test. A", "Test. B", "Test. C"}},
        {"no verification cases",
         false,
         {"Training. A", "Training. B", "Training. C", "Test. A", "Test. B", "Test. C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // Works on a copy. Moving the verification cases to the test subset keeps every case in
        // the set but leaves verification empty, so the view has 6 columns instead of 9.
        std::vector<int> shown = subsets;
        if (!c.verification)
            for (int& s : shown)
                if (s == kSubsetVerification) s = kSubsetTest;
        gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {0, 0, 3}, rows, shown);
        Choose("&Statistics/&Classification...");
        // The pass is started by a click on the window's own control, so the link from that
        // control to its action is covered as well.
        KagParameter* run = FindRecordIn("class_run", "&Statistics/&Classification...");
        ASSERT_TRUE(run && plat::is_window(run->control));
        pt::click(run->control, {5, 5});
        DriveWorkbench();
        MatrixModel* m = Shown("class_factors_matrix");
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->columns, int(c.titles.size()));
        for (int k = 0; k < m->columns; ++k) {
            const char* title = m->columnName(m, k);
            EXPECT_EQ(title ? std::string(title) : "", c.titles[std::size_t(k)]) << "column " << k + 1;
        }
    }
}

TEST_F(ResultsWindows, TheRunOneAndOneOffWindowsShowTheirMatrices)
{
    Choose("&Run/&Single Case...");
    MatrixModel* inputs = Shown("runone_inputs_matrix");
    MatrixModel* outputs = Shown("runone_outputs_matrix");
    ASSERT_TRUE(inputs && outputs);
    // Case numbers count from 1 here, so 3 stands for rows[2].
    gRunonePattern = 3;
    OnRunoneRun(nullptr);
    DriveWorkbench();
    ASSERT_EQ(inputs->columns, 5 * 2);
    // Case 3's newest step of P1 is its own value.
    EXPECT_EQ(Cell(inputs, 0, 1), rows[2][0]);
    ASSERT_EQ(outputs->rows, 3);
    EXPECT_EQ(Cell(outputs, 0, 0), rows[2][0]);
    EXPECT_EQ(Cell(outputs, 1, 0), rows[2][5]);

    Choose("&Run/&One-off Case...");
    MatrixModel* oneoff = Shown("oneoff_inputs_matrix");
    ASSERT_NE(Shown("oneoff_outputs_matrix"), nullptr);
    ASSERT_NE(oneoff, nullptr);
    EXPECT_EQ(oneoff->columns, 5 * 2);
}

// Without verification cases the statistics have two columns per view.
TEST_F(ResultsWindows, ASetWithoutVerificationCasesHasTwoSubsetColumns)
{
    for (int& s : subsets)
        if (s == kSubsetVerification) s = kSubsetTest;
    gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {0, 0, 3}, rows, subsets);
    Choose("&Statistics/&Regression...");
    MatrixModel* reg = Shown("reg_factors_matrix");
    ASSERT_NE(reg, nullptr);
    gRegOutput = 1;
    OnRegOutput(nullptr);
    DriveWorkbench();
    ASSERT_EQ(reg->columns, 2);
    EXPECT_EQ(reg->colour(0, 0, 0), 0);
    EXPECT_EQ(reg->colour(0, 1, 0), 6);
    EXPECT_EQ(std::string(reg->columnName(reg, 1)), "Test. Y1");
    // The classification matrix is sized too, although its window was not opened in this test: two
    // subsets by three classes make 6 columns.
    EXPECT_EQ(gClassFactorsMatrix.columns, 2 * 3);
}

// A conversion typed into the pre/post-processing window's matrix: the
// input becomes Mean/S.D., the results of the last pass are gone and the
// network is marked changed.
TEST_F(ResultsWindows, AConversionIsEditedInThePrePostProcessingWindow)
{
    // A pass is run first so that the results found empty at the end were really there before the
    // edit.
    OnRunAll(nullptr);
    ASSERT_GT(gRunResultRows, 0);
    Choose("&Train/&Pre- and Post-processing...");
    KagParameter* control = KagFindParameter("norm_factors_matrix");
    MatrixModel* m = Shown("norm_factors_matrix");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->rows, gCurrentNetwork->io.Variables());
    ASSERT_EQ(m->columns, 6);
    EXPECT_EQ(gNormSteps, 2);
    EXPECT_STREQ(m->rowName(m, 0), "P1");
    EXPECT_EQ(m->rowSeparator(m, 5), 1) << "a line above the first output";
    EXPECT_EQ(Text(m, 0, 0), "None");
    gNetworkModified = 0;
    // afterCellEdit receives the control and no cell number, so the edited cell is made the
    // selection beforehand.
    MatrixSetSelection(control, 0, 0, 0, 0);
    // The text is parsed into the cell's number and stored before afterCellEdit is called, as that
    // call is not handed the new value.
    const double typed = m->parseCell(m, 0, "Mean/S.D.");
    *m->cell(m, 0) = typed;
    m->afterCellEdit(control);
    DriveWorkbench();
    EXPECT_EQ(gCurrentNetwork->io.conversion[0], kConvMeanSd);
    EXPECT_EQ(Text(m, 0, 0), "Mean/S.D.");
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_TRUE(gRunResults.empty());
    EXPECT_EQ(gRunallResultsMatrix.rows, 0);
    gNetworkModified = 0;
}

}  // namespace
