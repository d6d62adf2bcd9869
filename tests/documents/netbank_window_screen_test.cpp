/*
 * Brings up the network set's window through the menu of a live test workbench and checks that its
 * controls exist, then that a click on its options button opens a second window. The test puts a
 * newly allocated set in the global and refreshes the display before it chooses the menu entry.
 * Parameter records are found by name even while their window is closed, so whether a window is
 * open is read from the record's control.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "documents/netbank_manage.h"
#include "files/document_texts.h"
#include "files/netbank_index.h"
#include "gui/menu_tree.h"
#include "gui/window_list.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/matrix_view.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

class NetbankWindowScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-netbank-window-", folder), 0); }
    void TearDown() override
    {
        gCurrentNetbank.reset();
        StopTestWorkbench(folder);
    }
    // A failed assertion leaves only this helper, not the test, so the caller checks for itself
    // what the menu entry opened.
    static void Choose(const std::string& path) { ASSERT_TRUE(ChooseMenuItem(path)) << path; }
    fs::path folder;
};

TEST_F(NetbankWindowScreen, TheSetsWindowShowsItsRowsAndOpensItsOptions)
{
    gCurrentNetbank = NetbankIndexAlloc(kNetbankNewCapacity);
    ASSERT_TRUE(gCurrentNetbank);
    NetbankRefreshDisplay();
    Choose("&Train/Network &Set...");
    KagParameter* matrix = KagFindParameter("netbank_matrix");
    ASSERT_NE(matrix, nullptr);
    ASSERT_NE(MatrixViewOf(matrix), nullptr) << "the matrix control was made";
    KagParameter* verbosity = KagFindParameter("netbank_verbosity");
    ASSERT_NE(verbosity, nullptr);
    EXPECT_TRUE(plat::is_window(verbosity->control));

    KagParameter* options = KagFindParameter("netbank_options");
    ASSERT_NE(options, nullptr);
    KagParameter* capacity = KagFindParameter("netbank_maxnetworks");
    ASSERT_NE(capacity, nullptr);
    EXPECT_FALSE(plat::is_window(capacity->control)) << "the options window opens on request";
    pt::click(options->control, {5, 5});
    DriveWorkbench();
    ASSERT_TRUE(plat::is_window(capacity->control));
    EXPECT_EQ(capacity->location, ":Network Set Options");
    EXPECT_EQ(gNetbankMaxNetworks, kNetbankNewCapacity);
}

}  // namespace
