// The New Network window on the headless screen shows the design it holds,
// whichever command set it: its type box names the design's type, its layer
// table has the design's layers, and Create builds what it shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/newnet_dialog.h"
#include "design/kry_settings.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/random.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "files/pattern_file_path.h"
#include "gui/window_list.h"
#include "platform/controls/controls.h"
#include "tests/support/test_workbench.h"
#include "views/matrix_view.h"

namespace {

namespace pt = plat::testing;

class NewNetworkShowsItsDesign : public WorkbenchTest {
protected:
    NewNetworkShowsItsDesign() : WorkbenchTest("sorvex-newnet-design-") {}
    void SetUp() override
    {
        WorkbenchTest::SetUp();
        if (HasFatalFailure()) return;
        SeedRandomFrom(3);
    }
    void TearDown() override
    {
        gKryVersion.value = 0;
        gKrySearchType.value = 1;
        gKryMaximumNetworks = 10;
        gKryMlp3 = 1, gKryMlp4 = 0, gKryRbf = 1, gKryLinear = 1, gKryBayesian = 0;
        WorkbenchTest::TearDown();
    }
    static void Click(const char* name, int page)
    {
        KagParameter* r = FindRecordIn(name, ":NetWizard" + std::to_string(page));
        ASSERT_TRUE(r && plat::is_window(r->control) && plat::is_enabled(r->control)) << name << " on page " << page;
        pt::click(r->control, {5, 5});
        DriveWorkbench();
    }
};

// The wizard, asked for linear networks alone, leaves a two-layer linear
// design: the window opened afterwards shows that, not the perceptron of
// three layers it showed before, and Create builds it.
TEST_F(NewNetworkShowsItsDesign, AfterTheWizardsLinearDesign)
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    ASSERT_TRUE(ChooseMenuItem("&File/New Ne&twork..."));
    KagParameter* type = KagFindParameter("newnet_type");
    KagParameter* layers = KagFindParameter("no_layers_matrix");
    ASSERT_TRUE(type && layers && plat::is_window(type->control) && MatrixModelOf(layers));
    ASSERT_EQ(plat::combo::text(type->control, plat::combo::current(type->control)), "Multilayer Perceptron");
    ASSERT_EQ(MatrixModelOf(layers)->rows, 3);
    KagCloseWindow(plat::get_parent(type->control));
    DriveWorkbench();

    gKryMaximumNetworks = 2;
    ASSERT_TRUE(ChooseMenuItem("&Train/Network &Designer Wizard..."));
    KagParameter* mode = FindRecordIn("kry_version", ":NetWizard1");
    ASSERT_TRUE(mode && mode->radioButtons.size() == 2u);
    pt::click(mode->radioButtons[1], {5, 5});  // advanced: the kinds are the user's
    DriveWorkbench();
    gKryMlp3 = gKryMlp4 = gKryRbf = gKryBayesian = 0;
    gKryLinear = 1;
    for (int page : {1, 2, 4, 6}) Click("kry_next", page);
    Click("kry_finish", 7);
    ASSERT_TRUE(gCurrentNetwork) << "the search kept a network";
    ASSERT_EQ(gNewnetType, kDesignLinear);
    ASSERT_EQ(gNewnetNoLayers, 2);

    ASSERT_TRUE(ChooseMenuItem("&File/New Ne&twork..."));
    type = KagFindParameter("newnet_type");
    layers = KagFindParameter("no_layers_matrix");
    ASSERT_TRUE(type && layers && plat::is_window(type->control) && MatrixModelOf(layers));
    EXPECT_EQ(plat::combo::text(type->control, plat::combo::current(type->control)), "Linear");
    EXPECT_EQ(MatrixModelOf(layers)->rows, 2);

    KagParameter* create = KagFindParameter("newnet_commit");
    ASSERT_TRUE(create && plat::is_window(create->control));
    pt::click(create->control, {5, 5});
    DriveWorkbench();
    ASSERT_TRUE(gCurrentNetwork);
    EXPECT_EQ(gCurrentNetwork->LayerCount(), 2);
    EXPECT_EQ(gCurrentNetwork->type, kNetLinear);
}

}  // namespace
