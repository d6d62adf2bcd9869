// The clip button of every kind of view, on the headless screen: the text the
// status line shows with its tip says what a click copies, and a click
// copies just that (a table its text, a chart its picture and its text,
// a drawing its picture).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gui/status_bar.h"
#include "platform/controls/controls.h"
#include "platform/services/clipboard.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "views/bar_chart.h"
#include "views/canvas_view.h"
#include "views/matrix_layout.h"
#include "views/shell_window.h"

namespace {

namespace pt = plat::testing;

class ClipDescriptions : public IrisWorkbenchTest {
protected:
    ClipDescriptions() : IrisWorkbenchTest("sorvex-clip-descriptions-", 5) {}
};

TEST_F(ClipDescriptions, TheClipButtonSaysWhatItCopies)
{
    const struct {
        const char* kind;
        const char* window;  // the menu path that opens it
        const char* update;  // a button that fills the view first, if any
        std::function<plat::Window()> clip;
        const char* said;  // the words of the description for this kind
        bool text, picture;
    } views[] = {
        {"a table", "&Patterns/&Pattern Set...", nullptr,
         [] { return MatrixViewOf(KagFindParameter("pattern_matrix"))->clipButton; }, "a table as text", true, false},
        {"a chart", "&Statistics/Wei&ght Histogram...", "weight_bar_update",
         [] { return BarChartViewOf(KagFindParameter("weight_bar"))->clipButton; }, "a chart as a picture and as text",
         true, true},
        {"a drawing", "&Statistics/&Network...", nullptr,
         [] { return CanvasStateOf(KagFindParameter("net_display"))->clipButton; }, "other views as a picture",
         false, true},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.kind);
        ASSERT_TRUE(ChooseMenuItem(v.window));
        if (v.update) {
            KagParameter* update = FindRecordIn(v.update, v.window);
            ASSERT_TRUE(update && plat::is_window(update->control));
            pt::click(update->control, {5, 5});
            DriveWorkbench();
        }
        const plat::Window clip = v.clip();
        ASSERT_TRUE(plat::is_window(clip));
        // the pointer rests on the button until its tip shows
        pt::move_pointer(clip, {5, 5});
        DriveWorkbench();
        pt::advance(plat::tooltip::initial_delay_ms + 10);
        DriveWorkbench();
        ASSERT_TRUE(plat::is_visible(gTooltipWindow));
        const std::string said = plat::get_window_text(gStatusText);
        EXPECT_NE(said.find(v.said), std::string::npos) << said;

        ASSERT_TRUE(plat::clipboard_open());
        plat::clipboard_empty();
        plat::clipboard_close();
        pt::click(clip, {5, 5});
        DriveWorkbench();
        EXPECT_EQ(plat::clipboard_has(plat::ClipboardFormat::Text), v.text);
        EXPECT_EQ(plat::clipboard_has(plat::ClipboardFormat::Bitmap), v.picture);
        EXPECT_EQ(plat::clipboard_has(plat::ClipboardFormat::EnhMetafile), v.picture);
        pt::move_pointer(plat::get_parent(clip), {1, 1});
        DriveWorkbench();
    }
}

}  // namespace
