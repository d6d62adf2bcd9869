// A second instance of the workbench, started while a long session runs,
// sweeps up what killed sessions left in the temporary folder. The live
// session's working files are made anew under their names all the time (a
// new or opened network set, the designer's set); however old they have
// grown, the second instance must leave every one of them alone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "design/kry_settings.h"
#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "engine/core/bin_file.h"
#include "files/binary_network_record.h"
#include "files/netbank_index.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;

void AgeTwoDays(const std::string& file)
{
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(48));
}

// Starts the real program beside the test's own, in a folder of its own
// without a message file: it sweeps the temporary folder as every start
// does, then ends for want of its texts.
void StartASecondInstance()
{
    const fs::path second = fs::temp_directory_path() / ("sorvex-second-" + std::to_string(getpid()));
    fs::remove_all(second);
    fs::create_directories(second);
    for (const auto& entry : fs::directory_iterator(SORVEX_PROGRAM_DIR))
        if (entry.path().extension() == ".so" || entry.path().filename() == "sorvex")
            fs::copy_file(entry.path(), second / entry.path().filename());
    const std::string command = "cd '" + second.string() +
                                "' && SORVEX_SCREEN=headless SORVEX_REGISTRY=registry ./sorvex "
                                ">/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitNoMessageFile) << "it started and ended as expected";
    fs::remove_all(second);
}

// Every network of the current set, read back from the working file.
void ExpectEveryNetworkReadBack(int count)
{
    ASSERT_TRUE(gCurrentNetbank);
    ASSERT_TRUE(fs::exists(gNetbankWorkFile)) << "the working file is gone";
    ASSERT_EQ(gCurrentNetbank->count, count);
    for (int i = 0; i < count; ++i) EXPECT_TRUE(NetbankReadEntry(*gCurrentNetbank, i)) << "network " << i + 1;
}

void AddToTheSet(int times)
{
    for (int i = 0; i < times; ++i) ASSERT_EQ(NetbankAddCurrent(nullptr), 1);
}

class LiveSessionFiles : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-live-files-", folder), 0); }
    void TearDown() override
    {
        gNetbankModified = gNetworkModified = gPatternsModified = 0;
        StopTestWorkbench(folder);
    }
    fs::path folder;
};

TEST_F(LiveSessionFiles, ASecondInstanceLeavesTheNetworkSetOfALiveSessionAlone)
{
    // Opening a pattern file without a set beside it starts an empty set: its working file is made anew.
    OpenIrisWithPerceptron(folder, 3);
    AddToTheSet(2);
    AgeTwoDays(gNetbankWorkFile);
    StartASecondInstance();
    ExpectEveryNetworkReadBack(2);

    // A set saved and opened again is copied into the working file anew.
    gNetworkFilePath = (folder / "kept.bnt").string();
    gNetworkFileType = 0;
    ASSERT_EQ(NetworkSaveFile(gNetworkFilePath), 1);
    gNetworkFileType = 0;
    ASSERT_EQ(NetbankLoadFile(), 1);
    ASSERT_TRUE(gCurrentNetwork);
    AddToTheSet(1);
    AgeTwoDays(gNetbankWorkFile);
    StartASecondInstance();
    ExpectEveryNetworkReadBack(3);

    // A new network set from the File menu empties it anew.
    gNetbankModified = gNetworkModified = 0;
    ASSERT_TRUE(ChooseMenuItem("&File/&New Network Set"));
    fs::create_directories(folder / "again");
    OpenIrisWithPerceptron(folder / "again", 4);
    AddToTheSet(2);
    AgeTwoDays(gNetbankWorkFile);
    StartASecondInstance();
    ExpectEveryNetworkReadBack(2);
}

TEST_F(LiveSessionFiles, ASecondInstanceLeavesTheDesignersSetOfALiveSessionAlone)
{
    OpenIrisWithPerceptron(folder, 3);
    const std::string workFile = gKryTempNetbankFile;
    ASSERT_FALSE(workFile.empty());
    // Every search starts its set afresh in the same file.
    for (int search = 0; search < 2; ++search) {
        SCOPED_TRACE("search " + std::to_string(search + 1));
        ASSERT_EQ(KryCreateTempNetbank(), 1);
        ASSERT_EQ(gKryTempNetbankFile, workFile);
        ASSERT_EQ(NetbankAddNetwork(*gKryTempNetbank, gKryTempNetbankFile, nullptr, 1), 1);
        ASSERT_EQ(gKryTempNetbank->count, 1);
        AgeTwoDays(gKryTempNetbankFile);
        StartASecondInstance();
        ASSERT_TRUE(fs::exists(gKryTempNetbankFile)) << "the designer's set is gone";
        ASSERT_EQ(BinOpenRead(gKryTempNetbankFile), 1);
        EXPECT_TRUE(NetReadBinary(gKryTempNetbank->startOffset[0]));
        BinClose();
    }
    KryCloseTempNetbank();
}

}  // namespace
