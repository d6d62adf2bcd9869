// Every window and pop-up of the GUI definition opened in the default frame on
// the headless screen, with the program's own fonts, a pattern set and a
// network loaded, and looked over as a user would look at it: no two sibling
// controls on one another or touching, every prompt whole, every control
// inside its window and clear of its right edge, every window inside the frame's MDI client, no label that
// shows a parameter's internal name, every matrix header and visible cell
// text whole in its column, and every chart's tick marks beside its plot on
// the sides its axes are labelled. A picture of each window is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/net_edit_commands.h"
#include "analysis/run_results.h"
#include "analysis/time_series_projection.h"
#include "documents/netbank_manage.h"
#include "documents/pattern_commands.h"
#include "engine/core/figure_marks.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_state.h"
#include "files/netbank_index.h"
#include "files/pattern_file_path.h"
#include "gui/binding_table.h"
#include "gui/custom_controls.h"
#include "gui/kag_parameter.h"
#include "gui/label_lines.h"
#include "gui/mdi_calls.h"
#include "gui/shell_texts.h"
#include "gui/view_factory.h"
#include "gui/window_list.h"
#include "platform/controls/controls.h"
#include "platform/dc.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/window.h"
#include "tests/platform/scaled_layer.h"
#include "tests/support/sine_network.h"
#include "tests/support/test_workbench.h"
#include "views/bar_chart.h"
#include "views/draw_helpers.h"
#include "views/graph_model.h"
#include "views/graph_view.h"
#include "views/matrix_input.h"
#include "views/matrix_view.h"
#include "views/shell_window.h"
#include "views/view_frame.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// The names of the windows the records are placed in, in the order the
// definition gives them; menu commands and the tool strip open none.
std::vector<std::string> LayoutWindows()
{
    std::vector<std::string> names;
    for (const auto& r : gKagParameters) {
        if (r->location.empty() || (r->binding && r->binding->type == kKaMenuCommand)) continue;
        if (std::find(names.begin(), names.end(), r->location) == names.end()) names.push_back(r->location);
    }
    return names;
}

std::string Shown(std::string text)
{
    if (std::size_t amp = text.find('&'); amp != std::string::npos) text.erase(amp, 1);
    return text;
}

int TextWidth(const std::string& text, plat::Font font = gDialogFont)
{
    plat::Dc dc = plat::create_memory_dc();
    plat::Font old = plat::select_font(dc, font);
    const int w = plat::text_extent(dc, text).width;
    plat::select_font(dc, old);
    plat::delete_dc(dc);
    return w;
}

// A rectangle of a window in its parent's client coordinates.
plat::Rect InParent(plat::Window w)
{
    const plat::Rect r = plat::get_window_rect(w);
    const plat::Window parent = plat::get_parent(w);
    const plat::Point a = plat::screen_to_client(parent, {r.left, r.top});
    return {a.x, a.y, a.x + r.width(), a.y + r.height()};
}

