#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/core/tick_clock.h"
#include "gui/kag_boxes.h"
#include "gui/kag_parameter.h"
#include "gui/pumps.h"
#include "platform/screen.h"
#include "tests/support/sink_recorder.h"

namespace {

// A clock the test advances by hand.
struct ManualClock {
    std::uint32_t now = 1000;
    std::function<std::uint32_t()> old;
    ManualClock()
    {
        old = SetTickSource([this] { return now; });
    }
    ~ManualClock() { SetTickSource(std::move(old)); }
};

class LongOperations : public testing::Test {
protected:
    void SetUp() override
    {
        // the pumps without a screen: one left open by a workbench test before would take their input,
        // and the workbench's hooks would take their messages from the recorder
        plat::close_screen();
        gEngineHooks = DefaultEngineHooks();
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        gInteractive = 1;
        gStopFlag = 0;
        gProgressStageCount = gProgressSubStageCount = 0;
        PumpClearInput();
        ProgressReset();
    }
    void TearDown() override { PumpClearInput(); }
    ManualClock clock;
};

TEST_F(LongOperations, TimeLimitStopsTheRunAndCountsDown)
{
    ProgressStart(10);
    EXPECT_EQ(gStopFlag, 0);
    EXPECT_EQ(FormatElapsedTime(), "0:00:10");
    clock.now += 4000;
    ProgressUpdate(7);
    EXPECT_EQ(gProgressShown, 40);  // with a limit the bar shows the share of the time
    EXPECT_EQ(FormatElapsedTime(), "0:00:06");
    EXPECT_EQ(gStopFlag, 0);
    clock.now += 6001;
    ProgressUpdate(8);
    EXPECT_EQ(gStopFlag, 2);
    EXPECT_EQ(gProgressShown, 100);
    EXPECT_EQ(FormatElapsedTime(), "0:00:00");
    EXPECT_EQ(PumpMessages(), 1);  // a run past its limit stops at the next pump
}

TEST_F(LongOperations, StagesClampAndReadout)
{
    gProgressStageCount = 4;
    gProgressSubStageCount = 5;
    gProgressStage = 1;
    gProgressSubStage = 2;
    ProgressStart(0);
    ProgressUpdate(50);
    EXPECT_EQ(gProgressShown, 37);
    gProgressStageCount = 0;
    ProgressUpdate(250);
    EXPECT_EQ(gProgressShown, 100);
    clock.now += 3725 * 1000;
    ProgressEnd();
    EXPECT_EQ(FormatElapsedTime(), "1:02:05");
    ProgressReset();
    EXPECT_EQ(FormatElapsedTime(), "");
}

// A reader that shows progress without starting the clock (a text pattern
// file), or an end that comes twice, times only what ran: never the ticks
// since the machine started.
TEST_F(LongOperations, TheReadoutTimesOnlyWhatRan)
{
    clock.now = 5'000'000;  // the machine has been up for 83 minutes
    ProgressEnd();
    EXPECT_EQ(FormatElapsedTime(), "0:00:00");
    ProgressUpdate(10);
    clock.now += 2500;
    ProgressUpdate(90);
    EXPECT_EQ(FormatElapsedTime(), "0:00:02");
    ProgressEnd();
    EXPECT_EQ(FormatElapsedTime(), "0:00:02");
    clock.now += 60'000;
    ProgressEnd();
    EXPECT_EQ(FormatElapsedTime(), "0:00:02");
    // a started run is timed from its start, as before
    ProgressStart(0);
    clock.now += 7000;
    ProgressEnd();
    EXPECT_EQ(FormatElapsedTime(), "0:00:07");
}

TEST_F(LongOperations, SilentRunsKeepTheEnclosingLimit)
{
    ProgressStart(5);
    gInteractive = 0;
    ProgressStart(0);  // a candidate trained silently inside the run
    clock.now += 6000;
    ProgressUpdate(10);
    gInteractive = 1;
    EXPECT_EQ(gStopFlag, 2);
}

TEST_F(LongOperations, EscStopsWithMessage73)
{
    SinkRecorder rec;
    int dispatched = 0;
    PumpQueueInput({PumpInputKind::Action, [&] {
                        ++dispatched;
                        EXPECT_EQ(gOperationBusy, 1);  // commands arriving now meet the busy state
                    }});
    PumpQueueInput({PumpInputKind::EscKey, {}});
    PumpQueueInput({PumpInputKind::OtherKey, {}});
    EXPECT_EQ(PumpMessages(), 1);
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(gStopFlag, 1);
    EXPECT_EQ(gOperationBusy, 0);
    ASSERT_EQ(rec.Numbers(), std::vector<int>{73});
    EXPECT_EQ(rec.shown[0].kind, MessageKind::Status);
    // Once stopped, later pumps stop at once and dispatch nothing.
    EXPECT_EQ(PumpMessages(), 1);
    EXPECT_EQ(PumpPendingInput(), 1);
}

TEST_F(LongOperations, StopControlAndQuietPumps)
{
    PumpQueueInput({PumpInputKind::OtherKey, {}});
    EXPECT_EQ(PumpMessages(), 0);  // nothing that stops: go on
    EXPECT_EQ(gStopFlag, 0);
    EXPECT_EQ(PumpMessages(), 0);  // an empty queue: go on

    PumpQueueInput({PumpInputKind::StopControl, {}});
    PumpQueueInput({PumpInputKind::OtherKey, {}});
    EXPECT_EQ(PumpMessages(), 1);
    EXPECT_EQ(gStopFlag, 1);
    EXPECT_EQ(gStopRequest, 0);
    EXPECT_EQ(PumpPendingInput(), 1);  // the dispatch ended at the stop request
    ProgressStart(0);                  // a new run clears the stop
    EXPECT_EQ(gStopFlag, 0);
}

TEST(Records, NoGuiDefinitionMeansNoRecords)
{
    ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
    EXPECT_EQ(KagFindParameter("training_graph"), nullptr);
    EXPECT_EQ(KagFirstRecordOfWindow(":Training Graph"), nullptr);
    EXPECT_EQ(KagGetOptionIndex(nullptr), 0);
    EXPECT_EQ(SetNamedWindowTitle(nullptr, "x"), 0);
    SinkRecorder rec;
    KagRunMenuCommand("File/Nothing");
    ASSERT_EQ(rec.Numbers(), std::vector<int>{340});
    EXPECT_EQ(rec.shown[0].kind, MessageKind::Stop);
    EXPECT_NE(rec.shown[0].text.find("File/Nothing"), std::string::npos);
}

TEST(Boxes, CaptionsPrefixesAndFieldValidation)
{
    SinkRecorder rec;
    gMessageBoxCaptions.clear();
    KagErrorBox("before captions");
    gMessageBoxCaptions = {"E", "W", "S", "F"};
    gStatusPrefixes = {"e: ", "w: ", "s: "};
    KagWarningBox("warn");
    KagStopBox("stop");
    gFieldValidation = 1;
    KagErrorBox("while committing");
    gFieldValidation = 0;
    KagStatusMessage("p ", std::string(150, 'x').c_str());
    ASSERT_EQ(rec.shown.size(), 5u);
    EXPECT_EQ(rec.shown[0].caption, "Error");
    EXPECT_EQ(rec.shown[1].caption, "W");
    EXPECT_EQ(rec.shown[2].kind, MessageKind::Stop);
    EXPECT_EQ(rec.shown[3].kind, MessageKind::Status);
    EXPECT_EQ(rec.shown[3].text, "e: while committing");
    EXPECT_EQ(rec.shown[4].text.size(), 100u);
    rec.answer = 2;
    EXPECT_EQ(AskYesNoCancel("c", "q"), 2);
    EXPECT_EQ(AskOkCancel("c", "q"), 1);  // OK/Cancel knows no "no"
    rec.answer = 3;
    EXPECT_EQ(AskOkCancel("c", "q"), 3);
    rec.answer = 0;  // closed without an answer
    EXPECT_EQ(AskYesNoCancel("c", "q"), 1);
    gMessageBoxCaptions.clear();
    gStatusPrefixes.clear();
}

}  // namespace
