// The design's variables in the new-network dialog on the headless screen:
// whole rows chosen on the row headers with the mouse and cut with
// Shift+Delete, as a user removes variables. A cut that would leave the
// design without inputs or without outputs is refused with its own message
// and leaves every row in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/analysis_services.h"
#include "documents/pattern_commands.h"
#include "files/pattern_file_path.h"
#include "engine/core/messages.h"
#include "platform/input.h"
#include "tests/support/test_workbench.h"
#include "views/matrix_view.h"
#include "views/view_frame.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class PrepostRowsScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-prepost-rows-", folder), 0);
        gPatternFilePath = (fs::path(SORVEX_SOURCE_DIR) / "examples" / "iris.pat").string();
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
    }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        gPatternsModified = 0;
        StopTestWorkbench(folder);
    }
    static plat::Point RowHeader(int r) { return {8, (r + 1) * gMatrixCellHeight + 8}; }
    fs::path folder;
};

TEST_F(PrepostRowsScreen, CuttingEveryInputOrEveryOutputIsRefusedWithItsMessage)
{
    const struct {
        const char* what;
        int first, last;  // rows chosen on the headers; iris: rows 0-3 inputs, row 4 the output
        int message;      // 0: the rows go
        int inputs, outputs;
    } cases[] = {
        {"every input", 0, 3, 205, 4, 1},
        {"the output", 4, 4, 206, 4, 1},
        {"inputs and the output", 2, 4, 206, 4, 1},
        {"two inputs", 1, 2, 0, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ChooseMenuItem("&File/New Ne&twork..."));
        KagParameter* matrix = KagFindParameter("newnet_prepost_matrix");
        ASSERT_TRUE(matrix && MatrixViewOf(matrix));
        MatrixRefresh(matrix);
        DriveWorkbench();
        ASSERT_EQ(gNewnetInputs, 4);
        ASSERT_EQ(gNewnetOutputs, 1);
        const plat::Window frame = MatrixFrameWindow(matrix);
        // The first row's header, then Shift+Down to the last row.
        pt::click(frame, RowHeader(c.first));
        DriveWorkbench();
        pt::key_down(plat::key::shift);
        for (int r = c.first; r < c.last; ++r) pt::key(frame, plat::key::down);
        std::string box;
        if (c.message)
            pt::answer_modal([&box](plat::Window b) {
                box = pt::message_box_text(b);
                plat::destroy_window(b);
            });
        pt::key(frame, plat::key::del);
        pt::key_up(plat::key::shift);
        DriveWorkbench();
        EXPECT_EQ(box, c.message ? MsgText(c.message) : "");
        EXPECT_EQ(gNewnetInputs, c.inputs);
        EXPECT_EQ(gNewnetOutputs, c.outputs);
        EXPECT_EQ(MatrixModelOf(matrix)->rows, c.inputs + c.outputs);
        EXPECT_EQ(pt::modal_answers_left(), 0);
        KagCloseRecordWindow(matrix);
        DriveWorkbench();
    }
}

}  // namespace