bool Overlap(const plat::Rect& a, const plat::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Two rectangles side by side or one above the other with no pixel between.
bool Touch(const plat::Rect& a, const plat::Rect& b)
{
    const bool across = a.top < b.bottom && b.top < a.bottom, along = a.left < b.right && b.left < a.right;
    return (across && (a.right == b.left || b.right == a.left)) || (along && (a.bottom == b.top || b.bottom == a.top));
}

// Text is drawn smoothed: a dark pixel is ink.
bool Ink(plat::Colour c) { return ((c >> 16) & 0xff) < 100 && ((c >> 8) & 0xff) < 100 && (c & 0xff) < 100; }

bool Contains(const plat::Rect& outer, const plat::Rect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Describe(plat::Window w)
{
    std::ostringstream s;
    const plat::Rect r = InParent(w);
    s << plat::get_class_name(w);
    const std::string text = plat::get_window_text(w);
    if (!text.empty()) s << " \"" << text << "\"";
    if (KagParameter* record = KagRecordByWindow(w); record && record->binding)
        s << " (" << record->binding->name << ")";
    s << " at " << r.left << "," << r.top << " " << r.width() << "x" << r.height();
    return s.str();
}

// A read-only or banner value box shows a value, not a prompt.
bool IsValueBox(plat::Window w)
{
    KagParameter* record = KagRecordByWindow(w);
    return record && record->control == w && record->binding &&
           (record->style == kStyleReadOnly || record->style == kStyleBanner) && record->binding->type != kKaButton;
}

// Pixels a push button's text keeps clear of its frame on either side.
constexpr int kButtonTextMargin = 2;
// Pixels every control keeps clear of its window's right edge; a window's
// extent leaves 10 beside the controls it counts.
constexpr int kRightMargin = 4;

// What a user sees wrong in one window, one line each.
class WindowCheck {
public:
    WindowCheck(const std::string& name, plat::Window window, plat::Window background)
        : name_(name), window_(window), background_(background)
    {
    }
    std::vector<std::string> Run(const plat::Rect& mdiClient)
    {
        const plat::Rect outer = plat::get_window_rect(window_);
        if (outer.width() > mdiClient.width() || outer.height() > mdiClient.height())
            Fault("is " + std::to_string(outer.width()) + "x" + std::to_string(outer.height()) +
                  ", larger than the frame's MDI client of " + std::to_string(mdiClient.width()) + "x" +
                  std::to_string(mdiClient.height()));
        Children(window_, true);
        return faults_;
    }

private:
    void Fault(const std::string& what) { faults_.push_back(name_ + ": " + what); }

    void Children(plat::Window parent, bool top)
    {
        std::vector<plat::Window> kids;
        for (plat::Window c : plat::child_windows(parent))
            if (c != background_ && plat::is_visible(c)) kids.push_back(c);
        const plat::Rect client = plat::get_client_rect(parent);
        for (std::size_t i = 0; i < kids.size(); ++i) {
            const plat::Rect a = InParent(kids[i]);
            if (top && !Contains(client, a)) Fault(Describe(kids[i]) + " lies outside the window's client area");
            if (top && Contains(client, a)) RightMargin(kids[i], a, client);
            for (std::size_t j = i + 1; j < kids.size(); ++j) {
                const plat::Rect b = InParent(kids[j]);
                if (top && Touch(a, b) && DrawsToItsEdges(kids[i]) && DrawsToItsEdges(kids[j]) &&
                    !ButtonRow(kids[i], kids[j]))
                    Fault(Describe(kids[i]) + " touches " + Describe(kids[j]));
                if (!Overlap(a, b) || GroupBoxAround(kids[i], a, b) || GroupBoxAround(kids[j], b, a) ||
                    SharedButtonEdge(kids[i], a, kids[j], b))
                    continue;
                Fault(Describe(kids[i]) + " overlaps " + Describe(kids[j]));
            }
            Text(kids[i]);
            const std::string cls = plat::get_class_name(kids[i]);
            if (cls == kMatrixFrameClass) MatrixTexts(kids[i]);
            if (cls == kBarChartFrameClass) BarChartTicks(kids[i]);
            Children(kids[i], false);
        }
    }

    // What a control draws keeps clear of its window's right edge, as the
    // window's extent leaves room for: a label its text's lines, every other
    // control its whole window.
    void RightMargin(plat::Window w, const plat::Rect& r, const plat::Rect& client)
    {
        int right = r.right;
        if (plat::get_class_name(w) == kStaticClass) {
            const std::string text = Shown(plat::get_window_text(w));
            if (text.empty()) return;
            plat::Dc dc = plat::create_memory_dc();
            plat::Font old = plat::select_font(dc, gDialogFont);
            int widest = 0;
            for (const KagLabelLine& line : KagLabelLines(dc, text, r.width()))
                widest = std::max(widest, plat::text_extent(dc, text.substr(line.start, line.length)).width);
            plat::select_font(dc, old);
            plat::delete_dc(dc);
            right = std::min(r.right, r.left + widest);
        }
        if (client.right - right < kRightMargin)
            Fault(Describe(w) + " comes within " + std::to_string(client.right - right) +
                  " pixels of the window's right edge");
    }

    // A view's tool buttons stand in a row with one pixel of frame in common.
    static bool SharedButtonEdge(plat::Window w1, const plat::Rect& a, plat::Window w2, const plat::Rect& b)
    {
        if (plat::get_class_name(w1) != kToolButtonClass || plat::get_class_name(w2) != kToolButtonClass) return false;
        return std::min(a.right, b.right) - std::max(a.left, b.left) <= 1 ||
               std::min(a.bottom, b.bottom) - std::max(a.top, b.top) <= 1;
    }

    // A label draws nothing at its edges; every other control draws its
    // frame, its mark or its text there.
    static bool DrawsToItsEdges(plat::Window w) { return plat::get_class_name(w) != kStaticClass; }

    // Push buttons side by side make one strip of buttons.
    static bool ButtonRow(plat::Window w1, plat::Window w2)
    {
        return plat::get_class_name(w1) == plat::button_class && plat::get_class_name(w2) == plat::button_class;
    }

    // Every header name (as far as a header shows names at all) and the text
    // of every visible cell lies whole in its column, as the painters place
    // them: a name left of the header's last 6 pixels, a cell's text within
    // its box of the column's width less 3.
    void MatrixTexts(plat::Window frame)
    {
        KagParameter* record = KagRecordByWindow(frame);
        MatrixModel* m = MatrixModelOf(record);
        const MatrixView* v = MatrixViewOf(record);
        if (!m || !v) return;
        const std::string matrix = record->binding->name;
        RowNames(matrix, m, v);
        int units = 0;
        std::string text;
        for (int c = v->firstColumn; c < m->columns; ++c) {
            const int w = MatrixColumnUnits(m, c) * gMatrixCellWidth;
            units += MatrixColumnUnits(m, c);
            if (units > v->visibleColumns) break;
            const char* name = m->columnName ? m->columnName(m, c) : nullptr;
            const std::string header = name ? std::string(name).substr(0, 30) : std::string();
            if (header.empty()) Fault(matrix + " shows column " + std::to_string(c + 1) + " without a title");
            if (!header.empty() && TextWidth(header) >= w - 6)
                Fault(matrix + " cuts the header \"" + header + "\" of " + std::to_string(TextWidth(header)) +
                      " pixels to its column of " + std::to_string(w));
            for (int r = v->firstRow; r < v->firstRow + v->visibleRows && r < m->rows; ++r) {
                MatrixCellText(m, r * m->columns + c, text);
                if (TextWidth(text, gFixedFont) > w - 3)
                    Fault(matrix + " cuts the cell text \"" + text + "\" of " +
                          std::to_string(TextWidth(text, gFixedFont)) + " pixels to its column of " +
                          std::to_string(w));
            }
        }
    }

    // A row's name lies whole in the row headers' column, one cell unit wide.
    void RowNames(const std::string& matrix, MatrixModel* m, const MatrixView* v)
    {
        if (!m->rowName || m->columns <= 0) return;
        for (int r = v->firstRow; r < v->firstRow + v->visibleRows && r < m->rows; ++r) {
            const char* name = m->rowName(m, r);
            const std::string header = name ? std::string(name).substr(0, 30) : std::string();
            if (!header.empty() && TextWidth(header) >= gMatrixCellWidth - 6)
                Fault(matrix + " cuts the row name \"" + header + "\" of " + std::to_string(TextWidth(header)) +
                      " pixels to the row headers' " + std::to_string(gMatrixCellWidth));
        }
    }

    // The value axis is labelled on the left and the index axis below: the
    // frame right of the plot, over the plot's height, holds no tick mark.
    void BarChartTicks(plat::Window frame)
    {
        KagParameter* record = KagRecordByWindow(frame);
        const BarChartView* v = BarChartViewOf(record);
        if (!v || v->plotHeight <= 0) return;
        const plat::Rect plot = InParent(v->plot);
        const int right = plat::get_client_rect(frame).width() - 3;
        const layer_test::ScreenShot picture;
        for (int y = plot.top; y < plot.bottom; ++y)
            for (int x = plot.right + 1; x < right; ++x)
                if (Ink(picture.at(frame, {x, y}))) {
                    Fault(std::string(record->binding->name) + " draws a tick mark at " + std::to_string(x) + "," +
                          std::to_string(y) + ", right of its plot");
                    return;
                }
    }

    // A label without text drawn around other controls is a group box.
    static bool GroupBoxAround(plat::Window box, const plat::Rect& outer, const plat::Rect& inner)
    {
        return plat::get_class_name(box) == kStaticClass && plat::get_window_text(box).empty() &&
               Contains(outer, inner);
    }

    void Text(plat::Window w)
    {
        const std::string cls = plat::get_class_name(w);
        const std::string raw = plat::get_window_text(w);
        const std::string text = Shown(raw);
        if (text.empty()) return;
        const bool label = cls == kStaticClass, mark = cls == kCheckBoxClass || cls == kRadioButtonClass;
        if (!label && !mark && cls != plat::button_class) return;
        if (IsValueBox(w)) return;
        if (KagBindingByName(text.c_str())) Fault(Describe(w) + " shows a parameter's internal name");
        const plat::Rect r = plat::get_client_rect(w);
        const int width = TextWidth(text);
        if (mark && width + plat::scaled(20) > r.width())
            Fault(Describe(w) + " cuts its text of " + std::to_string(width + plat::scaled(20)) + " pixels");
        // A push button draws its text inside a frame two pixels wide; the
        // text needs a margin of its own to read as a button's.
        if (cls == plat::button_class && width + 4 > r.width())
            Fault(Describe(w) + " cuts its text of " + std::to_string(width) + " pixels");
        else if (cls == plat::button_class && width + 4 + 2 * kButtonTextMargin > r.width())
            Fault(Describe(w) + " fills itself with its text of " + std::to_string(width) + " pixels");
        if (!label || width <= r.width()) return;
        const std::string cut = Describe(w) + " cuts its text of " + std::to_string(width) + " pixels";
        // A label breaks a long text at blanks into lines a line height apart.
        plat::Dc dc = plat::create_memory_dc();
        plat::Font old = plat::select_font(dc, gDialogFont);
        const std::vector<KagLabelLine> lines = KagLabelLines(dc, text, r.width());
        int widest = 0;
        for (const KagLabelLine& line : lines)
            widest = std::max(widest, plat::text_extent(dc, text.substr(line.start, line.length)).width);
        plat::select_font(dc, old);
        plat::delete_dc(dc);
        const int needed = int(lines.size()) * gLineHeight;
        if (widest > r.width() || needed > std::max(r.height(), gLineHeight))
            Fault(cut + ": " + std::to_string(lines.size()) + " lines of up to " + std::to_string(widest) +
                  " pixels need " + std::to_string(needed) + " pixels of height");
    }

    std::string name_;
    plat::Window window_, background_;
    std::vector<std::string> faults_;
};

class LayoutCheck : public testing::Test {
protected:
    void SetUp() override
    {
        // The frame takes the default places, as every start after the first does.
        // The screen is as many pixels larger as the desktop's scale asks.
        const double scale = plat::scale_from_settings(std::getenv("SORVEX_SCALE"), nullptr, nullptr);
        const plat::Size screen{int(1280 * scale), int(1024 * scale)};
        ASSERT_EQ(StartTestWorkbench("sorvex-layout-check-", folder, true, screen, true), 0);
        // The windows open on data and a network, as a user's would.
        OpenIrisWithPerceptron(folder, 5);
        if (HasFatalFailure()) return;
        // The output has a name as long as the inputs', given to the network
        // as a user gives it; the network set holds the network, and the
        // results of a run are there.
        gCurrentPatternSet->names[4] = "iris_species";
        OnAttToUnit(nullptr);
        ASSERT_EQ(NetbankAddCurrent(nullptr), 1);
        OnRunAll(nullptr);
        DriveWorkbench();
        ASSERT_GT(gRunResultRows, 0);
        KagRefreshAllControls();
        DriveWorkbench();
    }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        gCurrentNetbank.reset();
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        StopTestWorkbench(folder);
        // Later tests of the program report to their sinks again.
        pt::reset({800, 600});
        plat::close_screen();
    }
    fs::path folder;
};

// A window's picture is named after its window: letters and digits, words joined by "_".
std::string FileNameOf(const std::string& name)
{
    std::string file;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) file += c;
        else if (c != '&' && !file.empty() && file.back() != '_') file += '_';
    }
    while (!file.empty() && file.back() == '_') file.pop_back();
    return file + ".png";
}

