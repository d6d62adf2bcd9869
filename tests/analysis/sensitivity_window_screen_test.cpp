// The sensitivity window on the headless screen: Update fills its matrix with
// a column per input and the training and verification figures.
#include <gtest/gtest.h>

#include <filesystem>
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

class SensitivityWindow : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-sensitivity-", folder), 0); }
    void TearDown() override
    {
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        StopTestWorkbench(folder);
    }
    fs::path folder;
};

TEST_F(SensitivityWindow, UpdateShowsARankErrorAndRatioPerInput)
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    ASSERT_EQ(NewNetworkBuild(), 1);
    KagRefreshAllControls();
    DriveWorkbench();
    ASSERT_TRUE(ChooseMenuItem("&Statistics/&Sensitivity..."));
    KagParameter* update = KagFindParameter("sensitivity_update");
    KagParameter* matrix = KagFindParameter("sensitivity_matrix");
    ASSERT_TRUE(update && matrix && MatrixViewOf(matrix));
    pt::click(update->control, {5, 5});
    DriveWorkbench();
    MatrixModel* m = MatrixModelOf(matrix);
    ASSERT_EQ(m->columns, 4) << "one column per input";
    ASSERT_EQ(m->rows, 6) << "training and verification";
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(*m->cell(m, 0 * 4 + c), gSensTrainRank[std::size_t(c)]);
        EXPECT_EQ(*m->cell(m, 1 * 4 + c), gSensTrainError[std::size_t(c)]);
        EXPECT_EQ(*m->cell(m, 2 * 4 + c), gSensTrainRatio[std::size_t(c)]);
        EXPECT_EQ(*m->cell(m, 4 * 4 + c), gSensVerifyError[std::size_t(c)]);
    }
    EXPECT_EQ(m->columnName(m, 0), gCurrentNetwork->io.names[0]);
    EXPECT_EQ(m->colour(0, 0, 0), 0);
    EXPECT_EQ(m->colour(4, 0, 0), 4);
}

}  // namespace
