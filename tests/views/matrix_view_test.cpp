/*
 * Checks how a matrix view labels, measures, scrolls, paints and exports a table of numbers. The
 * first tests call the free functions directly: MatrixComputeVisible fills a MatrixView from a
 * model and an outer size, and the scroll limit and cell position are then read from that view, so
 * it has to run first. The later tests open real windows on the test screen over a Block, send
 * them messages and look at pixels, scroll positions and message boxes. Cell sizes, selection,
 * active model and export actions are globals, so a value set in one test can reach the next
 * unless it is put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/messages.h"
#include "engine/core/text_lines.h"
#include "platform/scrollbar.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/view_fixture.h"
#include "views/matrix_model.h"
#include "views/matrix_view.h"
#include "views/view_export.h"

namespace {

using namespace view_test;

TEST(MatrixTitles, TheModelsListOrTheNumber)
{
    const std::vector<std::string> labels{"Units", "Width"};
    MatrixModel listed;
    // One list serves both directions. The model only points at it, so the list has to live as
    // long as the model is used. An index past its end gives null and does not fall back to the
    // number shown by a model without a list.
    listed.columnLabels = &labels;
    listed.rowLabels = &labels;
    EXPECT_STREQ(MatrixColumnLabel(&listed, 1), "Width");
    EXPECT_STREQ(MatrixRowLabel(&listed, 0), "Units");
    EXPECT_EQ(MatrixColumnLabel(&listed, 2), nullptr) << "past the list";
    EXPECT_EQ(MatrixRowLabel(&listed, 2), nullptr) << "past the list";
    // Without a list the label comes from the index alone, as index plus one in two digits: 0
    // gives 01 and 11 gives 12. A negative index or a null model gives null.
    MatrixModel bare;
    EXPECT_STREQ(MatrixColumnLabel(&bare, 0), "01");
    EXPECT_STREQ(MatrixColumnLabel(&bare, 11), "12");
    EXPECT_STREQ(MatrixRowLabel(&bare, 0), "01");
    EXPECT_EQ(MatrixRowLabel(&bare, -1), nullptr);
    EXPECT_EQ(MatrixRowLabel(nullptr, 0), nullptr);
}

// A model over a block of values, named "R<row>" and "C<column>".
struct Block {
    std::vector<double> values;
    std::vector<int> widths;
    MatrixModel model;
    // The model keeps a pointer into values, so a Block is handed on by reference and has to stay
    // alive while its model is in use. Widths count in units of gMatrixCellWidth, one entry for
    // each column; with none given columnWidth is left unset and a column takes one unit.
    Block(int columns, int rows, std::vector<int> w = {})
    {
        values.assign(std::size_t(columns) * std::size_t(rows), 0.0);
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = double(i);
        widths = std::move(w);
        model.columns = columns;
        model.rows = rows;
        model.data = values.data();
        model.cell = [](MatrixModel* m, int index) { return m->data + index; };
        model.columnName = [](MatrixModel*, int) { return "C"; };
        model.rowName = [](MatrixModel*, int) { return "R"; };
        if (!widths.empty()) {
            gWidths = &widths;
            model.columnWidth = [](MatrixModel*, int c) { return (*gWidths)[std::size_t(c)]; };
        }
    }
    // The width callback captures nothing and finds its list here. A Block built with widths takes
    // the pointer over from an earlier one, so the earlier model must not be laid out again after
    // that.
    static inline std::vector<int>* gWidths = nullptr;
};

// Fixed units so that the tables read in round numbers.
class MatrixGeometry : public testing::Test {
protected:
    void SetUp() override
    {
        // TearDown restores by position, so the order here, width, height, bar size, has to match
        // the indexes there.
        saved = {gMatrixCellWidth, gMatrixCellHeight, gScrollBarSize};
        gMatrixCellWidth = 100;
        gMatrixCellHeight = 20;
        gScrollBarSize = 16;
    }
    void TearDown() override
    {
        gMatrixCellWidth = saved[0];
        gMatrixCellHeight = saved[1];
        gScrollBarSize = saved[2];
    }
    std::vector<int> saved;
};

TEST_F(MatrixGeometry, VisibleCellsAndFittedSize)
{
    struct Case {
        int columns, rows;
        std::vector<int> widths;
        int width, height;
        int visibleColumns, visibleRows, fittedWidth, fittedHeight;
    };
    // The border takes two pixels each way, the headers one cell width and one cell height. In the
    // second row 602 by 222 leaves 600 by 220. With 16 off for each bar, 484 of width hold 4 whole
    // columns beside the header and 184 of height hold 9 rows below it. The fitted size adds up
    // the same parts: 100 + 400 + 16 = 516 and 20 + 180 + 16 = 216.
    const Case cases[] = {
        {5, 10, {}, 602, 222, 5, 10, 600, 220},       // everything fits: no bars
        {10, 100, {}, 602, 222, 4, 9, 516, 216},      // both bars take their room
        {3, 0, {}, 602, 222, 3, 0, 400, 20},          // no rows: the header row alone
        {3, 5, {1, 2, 3}, 502, 222, 4, 5, 500, 136},  // widths in units: 6 units, 4 fit
        {20, 3, {}, 302, 222, 2, 3, 300, 96},         // only a horizontal bar
        {2, 100, {}, 602, 122, 2, 5, 316, 120},       // only a vertical bar
        {4, 4, {}, 50, 10, 0, 0, 100, 20},            // no room at all
    };
    for (const Case& c : cases) {
        Block b(c.columns, c.rows, c.widths);
        MatrixView v;
        MatrixComputeVisible(&b.model, &v, c.width, c.height);
        EXPECT_EQ(v.visibleColumns, c.visibleColumns) << c.columns << "x" << c.rows << " in " << c.width;
        EXPECT_EQ(v.visibleRows, c.visibleRows) << c.columns << "x" << c.rows << " in " << c.width;
        EXPECT_EQ(v.fittedWidth, c.fittedWidth) << c.columns << "x" << c.rows << " in " << c.width;
        EXPECT_EQ(v.fittedHeight, c.fittedHeight) << c.columns << "x" << c.rows << " in " << c.width;
    }
}

TEST_F(MatrixGeometry, ScrollLimitsAndClamps)
{
    // Rows: a model that shrank under a scrolled view shows a full last page.
    Block b(10, 100);
    MatrixView v;
    // Both starts lie too far on. With 9 of 100 rows and 4 of 10 columns visible, the last full
    // page begins at row 91 and column 6, and the layout pulls 95 and 9 back to these. With 20
    // rows the same 9 visible give 11.
    v.firstRow = 95;
    v.firstColumn = 9;
    MatrixComputeVisible(&b.model, &v, 602, 222);
    EXPECT_EQ(v.firstRow, 91);
    EXPECT_EQ(v.firstColumn, 6);
    b.model.rows = 20;
    MatrixComputeVisible(&b.model, &v, 602, 222);
    EXPECT_EQ(v.firstRow, 11);

    // Column widths 1, 2, 3 with 4 units visible: the last column starts the last page.
    Block w(3, 5, {1, 2, 3});
    MatrixView vw;
    MatrixComputeVisible(&w.model, &vw, 502, 222);
    // Counted from the right, column 2 takes 3 of the 4 units and column 1 would bring the sum to
    // 5, so the last page holds column 2 alone. Columns less visible units, 3 - 4, would be no
    // usable limit, which is why the widths are added up.
    EXPECT_EQ(MatrixColumnScrollLimit(&w.model, &vw), 2);
    vw.firstColumn = 2;
    MatrixComputeVisible(&w.model, &vw, 502, 222);
    EXPECT_EQ(vw.firstColumn, 2) << "scrolled to the end stays there";
    // Starting at -1 shows that the call wrote both values, since 0 is a valid position.
    int x = -1, y = -1;
    MatrixCellPosition(&w.model, &vw, 2, &x, &y);
    EXPECT_EQ(x, 0);
    vw.firstColumn = 0;
    MatrixCellPosition(&w.model, &vw, 8, &x, &y);  // row 2, column 2: after 1 + 2 units
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 40);

    // A single column wider than the view is its own last page; none at all scrolls nowhere.
    Block wide(2, 1, {9, 9});
    MatrixView vv;
    MatrixComputeVisible(&wide.model, &vv, 502, 222);
    // Each column is 9 units wide against 4 visible, so neither fits whole. The limit is still the
    // last column, 1, or that column could not be reached.
    EXPECT_EQ(MatrixColumnScrollLimit(&wide.model, &vv), 1);
    Block none(0, 5);
    MatrixView vn;
    MatrixComputeVisible(&none.model, &vn, 502, 222);
    EXPECT_EQ(MatrixColumnScrollLimit(&none.model, &vn), 0);
}

TEST(MatrixScrollBar, ScalingPastTheBarLimitAndAutoScrollSteps)
{
    struct Case {
        int value, range, bar, back;
    };
    // Ranges of 1000 and 65534 pass unchanged, while larger ones are scaled to the 65535 a bar can
    // hold. Here 50000 x 65535 / 100000 = 32767.5 rounds to 32768, and the way back gives
    // 50000.76, rounded to 50001. A round trip can thus be a row out, but 0 and the full range
    // come back exactly.
    for (const Case& c : {Case{300, 1000, 300, 300}, Case{65534, 65534, 65534, 65534},
                          Case{50000, 100000, 32768, 50001}, Case{99980, 99980, 65535, 99980}, Case{0, 200000, 0, 0}}) {
        EXPECT_EQ(MatrixCellToBar(c.value, c.range), c.bar) << c.value << " of " << c.range;
        EXPECT_EQ(MatrixBarToCell(c.bar, c.range), c.back) << c.bar << " of " << c.range;
    }
    // A thumb at p of 65535 shows row p x R / 65535.
    EXPECT_EQ(MatrixBarToCell(1000, 131070), 2000);
    // The step grows with its argument up to a ceiling of 2000: 19 still gives 1, 20 gives 2, and
    // 200 already gives as much as 100000.
    for (auto [d, step] : {std::pair{0, 1}, {19, 1}, {20, 2}, {32, 3}, {200, 2000}, {100000, 2000}})
        EXPECT_EQ(MatrixScrollStep(d), step) << d;
}

TEST(MatrixCells, BlankMissingSeparatorsAndParsing)
{
    double value = kMissingValue;
    MatrixModel m;
    m.data = &value;
    m.cell = [](MatrixModel* model, int) { return model->data; };
    // The old content makes sure that a missing value clears the text and does not merely leave it
    // alone.
    std::string text = "x";
    MatrixFormatCellBlankMissing(&m, 0, text);
    EXPECT_EQ(text, "");
    value = 2.5;
    MatrixFormatCellBlankMissing(&m, 0, text);
    EXPECT_EQ(text, "2.5");
    value = 20240101;
    MatrixFormatCell(&m, 0, text);
    EXPECT_EQ(text, "2.024e+07") << "shown short";
    EXPECT_EQ(value, 20240101) << "showing never changes the value";
    m.separatorRow = 4;
    m.separatorColumn = 1;
    EXPECT_EQ(MatrixIsSeparatorRow(&m, 4), 1);
    EXPECT_EQ(MatrixIsSeparatorRow(&m, 3), 0);
    EXPECT_EQ(MatrixIsSeparatorColumn(&m, 1), 1);
    EXPECT_EQ(MatrixIsSeparatorColumn(nullptr, 1), 0);
    struct Parse {
        const char* text;
        double value;
    };
    // Only plain, finite decimal numbers: the others could be kept but never
    // saved into the set's files and read back.
    for (const Parse& p :
         {Parse{"  12.5", 12.5}, Parse{"12.5 ", kMissingValue}, Parse{"1,5", kMissingValue}, Parse{"   ", kMissingValue},
          Parse{"-1e3", -1000.0}, Parse{"+.5E-1", 0.05}, Parse{"inf", kMissingValue}, Parse{"-Infinity", kMissingValue},
          Parse{"nan", kMissingValue}, Parse{"NaN", kMissingValue}, Parse{"1e999", kMissingValue},
          Parse{"-1e999", kMissingValue}, Parse{"0x1A", kMissingValue}, Parse{"0X1p3", kMissingValue},
          Parse{"1e", kMissingValue}, Parse{".", kMissingValue}, Parse{"?", kMissingValue}})
        EXPECT_EQ(MatrixParseCell(&m, 0, p.text), p.value) << "[" << p.text << "]";
}

KaParameter gMatrixRow{"test_matrix", nullptr, nullptr, kKaMatrix, nullptr};

class MatrixWindows : public ViewScreen {
protected:
    // Handles the messages left over from creating the windows, so that a test starts from a
    // painted view. The windows work on the Block's own model, which is why a test can change
    // b.model and call MatrixRefresh.
    KagParameter* Open(Block& b, int width, int height)
    {
        gMatrixRow.storage = &b.model;
        KagParameter* r = Record(&gMatrixRow);
        EXPECT_EQ(MatrixCreateWindowsAt(r, parent, 10, 10, width, height), 1);
        pt::run_until_idle();
        return r;
    }
    void TearDown() override
    {
        // The Block was a local of the test body and is gone by now, so the pointer to its model
        // is cleared before the base class takes the screen down.
        gMatrixActiveModel = nullptr;
        ViewScreen::TearDown();
    }
};

TEST_F(MatrixWindows, FrameAndGridSizedToWholeCells)
{
    Block b(10, 100);
    KagParameter* r = Open(b, 600, 300);
    const MatrixView* v = MatrixViewOf(r);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(r->control, v->frame);
    const plat::Rect frame = plat::get_window_rect(v->frame);
    EXPECT_EQ(frame.width(), v->fittedWidth + 2);
    EXPECT_EQ(frame.height(), v->fittedHeight + 2);
    const plat::Rect grid = plat::get_window_rect(v->grid);
    EXPECT_EQ(grid.width(), v->fittedWidth - gMatrixCellWidth);
    EXPECT_EQ(grid.left - frame.left, 1 + gMatrixCellWidth);
    int lo = 0, hi = 0;
    plat::get_scroll_range(v->grid, plat::Bar::vertical, lo, hi);
    // The top of the range is the last allowed first row, not the last row, so a bar at its end
    // shows a full page.
    EXPECT_EQ(hi, 100 - v->visibleRows);
    plat::get_scroll_range(v->grid, plat::Bar::horizontal, lo, hi);
    EXPECT_EQ(hi, 10 - v->visibleColumns);
}

TEST_F(MatrixWindows, ScrollMessagesMoveWithinTheLimits)
{
    Block b(10, 100);
    KagParameter* r = Open(b, 600, 300);
    MatrixView* v = MatrixViewOf(r);
    const int limit = 100 - v->visibleRows, page = v->visibleRows;
    struct Step {
        unsigned code, pos;
        int first;
    };
    // The steps build on each other, each starting from the row the one before it left. Line down
    // at the bottom stays at the limit, and dragging the thumb moves nothing until it is let go at
    // its position. The last step expects a page of at most 30 rows, as the first row cannot go
    // below 0.
    const Step steps[] = {
        {plat::scroll::line_up, 0, 0},
        {plat::scroll::line_down, 0, 1},
        {plat::scroll::page_down, 0, 1 + page},
        {plat::scroll::bottom, 0, limit},
        {plat::scroll::line_down, 0, limit},
        {plat::scroll::page_up, 0, limit - page},
        {plat::scroll::top, 0, 0},
        {plat::scroll::thumb_track, 30, 0},
        {plat::scroll::thumb_position, 30, 30},
        {plat::scroll::page_up, 0, 30 - page},
    };
    for (const Step& s : steps) {
        plat::send_message(v->grid, plat::msg::vscroll, plat::make_param(s.code, s.pos), 0);
        EXPECT_EQ(v->firstRow, s.first) << "code " << s.code;
        EXPECT_EQ(plat::get_scroll_position(v->grid, plat::Bar::vertical), s.first);
    }
    plat::send_message(v->grid, plat::msg::hscroll, plat::make_param(plat::scroll::bottom, 0), 0);
    EXPECT_EQ(v->firstColumn, 10 - v->visibleColumns);
}

TEST_F(MatrixWindows, PaintsCellsHeadersAndTheSelection)
{
    Block b(4, 3);
    b.model.rowSeparator = MatrixIsSeparatorRow;
    b.model.separatorRow = 1;
    KagParameter* r = Open(b, 600, 300);
    MatrixView* v = MatrixViewOf(r);
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    // Cell texts are dark on white; the separator above row 1 is black across the cell.
    EXPECT_EQ(At(v->grid, cw / 2, 0), kBlack);
    EXPECT_EQ(At(v->grid, cw / 2, ch), kBlack) << "separator row";
    EXPECT_EQ(At(v->grid, cw / 2, 2 * ch), kLightGrey) << "plain row edge";
    EXPECT_EQ(At(v->grid, cw, 2 * ch + 5), kLightGrey) << "plain column edge";
    EXPECT_EQ(At(v->frame, cw + cw / 2, 2), kLightGrey) << "column header background";
    EXPECT_GT(Count(v->grid, kBlack), 4 * cw) << "grid lines and digits";

    // Cell (1, 1) selected on the active model shows black, the others stay white.
    gMatrixActiveModel = &b.model;
    // The selection spans from the anchor to the end cell, here column 2 in rows 0 and 1. The
    // probe in column 2, row 1 is therefore inside it and the one in column 1 outside.
    gMatrixSelAnchorColumn = gMatrixSelEndColumn = 2;
    gMatrixSelAnchorRow = 0;
    gMatrixSelEndRow = 1;
    MatrixRefresh(r);
    pt::run_until_idle();
    EXPECT_EQ(At(v->grid, 2 * cw + 5, ch + 5), kBlack) << "selected cell";
    EXPECT_EQ(At(v->grid, 1 * cw + 5, ch + 5), kWhite) << "cell beside it";
    EXPECT_EQ(At(v->grid, 3 * cw, ch + 5), kGrey) << "edge inside the selection's rows";
}

// A column header's name stands in its box: from two pixels right of the
// header's left edge and one below its top, the column's width less 3 wide and
// the row's height less 1 high, the text's bottom on the box's bottom.
TEST_F(MatrixWindows, AColumnHeadersNameFillsItsWholeBox)
{
    Block b(3, 2);
    b.model.columnName = [](MatrixModel*, int) { return "Hgj"; };
    KagParameter* r = Open(b, 600, 300);
    MatrixView* v = MatrixViewOf(r);
    ASSERT_NE(v, nullptr);
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    // The same name drawn in that box on a blank part of the window beneath.
    const plat::Point spot{20, 400};
    pt::run_until_idle();
    DrawCellTextLeft(parent, spot.x + 2, spot.y + 1, "Hgj", 0, 3, cw - 3, ch - 1, 1);
    // Counting the ink as well keeps two blank boxes from passing as equal.
    int differing = 0, ink = 0;
    for (int y = 1; y < ch; ++y)
        for (int x = 2; x < cw - 1; ++x) {
            // The first column's header begins one cell width into the frame, after the row header
            // column, so pixel x of the box is cw + x there and spot.x + x in the copy.
            const plat::Colour header = At(v->frame, cw + x, y), drawn = At(parent, spot.x + x, spot.y + y);
            ink += drawn != kLightGrey;
            differing += header != drawn;
        }
    EXPECT_GT(ink, 10) << "the name shows";
    EXPECT_EQ(differing, 0);
}

TEST_F(MatrixWindows, EmptyModelRefusesItsButtonsAndShowsOnlyHeaders)
{
    ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
    Block b(3, 2);
    b.model.rows = 0;
    KagParameter* r = Open(b, 600, 300);
    MatrixView* v = MatrixViewOf(r);
    EXPECT_EQ(v->visibleRows, 0);
    EXPECT_EQ(plat::get_window_rect(v->frame).height(), gMatrixCellHeight + 2);
    int exported = 0;
    // The replaced action captures nothing, so it reaches the local count through this static
    // pointer, set anew on each run.
    static int* counter = nullptr;
    counter = &exported;
    gMatrixExports.save = [](KagParameter*) { ++*counter; };
    const std::vector<std::string> texts = BoxTexts(3, [&] {
        for (plat::Window button : {v->statButton, v->clipButton, v->fileButton})
            plat::send_message(v->frame, plat::msg::command, 0, plat::LParam(button.id));
    });
    ASSERT_EQ(texts.size(), 3u);
    for (const std::string& t : texts) EXPECT_NE(t.find("no rows or no columns"), std::string::npos) << t;
    EXPECT_EQ(exported, 0);
    // The Block was built with three rows, so its values still cover these two.
    b.model.rows = 2;
    MatrixRefresh(r);
    plat::send_message(v->frame, plat::msg::command, 0, plat::LParam(v->fileButton.id));
    EXPECT_EQ(exported, 1);
    EXPECT_EQ(gExportMatrixControl, &b.model);
    // The replaced action writes through a pointer to a local of this test, so the shared table
    // gets its own actions back before that local goes.
    gMatrixExports = kMatrixExportActions;
}

TEST_F(MatrixWindows, LargeMatrixDrawsOnlyVisibleCells)
{
    // 100,000 cases of 20 variables: a repaint formats only what shows.
    static int formatted = 0;
    Block b(20, 1);
    b.model.rows = 100000;
    // The Block holds values for one row only, so with 100,000 rows claimed the cell callback must
    // not index into them. It answers the same number for each cell.
    b.model.cell = [](MatrixModel*, int) {
        static double v = 1.0;
        return &v;
    };
    b.model.formatCell = [](MatrixModel* m, int index, std::string& text) {
        ++formatted;
        MatrixFormatCell(m, index, text);
    };
    KagParameter* r = Open(b, 700, 400);
    MatrixView* v = MatrixViewOf(r);
    // Drops what the first paint counted, so that only the repaint after the scroll is measured.
    formatted = 0;
    plat::send_message(v->grid, plat::msg::vscroll, plat::make_param(plat::scroll::thumb_position, 40000), 0);
    pt::run_until_idle();
    EXPECT_EQ(formatted, v->visibleRows * v->visibleColumns);
    // The range is wider than a bar can hold, so position 40000 is scaled up to a row near 61,000.
    EXPECT_EQ(v->firstRow, MatrixBarToCell(40000, 100000 - v->visibleRows));
}

TEST_F(MatrixWindows, ClosingTheWindowReleasesTheView)
{
    Block b(2, 2);
    KagParameter* r = Open(b, 300, 200);
    // Destroying the parent takes the matrix windows with it, and the record must then answer null
    // instead of a view that no longer exists.
    plat::destroy_window(parent);
    EXPECT_EQ(MatrixViewOf(r), nullptr);
    MatrixRefresh(r);  // nothing left to lay out
}

}  // namespace