TEST_F(LayoutCheck, EveryWindowShowsItsControlsWholeApartAndInsideTheFrame)
{
    const fs::path pictures = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts" / "layout";
    fs::create_directories(pictures);
    const plat::Rect mdi = plat::get_client_rect(gMdiClient);
    std::vector<std::string> faults;
    const std::vector<std::string> windows = LayoutWindows();
    ASSERT_GT(windows.size(), 50u);
    for (const std::string& name : windows) {
        KagShowRecordWindow(KagFirstRecordOfWindow(name.c_str()));
        DriveWorkbench();
        const plat::Window w = KagWindowHandleByName(name);
        if (!w) {
            faults.push_back(name + ": does not open");
            continue;
        }
        KagWindowEntry* entry = KagFindWindowEntry(name);
        std::vector<std::string> found = WindowCheck(name, w, entry->background).Run(mdi);
        faults.insert(faults.end(), found.begin(), found.end());
        EXPECT_EQ(pt::save_window_png(w, (pictures / FileNameOf(name)).string()), 1) << name;
        KagCloseWindow(w);
        DriveWorkbench();
    }
    std::string list;
    for (const std::string& f : faults) list += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " offenders:\n" << list;
}

// The file dialogs and the help window are laid out at the scale as every
// other window is: their controls whole and apart, the help's text in lines
// as long as at 96 dots per inch.
TEST_F(LayoutCheck, TheFileDialogsAndTheHelpWindowAreLaidOutAtTheScale)
{
    const fs::path pictures = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts" / "layout";
    fs::create_directories(pictures);
    const plat::Rect screen = plat::get_window_rect(gMainWindow);
    std::vector<std::string> faults;
    for (const char* command : {"&File/O&pen Pattern Set...", "&File/Save Pattern Set A&s..."}) {
        SCOPED_TRACE(command);
        const std::string name = std::string(command).find("Save") != std::string::npos ? "Save dialog" : "Open dialog";
        bool seen = false;
        pt::answer_modal([&](plat::Window dlg) {
            seen = true;
            const std::vector<std::string> found = WindowCheck(name, dlg, {}).Run(screen);
            faults.insert(faults.end(), found.begin(), found.end());
            EXPECT_EQ(pt::save_window_png(dlg, (pictures / FileNameOf(name)).string()), 1);
            pt::click(plat::dialog_item(dlg, plat::file_dialog_cancel), {5, 5});
        });
        ASSERT_TRUE(ChooseMenuItem(command));
        EXPECT_TRUE(seen);
    }
    ASSERT_TRUE(ChooseMenuItem("&Help/&Contents"));
    const plat::Window help = pt::help_window();
    ASSERT_TRUE(plat::is_window(help));
    // Its text fills it; what counts is how long its lines are.
    const int line = TextWidth(std::string(60, 'n'));
    if (plat::get_client_rect(help).width() < line)
        faults.push_back("Help: " + std::to_string(plat::get_client_rect(help).width()) +
                         " pixels wide, less than a line of 60 letters (" + std::to_string(line) + ")");
    EXPECT_EQ(pt::save_window_png(help, (pictures / FileNameOf("Help")).string()), 1);
    plat::destroy_window(help);
    DriveWorkbench();
    std::string list;
    for (const std::string& f : faults) list += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " offenders:\n" << list;
}

