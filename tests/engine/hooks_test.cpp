// The engine's hooks without a window: messages and questions reach the
// message sink, change notices reach their subscribers, and the training
// driver reports every epoch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hooks.h"
#include "engine/training/backprop.h"
#include "tests/support/training_fixture.h"

namespace {

// The subscribers are plain functions that carry no state, so they log through this one list. It
// is built on first use and lives until the program ends, so a test must clear it before it counts
// anything.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}
void First() { Calls().push_back("first"); }
void Second() { Calls().push_back("second"); }

TEST(ChangeNotices, ReachEachSubscriberOnceInTheOrderTheySubscribed)
{
    Calls().clear();
    SubscribeChange(EngineChange::Weights, Second);
    SubscribeChange(EngineChange::Weights, First);
    SubscribeChange(EngineChange::Weights, Second);  // already there
    SubscribeChange(EngineChange::Cases, First);
    NotifyChanged(EngineChange::Weights);
    // The repeated subscription of Second adds no call and does not move it: the log has two
    // entries, not three, and Second keeps the place of its first subscription. First runs once
    // here although it also listens to Cases.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"second", "first"}));
    NotifyChanged(EngineChange::ResultsDue);  // nobody listens
    EXPECT_EQ(Calls().size(), 2u);
    // Subscriptions are global. Clearing them makes the next notice add nothing and also keeps
    // these functions out of later tests.
    ClearChangeSubscriptions();
    NotifyChanged(EngineChange::Weights);
    EXPECT_EQ(Calls().size(), 2u);
}

void Update() { Calls().push_back("update"); }
void Redraw() { Calls().push_back("redraw"); }

// Redraw suppression is decided in one place: the notice runs every update
// and leaves the redraws out while the designer has redraws suppressed.
TEST(ChangeNotices, WhileRedrawsAreSuppressedOnlyTheUpdatesRun)
{
    ClearChangeSubscriptions();
    // The redraw comes first in the table, so a wrong order would show. The second row gives no
    // answer, and the cases below expect such a subscriber to run even while redraws are
    // suppressed.
    const ChangeSubscription table[] = {
        {EngineChange::Weights, Redraw, ChangeAnswer::Redraw},
        {EngineChange::Weights, Update},
    };
    SubscribeChanges(table);
    EXPECT_EQ(ChangeSubscriberCount(EngineChange::Weights), 2);
    EXPECT_EQ(ChangeSubscriberCount(EngineChange::Cases), 0);
    const int suppressed = gSuppressRedraw;
    struct Case {
        int suppress;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, {"redraw", "update"}},
        {1, {"update"}},
    };
    for (const Case& c : cases) {
        Calls().clear();
        gSuppressRedraw = c.suppress;
        NotifyChanged(EngineChange::Weights);
        EXPECT_EQ(Calls(), c.calls) << "suppressed " << c.suppress;
    }
    gSuppressRedraw = suppressed;
    ClearChangeSubscriptions();
}

TEST(EngineHooks, WithoutAWindowMessagesAndQuestionsGoToTheSink)
{
    // The test is about the default hooks, so it stops here if another test left its own in place.
    ASSERT_EQ(gEngineHooks.errorBox, DefaultEngineHooks().errorBox);
    SinkRecorder sink;
    sink.answer = 2;
    const int interactive = gInteractive;
    // The old value goes back before the next ASSERT, which could leave the test early and leak
    // the setting.
    gInteractive = 1;
    ShowErrorMessage("bad");
    ShowWarningMessage("careful");
    ShowInfoMessage(std::string(120, 'x').c_str());
    EXPECT_EQ(gEngineHooks.askYesNoCancel("Save?", "the set"), 2);
    EXPECT_EQ(gEngineHooks.askOkCancel("Go?", "on"), 1);  // "no" is no answer to OK/Cancel
    gInteractive = interactive;
    // Three messages and two questions make five entries, so questions are recorded in the same
    // list and in call order.
    ASSERT_EQ(sink.shown.size(), 5u);
    EXPECT_EQ(sink.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(sink.shown[0].caption, MessageBoxCaption(0));
    EXPECT_EQ(sink.shown[1].kind, MessageKind::Warning);
    EXPECT_EQ(sink.shown[2].kind, MessageKind::Status);
    EXPECT_EQ(sink.shown[2].text.size(), 100u);  // cut like the status line
    EXPECT_EQ(sink.shown[3].caption, "Save?");
    EXPECT_EQ(sink.shown[4].kind, MessageKind::OkCancel);
}

TEST(EngineHooks, TheLongNameQuestionAsksWithItsFourLines)
{
    ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
    SinkRecorder sink;
    sink.answer = 3;
    // The hook does not pass the sink's answer through: 3 comes back as 1, and below 1 comes back
    // as 0.
    EXPECT_EQ(gEngineHooks.askLongNames(2012), 1);
    sink.answer = 1;
    EXPECT_EQ(gEngineHooks.askLongNames(2020), 0);
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].kind, MessageKind::OkCancel);
    // The number given to the hook is the first of four consecutive messages, joined by newlines
    // with none at the end.
    EXPECT_EQ(sink.shown[0].text,
              std::string(MsgText(2012)) + "\n" + MsgText(2013) + "\n" + MsgText(2014) + "\n" + MsgText(2015));
}

std::vector<EpochReport>& Reports()
{
    static std::vector<EpochReport> reports;
    return reports;
}
// Keeps a copy, so the reports can be examined after training has returned.
void Keep(const EpochReport& r) { Reports().push_back(r); }

TEST_F(TrainingTest, TheDriverReportsTheStartEveryEpochAndTheEnd)
{
    Reports().clear();
    const auto old = gEngineHooks.epochReport;
    gEngineHooks.epochReport = Keep;
    gCurrentNetwork = MakeMlp({2, 2, 1}, 6);
    gCurrentPatternSet = MakeSet(2, XorRows(), {0, 0, 0, 1});
    gEpochs = 3;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);
    gEpochs = 2;
    ASSERT_EQ(OnBackpropTrain(nullptr), 1);  // continued: no new start
    gEngineHooks.epochReport = old;

    std::vector<EpochEvent> events;
    std::vector<int> epochs;
    for (const EpochReport& r : Reports()) {
        events.push_back(r.event);
        if (r.event == EpochEvent::Epoch) {
            epochs.push_back(r.epoch);
            EXPECT_TRUE(r.hasTrain && r.hasVerify);
        }
    }
    using E = EpochEvent;
    // The first run gives Start, one epoch before any training step is asked for, then Extend,
    // three epochs and End. The second gives only Extend, two epochs and End. The epoch numbers
    // run on across both: 1 + 3 + 2 = 6 reports, numbered 0 to 5.
    EXPECT_EQ(events, (std::vector<E>{E::Start, E::Epoch, E::Extend, E::Epoch, E::Epoch, E::Epoch, E::End, E::Extend,
                                      E::Epoch, E::Epoch, E::End}));
    EXPECT_EQ(epochs, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(Reports()[0].hasVerify);
    // Index 9 is the last Epoch report, just before the closing End, so its errors must equal
    // those the training left in the globals.
    EXPECT_EQ(Reports()[9].trainError, gTrainRmsError);
    EXPECT_EQ(Reports()[9].verifyError, gVerifyRmsError);
}

}  // namespace
