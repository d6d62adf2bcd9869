#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/option_lists.h"
#include "design/design_services.h"
#include "engine/core/messages.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/core/tick_clock.h"
#include "engine/training/training_params.h"
#include "gui/kag_boxes.h"
#include "gui/pumps.h"
#include "gui/shell_globals.h"
#include "gui/status_bar.h"
#include "platform/controls/controls.h"
#include "platform/cursor.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/modal.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/sink_recorder.h"
#include "views/shell_window.h"

namespace {

namespace pt = plat::testing;

// One composed picture of the screen, read by client points of a window
// (composing once per probe would make pixel rows slow).
struct Snapshot {
    plat::Size size;
    std::vector<std::uint32_t> pixels;
    Snapshot() { pixels = plat::screen_pixels(size); }
    plat::Colour at(plat::Window w, plat::Point client) const
    {
        const plat::Point p = plat::client_to_screen(w, client);
        if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) return 0xffffffff;
        return pixels[static_cast<std::size_t>(p.y) * static_cast<std::size_t>(size.width) +
                      static_cast<std::size_t>(p.x)];
    }
};

constexpr int kStopId = 10;
constexpr int kOtherId = 11;
int gOtherCommandsRun = 0;
int gCommandsRefused = 0;

// The part of the frame's procedure these tests need: the "stop" control
// only asks the running operation to stop; any other command meets the busy
// protocol first.
plat::Result FrameProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    if (message == plat::msg::size) KagLayoutStatusBar();
    if (message == plat::msg::command) {
        if (plat::low_half(wparam) == kStopId) {
            if (gOperationBusy) gStopRequest = 1;
        } else if (plat::low_half(wparam) == kOtherId) {
            if (KagCheckBusy()) ++gCommandsRefused;
            else ++gOtherCommandsRun;
        }
        return 0;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}

class StatusBarScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        LoadOptionLists();
        pt::reset({640, 480});
        gInteractive = 1;
        gStopFlag = 0;
        gStopRequest = 0;
        gOperationBusy = 0;
        gProgressStageCount = 0;
        gOtherCommandsRun = gCommandsRefused = 0;
        oldClock = SetTickSource([this] { return now; });
        plat::register_class({"TestFrame", FrameProc, 0, plat::stock_brush(plat::StockObject::white), {}, {}});
        plat::WindowSpec spec;
        spec.class_name = "TestFrame";
        spec.text = "Frame";
        spec.style = plat::style_overlapped_window | plat::style_visible;
        spec.x = 0;
        spec.y = 0;
        spec.width = 640;
        spec.height = 480;
        gMainWindow = plat::create_window(spec);
        ASSERT_EQ(KagCreateStatusBar(gMainWindow), 1);
        {
            const plat::Rect r = plat::get_window_rect(gStatusText);
            const plat::Point at = plat::screen_to_client(gStatusBar, {r.left, r.top});
            made = {at.x, at.y, at.x + r.width(), at.y + r.height()};
        }
        // as the frame lays its status bar out once it has all its windows
        KagLayoutStatusBar();
        ProgressReset();
        pt::run_until_idle();
    }
    void TearDown() override
    {
        SetTickSource(std::move(oldClock));
        pt::reset({640, 480});
        plat::close_screen();
        gMainWindow = {};
    }
    plat::Rect made;  // where the status line's field was made, before the frame laid it out
    plat::Window Button(int id, const char* text, int x)
    {
        plat::WindowSpec spec;
        spec.class_name = plat::button_class;
        spec.text = text;
        spec.style = plat::style_child | plat::style_visible;
        spec.x = x;
        spec.y = 40;
        spec.width = 80;
        spec.height = 24;
        spec.parent = gMainWindow;
        spec.control_id = id;
        return plat::create_window(spec);
    }
    plat::Colour BarPixel(int x, int y) { return pt::client_pixel(gStatusBar, {x, y}); }
    int W() { return plat::get_client_rect(gStatusBar).width(); }
    int H() { return plat::get_client_rect(gStatusBar).height(); }
    // Navy pixels in the middle row of the progress field, from its left end.
    std::string BlockRow()
    {
        std::string row;
        const Snapshot shot;
        const int b = W() - 116;
        for (int x = b; x < b + 110; ++x)
            row.push_back(shot.at(gStatusBar, {x, H() / 2 + 1}) == plat::rgb(0, 0, 128) ? '#' : '.');
        return row;
    }
    std::uint32_t now = 5000;
    std::function<std::uint32_t()> oldClock;
};

