// The About and web-page windows as the user sees them on the headless
// screen: both draw the program's icon and its maker's mark; the About
// window sets its keys out as a table of two columns, the descriptions on one
// tab stop, under a single separator, every row inside the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/messages.h"
#include "gui/kag_parameter.h"
#include "gui/shell_texts.h"
#include "gui/window_list.h"
#include "views/control_records.h"
#include "platform/program_version.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/support/scaled_workbench.h"
#include "tests/support/test_workbench.h"
#include "views/draw_helpers.h"

namespace {

namespace fs = std::filesystem;

constexpr plat::Colour kTileBlue = plat::rgb(0x1d, 0x4f, 0x91);  // the program's icon
constexpr plat::Colour kMarkTeal = plat::rgb(0x0f, 0x6b, 0x6b);  // the maker's mark
constexpr plat::Colour kRuleGrey = plat::rgb(128, 128, 128);

class AboutWindow : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-about-", folder, true, {1280, 1024}, true), 0); }
    void TearDown() override { StopTestWorkbench(folder); }

    // The canvas of a built-in window, opened.
    plat::Window Canvas(const std::string& window, const char* record)
    {
        KagShowRecordWindow(KagFirstRecordOfWindow(window.c_str()));
        DriveWorkbench();
        KagParameter* r = KagFindParameter(record);
        return r ? r->control : plat::Window{};
    }

    fs::path folder;
};

// A window's client area as the screen shows it, composed once.
class Picture {
public:
    explicit Picture(plat::Window w)
        : origin_(plat::client_to_screen(w, {0, 0})), client_(plat::get_client_rect(w)),
          pixels_(plat::screen_pixels(screen_))
    {
    }
    int width() const { return client_.width(); }
    int height() const { return client_.height(); }
    plat::Colour at(int x, int y) const
    {
        const int sx = origin_.x + x, sy = origin_.y + y;
        if (sx < 0 || sy < 0 || sx >= screen_.width || sy >= screen_.height) return 0xffffffff;
        return pixels_[std::size_t(sy) * std::size_t(screen_.width) + std::size_t(sx)] & 0xffffff;
    }

private:
    plat::Point origin_;
    plat::Rect client_;
    plat::Size screen_;
    std::vector<std::uint32_t> pixels_;
};

// How many pixels of a colour lie in a square of the canvas.
int CountIn(const Picture& p, plat::Rect square, plat::Colour colour)
{
    int n = 0;
    for (int y = square.top; y < square.bottom; ++y)
        for (int x = square.left; x < square.right; ++x) n += p.at(x, y) == colour;
    return n;
}

bool Ink(plat::Colour c) { return plat::red_of(c) < 100 && plat::green_of(c) < 100 && plat::blue_of(c) < 100; }

