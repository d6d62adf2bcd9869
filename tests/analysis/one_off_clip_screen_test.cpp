// Run > One-off Case on the headless screen: the outputs' clip button copies
// the outputs and leaves the inputs' selection, which has the focus, as the
// user made it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/text_lines.h"
#include "engine/network/network.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/matrix_layout.h"
#include "views/matrix_view.h"

namespace {

namespace pt = plat::testing;

class OneOffClipScreen : public IrisWorkbenchTest {
protected:
    OneOffClipScreen() : IrisWorkbenchTest("sorvex-one-off-clip-", 3) {}
    void SetUp() override
    {
        IrisWorkbenchTest::SetUp();
        DriveWorkbench();
    }
};

// Two matrices are open at once, and the selection belongs to the one with the focus. Copying the
// outputs from their button must not move it, or the following Ctrl+C and Delete would act on the
// wrong cells.
TEST_F(OneOffClipScreen, TheOutputsClipButtonLeavesTheInputsSelection)
{
    ASSERT_TRUE(ChooseMenuItem("&Run/&One-off Case..."));
    KagParameter* inputs = KagFindParameter("oneoff_inputs_matrix");
    KagParameter* outputs = KagFindParameter("oneoff_outputs_matrix");
    ASSERT_TRUE(inputs && outputs);
    MatrixView* in = MatrixViewOf(inputs);
    MatrixView* out = MatrixViewOf(outputs);
    ASSERT_TRUE(in && out);
    MatrixModel* m = MatrixModelOf(inputs);
    ASSERT_EQ(m->columns * m->rows, 4);
    // Each input holds its own position, 1 to 4, so the copied text tells which cell was selected.
    // The values are written straight into the model, so the view has to be refreshed afterwards.
    for (int i = 0; i < 4; ++i) *m->cell(m, i) = i + 1;
    MatrixRefresh(inputs);
    DriveWorkbench();

    // Input 4 chosen, then the outputs copied whole from their button.
    int x = 0, y = 0;
    MatrixCellPosition(m, in, 0, &x, &y);
    pt::advance(1000);
    pt::click(in->grid, {x + 5, y + 5});
    DriveWorkbench();
    // Three steps right from the first cell reach the fourth, which is column 3 counted from 0.
    for (int i = 0; i < 3; ++i) pt::key(in->grid, plat::key::right);
    DriveWorkbench();
    ASSERT_EQ(gMatrixFocusControl, inputs) << plat::get_client_rect(in->grid).width();
    ASSERT_EQ(gMatrixSelAnchorColumn, 3);
    pt::click(out->clipButton, {3, 3});
    DriveWorkbench();
    EXPECT_NE(view_test::ClipboardText().find("\r\n"), std::string::npos) << "the outputs were copied";

    // The clipboard holds the outputs at this point, so reading back a lone 4 proves that a new
    // copy was made from the inputs' selection.
    pt::key_down(plat::key::control);
    pt::key(in->grid, 'C');
    pt::key_up(plat::key::control);
    DriveWorkbench();
    EXPECT_EQ(view_test::ClipboardText(), "4\r\n") << "Ctrl+C copies the input chosen";
    pt::key(in->grid, plat::key::del);
    DriveWorkbench();
    EXPECT_EQ(*m->cell(m, 3), kMissingValue) << "Delete clears the input chosen";
    EXPECT_EQ(*m->cell(m, 0), 1) << "and leaves input 1";
}

}  // namespace
