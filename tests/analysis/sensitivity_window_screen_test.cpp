// The sensitivity window on the headless screen: Update fills its matrix with
// a column per input and the training and verification figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/sensitivity.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "files/pattern_file_path.h"
#include "gui/kag_parameter.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "views/matrix_view.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// Works the sensitivity window as a user would and compares what its matrix shows with the global
// result arrays. MeasureSensitivity is the common path: it opens a pattern file, builds a
// perceptron from it, opens the window from the menu and clicks Update. One test then checks the
// cells for the iris example; the other writes its own file with thirty inputs to check the rank
// texts and the layout after the window is enlarged. The network and pattern set are globals, so
// TearDown drops them before it stops the workbench.
class SensitivityWindow : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-sensitivity-", folder), 0); }
    void TearDown() override
    {
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        StopTestWorkbench(folder);
    }
    // Opens the pattern file, builds a perceptron of it and presses Update in
    // the Sensitivity window: its matrix record.
    static void MeasureSensitivity(const std::string& patterns, KagParameter*& matrix)
    {
        gPatternFilePath = patterns;
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        // The design variables are filled from the open set first and the type is chosen
        // afterwards, so the setup cannot overwrite the choice.
        NetDesignSetupVars(gCurrentPatternSet.get());
        gNewnetType = kDesignMlp;
        ASSERT_EQ(NewNetworkBuild(), 1);
        KagRefreshAllControls();
        DriveWorkbench();
        ASSERT_TRUE(ChooseMenuItem("&Statistics/&Sensitivity..."));
        KagParameter* update = KagFindParameter("sensitivity_update");
        // The record goes back through a reference because the ASSERT macros need a function that
        // returns void.
        matrix = KagFindParameter("sensitivity_matrix");
        ASSERT_TRUE(update && matrix && MatrixViewOf(matrix));
        pt::click(update->control, {5, 5});
        DriveWorkbench();
    }
    fs::path folder;
};

TEST_F(SensitivityWindow, UpdateShowsARankErrorAndRatioPerInput)
{
    KagParameter* matrix = nullptr;
    MeasureSensitivity(std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat", matrix);
    // A failed ASSERT in the helper ends only the helper, so the test has to stop here itself
    // before it uses a pointer that may still be null.
    if (HasFatalFailure()) return;
    MatrixModel* m = MatrixModelOf(matrix);
    ASSERT_EQ(m->columns, 4) << "one column per input";
    ASSERT_EQ(m->rows, 6) << "training and verification";
    for (int c = 0; c < 4; ++c) {
        // Cells are numbered row by row, row * 4 + column. Rows 0 to 2 are the training rank,
        // error and ratio, and row 4 is the verification error, so that error for column 2 is cell
        // 18.
        EXPECT_EQ(*m->cell(m, 0 * 4 + c), gSensTrainRank[std::size_t(c)]);
        EXPECT_EQ(*m->cell(m, 1 * 4 + c), gSensTrainError[std::size_t(c)]);
        EXPECT_EQ(*m->cell(m, 2 * 4 + c), gSensTrainRatio[std::size_t(c)]);
        EXPECT_EQ(*m->cell(m, 4 * 4 + c), gSensVerifyError[std::size_t(c)]);
    }
    EXPECT_EQ(m->columnName(m, 0), gCurrentNetwork->io.names[0]);
    EXPECT_EQ(m->colour(0, 0, 0), 0);
    EXPECT_EQ(m->colour(4, 0, 0), 4);
}

// Thirty inputs in a large window: the matrix fills the window, so that
// many columns are in view, and the ranks read as whole numbers.
TEST_F(SensitivityWindow, TheMatrixFillsItsWindowAndRanksAreWholeNumbers)
{
    const fs::path file = folder / "thirty.pat";
    {
        // The inner block ends the stream's life, which flushes and closes the file before the
        // pattern reader opens it.
        std::ofstream out(file);
        // The 31 attributes are the thirty inputs and the one output; both counts must agree with
        // the lines written below.
        out << "# Sorvex v1.0 Patterns\n\nno_attributes 31\nno_patterns 60\nattributes\n";
        for (int v = 0; v < 30; ++v) out << "i  in" << v << "\n";
        out << "o  out\n";
        // A fixed start value and wrapping unsigned arithmetic give the same file on each run.
        unsigned noise = 7;
        for (int c = 0; c < 60; ++c) {
            // Every third case is a verification case: 20 of the 60, leaving 40 for training.
            out << "!" << c << (c % 3 == 2 ? " V" : " T") << "\n";
            double sum = 0;
            for (int v = 0; v < 30; ++v) {
                noise = noise * 1103515245u + 12345u;
                const double x = ((noise >> 16) % 1000) / 1000.0;
                sum += x * (v + 1);
                out << x << "\t";
            }
            // 465 is 1 + 2 + ... + 30, the sum of the weights, so the output is a weighted mean of
            // the inputs and stays below 1, with later inputs counting more.
            out << sum / 465 << "\n";
        }
    }
    KagParameter* matrix = nullptr;
    MeasureSensitivity(file.string(), matrix);
    if (HasFatalFailure()) return;
    MatrixModel* m = MatrixModelOf(matrix);
    ASSERT_EQ(m->columns, 30);
    for (int c = 0; c < 30; ++c) {
        std::string text;
        // Indexes 0 to 29 are the first row of the matrix, the training ranks.
        MatrixCellText(m, c, text);
        EXPECT_EQ(text, std::to_string(gSensTrainRank[std::size_t(c)])) << "column " << c;
    }
    const plat::Window window = plat::get_parent(MatrixViewOf(matrix)->frame);
    const plat::Rect outer = plat::get_window_rect(window);
    plat::move_window(window, 0, 0, outer.width() + 500, outer.height() + 200, true);
    // The sizes are read only after the workbench has been driven, so that they are those of the
    // enlarged window.
    DriveWorkbench();
    const MatrixView* view = MatrixViewOf(matrix);
    const plat::Rect client = plat::get_client_rect(window);
    // Only widths are compared, so it does not matter that the two rectangles have different
    // origins. For a client width of 1000 the frame must be at least 880 wide.
    const plat::Rect frame = plat::get_window_rect(view->frame);
    // Whole columns only: the frame ends within a column of the window's edge.
    EXPECT_GE(frame.width(), client.width() - 20 - 100) << "the matrix takes the window's width";
    EXPECT_GE(view->visibleColumns, 8) << "and shows the columns that fit in it";
}

}  // namespace