// Opens the window of a name and gives its handle.
plat::Window Open(const std::string& name)
{
    KagShowRecordWindow(KagFirstRecordOfWindow(name.c_str()));
    DriveWorkbench();
    return KagWindowHandleByName(name);
}

constexpr plat::Colour kMarkGrey = plat::rgb(128, 128, 128);
constexpr plat::Colour kMarkWhite = plat::rgb(255, 255, 255);

TEST_F(LayoutCheck, RadioButtonsDrawTheirRoundMarkWhole)
{
    ASSERT_TRUE(Open(":NetWizard2"));
    KagParameter* kind = KagFindParameter("kry_ts");
    ASSERT_TRUE(kind && !kind->radioButtons.empty());
    // The mark is 12 design pixels high, each pixel repeated at the
    // desktop's scale; its middle column crosses its outline twice.
    const int column = plat::scaled(5), height = plat::scaled(12);
    for (plat::Window b : kind->radioButtons) {
        const int H = plat::get_client_rect(b).height();
        ASSERT_LT(H, plat::scaled(17)) << "a radio button is lower than the mark's place above its text";
        // The mark's outline: its top and bottom rows grey in the middle, white inside.
        int top = -1, bottom = -1;
        const layer_test::ScreenShot picture;
        for (int y = 0; y < H; ++y)
            if (picture.at(b, {column, y}) == kMarkGrey) {
                if (top < 0) top = y;
                bottom = y;
            }
        ASSERT_GE(top, 0);
        EXPECT_GT(top, 0) << "the mark's top row is the control's first: it may be cut";
        EXPECT_EQ(pt::client_pixel(b, {column, top + plat::scaled(1)}), kMarkWhite);
        EXPECT_NEAR(bottom - top + 1, height, 1) << "the mark from its top row to its bottom row: cut if shorter";
    }
}

TEST_F(LayoutCheck, ALongLabelBreaksAtBlanksIntoTheLinesItsHeightHolds)
{
    ASSERT_TRUE(Open(":NetWizard2"));
    plat::Window label;
    for (plat::Window c : plat::child_windows(KagWindowHandleByName(":NetWizard2")))
        if (plat::get_window_text(c).rfind("Are the cases", 0) == 0) label = c;
    ASSERT_TRUE(label);
    const plat::Rect r = plat::get_client_rect(label);
    ASSERT_GT(TextWidth(plat::get_window_text(label)), r.width());
    // Black text in the first line's band and in the second's, below it.
    const layer_test::ScreenShot picture;
    auto inked = [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < r.width(); ++x)
                if (Ink(picture.at(label, {x, y}))) return true;
        return false;
    };
    EXPECT_TRUE(inked(0, gLineHeight));
    EXPECT_TRUE(inked(gLineHeight, 2 * gLineHeight));
    // The break falls between words: the second line starts with a whole word.
    plat::Dc dc = plat::create_memory_dc();
    plat::Font old = plat::select_font(dc, gDialogFont);
    const std::string text = plat::get_window_text(label);
    const std::vector<KagLabelLine> lines = KagLabelLines(dc, text, r.width());
    plat::select_font(dc, old);
    plat::delete_dc(dc);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(text[lines[1].start - 1], ' ');
    EXPECT_EQ(text.substr(lines[1].start), "before?");
}

TEST_F(LayoutCheck, TheAboutBoxOpensWithoutBackgroundPanelOrHelpButton)
{
    const plat::Window about = Open(gAboutMenuPath);
    ASSERT_TRUE(about);
    EXPECT_FALSE(KagFindWindowEntry(gAboutMenuPath)->background);
    EXPECT_EQ(plat::get_ex_style(about) & plat::ex_context_help, 0u);
    // Every other pop-up has both.
    const plat::Window settings = Open("&Options/&Settings...");
    ASSERT_TRUE(settings);
    EXPECT_TRUE(KagFindWindowEntry("&Options/&Settings...")->background);
    EXPECT_NE(plat::get_ex_style(settings) & plat::ex_context_help, 0u);
}

TEST_F(LayoutCheck, MatrixColumnNamesAreDrawnInTheirHeaders)
{
    ASSERT_TRUE(Open("&Patterns/&Pattern Set..."));
    MatrixView* view = MatrixViewOf(KagFindParameter("pattern_matrix"));
    ASSERT_TRUE(view);
    // "sepal_length" is drawn in the header's row, above the grid
    const int from = gMatrixCellWidth + 3, to = 2 * gMatrixCellWidth - 3;
    bool inked = false;
    const layer_test::ScreenShot picture;
    for (int y = 1; y < gMatrixCellHeight; ++y)
        for (int x = from; x < to && !inked; ++x) inked = Ink(picture.at(view->frame, {x, y}));
    EXPECT_TRUE(inked) << "the column's name is drawn";
}

