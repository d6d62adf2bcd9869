// A long operation on the headless screen: the screen follows the run at a
// bounded rate, a menu opened while it runs lets it go on, and the status
// line tells how it ended.
// Each epoch here takes 20 ms of the layer's clock (the tick source moves it),
// so that what the pumps do with time is seen without waiting for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "analysis/analysis_services.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/core/progress.h"
#include "engine/core/pumps.h"
#include "engine/core/report.h"
#include "engine/core/tick_clock.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "files/pattern_file_path.h"
#include "gui/kag_parameter.h"
#include "gui/mdi_calls.h"
#include "gui/pumps.h"
#include "gui/status_bar.h"
#include "platform/clock.h"
#include "platform/controls/controls.h"
#include "platform/input.h"
#include "platform/menus/menu.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

constexpr std::uint32_t kEpochMs = 20;

class LongOperationScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-long-op-", folder), 0);
        gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/diabetes.pat";
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        NewnetSpecInit();
        gNewnetType = kDesignMlp;
        NetDesignSetupVars(gCurrentPatternSet.get());
        gNewnetNoLayers = 3;
        gNewnetLayerUnits[1] = 4;
        ASSERT_EQ(NewNetworkBuild(), 1);
        KagRefreshAllControls();
        // the trainer's window last, on top, where the click on its button lands
        ASSERT_TRUE(ChooseMenuItem("&Statistics/&Training Graph..."));
        ASSERT_TRUE(ChooseMenuItem("&Train/&Back Propagation..."));
        old = SetTickSource([this] {
            plat::advance_clock(kEpochMs);
            ticks += kEpochMs;
            if (during) during(++calls);
            return ticks;
        });
    }
    void TearDown() override
    {
        SetTickSource(std::move(old));
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gPatternsModified = 0;
        StopTestWorkbench(folder);
    }
    // Trains that many epochs from the window's button, as a click does.
    void Train(int epochs)
    {
        TypeIntoField("epochs", std::to_string(epochs).c_str());
        KagParameter* button = FindRecordIn("backprop_train", "&Train/&Back Propagation...");
        ASSERT_NE(button, nullptr);
        const int before = gEpochCount;
        pt::click(button->control, {5, 5});
        DriveWorkbench();
        trained = gEpochCount - before;
        status = plat::get_window_text(gStatusText);
    }
    static plat::Point Centre(const plat::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    fs::path folder;
    std::function<std::uint32_t()> old;
    std::uint32_t ticks = 1000;
    int calls = 0;
    std::function<void(int)> during;  // called at each tick read (about one an epoch)
    int trained = 0;
    std::string status;  // the status line after the run
};

TEST_F(LongOperationScreen, TheScreenFollowsTheRunAtMostTenTimesASecond)
{
    int first = -1, last = -1;
    std::uint32_t from = 0, to = 0;
    during = [&](int) {
        const int presents = pt::desktop_window().presents;
        if (first < 0) first = presents, from = plat::tick_count();
        last = presents;
        to = plat::tick_count();
    };
    Train(100);
    ASSERT_EQ(trained, 100) << status;
    const int shown = last - first;
    const std::uint32_t ran = to - from;
    ASSERT_GE(ran, 1500u);
    // about one picture every 100 ms while it ran, never more
    EXPECT_GE(shown, int(ran / 100) / 2);
    EXPECT_LE(shown, int(ran / 100) + 1);
}

// The menu opens at a click on its title in the middle of the run and is left
// in one of the ways a user leaves it; the run then goes on to its end.
void PressAndRelease(unsigned key)
{
    pt::key_down(key);
    pt::key_up(key);
}

struct LeavingTheMenu {
    const char* name;
    std::function<void(plat::Window popup)> leave;
};

class MenuDuringARun : public LongOperationScreen, public testing::WithParamInterface<LeavingTheMenu> {};

