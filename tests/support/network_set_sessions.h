#pragma once
// The network set's working file across sessions: a workbench started with a
// temporary folder of the test's own, so that the working files a start finds
// there, and the ones a session leaves, are the test's alone.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "documents/netbank_manage.h"
#include "files/netbank_work_file.h"
#include "gui/kag_parameter.h"
#include "platform/dialogs/message_box.h"
#include "platform/services/stale_files.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"

// A click on a parameter's control, as the user gives it.
inline void ClickParameter(const char* name)
{
    KagParameter* record = KagFindParameter(name);
    ASSERT_TRUE(record && plat::is_window(record->control)) << name << " is not shown";
    plat::testing::click(record->control, {5, 5});
    DriveWorkbench();
}

// Answers the next box with the answer and keeps its text.
inline void AnswerBox(std::vector<std::string>& texts, int answer = plat::answer_ok)
{
    plat::testing::answer_modal([&texts, answer](plat::Window box) {
        texts.push_back(plat::testing::message_box_text(box));
        plat::testing::click(plat::testing::message_box_button(box, answer), {5, 5});
    });
}

// The working files of sessions in the folder.
inline std::vector<std::filesystem::path> WorkFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (plat::is_made_name(entry.path().filename().string(), kNetbankWorkFilePrefix)) files.push_back(entry.path());
    return files;
}

// Opens the iris flowers with a perceptron of three hidden units and adds it
// three times to the set from the set's window.
inline void AddThreeIrisNetworksToTheSet(const std::filesystem::path& folder)
{
    OpenIrisWithPerceptron(folder, 3);
    ASSERT_TRUE(ChooseMenuItem("&Train/Network &Set..."));
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(ClickParameter("netbank_addnet"));
    ASSERT_EQ(gCurrentNetbank->count, 3);
}

// A test whose workbench keeps its working files in `temp`, a folder of the
// test's own. Its program folder is made in the run's temporary folder,
// outside `temp`; TMPDIR then names `temp` for the start, and the run's
// folder again at the end, when `temp` goes. With a child marker the test
// runs only in the test program, not in the sessions it starts of itself
// (which have that variable set).
class NetworkSetSessionTest : public ::testing::Test {
protected:
    NetworkSetSessionTest(const char* tempStem, const char* programStem, const char* childMarker = nullptr)
        : tempStem_(tempStem), programStem_(programStem), childMarker_(childMarker)
    {
    }
    bool InSession() const { return childMarker_ && std::getenv(childMarker_) != nullptr; }
    void SetUp() override
    {
        if (InSession()) GTEST_SKIP() << "runs in the test program, not in its sessions";
        const char* tmp = std::getenv("TMPDIR");
        oldTmp = tmp ? tmp : "";
        temp = std::filesystem::temp_directory_path() / (std::string(tempStem_) + std::to_string(getpid()));
        std::filesystem::remove_all(temp);
        std::filesystem::create_directories(temp);
    }
    void TearDown() override
    {
        if (InSession()) return;
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        if (started) StopTestWorkbench(folder);
        setenv("TMPDIR", oldTmp.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(temp, ec);
    }
    // The program folder made, then TMPDIR pointed at `temp` for the start
    // on a fresh headless screen.
    void Prepare()
    {
        setenv("TMPDIR", oldTmp.c_str(), 1);
        PrepareTestProgramFolder(programStem_, folder);
        setenv("TMPDIR", temp.c_str(), 1);
        plat::testing::reset({1024, 768});
    }
    // Starts the workbench; with offers, the box the start shows (a recovery
    // offered) is answered Yes and its text kept there.
    void Start(std::vector<std::string>* offers = nullptr)
    {
        Prepare();
        if (offers) AnswerBox(*offers, plat::answer_yes);
        ASSERT_EQ(KagStartUp(""), 0);
        started = true;
        DriveWorkbench();
    }
    std::string oldTmp;
    std::filesystem::path temp, folder;
    bool started = false;

private:
    const char* tempStem_;
    const char* programStem_;
    const char* childMarker_;
};
