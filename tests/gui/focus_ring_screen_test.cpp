// One focus ring at a time: in the windows with two buttons side by side, a
// button the focus leaves is drawn again without its dotted ring, so that
// the user sees which button Enter presses. Read from the screen's pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/kag_parameter.h"
#include "gui/window_list.h"
#include "platform/controls/controls.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class FocusRing : public IrisWorkbenchTest {
protected:
    FocusRing() : IrisWorkbenchTest("sorvex-focus-ring-") {}
};

// The ring is a grey dotted frame four pixels inside the button: its top line.
bool ShowsRing(plat::Window button)
{
    const plat::Rect c = plat::get_client_rect(button);
    for (int x = 5; x < c.width() - 5; ++x)
        if (pt::client_pixel(button, {x, 4}) == plat::rgb(128, 128, 128)) return true;
    return false;
}

TEST_F(FocusRing, AButtonTheFocusLeavesLosesItsRing)
{
    const struct {
        const char* window;
        const char* first;
        const char* second;
    } pairs[] = {
        {"&File/New Ne&twork...", "newnet_advise", "newnet_commit"},
        {"&Train/Network &Set...", "netbank_addnet", "netbank_replacenet"},
        {"&Run/&One-off Case...", "oneoff_test", "oneoff_clear"},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.window);
        ASSERT_TRUE(ChooseMenuItem(p.window));
        KagParameter* first = FindRecordIn(p.first, p.window);
        KagParameter* second = FindRecordIn(p.second, p.window);
        ASSERT_TRUE(first && plat::is_window(first->control) && second && plat::is_window(second->control));
        // the focus on the first, as Tab brings it there, then on the second
        plat::set_focus(first->control);
        DriveWorkbench();
        EXPECT_TRUE(ShowsRing(first->control));
        EXPECT_FALSE(ShowsRing(second->control));
        plat::set_focus(second->control);
        DriveWorkbench();
        EXPECT_TRUE(ShowsRing(second->control));
        EXPECT_FALSE(ShowsRing(first->control));
        // and Tab takes it on: the second keeps no ring when it is not a button's turn
        pt::key(second->control, plat::key::tab);
        DriveWorkbench();
        if (plat::get_focus() != second->control) {
            EXPECT_FALSE(ShowsRing(second->control));
        }
        KagCloseWindow(KagWindowHandleByName(p.window));
        DriveWorkbench();
    }
}

}  // namespace
