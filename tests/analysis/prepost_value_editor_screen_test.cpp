// The value editor opened from the pre/post-processing window works on the
// current network's variables; it outlives that network, and what is typed
// into it afterwards reaches the network open then, never the one that went.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "documents/nominal_editor.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "gui/event_road.h"
#include "gui/menu_tree.h"
#include "platform/menus/menu.h"
#include "platform/input.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/matrix_input.h"
#include "views/matrix_view.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

plat::Point Centre(const plat::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class PrepostValueEditorScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-prepost-values-", folder), 0);
        OpenIrisWithPerceptron(folder, 4);
    }
    void TearDown() override
    {
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gPatternsModified = gNetworkModified = 0;
        StopTestWorkbench(folder);
    }
    // Right-clicks the row header of the conversion matrix and picks its one item.
    static void EditRowType(int row)
    {
        KagParameter* matrix = KagFindParameter("norm_factors_matrix");
        ASSERT_TRUE(matrix && MatrixViewOf(matrix));
        pt::answer_modal([](plat::Window) {
            const plat::Window popup = pt::open_menu_windows().front();
            pt::click(popup, plat::screen_to_client(popup, Centre(pt::menu_window_item_rect(popup, 0))));
        });
        pt::advance(1000);
        pt::click(MatrixViewOf(matrix)->frame, {8, (row + 1) * gMatrixCellHeight + 8}, 2);
        DriveWorkbench();
        ASSERT_EQ(pt::modal_answers_left(), 0);
    }
    fs::path folder;
};

TEST_F(PrepostValueEditorScreen, ANetworkReplacedOrClosedUnderTheWindowIsFollowed)
{
    ASSERT_TRUE(ChooseMenuItem("&Train/&Pre- and Post-processing..."));
    EditRowType(4);  // the species, the output
    ASSERT_EQ(gAttributeNo, 5);
    EXPECT_EQ(gAttributeNoNoms, 3);

    // Another network built in the old one's place while the window stays open.
    // Built as the new-network dialog's button builds it, which then closes
    // that button's window; none was clicked here, so none closes.
    gLastClickedControl = {};
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 2;
    ASSERT_EQ(NewNetworkBuild(), 1);
    DriveWorkbench();
    const Network& net = *gCurrentNetwork;
    EXPECT_EQ(gAttributeVariableCount, net.io.Variables()) << "the fields follow the new network";
    TypeIntoControl("attribute_no", "5");
    TypeIntoControl("attribute_label", "setosa flowers");
    ASSERT_GE(net.io.nominalValues.size(), 5u);
    EXPECT_EQ(net.io.nominalValues[4].front(), "setosa flowers") << "the open network's values took the text";
    gNetworkModified = 0;

    // No network: nothing left to edit, and typing changes nothing.
    ASSERT_TRUE(ChooseMenuItem("&File/&Close Network"));
    ASSERT_FALSE(gCurrentNetwork);
    EXPECT_EQ(gAttributeLists, nullptr);
    EXPECT_EQ(gAttributeNoNoms, 0);
    TypeIntoControl("attribute_value", "3");
    TypeIntoControl("attribute_name", "GONE");
    EXPECT_EQ(gAttributeLists, nullptr);
}

}  // namespace
