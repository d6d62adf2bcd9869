// The class priors, the loss coefficients and the unit classes in their
// windows on the headless screen, edited by typing into their cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "engine/core/hooks.h"
#include "engine/network/network.h"
#include "engine/network/weight_init.h"
#include "engine/training/training_driver.h"
#include "tests/support/net_builder.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/matrix_input.h"
#include "views/matrix_view.h"
#include "views/view_frame.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

// Opens the training windows of a headless workbench, types into their matrix cells as a user
// would, and checks that the text arrives in the session's priors or in the current network. Each
// test builds a small network, makes it current and calls RefreshNetworkControls before it chooses
// a menu, because the matrices take their sizes from the current network. TypeInto then carries
// click, text and Enter to the grid, and DriveWorkbench lets the program handle them before
// anything is checked. The network, its modified flag and the matrices are globals shared by all
// tests, so TearDown clears the first two.
void GiveClasses(Network& net, int inputs, const std::vector<std::string>& labels)
{
    IoRecord& io = net.io;
    io.inputs = io.inputUnits = inputs;
    io.outputs = 1;
    // One output variable spread over one unit per label: three labels give outputs = 1 and
    // outputUnits = 3, which must equal the size of the network's last layer.
    io.outputUnits = static_cast<int>(labels.size());
    // The counts above must be set before this call and the per-variable entries written after it.
    // A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    // Variables are numbered inputs first, so with two inputs (0 and 1) the output variable is
    // index 2.
    io.conversion[static_cast<std::size_t>(inputs)] = kConvOneOfN;
    io.nominalValues[static_cast<std::size_t>(inputs)] = labels;
}

class ClassTablesScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-class-tables-", folder), 0); }
    void TearDown() override
    {
        gCurrentNetwork.reset();
        RefreshNetworkControls();
        gNetworkModified = 0;
        StopTestWorkbench(folder);
    }
    static void Choose(const std::string& path) { ASSERT_TRUE(ChooseMenuItem(path)) << path; }
    static void Keep(plat::Window w, const char* name)
    {
        const fs::path artifacts = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts";
        fs::create_directories(artifacts);
        EXPECT_EQ(pt::save_window_png(w, (artifacts / name).string()), 1);
    }
    // Clicks cell (column, row) of the matrix, types the text and presses Enter.
    static void TypeInto(KagParameter* matrix, int column, int row, const std::string& text)
    {
        MatrixView* view = MatrixViewOf(matrix);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(plat::is_window(view->grid));
        pt::advance(1000);
        // The offsets 10 and 8 put the click inside the cell instead of on its border: column 2,
        // row 0 is hit at x = 2 * gMatrixCellWidth + 10, y = 8. This holds only while the grid is
        // not scrolled.
        pt::click(view->grid, {column * gMatrixCellWidth + 10, row * gMatrixCellHeight + 8});
        // The click has to be handled before the text is sent, so that the typing goes to the cell
        // just chosen.
        DriveWorkbench();
        pt::type_text(view->grid, text);
        pt::key(view->grid, plat::key::enter);
        DriveWorkbench();
    }
    // A model may leave formatCell unset; the general MatrixFormatCell then makes the text.
    static std::string Shown(MatrixModel& m, int index)
    {
        std::string text;
        (m.formatCell ? m.formatCell : MatrixFormatCell)(&m, index, text);
        return text;
    }
    fs::path folder;
};

TEST_F(ClassTablesScreen, PriorsAndLossCoefficientsAreTypedIntoTheProbabilisticWindow)
{
    // The last two layers both have three units, which is what gives this network a loss matrix.
    auto net =
        std::make_unique<Network>(BuildChain({{2}, {6, kPspRadial, kActNegExponential}, {3}, {3}}, kNetProbabilistic));
    GiveClasses(*net, 2, {"low", "mid", "high"});
    NetResetProbabilistic(net.get());
    gCurrentNetwork = std::move(net);
    RefreshNetworkControls();
    // Cleared after the setup so that a later 1 can only come from an edit.
    gNetworkModified = 0;

    Choose("&Train/Probabilis&tic...");
    KagParameter* priors = KagFindParameter("probabilistic_priors_matrix");
    KagParameter* loss = KagFindParameter("probabilistic_loss_matrix");
    ASSERT_TRUE(priors && loss);
    ASSERT_NE(MatrixViewOf(priors), nullptr);
    ASSERT_NE(MatrixViewOf(loss), nullptr);
    EXPECT_EQ(gProbabilisticPriorsMatrix.columns, 3);
    EXPECT_EQ(gProbabilisticLossMatrix.rows, 3);
    // Every loss cell is seen whole in the window.
    EXPECT_GE(MatrixViewOf(loss)->visibleRows, 3);
    EXPECT_GE(MatrixViewOf(loss)->visibleColumns, 3);

    TypeInto(priors, 1, 0, "0.25");
    // 0.25 has an exact binary form, so the parsed text can be compared without a tolerance.
    EXPECT_EQ(gClassPriors[1], 0.25);
    EXPECT_EQ(gNetworkModified, 0) << "the priors belong to the session, not the network";

    TypeInto(loss, 2, 0, "5");
    // The matrix is transposed against the weights: column 2, row 0 on the screen is weight 0 of
    // unit 2 in the last layer.
    EXPECT_EQ(gCurrentNetwork->layers[3].connections[2].Row(2)[0], 5.0);
    EXPECT_EQ(gNetworkModified, 1);
    Keep(plat::get_parent(MatrixFrameWindow(loss)), "probabilistic_window.png");
}