// Whether a user can put the keyboard on the record's control as the window
// shows it: a field that can be typed in, a list, a choice, a button, a
// switch, a list box, and every view but the plain built-in panels and a
// matrix without cells.
bool TakesFocus(const KagParameter& r)
{
    if (!r.binding || !r.control || !plat::is_visible(r.control) || !plat::is_enabled(r.control)) return false;
    switch (r.binding->type) {
    case kKaInteger:
    case kKaDouble:
    case kKaString:
    case kKaIntegerNoRange: return r.style != kStyleReadOnly && r.style != kStyleBanner;
    case kKaList:
    case kKaChoice:
    case kKaSwitch:
    case kKaButton:
    case kKaMultiSelectList:
    case kKaSingleSelectList:
    case kKaGraph:
    case kKaScatter:
    case kKaBarChart: return true;
    case kKaCanvas: return r.style != kStylePlainCanvas;
    case kKaMatrix: {
        const MatrixModel* m = MatrixModelOf(&r);
        return m && m->rows > 0 && m->columns > 0;
    }
    default: return false;
    }
}

std::string NameOf(const KagParameter* r)
{
    if (!r) return "nothing";
    return r->binding && r->binding->name ? std::string(r->binding->name) : "\"" + r->prompt + "\"";
}

void PressWithAlt(unsigned key)
{
    pt::key_down(plat::key::alt);
    pt::key_down(key);
    pt::key_up(key);
    pt::key_up(plat::key::alt);
    DriveWorkbench();
}

// Every window of the definition is walked with the keyboard alone: it opens
// with the focus on its first control that can take it, Tab takes the focus
// through every such control in the definition's order and back to the first,
// and Alt with a control's hot key puts the focus on it (buttons are left out:
// their hot key runs their command).
TEST_F(LayoutCheck, TabAndEveryHotKeyReachEveryControlThatTakesTheFocus)
{
    std::vector<std::string> faults;
    int walked = 0, views = 0;
    for (const std::string& name : LayoutWindows()) {
        const plat::Window w = Open(name);
        if (!w) continue;
        std::vector<const KagParameter*> reachable;
        for (const auto& r : gKagParameters)
            if (r->location == name && TakesFocus(*r)) reachable.push_back(r.get());
        if (reachable.empty()) {
            KagCloseWindow(w);
            DriveWorkbench();
            continue;
        }
        ++walked;
        for (const KagParameter* r : reachable) views += KagIsViewType(r->binding->type);
        const auto owner = [] { return KagRecordByAnyWindow(plat::get_focus()); };
        if (owner() != reachable.front())
            faults.push_back(name + ": opens with the focus on " + NameOf(owner()) + ", not on " +
                             NameOf(reachable.front()));
        plat::set_focus(reachable.front()->control);
        for (std::size_t k = 1; k <= reachable.size(); ++k) {
            const KagParameter* from = owner();
            pt::key(plat::get_focus(), plat::key::tab);
            DriveWorkbench();
            const KagParameter* wanted = reachable[k % reachable.size()];
            if (owner() != wanted) {
                faults.push_back(name + ": Tab from " + NameOf(from) + " reaches " + NameOf(owner()) + ", not " +
                                 NameOf(wanted));
                break;
            }
        }
        for (const KagParameter* r : reachable) {
            if (!r->hotKey || r->binding->type == kKaButton) continue;
            const auto first = std::find_if(reachable.begin(), reachable.end(),
                                            [r](const KagParameter* o) { return o->hotKey == r->hotKey; });
            if (*first != r) continue;  // the hot key presses the first control that has it
            const KagParameter* other = r == reachable.front() ? reachable.back() : reachable.front();
            plat::set_focus(other->control);
            DriveWorkbench();
            const unsigned key = unsigned(std::toupper(static_cast<unsigned char>(r->hotKey)));
            PressWithAlt(key);
            if (owner() != r)
                faults.push_back(name + ": Alt+" + char(key) + " puts the focus on " + NameOf(owner()) + ", not on " +
                                 NameOf(r));
            // A switch pressed by its hot key turns; pressed again it is as it was.
            if (r->binding->type == kKaSwitch) PressWithAlt(key);
            // A drop-down list the press opened is closed again.
            if (plat::get_focus() && KagRecordByAnyWindow(plat::get_focus()) != r)
                pt::key(plat::get_focus(), plat::key::escape);
            DriveWorkbench();
        }
        if (plat::is_window(w)) KagCloseWindow(w);
        DriveWorkbench();
    }
    EXPECT_GT(walked, 40) << "windows with controls that take the focus";
    EXPECT_GT(views, 20) << "views among them";
    std::string list;
    for (const std::string& f : faults) list += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " offenders:\n" << list;
}

// Every drop-down list of every window, opened with the mouse, shows its
// options whole (seven at most, the rest a scroll away), and a click on the
// last row shown chooses that option: the rows the list has room for are
// the rows its field was made for, and the open list ends within the height
// the field was made with, at any scale of the desktop.
TEST_F(LayoutCheck, EveryDropDownListShowsItsOptionsWhenOpened)
{
    std::vector<std::string> faults;
    int lists = 0;
    for (const std::string& name : LayoutWindows()) {
        std::vector<KagParameter*> choices;
        for (const auto& r : gKagParameters)
            if (r->location == name && r->binding &&
                (r->binding->type == kKaChoice || r->binding->type == kKaList))
                choices.push_back(r.get());
        if (choices.empty()) continue;
        const plat::Window w = Open(name);
        if (!w) {
            faults.push_back(name + ": does not open");
            continue;
        }
        for (KagParameter* r : choices) {
            if (!plat::is_window(r->control) || plat::get_class_name(r->control) != plat::combo_class ||
                !plat::is_visible(r->control) || !plat::is_enabled(r->control))
                continue;
            const int count = plat::combo::count(r->control);
            if (count < 2) continue;
            ++lists;
            const int kept = plat::combo::current(r->control);
            plat::combo::set_current(r->control, 0);
            const plat::Window list = ClickComboOpen(r->control);
            if (!list) {
                faults.push_back(name + ", " + r->binding->name + ": the list does not open");
                continue;
            }
            const plat::TextMetrics m = plat::font_metrics(gDialogFont);
            const int rowHeight = m.height + m.external_leading;
            const int shown = std::min(count, 7);
            const int room = plat::get_client_rect(list).height() / std::max(1, rowHeight);
            // The open list stays within the height its field was made with
            // (seven rows and the field's, beside the list's border); at a
            // scale that is not whole its border may round a pixel past it.
            const plat::Rect field = plat::get_window_rect(r->control);
            const plat::Rect open = plat::get_window_rect(list);
            const int madeBottom = field.top + (shown + 1) * (gLineHeight + plat::scaled(2)) + plat::scaled(6);
            const int slack = std::max(0, 2 * plat::scaled(1) - plat::scaled(2));
            if (open.bottom > madeBottom + slack)
                faults.push_back(name + ", " + r->binding->name + ": " + std::to_string(room) +
                                 " rows shown, the list ends at " + std::to_string(open.bottom - field.top) +
                                 " below the field's top, made " + std::to_string(madeBottom - field.top) + " high");
            pt::click(list, {10, (shown - 1) * rowHeight + rowHeight / 2});
            DriveWorkbench();
            const int chosen = plat::combo::current(r->control);
            if (room < shown || chosen != shown - 1)
                faults.push_back(name + ", " + r->binding->name + ": " + std::to_string(room) + " of " +
                                 std::to_string(shown) + " rows shown, the last chose option " +
                                 std::to_string(chosen));
            plat::combo::set_current(r->control, kept);
        }
        KagCloseWindow(w);
        DriveWorkbench();
    }
    EXPECT_GT(lists, 5);
    std::string list;
    for (const std::string& f : faults) list += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " offenders:\n" << list;
}

