/*
 * Runs the option handlers and the registry loading against a store file that belongs to the
 * running test alone. The fixture names that file in SORVEX_REGISTRY, so the settings code and the
 * tests' own registry calls meet in the same place. A test sets a global or writes a key, runs
 * handlers found by name in the binding table, compares the stored text, and restarts to see what
 * loading yields. The settings are globals shared by the whole process, which is why TearDown has
 * to put them back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "gui/binding_table.h"
#include "gui/long_var_panel.h"
#include "gui/registry_settings.h"
#include "gui/shell_globals.h"
#include "gui/shell_texts.h"

namespace {

using plat::RegistryRoot;

// Each test has a registry store of its own, empty at the start.
class Settings : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps runs of other checkouts on this machine apart.
        store = testing::TempDir() + "sorvex-settings-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name();
        // Normally there is nothing to remove and the failure is ignored; a file left under a
        // reused process id would otherwise bring old keys into the test.
        std::remove(store.c_str());
        setenv("SORVEX_REGISTRY", store.c_str(), 1);
        savedProgramDir = gProgramDir;
    }
    void TearDown() override
    {
        std::remove(store.c_str());
        gProgramDir = savedProgramDir;
        // Other tests meet the defaults of a first run.
        SorvexResetSettings();
    }
    // Every setting scrambled, then read again as a new run would.
    void Restart()
    {
        // 7 is neither on nor off, so a 0 or 1 seen after a restart was set by the loading and is
        // not left over.
        gLongVarMessages = gBadNomDisplay = gStartupOpenDataset = gOpenLaunchWizard = gKryDetailShown = gColorUnits = 7;
        gQuantiveraExport.value = 7;
        LoadRegistrySettings();
    }
    static std::string Stored(const char* key)
    {
        // Reads past the settings code, so a test sees the very text a handler wrote.
        return plat::registry_read_string(RegistryRoot::ClassesRoot, std::string("Software\\Sorvex\\") + key);
    }
    static int Run(const char* name)
    {
        KaParameter* row = KagBindingByName(name);
        // An ASSERT needs a void function, so a missing row is only recorded here and the next
        // line guards against the null pointer.
        EXPECT_NE(row, nullptr) << name;
        return row && row->handler ? row->handler(row) : -1;
    }
    std::string store;
    std::string savedProgramDir;
};

TEST_F(Settings, WithNoKeysEveryOptionIsOnAndTheTransferDirect)
{
    Restart();
    EXPECT_EQ(gLongVarMessages, 1);
    EXPECT_EQ(gBadNomDisplay, 1);
    EXPECT_EQ(gStartupOpenDataset, 1);
    EXPECT_EQ(gOpenLaunchWizard, 1);
    EXPECT_EQ(gKryDetailShown, 1);
    EXPECT_EQ(gColorUnits, 1);
    EXPECT_EQ(gQuantiveraExport.value, 0);
}

TEST_F(Settings, SwitchesWrittenByTheirHandlersAreFoundAfterARestart)
{
    struct Case {
        const char* name;
        int* storage;
        const char* key;
    };
    const Case cases[] = {
        {"longvar_display", &gLongVarMessages, "LongVarMess"},
        {"badnom_display", &gBadNomDisplay, "BadNomMess"},
        {"startup_open_dataset", &gStartupOpenDataset, "StartupOpen"},
        {"open_dataset_launch_wizard", &gOpenLaunchWizard, "OpenLaunchWizard"},
    };
    for (const Case& c : cases) {
        // The event road has stored the switch before the handler runs.
        *c.storage = 0;
        EXPECT_EQ(Run(c.name), 0);
        EXPECT_EQ(Stored(c.key), "off") << c.name;
        // The handler takes no value, so the row has to point at the same global that was just
        // changed.
        EXPECT_EQ(KagBindingByName(c.name)->storage, c.storage) << c.name;
    }
    gQuantiveraExport.value = 1;
    Run("quantivera_export");
    EXPECT_EQ(Stored("QuantiveraTransfer"), "Datafile");
    // Four zeros and a transfer of 1 are the opposite of what an empty store gives, so only values
    // read from the store can pass.
    Restart();
    for (const Case& c : cases) EXPECT_EQ(*c.storage, 0) << c.name;
    EXPECT_EQ(gQuantiveraExport.value, 1);

    // Turning one switch on again must leave its neighbours alone: LongVarMess still loads as 0.
    gBadNomDisplay = 1;
    Run("badnom_display");
    gQuantiveraExport.value = 0;
    Run("quantivera_export");
    EXPECT_EQ(Stored("QuantiveraTransfer"), "Direct");
    Restart();
    EXPECT_EQ(gBadNomDisplay, 1);
    EXPECT_EQ(gLongVarMessages, 0);
    EXPECT_EQ(gQuantiveraExport.value, 0);
}

TEST_F(Settings, MenuTogglesFlipWriteAndSurviveARestart)
{
    Restart();
    // Nothing is stored in the global beforehand: this handler flips it itself, from the loaded 1
    // to 0 and on the second run back to 1.
    Run("color_units");
    EXPECT_EQ(gColorUnits, 0);
    EXPECT_EQ(Stored("ColorUnits"), "off");
    Run("color_units");
    EXPECT_EQ(gColorUnits, 1);
    EXPECT_EQ(Stored("ColorUnits"), "on");
    Run("kry_detail");
    Restart();
    EXPECT_EQ(gKryDetailShown, 0);
    EXPECT_EQ(gColorUnits, 1);
}

TEST_F(Settings, ValuesCompareExactlyAndDamagedValuesAreRefused)
{
    ASSERT_TRUE(plat::registry_write_string(RegistryRoot::ClassesRoot, "Software\\Sorvex\\LongVarMess", "Off"));
    ASSERT_TRUE(
        plat::registry_write_string(RegistryRoot::ClassesRoot, "Software\\Sorvex\\QuantiveraTransfer", "datafile"));
    Restart();
    EXPECT_EQ(gLongVarMessages, 1) << "\"Off\" is not \"off\"";
    EXPECT_EQ(gQuantiveraExport.value, 0);

    // A value holding a NUL would end early where a terminator is looked
    // for, and a huge one is no setting: both read as missing.
    std::string value = "stale";
    // The explicit length 12 (3 for "off", 1 for the NUL, 8 for "trailing") is needed because a
    // string built from the literal alone would stop at the NUL.
    ASSERT_TRUE(plat::registry_write_string(RegistryRoot::ClassesRoot, "Software\\Sorvex\\BadNomMess",
                                            std::string("off\0trailing", 12)));
    RegReadString("Software\\Sorvex\\BadNomMess", value, RegistryRoot::ClassesRoot);
    EXPECT_EQ(value, "");
    // 2 is also the answer for a key that was never written, as the last check of this test shows;
    // 0 means the value was read.
    EXPECT_EQ(RegReadDefaultValue(RegistryRoot::ClassesRoot, "Software\\Sorvex\\BadNomMess", value), 2);
    Restart();
    EXPECT_EQ(gBadNomDisplay, 1);

    const std::string tooLong(kRegistryValueLimit + 1, 'd');
    ASSERT_TRUE(plat::registry_write_string(RegistryRoot::ClassesRoot, "Software\\Sorvex\\IniDir4", tooLong));
    gProgramDir = "/kept";
    LoadRegistrySettings();
    EXPECT_EQ(gProgramDir, "/kept");
    // The slash and limit - 1 letters make exactly the limit, the longest value still accepted,
    // while one byte more left "/kept" in place.
    const std::string longest = "/" + std::string(kRegistryValueLimit - 1, 'd');
    ASSERT_TRUE(plat::registry_write_string(RegistryRoot::ClassesRoot, "Software\\Sorvex\\IniDir4", longest));
    LoadRegistrySettings();
    EXPECT_EQ(gProgramDir, longest);
    EXPECT_EQ(RegReadDefaultValue(RegistryRoot::ClassesRoot, "Software\\Sorvex\\IniDir4", value), 0);
    EXPECT_EQ(value, longest);
    EXPECT_EQ(RegReadDefaultValue(RegistryRoot::ClassesRoot, "Software\\Sorvex\\Nothing", value), 2);
    EXPECT_EQ(value, "");
}

TEST_F(Settings, StartupDirectorySavedAndRestoredWhenItStillExists)
{
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const fs::path dir = fs::path(testing::TempDir()) / "sorvex-startup-dir";
    fs::create_directories(dir);
    fs::current_path(dir);
    SaveStartupDirectory();
    fs::current_path(before);
    RestoreStartupDirectory();
    // The current path comes back with symbolic links resolved, and the temporary folder may be
    // reached through one, so the expected side is made canonical too.
    EXPECT_EQ(fs::current_path(), fs::canonical(dir));
    fs::current_path(before);
    fs::remove(dir);
    RestoreStartupDirectory();
    EXPECT_EQ(fs::current_path(), before) << "a folder that is gone leaves the current one";
}

}  // namespace