TEST_P(MenuDuringARun, GoesOnAsSoonAsTheMenuCloses)
{
    const plat::Menu bar = plat::get_menu(gMainWindow);
    ASSERT_GT(plat::menu_item_count(bar), 1);
    const plat::Point title = Centre(pt::menu_bar_item_rect(gMainWindow, 1));
    bool opened = false;
    pt::answer_modal([&](plat::Window popup) {
        opened = pt::open_menu_windows().size() == 1;
        GetParam().leave(popup);
    });
    during = [&](int call) {
        if (call == 10) pt::click(gMainWindow, plat::screen_to_client(gMainWindow, title));
    };
    Train(60);
    EXPECT_TRUE(opened);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "the menu bar stayed in the keys' hands";
    EXPECT_EQ(trained, 60);
    EXPECT_EQ(gStopFlag, 0);
    EXPECT_TRUE(pt::open_menu_windows().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachWayOut, MenuDuringARun,
    testing::Values(LeavingTheMenu{"OneEsc", [](plat::Window) { PressAndRelease(plat::key::escape); }},
                    LeavingTheMenu{"AClickElsewhere",
                                   [](plat::Window) {
                                       pt::click(gMdiClient, {300, 300});
                                   }},
                    LeavingTheMenu{"Alt", [](plat::Window) { PressAndRelease(plat::key::alt); }}),
    [](const testing::TestParamInfo<LeavingTheMenu>& info) { return std::string(info.param.name); });

// While the menu is open the run goes on, the menu's loop giving it its
// epochs, and it ends where it would have ended without the menu: at its
// last epoch, however many of them ran with the menu open.
struct MenuHeldOpen {
    const char* name;
    int epochs;
};

class MenuOverARun : public LongOperationScreen, public testing::WithParamInterface<MenuHeldOpen> {};

TEST_P(MenuOverARun, TheRunGoesOnWhileTheMenuIsOpen)
{
    const plat::Point title = Centre(pt::menu_bar_item_rect(gMainWindow, 1));
    int atOpen = -1, atClose = -1, looks = 0;
    bool stayedOpen = true;
    // the user looks at the open menu a while, then leaves it with Esc
    std::function<void(plat::Window)> look = [&](plat::Window) {
        stayedOpen = stayedOpen && pt::open_menu_windows().size() == 1;
        if (atOpen < 0) atOpen = gEpochCount;
        if (gEpochCount - atOpen < 20 && ++looks < 200) {
            pt::answer_modal(look);
            return;
        }
        atClose = gEpochCount;
        PressAndRelease(plat::key::escape);
    };
    pt::answer_modal(look);
    during = [&](int call) {
        if (call == 10) pt::click(gMainWindow, plat::screen_to_client(gMainWindow, title));
    };
    const int before = gEpochCount;
    Train(GetParam().epochs);
    ASSERT_GE(atOpen, 0) << "the menu did not open";
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(atClose - atOpen, std::min(20, before + GetParam().epochs - atOpen)) << "epochs while the menu was open";
    EXPECT_EQ(trained, GetParam().epochs);
    EXPECT_EQ(gStopFlag, 0);
    EXPECT_EQ(status.rfind(MsgText(14), 0), 0u) << status;
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

INSTANTIATE_TEST_SUITE_P(LongAndShortRuns, MenuOverARun,
                         testing::Values(MenuHeldOpen{"EndsAfterTheMenu", 60},
                                         MenuHeldOpen{"EndsWhileTheMenuIsOpen", 15}),
                         [](const testing::TestParamInfo<MenuHeldOpen>& info) { return std::string(info.param.name); });

// A tool's tip shown while the run goes on holds nothing up.
TEST_F(LongOperationScreen, AToolTipShownDuringTheRunHoldsNothingUp)
{
    KagParameter* tool = KagFindParameter("tool_newpat");
    ASSERT_TRUE(tool && !tool->tip.empty());
    int tipShownAt = -1;
    during = [&](int call) {
        if (call == 10) pt::move_pointer(tool->control, {5, 5});
        if (tipShownAt < 0)
            for (plat::Window w : plat::top_level_windows())
                if (plat::get_class_name(w) == plat::tooltip_class && plat::is_visible(w)) tipShownAt = gEpochCount;
    };
    const int before = gEpochCount;
    Train(100);
    ASSERT_GE(tipShownAt, 0) << "no tip was shown";
    EXPECT_LT(tipShownAt, before + 100);
    EXPECT_EQ(trained, 100);
    EXPECT_EQ(status.rfind(MsgText(14), 0), 0u) << status;
}

// The status line after a run says how it ended: finished, or stopped by
// the user (the Esc key's own message, or that the user ended it).
struct RunEnd {
    const char* name;
    std::function<void(LongOperationScreen&)> midway;  // at about the tenth epoch
    int message;
};

class HowARunEnded : public LongOperationScreen, public testing::WithParamInterface<RunEnd> {};

TEST_P(HowARunEnded, TheStatusLineSaysSo)
{
    during = [&](int call) {
        if (call == 10 && GetParam().midway) GetParam().midway(*this);
    };
    Train(60);
    EXPECT_EQ(trained < 60, GetParam().message != 14) << trained;
    EXPECT_EQ(status.rfind(MsgText(GetParam().message), 0), 0u) << status;
}

INSTANTIATE_TEST_SUITE_P(EachEnd, HowARunEnded,
                         testing::Values(RunEnd{"Finished", nullptr, 14},
                                         RunEnd{"EscKey",
                                                [](LongOperationScreen&) { PressAndRelease(plat::key::escape); }, 73},
                                         RunEnd{"StopButton",
                                                [](LongOperationScreen&) {
                                                    KagParameter* stop =
                                                        FindRecordIn("stop", "&Train/&Back Propagation...");
                                                    ASSERT_NE(stop, nullptr);
                                                    pt::click(stop->control, {5, 5});
                                                },
                                                4140}),
                         [](const testing::TestParamInfo<RunEnd>& info) { return std::string(info.param.name); });

// A command's status text goes with the next command, whichever way it comes.
TEST_F(LongOperationScreen, ACommandsStatusTextGoesWithTheNextCommand)
{
    const struct {
        const char* name;
        std::function<void()> command;
    } next[] = {
        {"a menu item", [] { ASSERT_TRUE(ChooseMenuItem("&Window/&Cascade")); }},
        {"a Ctrl key",
         [] {
             plat::set_focus(gMainWindow);
             pt::key_down(plat::key::control);
             PressAndRelease('L');
             pt::key_up(plat::key::control);
             DriveWorkbench();
         }},
    };
    for (const auto& n : next) {
        SCOPED_TRACE(n.name);
        ShowInfoMsg(14);
        DriveWorkbench();
        ASSERT_EQ(plat::get_window_text(gStatusText).rfind(MsgText(14), 0), 0u);
        n.command();
        EXPECT_EQ(plat::get_window_text(gStatusText).find_first_not_of(' '), std::string::npos)
            << plat::get_window_text(gStatusText);
    }
}

// Opening a text pattern file shows its progress without starting the clock
// first: the readout gives the time of the reading, not the machine's.
TEST_F(LongOperationScreen, OpeningAPatternFileTimesOnlyTheReading)
{
    ticks = 90'000'000;  // the machine has been up for a day
    gPatternsModified = 0;
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    EXPECT_EQ(gTimeReadoutMode, 1);
    EXPECT_LT(gTimeReadoutSeconds, 60) << FormatElapsedTime();
}

// A box shown while the run goes on ("Training has converged", a question) is
// answered after the user has read it: the readout times the run alone, and
// stops with it.
TEST_F(LongOperationScreen, TheReadoutLeavesOutTheTimeABoxWaitsForItsAnswer)
{
    constexpr std::uint32_t kReading = 17'000;
    pt::answer_modal([this](plat::Window box) {
        ticks += kReading;
        pt::key(box, plat::key::enter);
    });
    during = [](int call) {
        if (call == 10) TrainingConverged();
    };
    Train(50);
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(gTimeReadoutMode, 1);
    EXPECT_LT(gTimeReadoutSeconds, 17) << FormatElapsedTime();
    // The readout shows the run's time and no longer moves.
    const std::string shown = FormatElapsedTime();
    ticks += 60'000;
    DriveWorkbench();
    EXPECT_EQ(FormatElapsedTime(), shown);
}

}  // namespace