// A window whose matrix shows figures only after a button of its own ran.
struct FilledWindow {
    const char* window;  // the menu path that opens it
    const char* button;  // what the user presses to fill the matrix
    const char* matrix;
    const char* list = nullptr;  // a drop-down list chosen from first, if any
    int item = 0;                // the item chosen in it
};

const FilledWindow kFilledWindows[] = {
    {"&Statistics/&Sensitivity...", "sensitivity_update", "sensitivity_matrix"},
    {"&Statistics/&Classification...", "class_run", "class_factors_matrix"},
};

// Trains the network a few epochs through the back-propagation window, so
// that the figures the analysis windows show are a trained network's.
void TrainThroughItsWindow()
{
    const char* window = "&Train/&Back Propagation...";
    ASSERT_TRUE(Open(window));
    TypeIntoField("epochs", "30");
    KagParameter* train = FindRecordIn("backprop_train", window);
    ASSERT_TRUE(train && plat::is_window(train->control));
    pt::click(train->control, {5, 5});
    DriveWorkbench();
    KagCloseWindow(KagWindowHandleByName(window));
    DriveWorkbench();
}

// The item of a closed drop-down list chosen with the mouse: a click opens
// its list, a click on the item chooses it.
void ClickListItem(plat::Window combo, int item)
{
    const plat::Window list = ClickComboOpen(combo);
    ASSERT_TRUE(list) << "the list opens";
    ClickOpenListItem(combo, list, item);
}

// Opens the window, chooses from its list if it has one, presses its
// button and gives what the window shows wrong with its figures in place;
// its picture is kept beside the others.
std::vector<std::string> CheckFilled(const FilledWindow& f)
{
    const plat::Window w = Open(f.window);
    if (!w) return {std::string(f.window) + ": does not open"};
    if (f.list) {
        KagParameter* list = FindRecordIn(f.list, f.window);
        if (!list || !plat::is_window(list->control)) return {std::string(f.window) + ": has no " + f.list};
        ClickListItem(list->control, f.item);
    }
    KagParameter* button = FindRecordIn(f.button, f.window);
    if (!button || !plat::is_window(button->control)) return {std::string(f.window) + ": has no " + f.button};
    pt::click(button->control, {5, 5});
    DriveWorkbench();
    std::vector<std::string> found;
    const MatrixModel* m = MatrixModelOf(FindRecordIn(f.matrix, f.window));
    if (!m || m->rows <= 0 || m->columns <= 0)
        found.push_back(std::string(f.window) + ": " + f.button + " leaves " + f.matrix + " empty");
    const std::vector<std::string> seen =
        WindowCheck(f.window, w, KagFindWindowEntry(f.window)->background).Run(plat::get_client_rect(gMdiClient));
    found.insert(found.end(), seen.begin(), seen.end());
    const fs::path pictures = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts" / "layout";
    fs::create_directories(pictures);
    const std::string picture = std::string(f.window) + " filled" + (f.list ? " " + std::to_string(f.item) : "");
    EXPECT_EQ(pt::save_window_png(w, (pictures / FileNameOf(picture)).string()), 1);
    KagCloseWindow(w);
    DriveWorkbench();
    return found;
}

