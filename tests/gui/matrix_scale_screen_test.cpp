// The pattern matrix of a real workbench at the desktop's scale: its grid
// lines, cell frames, selection edges and the headers' bevels are bands of
// the design's pixel at the scale, side by side as at 96 dots, none drawn
// over its neighbour nor out of its cell. At scale 1 all is as the design
// draws it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gui/kag_parameter.h"
#include "gui/window_list.h"
#include "platform/caret.h"
#include "platform/display_scale.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/pixel_runs.h"
#include "tests/support/scaled_workbench.h"
#include "tests/support/test_workbench.h"
#include "views/matrix_layout.h"
#include "views/matrix_view.h"
#include "views/view_frame.h"

namespace {

namespace pt = plat::testing;
using namespace pixel_runs;

constexpr plat::Colour kBlack = plat::rgb(0, 0, 0), kWhite = plat::rgb(255, 255, 255),
                       kLightGrey = plat::rgb(192, 192, 192), kGrey = plat::rgb(128, 128, 128);

// The iris flowers' pattern matrix, opened as the user opens it, the second
// cell of the second row chosen with a click.
const MatrixView* OpenPatternMatrix(const ScaledWorkbench& bench)
{
    OpenIrisWithPerceptron(bench.folder(), 5);
    if (testing::Test::HasFatalFailure()) return nullptr;
    KagShowRecordWindow(KagFirstRecordOfWindow("&Patterns/&Pattern Set..."));
    DriveWorkbench();
    const MatrixView* m = MatrixViewOf(KagFindParameter("pattern_matrix"));
    if (!m || !plat::is_window(m->grid)) return nullptr;
    pt::click(m->grid, {gMatrixCellWidth + gMatrixCellWidth / 2, gMatrixCellHeight + gMatrixCellHeight / 2});
    DriveWorkbench();
    return m;
}

// The stretches of these colours in the line, each `t` long.
void ExpectBands(const std::vector<Stretch>& line, std::initializer_list<plat::Colour> colours, int t)
{
    for (const Stretch& r : line)
        for (plat::Colour c : colours)
            if (r.colour == c) {
                EXPECT_EQ(r.length(), t) << "at " << r.from;
            }
}

class MatrixScale : public testing::TestWithParam<const char*> {};

// Across the chosen cell's row and down its column: the cell's black frame
// a band inside it, its grid lines grey bands, the neighbours' black edges
// against it bands inside them, then their white frames.
TEST_P(MatrixScale, TheSelectionsEdgesAreBandsSideBySide)
{
    const ScaledWorkbench bench(GetParam());
    ASSERT_TRUE(bench.started());
    const MatrixView* m = OpenPatternMatrix(bench);
    ASSERT_TRUE(m);
    const int t = plat::scaled(1), cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    // the cell's rows and columns: from the grid line before it to its own
    const int x = cw, y = ch;

    // a row through the cell's middle, from the first cell's middle to the third's
    const std::vector<Stretch> row = RowOf(m->grid, y + ch / 2, cw / 2, 2 * cw + cw / 2);
    SCOPED_TRACE("row " + Describe(row));
    // the left edge: the neighbour's black band, the grey grid line, the
    // cell's black band; the right edge the same way round
    const auto find = [&](int at) {
        for (const Stretch& r : row)
            if (at >= r.from && at < r.to) return r;
        return Stretch{0xffffffff, at, at};
    };
    EXPECT_EQ(find(x).colour, kGrey);
    EXPECT_EQ(find(x).from, x);
    EXPECT_EQ(find(x).length(), t);
    EXPECT_EQ(find(x - t).colour, kBlack);
    EXPECT_EQ(find(x - t).length(), t);
    EXPECT_EQ(find(x + t).colour, kBlack);
    EXPECT_EQ(find(x + t).length(), t);
    EXPECT_EQ(find(x + cw).colour, kGrey);
    EXPECT_EQ(find(x + cw).length(), t);
    EXPECT_EQ(find(x + cw - t).colour, kBlack);
    EXPECT_EQ(find(x + cw - t).length(), t);
    EXPECT_EQ(find(x + cw + t).colour, kBlack);
    EXPECT_EQ(find(x + cw + t).length(), t);

    // a column through the cell's middle, from the first row's middle to the third's
    const std::vector<Stretch> column = ColumnOf(m->grid, x + cw / 4, ch / 2, 2 * ch + ch / 2);
    SCOPED_TRACE("column " + Describe(column));
    const auto down = [&](int at) {
        for (const Stretch& r : column)
            if (at >= r.from && at < r.to) return r;
        return Stretch{0xffffffff, at, at};
    };
    for (int edge : {y, y + ch}) {
        EXPECT_EQ(down(edge).colour, kGrey) << edge;
        EXPECT_EQ(down(edge).length(), t) << edge;
        EXPECT_EQ(down(edge - t).colour, kBlack) << edge;
        EXPECT_EQ(down(edge - t).length(), t) << edge;
        EXPECT_EQ(down(edge + t).colour, kBlack) << edge;
        EXPECT_EQ(down(edge + t).length(), t) << edge;
    }
}

// Away from the selection, the grid's light grey lines and the row and
// column headers' bevels (black, then white, a band each) stand a band wide.
TEST_P(MatrixScale, TheGridLinesAndTheHeadersBevelsAreBands)
{
    const ScaledWorkbench bench(GetParam());
    ASSERT_TRUE(bench.started());
    const MatrixView* m = OpenPatternMatrix(bench);
    ASSERT_TRUE(m);
    const int t = plat::scaled(1), cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    const int columns = std::min(m->visibleColumns, 4), rows = std::min(m->visibleRows, 6);
    ASSERT_GE(columns, 3);
    ASSERT_GE(rows, 4);

    // the grid: along the top band of the fourth row's white frames, the
    // light grey lines between the cells; down the first band inside the
    // last column's cells, the lines between the rows
    {
        const std::vector<Stretch> row = RowOf(m->grid, 3 * ch + t, t, columns * cw);
        SCOPED_TRACE("grid row " + Describe(row));
        ExpectBands(row, {kLightGrey, kBlack}, t);
        int lines = 0;
        for (const Stretch& r : row) lines += r.colour == kLightGrey;
        EXPECT_EQ(lines, columns - 1);
        const std::vector<Stretch> column = ColumnOf(m->grid, (columns - 1) * cw + t, 2 * ch + t, rows * ch);
        SCOPED_TRACE("grid column " + Describe(column));
        ExpectBands(column, {kLightGrey, kBlack}, t);
    }
    // the row headers, clear of their names: the black line and the white
    // highlight at each header's top (from the second header on: the
    // view's buttons stand out of the corner over the first's top)
    {
        const std::vector<Stretch> column = ColumnOf(m->frame, cw - 3 * t, 2 * ch - t, (rows + 1) * ch);
        SCOPED_TRACE("row headers " + Describe(column));
        ExpectBands(column, {kBlack, kWhite}, t);
        int blacks = 0;
        for (const Stretch& r : column) blacks += r.colour == kBlack;
        EXPECT_GE(blacks, rows - 2);
        // the white highlight down the headers' left side
        const std::vector<Stretch> left = RowOf(m->frame, 3 * ch + ch / 2, 0, 3 * t);
        SCOPED_TRACE("row header's left " + Describe(left));
        ASSERT_FALSE(left.empty());
        EXPECT_EQ(left[0].colour, kWhite);
        EXPECT_EQ(left[0].length(), t);
    }
    // the column headers, in their bottom rows beside the names (which take
    // their box down to the grid): at each header's left the light grey
    // band, the black line and the white highlight
    {
        for (int k = 1; k < columns; ++k) {
            const int at = (k + 1) * cw;
            const std::vector<Stretch> edge = RowOf(m->frame, ch - 1, at - t, at + 2 * t);
            SCOPED_TRACE("column header's left " + Describe(edge));
            ASSERT_EQ(edge.size(), 3u);
            EXPECT_EQ(edge[0].colour, kLightGrey);
            EXPECT_EQ(edge[1].colour, kBlack);
            EXPECT_EQ(edge[2].colour, kWhite);
            ExpectBands(edge, {kLightGrey, kBlack, kWhite}, t);
        }
        const std::vector<Stretch> top = ColumnOf(m->frame, 2 * cw + cw / 2, 0, 3 * t);
        SCOPED_TRACE("column header's top " + Describe(top));
        ASSERT_FALSE(top.empty());
        EXPECT_EQ(top[0].colour, kWhite);
        EXPECT_EQ(top[0].length(), t);
    }
}

// A caret edit of the chosen cell: the caret stands where the cell's text
// begins, a line of it high and clear of the cell's bottom band, and a
// design pixel wide at the scale.
TEST_P(MatrixScale, TheEditCaretStandsAtTheTextsStart)
{
    const ScaledWorkbench bench(GetParam());
    ASSERT_TRUE(bench.started());
    const MatrixView* m = OpenPatternMatrix(bench);
    ASSERT_TRUE(m);
    const int t = plat::scaled(1), cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    pt::keep_drawn_texts(true);
    pt::key(m->grid, plat::key::f2);
    DriveWorkbench();
    std::vector<pt::DrawnText> texts;
    for (const pt::DrawnText& d : pt::drawn_texts())
        if (d.window == m->grid && d.box.left >= cw && d.box.right <= 2 * cw && d.box.top >= ch && d.box.bottom <= 2 * ch)
            texts.push_back(d);
    pt::keep_drawn_texts(false);
    ASSERT_FALSE(texts.empty()) << "the cell's text is drawn again";
    const plat::Rect text = texts.back().box;
    const plat::Point caret = plat::get_caret_position();
    EXPECT_EQ(caret.x, text.left);
    EXPECT_EQ(caret.y, ch + 2 * t);
    // the caret's bar: black from its top, ending a band above the cell's
    // black bottom band, as wide as a design pixel
    const std::vector<Stretch> down = ColumnOf(m->grid, caret.x, caret.y, 2 * ch);
    SCOPED_TRACE("caret column " + Describe(down));
    ASSERT_GE(down.size(), 3u);
    EXPECT_EQ(down[0].colour, kBlack);
    EXPECT_EQ(down[0].length(), ch - 4 * t);
    EXPECT_EQ(down[1].colour, kWhite);
    const std::vector<Stretch> across = RowOf(m->grid, caret.y + (ch - 4 * t) - 1, caret.x, caret.x + 2 * t);
    SCOPED_TRACE("caret row " + Describe(across));
    ASSERT_EQ(across.size(), 2u);
    EXPECT_EQ(across[0].colour, kBlack);
    EXPECT_EQ(across[0].length(), t);
}

INSTANTIATE_TEST_SUITE_P(Scales, MatrixScale, testing::Values("1", "1.5", "2"), ScaleTestName);

}  // namespace
