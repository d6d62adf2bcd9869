// The automatic designer's captions on the headless screen: they name the
// designed network in the windows it opens, and again when they are opened
// anew, whether or not they were open when the design ran.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/network/net_types.h"
#include "engine/training/training_params.h"
#include "files/pattern_file_path.h"
#include "gui/window_list.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;

class DesignerCaptionsScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-designer-captions-", folder), 0);
        // The budget is a global shared with other tests, so it is kept here and put back in
        // TearDown; three trials keep the design short.
        iterations = gAndIterations;
        gAndIterations = 3;
        gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
    }
    void TearDown() override
    {
        gAndIterations = iterations;
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gPatternsModified = gNetworkModified = gNetbankModified = 0;
        StopTestWorkbench(folder);
    }
    // Goes from the parameter's name to its record and from the record's location to the window.
    // An unknown name or a closed window gives a marker text, so a failed comparison shows that no
    // window was there.
    static std::string CaptionOfWindowHolding(const char* name)
    {
        KagParameter* record = KagFindParameter(name);
        const plat::Window w = record ? KagWindowHandleByName(record->location) : plat::Window{};
        return plat::is_window(w) ? plat::get_window_text(w) : std::string("(not open)");
    }
    fs::path folder;
    int iterations = 0;
};

TEST_F(DesignerCaptionsScreen, TheDesignedNetworksCaptionIsKeptInItsWindows)
{
    for (bool openBefore : {false, true}) {
        SCOPED_TRACE(openBefore ? "the Network window open" : "the Network window closed");
        KagParameter* display = KagFindParameter("net_display");
        ASSERT_NE(display, nullptr);
        // The first pass closes the window if it is open. That pass ends with the window opened
        // again, so the second chooses the menu item while it is still there.
        if (openBefore) ASSERT_TRUE(ChooseMenuItem("&Statistics/&Network..."));
        else if (KagWindowHandleByName(display->location)) KagCloseRecordWindow(display);
        DriveWorkbench();
        ASSERT_TRUE(ChooseMenuItem("&Train/&Automatic Designer..."));
        KagParameter* run = KagFindParameter("and_run");
        ASSERT_TRUE(run && plat::is_window(run->control));
        plat::testing::click(run->control, {5, 5});
        DriveWorkbench();
        ASSERT_TRUE(gCurrentNetwork);
        const std::string type = NetTypeDisplayName(gCurrentNetwork->type);
        // Which type wins is up to the search, so the expected caption is built from the network
        // actually left current.
        const std::string designed = MsgFormat(347, {type.c_str()});
        EXPECT_EQ(CaptionOfWindowHolding("net_display"), designed) << "the window the design opens";

        // A caption set only on the window the design opened would be lost here; the new window
        // must get it from what was kept.
        KagCloseRecordWindow(display);
        DriveWorkbench();
        ASSERT_TRUE(ChooseMenuItem("&Statistics/&Network..."));
        EXPECT_EQ(CaptionOfWindowHolding("net_display"), designed) << "opened again";
        // Cleared so that the next pass does not start with a network marked as modified.
        gNetworkModified = gNetbankModified = 0;
    }
}

}  // namespace