// The windows whose matrices a button fills read whole once it has run, on
// a trained network: row names, column titles and figures.
TEST_F(LayoutCheck, TheAnalysisWindowsReadWholeWithTheirFiguresShown)
{
    TrainThroughItsWindow();
    if (HasFatalFailure()) return;
    std::vector<std::string> faults;
    for (const FilledWindow& f : kFilledWindows) {
        const std::vector<std::string> found = CheckFilled(f);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    std::string list;
    for (const std::string& f : faults) list += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " offenders:\n" << list;
}

// Every read-only number field of every window shows a number with as many
// digits as its width holds, never one whose exponent is cut (0.000037 read
// as 3.7): the text is the number itself to four significant digits or
// fewer, and it fits the field inside its edge.
TEST_F(LayoutCheck, EveryReadOnlyNumberFieldShowsTheWholeNumber)
{
    std::vector<std::string> faults;
    int fields = 0;
    for (const std::string& name : LayoutWindows()) {
        std::vector<KagParameter*> numbers;
        for (const auto& r : gKagParameters)
            if (r->location == name && r->style == kStyleReadOnly && r->binding && r->binding->type == kKaDouble &&
                r->binding->storage)
                numbers.push_back(r.get());
        if (numbers.empty()) continue;
        const plat::Window w = Open(name);
        if (!w) {
            faults.push_back(name + ": does not open");
            continue;
        }
        for (KagParameter* r : numbers) {
            ++fields;
            double* storage = static_cast<double*>(r->binding->storage);
            const double kept = *storage;
            // A figure shows once it is measured: a forgotten one (no network
            // measured it) is blank whatever its storage holds.
            const bool forgotten = FigureForgotten(storage);
            for (const double value : {-1.23457e-308, 3.7e-05}) {
                *storage = value;
                FigureMeasured(*storage);
                KagRefreshAllControls();
                DriveWorkbench();
                const std::string text = plat::get_window_text(r->control);
                bool rounded = false;
                for (int digits = 1; digits <= 4 && !rounded; ++digits) {
                    char expected[64];
                    std::snprintf(expected, sizeof expected, "%.*g", digits, value);
                    rounded = text == expected;
                }
                plat::Dc dc = plat::create_memory_dc();
                const plat::Font old = plat::select_font(dc, gDialogFont);
                const int width = plat::text_extent(dc, text).width;
                plat::select_font(dc, old);
                plat::delete_dc(dc);
                const int room = plat::get_client_rect(r->control).width();
                char number[32];
                std::snprintf(number, sizeof number, "%g", value);
                if (!rounded || width > room)
                    faults.push_back(name + ", " + r->binding->name + ": " + number + " shows as \"" + text + "\", " +
                                     std::to_string(width) + " pixels in " + std::to_string(room));
            }
            *storage = kept;
            if (forgotten) ForgetFigure(*storage);
        }
        KagRefreshAllControls();
        KagCloseWindow(w);
        DriveWorkbench();
    }
    EXPECT_GT(fields, 10);
    std::string list;
    for (const std::string& f : faults) list += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " offenders:\n" << list;
}

// Presses the button of a name in the open window of a name.
void Press(const char* button, const char* window)
{
    KagParameter* record = FindRecordIn(button, window);
    ASSERT_TRUE(record && plat::is_window(record->control)) << button;
    pt::click(record->control, {5, 5});
    DriveWorkbench();
}

// The win frequencies of a Kohonen map read whole once counted, as win
// counts and as fractions of correct wins: the map is made of the open data
// set in File > New Network, trained through its window and its units named
// in the topological map, as a user makes, trains and names one.
TEST_F(LayoutCheck, TheWinFrequenciesOfAKohonenMapReadWholeOnceCounted)
{
    const char* design = "&File/New Ne&twork...";
    ASSERT_TRUE(ChooseMenuItem(design));
    KagParameter* type = FindRecordIn("newnet_type", design);
    ASSERT_TRUE(type && plat::is_window(type->control));
    ClickListItem(type->control, kDesignKohonen);
    if (HasFatalFailure()) return;
    Press("newnet_commit", design);
    ASSERT_TRUE(gCurrentNetwork && gCurrentNetwork->type == kNetKohonen) << "Create builds the map";
    const char* train = "&Train/&Kohonen...";
    ASSERT_TRUE(Open(train));
    Press("kohonen_train", train);
    EXPECT_GT(gEpochCount, 0) << "the map is trained";
    KagCloseWindow(KagWindowHandleByName(train));
    DriveWorkbench();
    // Each unit named after a class in turn, so that some win cases of
    // other classes too: their fractions are neither 0 nor 1.
    const char* map = "&Run/To&pological Map...";
    ASSERT_TRUE(Open(map));
    const std::vector<std::string>& classes = gCurrentPatternSet->nominalLists[4];
    ASSERT_EQ(classes.size(), 3u);
    const int units = gCurrentNetwork->layers[1].units;
    for (int k = 1; k <= units; ++k) {
        TypeIntoControl("topo_unit_no", std::to_string(k).c_str());
        TypeIntoControl("topo_unit_name", classes[std::size_t(k) % 3].c_str());
    }
    EXPECT_EQ(gCurrentNetwork->layers[1].classLabels[0], 2.0) << "unit 1 is named after the second class";
    KagCloseWindow(KagWindowHandleByName(map));
    DriveWorkbench();
    std::vector<std::string> faults;
    for (int contents : {0, 1}) {
        const std::vector<std::string> found =
            CheckFilled({"&Statistics/&Win Frequencies...", "run_win_frequency", "win_frequency_matrix",
                         "win_frequency_contents", contents});
        faults.insert(faults.end(), found.begin(), found.end());
        EXPECT_EQ(gWinFrequencyContents.value, contents);
    }
    std::string list;
    for (const std::string& f : faults) list += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " offenders:\n" << list;
    EXPECT_GT(gWinFrequencyMatrix.columns, 1) << "the map has columns to name";
}

// Every text a chart, canvas or matrix of the window draws, as its painter
// draws it: repainted whole with the drawn texts kept, each text lies inside
// the window it is drawn in (a matrix's last column may run past its edge, as
// the matrix checks above allow) and on no other text of that window.
std::vector<std::string> ViewTextFaults(const std::string& name, plat::Window w)
{
    pt::keep_drawn_texts(true);
    plat::invalidate(w, true);
    DriveWorkbench();
    std::vector<pt::DrawnText> texts;
    for (const pt::DrawnText& t : pt::drawn_texts()) {
        const KagParameter* record = KagRecordByAnyWindow(t.window);
        if (!plat::is_child(w, t.window) || !plat::is_visible(t.window) || !record || !record->binding ||
            !KagIsViewType(record->binding->type))
            continue;
        const bool again = std::any_of(texts.begin(), texts.end(), [&](const pt::DrawnText& o) {
            return o.window == t.window && o.box == t.box && o.text == t.text;
        });
        if (!again) texts.push_back(t);
    }
    pt::keep_drawn_texts(false);
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const pt::DrawnText& a = texts[i];
        const KagParameter* record = KagRecordByAnyWindow(a.window);
        const std::string view = record->binding->name;
        const auto where = [](const plat::Rect& r) {
            return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width()) + "x" +
                   std::to_string(r.height());
        };
        const plat::Rect client = plat::get_client_rect(a.window);
        if (record->binding->type != kKaMatrix && !Contains(client, a.box))
            faults.push_back(name + ", " + view + ": \"" + a.text + "\" at " + where(a.box) +
                             " is cut by its window of " + where(client));
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[j].window == a.window && Overlap(a.box, texts[j].box))
                faults.push_back(name + ", " + view + ": \"" + a.text + "\" at " + where(a.box) + " overlaps \"" +
                                 texts[j].text + "\" at " + where(texts[j].box));
    }
    if (texts.empty()) faults.push_back(name + ": its views draw no text");
    return faults;
}