TEST_F(AboutWindow, BothWindowsDrawTheProgramsIconAndTheMakersMark)
{
    struct Case {
        std::string window;
        const char* canvas;
        plat::Point mark, icon;  // the pictures' top left corners
    };
    const Case cases[] = {{gAboutMenuPath, "zzz_about", {5, 10}, {5, 42}},
                          {":WEB Page", "webpage_descrip", {0, 0}, {0, 32}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const plat::Window w = Canvas(c.window, c.canvas);
        ASSERT_TRUE(w);
        const plat::Rect mark{c.mark.x, c.mark.y, c.mark.x + 32, c.mark.y + 32};
        const plat::Rect icon{c.icon.x, c.icon.y, c.icon.x + 32, c.icon.y + 32};
        const Picture p(w);
        EXPECT_GT(CountIn(p, mark, kMarkTeal), 100) << "no maker's mark";
        EXPECT_GT(CountIn(p, icon, kTileBlue), 100) << "no program icon";
    }
}

// A row of text in the canvas: from its top to below its bottom, with
// where the ink of each of its columns lies.
struct TextBand {
    int top = 0, bottom = 0;
    std::vector<bool> inked;  // by column
};

std::vector<TextBand> TextBands(const Picture& p, int fromY)
{
    std::vector<TextBand> bands;
    bool open = false;
    for (int y = fromY; y < p.height(); ++y) {
        std::vector<bool> row(std::size_t(p.width()));
        bool any = false;
        for (int x = 0; x < p.width(); ++x) any |= (row[std::size_t(x)] = Ink(p.at(x, y)));
        if (!any) {
            open = false;
            continue;
        }
        if (!open) bands.push_back({y, y, row});
        open = true;
        TextBand& b = bands.back();
        b.bottom = y + 1;
        for (std::size_t x = 0; x < row.size(); ++x) b.inked[x] = b.inked[x] || row[x];
    }
    return bands;
}

// Where a band's second column starts: the first ink after a gap of at
// least `gap` empty columns past its first ink; -1 where there is none.
int SecondColumn(const TextBand& b, int gap)
{
    int x = 0;
    const int width = int(b.inked.size());
    while (x < width && !b.inked[std::size_t(x)]) ++x;
    for (int empty = 0; x < width; ++x) {
        if (b.inked[std::size_t(x)]) {
            if (empty >= gap) return x;
            empty = 0;
        } else {
            ++empty;
        }
    }
    return -1;
}

int FirstInk(const TextBand& b)
{
    for (std::size_t x = 0; x < b.inked.size(); ++x)
        if (b.inked[x]) return int(x);
    return -1;
}

TEST_F(AboutWindow, SetsTheKeysOutAsATableOnOneTabStop)
{
    const plat::Window w = Canvas(gAboutMenuPath, "zzz_about");
    ASSERT_TRUE(w);
    // Below the icons, the rows that start at the left margin: the keys'
    // heading, one row a key, the closing note.
    std::vector<int> starts;
    for (const TextBand& b : TextBands(Picture(w), 80)) {
        if (FirstInk(b) > 10) continue;
        if (const int second = SecondColumn(b, 8); second >= 0) starts.push_back(second);
    }
    ASSERT_EQ(starts.size(), 17u) << "a row for each of the 17 keys";
    // (a letter's own side bearing moves its first ink by a pixel or two)
    for (std::size_t k = 0; k < starts.size(); ++k) EXPECT_NEAR(starts[k], starts[0], 2) << "key row " << k;
}

TEST_F(AboutWindow, HasOneSeparatorAndEveryRowInsideTheWindow)
{
    const plat::Window w = Canvas(gAboutMenuPath, "zzz_about");
    ASSERT_TRUE(w);
    const Picture p(w);
    int rules = 0;
    for (int y = 0; y < p.height(); ++y) {
        int grey = 0;
        for (int x = 0; x < p.width(); ++x) grey += p.at(x, y) == kRuleGrey;
        rules += grey > p.width() / 3;
    }
    EXPECT_EQ(rules, 1);
    const std::vector<TextBand> bands = TextBands(p, 0);
    ASSERT_FALSE(bands.empty());
    EXPECT_LT(bands.back().bottom, p.height()) << "the last row reaches the window's bottom edge";
    // Every text drawn: the title block, 8 features (beside the 4 file kinds),
    // the heading, 17 keys and the note, each on a row of its own.
    int rows = 0;
    for (const TextBand& b : bands) rows += FirstInk(b) >= 0;
    EXPECT_GE(rows, 4 + 8 + 1 + 17 + 1);
}

// The version line says the version the build states: its ink is as wide
// as that text drawn in the panel's font.
TEST_F(AboutWindow, SaysTheVersionTheBuildStates)
{
    const plat::Window w = Canvas(gAboutMenuPath, "zzz_about");
    ASSERT_TRUE(w);
    const Picture p(w);
    const int plain = DrawPlainTextSize("Ag", 0).height;
    const int top = 10 + plain + 2;  // the title's row, then the version's
    int left = -1, right = -1;
    for (int y = top; y < top + plain; ++y)
        for (int x = 45; x < p.width(); ++x)
            if (Ink(p.at(x, y))) {
                if (left < 0 || x < left) left = x;
                right = std::max(right, x);
            }
    ASSERT_GE(left, 0) << "no version line";
    const std::string expected = std::string("Version ") + kProgramVersion;
    EXPECT_NEAR(right - left + 1, DrawPlainTextSize(expected.c_str(), 0).width, 3) << expected;
}

// At 192 dots per inch the About window draws the icon theme's 64-pixel
// pictures (not the 32-pixel ones blown up) and keeps its table whole.
TEST(AboutWindowAtTheDesktopsScale, DrawsTheLargerIconsAndKeepsItsTable)
{
    const ScaledWorkbench workbench("2", {1280, 1024}, true);
    ASSERT_TRUE(workbench.started());
    KagShowRecordWindow(KagFirstRecordOfWindow(gAboutMenuPath.c_str()));
    DriveWorkbench();
    KagParameter* r = KagFindParameter("zzz_about");
    ASSERT_TRUE(r && r->control);
    const Picture p(r->control);
    // the mark from (10, 20), the icon below it, each 64 pixels
    EXPECT_GT(CountIn(p, {10, 20, 74, 84}, kMarkTeal), 4 * 100);
    EXPECT_GT(CountIn(p, {10, 84, 74, 148}, kTileBlue), 4 * 100);
    EXPECT_EQ(CountIn(p, {10, 148, 74, 212}, kTileBlue), 0) << "the icon runs below its place";
    std::vector<int> starts;
    for (const TextBand& b : TextBands(p, 160))
        if (FirstInk(b) <= 20)
            if (const int second = SecondColumn(b, 16); second >= 0) starts.push_back(second);
    EXPECT_EQ(starts.size(), 17u);
    for (std::size_t k = 0; k < starts.size(); ++k) EXPECT_NEAR(starts[k], starts[0], 3) << "key row " << k;
}

}  // namespace
