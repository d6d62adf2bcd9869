// The layout file named on the command line: "config" with two blanks
// before the name names no file, and the workbench starts, as it does
// without its layout file, on its built-in records alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/menu_tree.h"
#include "tests/support/test_workbench.h"

namespace {

TEST(ConfigWord, AnEmptyLayoutNameStartsOnTheBuiltInRecords)
{
    std::filesystem::path folder;
    PrepareTestProgramFolder("sorvex-config-word-", folder);
    plat::testing::reset({1024, 768});
    EXPECT_EQ(KagStartUp("config  my.lay"), 0) << "the frame is up";
    DriveWorkbench();
    EXPECT_TRUE(plat::is_window(gMainWindow));
    EXPECT_FALSE(KagMenuFind("&Train/&Back Propagation...")) << "no record of the layout file";
    EXPECT_FALSE(gKagParameters.empty()) << "the built-in records";
    StopTestWorkbench(folder);
}

}  // namespace