// A window shown with the figures a user's command put in it.
struct ChartWindow {
    const char* window;
    const char* button;  // pressed to fill it; none when the figures are there already
};

// Opens each window, presses its button and gives what its views draw
// wrong, besides what the window check finds; a picture of each is kept.
std::vector<std::string> CheckCharts(const std::vector<ChartWindow>& windows)
{
    std::vector<std::string> faults;
    const fs::path pictures = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts" / "layout";
    fs::create_directories(pictures);
    for (const ChartWindow& c : windows) {
        const plat::Window w = Open(c.window);
        if (!w) {
            faults.push_back(std::string(c.window) + ": does not open");
            continue;
        }
        if (c.button) {
            KagParameter* button = FindRecordIn(c.button, c.window);
            if (!button || !plat::is_window(button->control)) {
                faults.push_back(std::string(c.window) + ": has no " + c.button);
                continue;
            }
            pt::click(button->control, {5, 5});
            DriveWorkbench();
        }
        std::vector<std::string> found = ViewTextFaults(c.window, w);
        const std::vector<std::string> seen =
            WindowCheck(c.window, w, KagFindWindowEntry(c.window)->background).Run(plat::get_client_rect(gMdiClient));
        found.insert(found.end(), seen.begin(), seen.end());
        faults.insert(faults.end(), found.begin(), found.end());
        EXPECT_EQ(pt::save_window_png(w, (pictures / FileNameOf(std::string(c.window) + " with data")).string()), 1);
        KagCloseWindow(w);
        DriveWorkbench();
    }
    return faults;
}

// The charts and canvases of a trained classifier with their figures shown:
// every text they draw whole and apart.
TEST_F(LayoutCheck, TheChartsOfATrainedClassifierDrawEveryTextWholeAndApart)
{
    TrainThroughItsWindow();
    if (HasFatalFailure()) return;
    // Each unit of the map named after a class in turn.
    const char* map = "&Run/To&pological Map...";
    ASSERT_TRUE(Open(map));
    const std::vector<std::string>& classes = gCurrentPatternSet->nominalLists[4];
    ASSERT_EQ(classes.size(), 3u);
    for (int k = 1; k <= gCurrentNetwork->layers[1].units; ++k) {
        TypeIntoControl("topo_unit_no", std::to_string(k).c_str());
        TypeIntoControl("topo_unit_name", classes[std::size_t(k) % 3].c_str());
    }
    KagCloseWindow(KagWindowHandleByName(map));
    DriveWorkbench();
    // The surface over the inputs' ranges in the cases.
    ASSERT_TRUE(Open("&Run/&Response Surface..."));
    Press("response_range", "&Run/&Response Surface...");
    const std::vector<std::string> faults = CheckCharts({{"&Statistics/&Training Graph...", nullptr},
                                                         {"&Run/&Response Surface...", "response_plot"},
                                                         {"&Run/To&pological Map...", "topo_run"},
                                                         {"&Statistics/&Sensitivity...", "sensitivity_update"}});
    std::string list;
    for (const std::string& f : faults) list += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " offenders:\n" << list;
}

// A time series projected by a network trained on the sine: the projection's
// graph and the training graph draw every text whole and apart.
TEST_F(LayoutCheck, TheGraphsOfAProjectedTimeSeriesDrawEveryTextWholeAndApart)
{
    // The iris set's changed names and its network set are not kept.
    gPatternsModified = gNetbankModified = gNetworkModified = 0;
    OpenSineWithFiveStepPerceptron();
    if (HasFatalFailure()) return;
    TrainThroughItsWindow();
    if (HasFatalFailure()) return;
    gTimeSeriesLength = 40;
    gRunonePattern = 20;
    // The scaled axis keeps the series' highest and lowest points off the
    // plot's frame, inside it by the scaling's margin.
    const char* projection = "&Run/&Time Series Projection...";
    ASSERT_TRUE(Open(projection));
    Press("time_series_run", projection);
    const GraphView* view = GraphViewOf(KagFindParameter("time_series_graph"));
    ASSERT_TRUE(view && gTimeSeriesGraph.yScale > 0);
    double x0, x1, y0, y1;
    GraphGetDataRange(&gTimeSeriesGraph, &x0, &x1, &y0, &y1);
    // The margin is the design's 5 pixels at the desktop's scale, so a
    // line drawn thicker there still stands clear of the frame.
    const int margin = plat::scaled(5);
    EXPECT_LE((y1 - view->yOrigin) / gTimeSeriesGraph.yScale, view->plotHeight - margin + 1e-6) << "the peak " << y1;
    EXPECT_GE((y0 - view->yOrigin) / gTimeSeriesGraph.yScale, margin - 1e-6) << "the trough " << y0;
    // The value axis's labels stand at least half a line apart at any
    // scale: their spacing grows with the texts.
    pt::keep_drawn_texts(true);
    plat::invalidate(view->frame, true);
    DriveWorkbench();
    std::vector<plat::Rect> labels;
    for (const pt::DrawnText& t : pt::drawn_texts())
        if (t.window == view->yAxis && !t.text.empty() && std::isdigit(static_cast<unsigned char>(t.text.back())))
            labels.push_back(t.box);
    pt::keep_drawn_texts(false);
    std::sort(labels.begin(), labels.end(), [](const plat::Rect& a, const plat::Rect& b) { return a.top < b.top; });
    labels.erase(std::unique(labels.begin(), labels.end(),
                             [](const plat::Rect& a, const plat::Rect& b) { return a.top == b.top; }),
                 labels.end());
    EXPECT_GT(labels.size(), 3u) << "the value axis is labelled";
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_GE(labels[i].top - labels[i - 1].bottom, gLineHeight / 2)
            << "labels " << i - 1 << " and " << i << " at " << labels[i - 1].top << " and " << labels[i].top;
    const std::vector<std::string> faults = CheckCharts(
        {{"&Run/&Time Series Projection...", "time_series_run"}, {"&Statistics/&Training Graph...", nullptr}});
    EXPECT_GT(gTimeSeriesGraph.series.size(), 0u) << "the series is projected";
    std::string list;
    for (const std::string& f : faults) list += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " offenders:\n" << list;
}

}  // namespace
