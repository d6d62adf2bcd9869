/*
 * Exercises the long-variable questions, the registry reads and the title and cursor globals
 * without starting the workbench. There is no fixture, so each test prepares what it needs: the
 * first loads the message texts and option lists and lets a recorder answer the questions, the
 * second points SORVEX_REGISTRY at a file named after the process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/option_lists.h"
#include "engine/core/messages.h"
#include "gui/long_var_panel.h"
#include "gui/registry_settings.h"
#include "gui/shell_globals.h"
#include "tests/support/sink_recorder.h"

namespace {

TEST(LongVarPanel, AsksThroughTheSinkWhileNoWindowExists)
{
    ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
    LoadOptionLists();
    SinkRecorder rec;
    // The sink's answer is translated, not passed on: 3 comes back from the import question as 1,
    // and 1 from the export question as 0.
    rec.answer = 3;
    EXPECT_EQ(LongVarAskImport(), 1);
    rec.answer = 1;
    EXPECT_EQ(LongVarAskExport2(), 0);
    ASSERT_EQ(rec.shown.size(), 2u);
    EXPECT_EQ(rec.shown[0].kind, MessageKind::OkCancel);
    EXPECT_FALSE(rec.shown[0].caption.empty());
    EXPECT_EQ(gBadNomDisplay, 1);
}

TEST(Registry, ReadsTheDefaultValueAndFindsThePackage)
{
    const std::string store = testing::TempDir() + "sorvex-registry-test-" + std::to_string(getpid());
    std::remove(store.c_str());
    setenv("SORVEX_REGISTRY", store.c_str(), 1);
    // Starts non-empty so that the read of a missing key is seen to clear it.
    std::string value = "stale";
    RegReadString("Software\\Sorvex\\LongVarMess", value, plat::RegistryRoot::ClassesRoot);
    EXPECT_EQ(value, "");
    ASSERT_TRUE(plat::registry_write_string(plat::RegistryRoot::ClassesRoot, "Software\\Sorvex\\LongVarMess", "off"));
    RegReadString("Software\\Sorvex\\LongVarMess", value, plat::RegistryRoot::ClassesRoot);
    EXPECT_EQ(value, "off");
    // A long program folder comes back whole, never cut to a fixed buffer.
    const std::string longDir = "/srv/" + std::string(400, 'd');
    // 5 characters and 400 letters make a value of 405.
    ASSERT_TRUE(plat::registry_write_string(plat::RegistryRoot::ClassesRoot, "Software\\Sorvex\\IniDir4", longDir));
    RegReadString("Software\\Sorvex\\IniDir4", value, plat::RegistryRoot::ClassesRoot);
    EXPECT_EQ(value, longDir);
    ASSERT_TRUE(plat::registry_write_string(plat::RegistryRoot::ClassesRoot, "QUANTIVERA\\IniDir", "/opt/pkg"));
    QvaForgetPackageAnswer();  // as a new run of the program starts
    EXPECT_EQ(QvaPackageInstalled(), 1);
    std::remove(store.c_str());
}

TEST(ShellGlobals, TitlesAndCursor)
{
    SetMainWindowTitle("Sorvex - cases");
    EXPECT_EQ(gMainWindowTitle, "Sorvex - cases");
    SetWaitCursor(1);
    EXPECT_EQ(gWaitCursor.on, 1);
    // Besides checking the way back, this leaves the shared cursor state off for later tests.
    SetWaitCursor(0);
    EXPECT_EQ(gWaitCursor.on, 0);
}

}  // namespace