TEST_F(ClassTablesScreen, UnitClassesAreChosenByNameInTheRadialAndKohonenWindows)
{
    auto net = std::make_unique<Network>(BuildChain({{2}, {4, kPspRadial, kActNegExponential}, {3}}, kNetRbf));
    GiveClasses(*net, 2, {"Setosa", "Versicolor", "Virginica"});
    gCurrentNetwork = std::move(net);
    RefreshNetworkControls();

    struct Window {
        const char* menu;
        int column;
        const char* typed;
        // Labels are numbered from 1 in the order given to GiveClasses, so "virginica" is 3.0
        // whatever its case, and a typed "2" is taken as the number itself.
        double code;
    };
    const Window windows[] = {
        {"&Train/&Radial Basis Function...", 1, "virginica", 3.0},
        {"&Train/&Kohonen...", 2, "2", 2.0},
    };
    for (const Window& w : windows) {
        Choose(w.menu);
        // Both windows have a parameter called class_matrix over the one gClassMatrix, so the menu
        // path is needed to find the view that belongs to this window.
        KagParameter* matrix = FindRecordIn("class_matrix", w.menu);
        ASSERT_NE(matrix, nullptr) << w.menu;
        ASSERT_NE(MatrixViewOf(matrix), nullptr) << w.menu;
        EXPECT_EQ(gClassMatrix.columns, 4);
        // Reset in each round; otherwise the edit in the first window would satisfy the check for
        // the second.
        gNetworkModified = 0;
        TypeInto(matrix, w.column, 0, w.typed);
        EXPECT_EQ(gCurrentNetwork->layers[1].classLabels[static_cast<std::size_t>(w.column)], w.code) << w.menu;
        EXPECT_EQ(gNetworkModified, 1) << w.menu;
    }
    // Both edits are in the same model by now: unit 1 got 3 and unit 2 got 2, while unit 0 was
    // never typed into and stays unknown.
    EXPECT_EQ(Shown(gClassMatrix, 1), "Virginica");
    EXPECT_EQ(Shown(gClassMatrix, 2), "Versicolor");
    EXPECT_EQ(Shown(gClassMatrix, 0), "?");
    Keep(plat::get_parent(MatrixFrameWindow(FindRecordIn("class_matrix", windows[0].menu))), "radial_window.png");
}

// Labelled anew (as the labelling commands do), the unit classes show at once
// in each window that shows them: the picture is what a repaint would draw.
TEST_F(ClassTablesScreen, NewUnitClassesShowAtOnceInEveryWindowThatShowsThem)
{
    auto net = std::make_unique<Network>(BuildChain({{2}, {4, kPspRadial, kActNegExponential}, {3}}, kNetRbf));
    GiveClasses(*net, 2, {"Setosa", "Versicolor", "Virginica"});
    gCurrentNetwork = std::move(net);
    RefreshNetworkControls();
    const char* const menus[] = {"&Train/&Kohonen...", "&Train/&Radial Basis Function..."};
    for (const char* menu : menus) Choose(menu);
    // Written straight into the layer, past the cell editing, so the notification below is what
    // tells the windows. There is one label for each of the four radial units.
    gCurrentNetwork->layers[1].classLabels = {3.0, 1.0, 2.0, 1.0};
    NotifyChanged(EngineChange::Weights);
    DriveWorkbench();
    for (const char* menu : menus) {
        KagParameter* matrix = FindRecordIn("class_matrix", menu);
        ASSERT_TRUE(matrix && MatrixViewOf(matrix)) << menu;
        const plat::Window grid = MatrixViewOf(matrix)->grid;
        // One picture of the screen per look, not one per pixel.
        const std::vector<plat::Colour> shown = view_test::Pixels(grid);
        // The pixels were taken before this forced repaint. Had the window missed the change, the
        // repaint would draw the new classes and the two pictures would differ.
        plat::invalidate(grid, true);
        DriveWorkbench();
        EXPECT_TRUE(shown == view_test::Pixels(grid)) << menu << " showed the old classes until repainted";
    }
}

}  // namespace