std::string Expected(std::initializer_list<std::pair<int, int>> navy)
{
    std::string row(110, '.');
    for (auto [from, to] : navy)
        for (int x = from; x < to; ++x) row[static_cast<std::size_t>(x)] = '#';
    return row;
}

TEST_F(StatusBarScreen, LiesAlongTheBottomWithItsThreeFields)
{
    const plat::Rect frame = plat::get_client_rect(gMainWindow);
    const plat::Rect bar = plat::get_window_rect(gStatusBar);
    EXPECT_EQ(bar.width(), frame.width());
    EXPECT_EQ(bar.height(), gStatusBarHeight);
    EXPECT_EQ(plat::screen_to_client(gMainWindow, {bar.left, bar.bottom}).y, frame.bottom);
    EXPECT_EQ(BarPixel(3, 0), plat::rgb(0, 0, 0));                    // the black top line
    EXPECT_EQ(BarPixel(5, H() / 2), plat::rgb(0, 0, 0));              // the text field's sunken left edge
    EXPECT_EQ(BarPixel(W() - 118, H() / 2), plat::rgb(0, 0, 0));      // the progress field's sunken left edge
    EXPECT_EQ(BarPixel(W() - 5, H() / 2), plat::rgb(255, 255, 255));  // and its lit right edge
    EXPECT_EQ(BlockRow(), std::string(110, '.'));

    // The resized frame moves the bar and stretches it.
    plat::move_window(gMainWindow, 0, 0, 500, 400, true);
    pt::run_until_idle();
    EXPECT_EQ(plat::get_client_rect(gStatusBar).width(), plat::get_client_rect(gMainWindow).width());
    EXPECT_EQ(plat::get_window_rect(gStatusText).width(), W() - 136 - gTimeReadoutWidth);
}

// The status line's field is made at its first place, 800 pixels wide;
// the frame's layout then gives it the bar's width less the readout's and
// the progress field's.
TEST_F(StatusBarScreen, TheStatusLinesFieldIsMadeAtItsFirstPlace)
{
    EXPECT_EQ(made.left, 7);
    EXPECT_EQ(made.top, 7);
    EXPECT_EQ(made.width(), 800);
    EXPECT_EQ(made.height(), gLineHeight);
    EXPECT_EQ(plat::get_window_rect(gStatusText).width(), W() - 136 - gTimeReadoutWidth);
}

TEST_F(StatusBarScreen, ProgressBlocksFollowThePercentage)
{
    ProgressStart(0);
    ProgressUpdate(5);
    EXPECT_EQ(BlockRow(), Expected({{0, 5}}));
    ProgressUpdate(57);
    EXPECT_EQ(BlockRow(), Expected({{0, 10}, {11, 21}, {22, 32}, {33, 43}, {44, 54}, {55, 62}}));
    ProgressUpdate(12);  // going back erases only from the end of 12 to the end of 57
    EXPECT_EQ(BlockRow(), Expected({{0, 10}, {11, 13}}));
    ProgressUpdate(250);  // a full bar and no more
    EXPECT_EQ(
        BlockRow(),
        Expected({{0, 10}, {11, 21}, {22, 32}, {33, 43}, {44, 54}, {55, 65}, {66, 76}, {77, 87}, {88, 98}, {99, 109}}));
    // A repaint draws the same bar.
    plat::invalidate(gStatusBar, true);
    pt::run_until_idle();
    EXPECT_EQ(gProgressShown, 100);
    EXPECT_EQ(
        BlockRow(),
        Expected({{0, 10}, {11, 21}, {22, 32}, {33, 43}, {44, 54}, {55, 65}, {66, 76}, {77, 87}, {88, 98}, {99, 109}}));
    ProgressEnd();
    EXPECT_EQ(BlockRow(), std::string(110, '.'));
}

