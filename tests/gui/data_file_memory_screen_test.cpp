// Opening a data file when memory runs short: whichever allocation of the
// read is the first to fail (and every one after it, as a heap exhausted
// for good fails), the read ends with message 20, leaves no half-read set
// behind, and the session goes on to read the file once memory is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/report.h"
#include "files/pattern_file_path.h"
#include "gui/event_road.h"
#include "gui/startup.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/alloc_probe.h"
#include "tests/support/procedure_window.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;

// The numbers of the boxes shown, kept without allocating: the heap may be
// exhausted while they are shown.
int gShownNumbers[64];
int gShownCount = 0;
void (*gErrorBox)(const char*) = nullptr;
void (*gStopBox)(const char*) = nullptr;

void Keep()
{
    if (gShownCount < 64) gShownNumbers[gShownCount++] = gShownMessageNumber;
}
void KeepError(const char* text)
{
    Keep();
    gErrorBox(text);
}
void KeepStop(const char* text)
{
    Keep();
    gStopBox(text);
}
bool Shown20()
{
    return std::find(gShownNumbers, gShownNumbers + gShownCount, 20) != gShownNumbers + gShownCount;
}

// A window whose user message opens gPatternFilePath as the open command
// does, inside the workbench's own loop (whose boundary turns an escaped
// bad_alloc into message 20).
plat::Result Opener(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    if (message == plat::msg::user) {
        PatLoadByExtension();
        return 0;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}

// OK while the files are made (value texts cut to the data file's 8
// characters), Cancel while they are read (no data file kept beside the text).
int gOkCancelAnswer = 3;
int AnswerOkCancel(const char*, const char*) { return gOkCancelAnswer; }
int AnswerNo(const char*, const char*) { return 2; }

// The boxes kept and the questions answered while it lives.
struct KeptBoxes {
    const EngineHooks hooks = gEngineHooks;
    KeptBoxes()
    {
        // Make no coded column nominal.
        gEngineHooks.askOkCancel = AnswerOkCancel;
        gEngineHooks.askYesNoCancel = AnswerNo;
        gErrorBox = hooks.errorBox;
        gStopBox = hooks.stopBox;
        gEngineHooks.errorBox = KeepError;
        gEngineHooks.stopBox = KeepStop;
    }
    ~KeptBoxes() { gEngineHooks = hooks; }
};

// The opening window, gone with the workbench however the test ends.
struct OpenerWindow {
    plat::Window window;
    OpenerWindow() { MakeProcedureWindow(kOpenerClass, Opener, window); }
    ~OpenerWindow()
    {
        plat::destroy_window(window);
        plat::unregister_class(kOpenerClass);
    }
    static constexpr const char* kOpenerClass = "DataFileOpenerTestWindow";
};

struct Workbench {
    fs::path folder;
    ~Workbench() { StopTestWorkbench(folder); }
};

TEST(DataFileMemory, EachOfTheReadsAllocationsFailingEndsWithMessage20AndTheSessionGoesOn)
{
    Workbench bench;
    const fs::path& folder = bench.folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-data-file-memory-", bench.folder), 0);
    const KeptBoxes kept;

    const fs::path text = folder / "diabetes.csv";
    fs::copy_file(fs::path(SORVEX_FIXTURES) / "diabetes.csv", text);
    gPatternFilePath = text.string();
    gOkCancelAnswer = 1;
    ASSERT_EQ(PatLoadByExtension(), 1);
    ASSERT_TRUE(gCurrentPatternSet);
    const int cases = gCurrentPatternSet->cases;
    gOkCancelAnswer = 3;
    for (const char* name : {"diabetes.qva", "diabetes.bdf"}) ASSERT_EQ(PatSaveByExtension((folder / name).string()), 1);
    gOkCancelAnswer = 1;

    const OpenerWindow opener;
    const plat::Window w = opener.window;
    ASSERT_TRUE(w);

    for (const char* name : {"diabetes.csv", "diabetes.qva", "diabetes.bdf"}) {
        SCOPED_TRACE(name);
        const std::string path = (folder / name).string();
        gPatternFilePath = path;
        plat::post_message(w, plat::msg::user, 0, 0);
        long allocations = 0;
        {
            const allocprobe::Probe count;
            KagRunUntilIdle();
            allocations = count.Allocations();
        }
        DriveWorkbench();
        ASSERT_TRUE(gCurrentPatternSet);
        ASSERT_EQ(gCurrentPatternSet->cases, cases);
        ASSERT_GT(allocations, 10);
        // Every one of the first allocations, then a spread over the rest.
        std::vector<long> firsts;
        for (long k = 1; k <= allocations; k += k < 64 ? 1 : std::max(1L, allocations / 24)) firsts.push_back(k);
        for (const long first : firsts) {
            SCOPED_TRACE("failing from allocation " + std::to_string(first) + " of " + std::to_string(allocations));
            gPatternFilePath = path;
            gShownCount = 0;
            plat::post_message(w, plat::msg::user, 0, 0);
            testing::internal::CaptureStderr();
            {
                const allocprobe::Probe exhausted(allocprobe::FailFrom{first});
                KagRunUntilIdle();
            }
            const std::string said = testing::internal::GetCapturedStderr();
            ASSERT_TRUE(plat::is_window(gMainWindow)) << "the session goes on";
            DriveWorkbench();
            if (!gCurrentPatternSet) {
                EXPECT_TRUE(Shown20() || said.find("sorvex: ") != std::string::npos) << said;
            } else {
                EXPECT_EQ(gCurrentPatternSet->cases, cases) << "a set read is read whole";
            }
            // Memory is back: the same file opens.
            gPatternFilePath = path;
            plat::post_message(w, plat::msg::user, 0, 0);
            DriveWorkbench();
            ASSERT_TRUE(gCurrentPatternSet);
            ASSERT_EQ(gCurrentPatternSet->cases, cases);
        }
    }
}

}  // namespace
