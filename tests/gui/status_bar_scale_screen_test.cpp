// The status bar of a real workbench at the desktop's scale: its three
// sunken fields, their edges and the gaps between them are the 96-dot
// design's pixels at the scale, the status line's text field and the time
// readout stay inside their fields' edges, and the progress bar's ten blocks
// are as many pixels wider as the scale asks. At scale 1 all is as the
// design draws it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/progress.h"
#include "gui/status_bar.h"
#include "platform/display_scale.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/platform/scaled_layer.h"
#include "tests/support/pixel_runs.h"
#include "tests/support/scaled_workbench.h"
#include "tests/support/test_workbench.h"
#include "views/shell_window.h"

namespace {

namespace pt = plat::testing;
using namespace pixel_runs;

constexpr plat::Colour kBlack = plat::rgb(0, 0, 0), kWhite = plat::rgb(255, 255, 255),
                       kLightGrey = plat::rgb(192, 192, 192), kNavy = plat::rgb(0, 0, 128);

std::vector<Stretch> RowOfBar(int y) { return RowOf(gStatusBar, y, 0, plat::get_client_rect(gStatusBar).width()); }
std::vector<Stretch> ColumnOfBar(int x)
{
    return ColumnOf(gStatusBar, x, 0, plat::get_client_rect(gStatusBar).height());
}

// The three sunken fields of the bar as the empty bar shows them: each
// field's outer columns and rows, its edges a band apiece.
struct Field {
    int left, right;  // from the black band's first column to the white band's last, exclusive
};

class StatusBarScale : public testing::TestWithParam<const char*> {};

TEST_P(StatusBarScale, TheFieldsAndTheirEdgesAreTheDesignsPixelsAtTheScale)
{
    const ScaledWorkbench bench(GetParam());
    ASSERT_TRUE(bench.started());
    ASSERT_DOUBLE_EQ(plat::display_scale(), std::atof(GetParam()));
    StatusBarSetText("");
    ProgressReset();
    DriveWorkbench();
    const int t = plat::scaled(1);
    const int W = plat::get_client_rect(gStatusBar).width(), H = plat::get_client_rect(gStatusBar).height();
    EXPECT_EQ(H, gStatusBarHeight);

    // Across the middle: the raised face's lit left edge, then three fields
    // of black and white bands of the scale's width on the light grey face;
    // the raised face's shaded right edge lies beyond the bar, as at 96 dots.
    const std::vector<Stretch> row = RowOfBar(H / 2);
    SCOPED_TRACE("row " + Describe(row));
    ASSERT_EQ(row.size(), 14u);
    const plat::Colour expected[] = {kWhite, kLightGrey, kBlack, kLightGrey, kWhite, kLightGrey, kBlack,
                                     kLightGrey, kWhite, kLightGrey, kBlack, kLightGrey, kWhite, kLightGrey};
    for (std::size_t i = 0; i < row.size(); ++i) {
        EXPECT_EQ(row[i].colour, expected[i]) << i;
        if (row[i].colour != kLightGrey) {
            EXPECT_EQ(row[i].length(), t) << i;
        }
    }
    const Field text{row[2].from, row[4].to}, readout{row[6].from, row[8].to}, progress{row[10].from, row[12].to};
    // the design's distances: 5 pixels to the text field, 3 between fields,
    // 4 from the progress field to the bar's end
    EXPECT_EQ(text.left, plat::scaled(5));
    EXPECT_EQ(readout.left - text.right, plat::scaled(3));
    EXPECT_EQ(progress.left - readout.right, plat::scaled(3));
    EXPECT_EQ(W - progress.right, plat::scaled(4));
    // the progress field holds ten blocks of 10 and their gaps with a margin
    // of a design pixel each side
    EXPECT_EQ(progress.right - progress.left, 10 * (plat::scaled(10) + t) + 4 * t);
    // the readout holds "000:00:00" and 2 pixels to its right
    EXPECT_EQ(readout.right - readout.left, gTimeReadoutWidth + plat::scaled(2) + 2 * t);

    // Down each field: the bar's black top line, the raised face's lit top,
    // the field's black top band 5 design pixels down, its white bottom band
    // 3 above the bar's bottom, a line of text between them.
    for (const Field& f : {text, readout, progress}) {
        const std::vector<Stretch> column = ColumnOfBar((f.left + f.right) / 2);
        SCOPED_TRACE("column " + Describe(column));
        ASSERT_EQ(column.size(), 7u);
        const plat::Colour down[] = {kBlack, kWhite, kLightGrey, kBlack, kLightGrey, kWhite, kLightGrey};
        for (std::size_t i = 0; i < column.size(); ++i) {
            EXPECT_EQ(column[i].colour, down[i]) << i;
            if (column[i].colour != kLightGrey) {
                EXPECT_EQ(column[i].length(), t) << i;
            }
        }
        EXPECT_EQ(column[3].from, plat::scaled(5));
        EXPECT_EQ(H - column[5].to, plat::scaled(3));
        EXPECT_GE(column[4].length(), gLineHeight + t);
    }
}

TEST_P(StatusBarScale, TheTextsStayInsideTheirFields)
{
    const ScaledWorkbench bench(GetParam());
    ASSERT_TRUE(bench.started());
    StatusBarSetText("");
    ProgressReset();
    DriveWorkbench();
    const int t = plat::scaled(1);
    const int H = plat::get_client_rect(gStatusBar).height();
    const std::vector<Stretch> row = RowOfBar(H / 2);
    SCOPED_TRACE("row " + Describe(row));
    ASSERT_EQ(row.size(), 14u);
    const std::vector<Stretch> column = ColumnOfBar(row[3].from);
    SCOPED_TRACE("column " + Describe(column));
    ASSERT_EQ(column.size(), 7u);
    const int top = column[3].to, bottom = column[5].from;  // inside the fields' bands

    // The status line's window: a design pixel clear of its field's left and
    // top bands, not over its right and bottom bands.
    const plat::Rect r = plat::get_window_rect(gStatusText);
    const plat::Point at = plat::screen_to_client(gStatusBar, {r.left, r.top});
    const plat::Rect line{at.x, at.y, at.x + r.width(), at.y + r.height()};
    EXPECT_GE(line.left, row[2].to + t);
    EXPECT_LE(line.right, row[4].from);
    EXPECT_GE(line.top, top + t);
    EXPECT_LE(line.bottom, bottom);
    EXPECT_GE(line.height(), gLineHeight);

    // The running readout's digits: inside the readout's field, 2 design
    // pixels clear of its right band.
    pt::keep_drawn_texts(true);
    ProgressStart(10);
    DriveWorkbench();
    std::vector<pt::DrawnText> readouts;
    for (const pt::DrawnText& d : pt::drawn_texts())
        if (d.window == gStatusBar) readouts.push_back(d);
    pt::keep_drawn_texts(false);
    ASSERT_FALSE(readouts.empty());
    for (const pt::DrawnText& d : readouts) {
        SCOPED_TRACE(d.text);
        EXPECT_GE(d.box.left, row[6].to);
        EXPECT_LE(d.box.right, row[8].from - plat::scaled(2));
        EXPECT_GE(d.box.top, top);
        EXPECT_LE(d.box.bottom, bottom);
    }
    ProgressEnd();
}

// The first column inside the progress field's black band, as the empty bar shows it.
int ProgressInside()
{
    const std::vector<Stretch> row = RowOfBar(plat::get_client_rect(gStatusBar).height() / 2);
    return row.size() < 12 ? -1 : row[10].to;
}

// The navy stretches along the middle of the progress field, from its first
// column inside its band.
std::vector<Stretch> BlocksShown(int origin)
{
    std::vector<Stretch> navy;
    for (const Stretch& r : RowOfBar(plat::get_client_rect(gStatusBar).height() / 2))
        if (r.colour == kNavy && r.from >= origin) navy.push_back({kNavy, r.from - origin, r.to - origin});
    return navy;
}

// Blocks of the width and pitch the scale gives, the last one `part` tenths long.
std::string Blocks(int whole, int part)
{
    const int block = plat::scaled(10), pitch = block + plat::scaled(1), margin = plat::scaled(1);
    std::string text;
    for (int k = 0; k < whole; ++k)
        text += std::to_string(margin + k * pitch) + "-" + std::to_string(margin + k * pitch + block) + " ";
    if (part > 0)
        text += std::to_string(margin + whole * pitch) + "-" + std::to_string(margin + whole * pitch + part * block / 10) +
                " ";
    return text;
}

std::string Shown(const std::vector<Stretch>& runs)
{
    std::string text;
    for (const Stretch& r : runs) text += std::to_string(r.from) + "-" + std::to_string(r.to) + " ";
    return text;
}

TEST_P(StatusBarScale, TheProgressBlocksAreTheDesignsBlocksAtTheScale)
{
    const ScaledWorkbench bench(GetParam());
    ASSERT_TRUE(bench.started());
    StatusBarSetText("");
    ProgressReset();
    DriveWorkbench();
    const int origin = ProgressInside();
    ASSERT_GE(origin, 0);
    ProgressStart(0);
    ProgressUpdate(57);
    EXPECT_EQ(Shown(BlocksShown(origin)), Blocks(5, 7));
    ProgressUpdate(100);
    EXPECT_EQ(Shown(BlocksShown(origin)), Blocks(10, 0));
    ProgressUpdate(12);  // going back erases from the end of 12 on
    EXPECT_EQ(Shown(BlocksShown(origin)), Blocks(1, 2));
    ProgressUpdate(38);
    EXPECT_EQ(Shown(BlocksShown(origin)), Blocks(3, 8));
    plat::invalidate(gStatusBar, true);  // a repaint draws the same bar
    DriveWorkbench();
    EXPECT_EQ(Shown(BlocksShown(origin)), Blocks(3, 8));
    ProgressEnd();
    EXPECT_EQ(Shown(BlocksShown(origin)), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, StatusBarScale, testing::Values("1", "1.5", "2"), ScaleTestName);

}  // namespace
