/*
 * Opens a bar chart view on a headless screen and checks its layout numbers, its scroll state and
 * the pixels it paints. The fixture ties one model to one parameter record through a file-wide
 * row; a test opens the chart, sends it messages or changes the model, then reads the view's
 * fields or the screen. Changes made straight to the model show only after a layout, redraw or
 * refresh call. The export actions are a global table that a test swaps for counters and puts
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/messages.h"
#include "platform/scrollbar.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/view_fixture.h"
#include "views/bar_chart.h"
#include "views/graph_model.h"
#include "views/view_export.h"

namespace {

using namespace view_test;

// Shared by the tests of this file, so SetUp points its storage at the current fixture's model;
// the model of an earlier test is gone by then.
KaParameter gBarRow{"test_bar", nullptr, nullptr, kKaBarChart, nullptr};

class BarChart : public ViewScreen {
protected:
    void SetUp() override
    {
        ViewScreen::SetUp();
        // Runs after the base set-up. A failure here ends SetUp and GoogleTest skips the test
        // body, so the null record is not used.
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        model = BarChartModel{};
        model.value = BarModelValue;
        gBarRow.storage = &model;
        record = Record(&gBarRow, "Weights");
    }
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a view.
    BarChartView* Open(int count, double gap, int width, int height = 200)
    {
        model.count = count;
        model.gapRatio = gap;
        // The values must stay as long as count says; tests that change count later resize them
        // too.
        model.values.assign(std::size_t(count), 0.5);
        EXPECT_EQ(BarChartCreateWindowsAt(record, parent, 5, 5, width, height), 1);
        pt::run_until_idle();
        return BarChartViewOf(record);
    }
    BarChartModel model;
    KagParameter* record = nullptr;
};

TEST_F(BarChart, LayoutOfBarsGapsAndLabels)
{
    struct Case {
        int count;
        double gap;
        int width, barWidth, gapWidth, visible, labelStep, scrollMax;
    };
    // In these rows 40 pixels of the width go to margins. Ten bars in 240 leave 200, so 20 a slot:
    // 16 of bar and 4 of gap (16 * 0.25). A thousand bars in 440 stop at 8 pixels, so 50 fit and
    // the scroll range ends at 1000 - 50 = 950.
    const Case cases[] = {
        {40, 0.0, 440, 10, 0, 40, 5, 0},
        {10, 0.25, 240, 16, 4, 10, 2, 0},
        {1000, 0.0, 440, 8, 0, 50, 5, 950},
        {0, 0.25, 440, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BarChartView* v = Open(c.count, c.gap, c.width);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->barWidth, c.barWidth) << c.count;
        EXPECT_EQ(v->gap, c.gapWidth) << c.count;
        EXPECT_EQ(v->visibleBars, c.visible) << c.count;
        EXPECT_EQ(v->labelStep, c.labelStep) << c.count;
        int lo = 0, hi = 0;
        plat::get_scroll_range(v->frame, plat::Bar::horizontal, lo, hi);
        EXPECT_EQ(hi, c.scrollMax) << c.count;
        // A scroll bar takes its height from the plot, but only when there is something to scroll;
        // without one the plot is 200 - 60 = 140 high.
        const int sb = c.scrollMax ? gScrollBarSize : 0;
        EXPECT_EQ(v->plotHeight, 200 - sb - 60) << c.count;
        plat::destroy_window(v->frame);
    }
}

TEST_F(BarChart, KeysAndScrollingMoveByBarsAndPages)
{
    BarChartView* v = Open(1000, 0.0, 440);
    struct Step {
        unsigned message, code, pos;
        int first;
    };
    // The steps build on each other: from bar 1 a page of 50 leads to 51, and from 950 back to
    // 900. Left at bar 0 and right at 950 stay where they are.
    const Step steps[] = {
        {plat::msg::key_down, plat::key::left, 0, 0},         {plat::msg::key_down, plat::key::right, 0, 1},
        {plat::msg::hscroll, plat::scroll::page_down, 0, 51}, {plat::msg::hscroll, plat::scroll::thumb_track, 700, 700},
        {plat::msg::hscroll, plat::scroll::bottom, 0, 950},   {plat::msg::key_down, plat::key::right, 0, 950},
        {plat::msg::hscroll, plat::scroll::end, 0, 950},      {plat::msg::hscroll, plat::scroll::page_up, 0, 900},
        {plat::msg::hscroll, plat::scroll::top, 0, 0},
    };
    for (const Step& s : steps) {
        // A key message carries the bare key code, a scroll message its code and position packed
        // together.
        const plat::WParam wp =
            s.message == plat::msg::key_down ? plat::WParam(s.code) : plat::make_param(s.code, s.pos);
        plat::send_message(v->frame, s.message, wp, 0);
        EXPECT_EQ(v->firstBar, s.first) << s.message << "/" << s.code;
    }
    EXPECT_EQ(plat::get_scroll_position(v->frame, plat::Bar::horizontal), 0);
    // A refresh shows the chart from its first bar again.
    plat::send_message(v->frame, plat::msg::hscroll, plat::make_param(plat::scroll::thumb_position, 7), 0);
    BarChartRefresh(record);
    EXPECT_EQ(v->firstBar, 0);
}

TEST_F(BarChart, BarsAndIndexLabelsAsDrawn)
{
    BarChartView* v = Open(10, 0.0, 440);
    model.values = {1.0, -0.5, 0.0, 0.25, 2.0, 0.5, 0.5, 0.5, 0.5, 0.5};
    BarChartRedrawPlot(record);
    const int u = v->barWidth + v->gap, bottom = v->plotHeight + 10;
    EXPECT_EQ(At(v->plot, u / 2, bottom - 5), kGrey) << "positive bar";
    EXPECT_EQ(At(v->plot, u + u / 2, bottom - 5), kDarkRed) << "negative bar";
    EXPECT_EQ(At(v->plot, u + u / 2, bottom - v->plotHeight / 2 + 3), kDarkRed) << "as tall as its size";
    EXPECT_EQ(At(v->plot, u + u / 2, bottom - v->plotHeight / 2 - 3), kWhite);
    EXPECT_EQ(At(v->plot, 2 * u + u / 2, bottom - 4), kWhite) << "a zero bar has no height";
    EXPECT_EQ(At(v->plot, 4 * u + u / 2, 2), kGrey) << "beyond the maximum: cut at the top";

    // With firstBar 7 and a label step of 5 the first label is under bar 10, 3 slots in.
    model.count = 100;
    model.values.assign(100, 0.5);
    BarChartLayout(record);
    ASSERT_EQ(v->labelStep, 5);
    v->firstBar = 7;
    BarChartSyncScroll(record);
    pt::run_until_idle();
    const int slot = v->barWidth + v->gap;
    // The middle of slot 3 plus a left margin of 30: with slots of 8 pixels, 28 + 30 = 58. The
    // slot before it, at 50, must have no tick.
    const int tick = ((2 * 3 + 1) * slot) / 2 + 30;
    EXPECT_EQ(At(v->frame, tick, v->axisY + 3), kBlack);
    EXPECT_NE(At(v->frame, ((2 * 2 + 1) * slot) / 2 + 30, v->axisY + 3), kBlack);
}

TEST_F(BarChart, NoBarsRefusesSaveAndSendWithItsOwnMessage)
{
    BarChartView* v = Open(0, 0.25, 300);
    // The two actions below capture nothing, so the counter they share has to be static.
    static int sent;
    sent = 0;  // a static keeps its count when the test runs again
    gBarChartExports.send = [](KagParameter*) { ++sent; };
    gBarChartExports.save = [](KagParameter*) { ++sent; };
    // Two boxes are expected: one for the button's command, one for Ctrl+Shift+S.
    const std::vector<std::string> texts = BoxTexts(2, [&] {
        plat::send_message(v->frame, plat::msg::command, 0, plat::LParam(v->statButton.id));
        plat::send_message(v->frame, plat::msg::key_down, plat::key::control, 0);
        plat::send_message(v->frame, plat::msg::key_down, plat::key::shift, 0);
        plat::send_message(v->frame, plat::msg::key_down, 'S', 0);
        plat::send_message(v->frame, plat::msg::key_up, plat::key::shift, 0);
    });
    ASSERT_EQ(texts.size(), 2u);
    for (const std::string& t : texts) EXPECT_NE(t.find("no bars"), std::string::npos) << t;
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(gExportBarModel, &model);
    model.count = 3;
    model.values.assign(3, 1.0);
    BarChartRefresh(record);
    plat::send_message(v->frame, plat::msg::key_down, plat::key::control, 0);
    plat::send_message(v->frame, plat::msg::key_down, 'Q', 0);
    plat::send_message(v->frame, plat::msg::key_up, plat::key::control, 0);
    EXPECT_EQ(sent, 1);
    // The table outlives this test, so the real actions go back for the tests after it.
    gBarChartExports = kBarChartExportActions;
}

TEST_F(BarChart, LowFrameShowsOnlyItsBorderAndTitle)
{
    // A height of 18 is less than the 60 pixels kept around the plot, so the plot height falls
    // below 1 and its window gets no width.
    BarChartView* v = Open(5, 0.25, 300, 18);
    EXPECT_LT(v->plotHeight, 1);
    EXPECT_EQ(plat::get_window_rect(v->plot).width(), 0);
    EXPECT_EQ(Count(v->frame, kWhite) > 0, true) << "the raised border";
}

}  // namespace