TEST_F(StatusBarScreen, TheReadoutCountsDownInNavyAndShowsTheDurationInBlack)
{
    auto readout = [this](plat::Colour colour) {
        int count = 0;
        const Snapshot shot;
        for (int x = W() - 124 - gTimeReadoutWidth; x < W() - 124; ++x)
            for (int y = 6; y < H() - 5; ++y) count += shot.at(gStatusBar, {x, y}) == colour;
        return count;
    };
    EXPECT_EQ(readout(plat::rgb(0, 0, 128)) + readout(plat::rgb(0, 0, 0)), 0);  // idle: empty
    ProgressStart(10);
    EXPECT_EQ(FormatElapsedTime(), "0:00:10");
    EXPECT_GT(readout(plat::rgb(0, 0, 128)), 0);
    now += 3725 * 1000;
    ProgressEnd();
    EXPECT_EQ(FormatElapsedTime(), "1:02:05");
    EXPECT_EQ(readout(plat::rgb(0, 0, 128)), 0);
    EXPECT_GT(readout(plat::rgb(0, 0, 0)), 0);
    ProgressReset();
    EXPECT_EQ(readout(plat::rgb(0, 0, 128)) + readout(plat::rgb(0, 0, 0)), 0);
}

TEST_F(StatusBarScreen, TheStatusLineShowsTextsAtOnceAndFieldErrorsWithoutABox)
{
    ShowInfoMessage("Saved &file");
    EXPECT_EQ(plat::get_window_text(gStatusText).size(), 100u);
    EXPECT_EQ(plat::get_window_text(gStatusText).substr(0, 11), "Saved &file");
    int dark = 0;  // drawn at once, without a pump
    const Snapshot shot;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < plat::get_client_rect(gStatusText).height(); ++y)
            dark += shot.at(gStatusText, {x, y}) == plat::rgb(0, 0, 0);
    EXPECT_GT(dark, 0);

    gFieldValidation = 1;
    KagErrorBox("Bad value");
    gFieldValidation = 0;
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);  // no box was opened
    EXPECT_EQ(plat::get_window_text(gStatusText).substr(0, 16), gStatusPrefixes[0] + "Bad value");
}

TEST_F(StatusBarScreen, ErrorBoxesAndQuestionsBelongToTheFrame)
{
    std::string caption, text;
    pt::answer_modal([&](plat::Window box) {
        caption = plat::get_window_text(box);
        text = pt::message_box_text(box);
        EXPECT_EQ(plat::get_owner(box), gMainWindow);
        pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
    });
    KagErrorBox("Something failed");
    EXPECT_EQ(caption, gMessageBoxCaptions[0]);
    EXPECT_EQ(text, "Something failed");
    pt::answer_modal([](plat::Window box) { pt::click(pt::message_box_button(box, plat::answer_no), {5, 5}); });
    EXPECT_EQ(AskYesNoCancel("Save?", "Save the pattern set?"), 2);
    EXPECT_EQ(AskYesNoCancel("Save?", "Nobody answers"), 1);  // a box closed without an answer is cancel
}

TEST_F(StatusBarScreen, EscStopsTheRunAndTheRunStaysStopped)
{
    plat::set_focus(gMainWindow);
    pt::key_down('A');
    pt::key_down(plat::key::escape);
    EXPECT_EQ(PumpMessages(), 1);
    EXPECT_EQ(gStopFlag, 1);
    EXPECT_EQ(gOperationBusy, 0);
    EXPECT_EQ(plat::get_window_text(gStatusText).rfind(MsgText(73), 0), 0u);
    EXPECT_EQ(PumpMessages(), 1);  // stopped until its flag is cleared
    ProgressStart(0);
    EXPECT_EQ(PumpMessages(), 0);
}

TEST_F(StatusBarScreen, TheStopControlEndsTheRunAndOtherCommandsAreRefused)
{
    plat::Window stop = Button(kStopId, "Stop", 10);
    plat::Window other = Button(kOtherId, "Other", 100);
    pt::run_until_idle();
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(gStopFlag, 0);

    // Another command while the run pumps: the busy question; OK lets the run go on.
    pt::click(other, {5, 5});
    pt::answer_modal([](plat::Window box) { pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5}); });
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(gCommandsRefused, 1);
    EXPECT_EQ(gOtherCommandsRun, 0);
    // Cancel in the question stops the run.
    pt::click(other, {5, 5});
    pt::answer_modal([](plat::Window box) { pt::click(pt::message_box_button(box, plat::answer_cancel), {5, 5}); });
    EXPECT_EQ(PumpMessages(), 1);
    EXPECT_EQ(gStopFlag, 1);
    EXPECT_EQ(gCommandsRefused, 2);

    ProgressStart(0);
    pt::click(stop, {5, 5});
    EXPECT_EQ(PumpMessages(), 1);
    EXPECT_EQ(gStopFlag, 1);
    EXPECT_EQ(gCommandsRefused, 2);  // the stop control meets no question

    // Outside a run commands go ahead; while the question is open they are dropped.
    pt::click(other, {5, 5});
    pt::run_until_idle();
    EXPECT_EQ(gOtherCommandsRun, 1);
    gBusyQuestionOpen = 1;
    gOperationBusy = 1;
    EXPECT_EQ(KagCheckBusy(), 1);
    gBusyQuestionOpen = 0;
    gOperationBusy = 0;
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

TEST_F(StatusBarScreen, TheDesignersPumpSeesAnEscBehindAnotherKey)
{
    gAndTrialCounter = 0;
    gAndIterations = 3;
    plat::set_focus(gMainWindow);
    pt::key_down('A');
    pt::key_down(plat::key::escape);
    gAndBudgetStop = 1;
    EXPECT_EQ(PumpTrainingMessages(), 1);
    EXPECT_EQ(gAndBudgetStop, 0);
    EXPECT_EQ(PumpTrainingMessages(), 1);  // the Esc stays waiting: every later call stops too
    pt::run_until_idle();

    // Without input the budget ends the candidate type: the call after three.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PumpTrainingMessages(), 0);
    EXPECT_EQ(PumpTrainingMessages(), 1);
    EXPECT_EQ(gAndBudgetStop, 1);
    gAndIterations = 100;
}

TEST_F(StatusBarScreen, NestedWaitsKeepTheHourglassUntilTheLastEnds)
{
    plat::set_cursor(plat::stock_cursor(plat::StockCursor::arrow));
    SetWaitCursor(1);
    SetWaitCursor(1);
    SetWaitCursor(0);
    EXPECT_TRUE(plat::is_stock_cursor(plat::get_cursor(), plat::StockCursor::wait));
    EXPECT_EQ(gWaitCursor.on, 1);
    SetWaitCursor(0);
    EXPECT_TRUE(plat::is_stock_cursor(plat::get_cursor(), plat::StockCursor::arrow));
    SetWaitCursor(0);  // one off too many changes nothing
    EXPECT_EQ(gWaitCursor.on, 0);
    EXPECT_TRUE(plat::is_stock_cursor(plat::get_cursor(), plat::StockCursor::arrow));
}

}  // namespace

namespace {

TEST_F(StatusBarScreen, TheUnderlineMarksTheLetterTheHotKeyIs)
{
    KagStatusMessage("", "&Open &File");
    plat::Dc dc = plat::create_memory_dc();
    plat::Font old = plat::select_font(dc, gDialogFont);
    const int ascent = plat::get_text_metrics(dc).ascent;
    const int fStart = plat::text_extent(dc, "Open ").width;
    const int fEnd = plat::text_extent(dc, "Open F").width;
    const int oEnd = plat::text_extent(dc, "O").width;
    plat::select_font(dc, old);
    plat::delete_dc(dc);
    const Snapshot shot;
    auto black = [&](int x, int y) { return shot.at(gStatusText, {x, y}) == plat::rgb(0, 0, 0); };
    const int y = ascent + 1;
    int underF = 0, underO = 0;
    for (int x = fStart; x < fEnd; ++x) underF += black(x, y);
    for (int x = 0; x < oEnd; ++x) underO += black(x, y);
    EXPECT_EQ(underF, fEnd - fStart);  // the whole "F" underlined
    EXPECT_EQ(underO, 0);
}

}  // namespace
