// What leaves a view: the clipboard texts and text files of the charts and
// the matrix, the pictures on the clipboard, and the save-as dialogs with
// each file type they offer, each saved file opened again by a reader that
// is not the writer (wmf2svg for Windows metafiles, a reader made from the
// record layout for enhanced metafiles).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "analysis/analysis_services.h"
#include "analysis/surface_export.h"
#include "analysis/view_titles.h"
#include "documents/netbank_manage.h"
#include "documents/pattern_commands.h"
#include "engine/core/message_format.h"
#include "engine/core/messages.h"
#include "engine/network/net_types.h"
#include "files/document_texts.h"
#include "gui/event_road.h"
#include "gui/status_bar.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/metafile.h"
#include "platform/services/clipboard.h"
#include "tests/support/metafile_readers.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/view_fixture.h"
#include "views/bar_chart.h"
#include "views/canvas_view.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/graph_view.h"
#include "views/matrix_model.h"
#include "views/view_export.h"
#include "views/view_settings.h"

namespace {

using namespace view_test;
namespace fs = std::filesystem;
namespace mt = metafile_test;

// Binary mode keeps the CR LF pairs that the tests compare. A file that cannot be opened reads as
// an empty string, so a missing file shows up as a failed text comparison in the caller.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds a series through the model's own functions. GraphAddPoint gets no record here, so the
// model can be filled before it has a window, as OpenGraph does.
void AddLine(GraphModel& model, const char* name, std::vector<std::pair<double, double>> points)
{
    GraphSeries* s = GraphAddSeries(&model, 0, name, 0);
    for (auto [x, y] : points) GraphAddPoint(nullptr, s, x, y);
}

// Fills the series by hand, so count has to be set to the length of x and y as well. The model
// takes ownership of the series with the move.
void AddScatter(ScatterModel& model, const char* name, std::vector<std::pair<double, double>> points)
{
    auto s = std::make_unique<ScatterSeries>();
    s->name = name;
    // One comma expression pushes both coordinates, which keeps x and y the same length.
    for (auto [x, y] : points) s->x.push_back(x), s->y.push_back(y);
    s->count = int(points.size());
    model.series.push_back(std::move(s));
}

// ---- texts ----

class ExportTexts : public testing::Test {
protected:
    // Gives the models small, uneven data: the second series of graph and scatter is shorter than
    // the first, so the texts must show how a row looks once one series has run out.
    void SetUp() override
    {
        // Both settings are globals and decide which headers and names are written; the tests
        // start from 0 and change them as needed.
        gClipboardRowExport.value = 0;
        gClipboardColumnExport.value = 0;
        gGraphTextCornerTitle = "Point";
        AddLine(graph, "a", {{1, 10}, {2, 20}, {3, 30}});
        AddLine(graph, "b", {{1, 0.5}, {2, 0.25}});
        AddScatter(scatter, "g1", {{1, 2}, {3, 4}});
        AddScatter(scatter, "g2", {{5, 6}});
        AddScatter(unnamed, "", {{1, 2}});
        AddScatter(unnamed, "g2", {{5, 6}});
        bars.count = 3;
        bars.values = {0.5, 1, 2};
        // Three bars from 1 in steps of 2 stand at x = 1, 3 and 5, which tells the x column apart
        // from a plain row number.
        bars.firstX = 1;
        bars.xStep = 2;
    }
    // Puts the global settings back, so a test that ends early cannot change the texts of the next
    // one.
    void TearDown() override
    {
        gClipboardRowExport.value = 0;
        gClipboardColumnExport.value = 0;
    }
    GraphModel graph;
    ScatterModel scatter;
    ScatterModel unnamed;  // its first series has no name
    BarChartModel bars;
};

// Runs the writers over the fixture's data under different header settings and compares whole
// texts, separators and line ends included.
TEST_F(ExportTexts, EachWriterLaysOutItsText)
{
    struct Case {
        const char* what;
        int rows, columns;  // clipboard_row_export, clipboard_column_export
        // A function and not a finished string: it runs after the case's settings are in place,
        // whereas a string made with the table would take the settings from SetUp.
        std::function<std::string()> text;
        std::string expected;
    };
    // Clipboard texts end their rows in CR LF and file texts in LF alone, with the bar values on
    // their own as the exception. A column setting of 2 drops the header line of graph and
    // scatter; a row setting of 2 drops the x column of the bars. A series that has run out leaves
    // its cells empty but keeps its tabs.
    const std::vector<Case> cases = {
        {"graph clipboard", 0, 0, [&] { return GraphToText(&graph); },
         "Point\tXa\tYa\tXb\tYb\r\n1\t10\t1\t0.5\r\n2\t20\t2\t0.25\r\n3\t30\t\t\r\n"},
        {"graph clipboard, no corner", 2, 1, [&] { return GraphToText(&graph); },
         "Xa\tYa\tXb\tYb\r\n1\t10\t1\t0.5\r\n2\t20\t2\t0.25\r\n3\t30\t\t\r\n"},
        {"graph clipboard, no header", 0, 2, [&] { return GraphToText(&graph); },
         "1\t10\t1\t0.5\r\n2\t20\t2\t0.25\r\n3\t30\t\t\r\n"},
        {"graph file", 0, 0, [&] { return GraphWriteText(&graph); },
         "a,X\ta,Y\tb,X\tb,Y\n1\t10\t1\t0.5\n2\t20\t2\t0.25\n3\t30\t\t\n"},
        {"graph file, no header", 0, 2, [&] { return GraphWriteText(&graph); },
         "1\t10\t1\t0.5\n2\t20\t2\t0.25\n3\t30\t\t\n"},
        {"scatter clipboard", 0, 0, [&] { return ScatterToText(&scatter); },
         "g1 (x)\tg1 (y)\tg2 (x)\tg2 (y)\r\n1\t2\t5\t6\r\n3\t4\t\t\r\n"},
        {"scatter clipboard, a series without a name keeps its columns", 0, 0, [&] { return ScatterToText(&unnamed); },
         " (x)\t (y)\tg2 (x)\tg2 (y)\r\n1\t2\t5\t6\r\n"},
        {"scatter file keeps its last tabs", 0, 0, [&] { return ScatterWriteText(&scatter); },
         "g1:x\tg1:y\tg2:x\tg2:y\t\n1\t2\t5\t6\t\n3\t4\t\t\t\n"},
        {"scatter file, no header", 0, 2, [&] { return ScatterWriteText(&scatter); }, "1\t2\t5\t6\t\n3\t4\t\t\t\n"},
        {"bar clipboard", 0, 0, [&] { return BarChartToText(&bars); }, "1\t0.5\r\n3\t1\r\n5\t2\r\n"},
        {"bar clipboard, values alone end in a line feed", 2, 0, [&] { return BarChartToText(&bars); }, "0.5\n1\n2\n"},
        {"bar file", 1, 0, [&] { return BarChartWriteText(&bars); }, "1\t0.5\n3\t1\n5\t2\n"},
        {"bar file, values alone", 2, 2, [&] { return BarChartWriteText(&bars); }, "0.5\n1\n2\n"},
    };
    for (const Case& c : cases) {
        // Set before c.text() is called, since the writers read the globals at that moment.
        gClipboardRowExport.value = c.rows;
        gClipboardColumnExport.value = c.columns;
        EXPECT_EQ(c.text(), c.expected) << c.what;
    }
}

// A series whose points were merged says so in the header of its text.
TEST_F(ExportTexts, AMergedSeriesSaysHowManyPointsEachOfItsPointsIsTheMeanOf)
{
    // The note is a message text, so the message file must be loaded before the writers are asked
    // for a header.
    ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
    GraphModel merged;
    GraphSeries* s = GraphAddSeries(&merged, 0, "Training", 0);
    // Two places have to hold five points: merged in twos they would still need three, merged in
    // fours they need two, hence the 4 in the note.
    GraphBoundSeries(s, 2);
    for (int i = 0; i < 5; ++i) GraphAddPoint(nullptr, s, i, 1.0);  // pairs of pairs: each point the mean of 4
    GraphAddSeries(&merged, 0, "Verification", 0);
    const std::string note = MsgFormat(4460, {4});
    // Without this check an empty message would make the comparisons below pass even if the
    // writers added no note.
    ASSERT_NE(note.find('4'), std::string::npos) << note;
    // Compares the header line alone, cut at the first line end. The second series was never
    // merged, so its two titles must stay without the note.
    EXPECT_EQ(GraphToText(&merged).substr(0, GraphToText(&merged).find("\r\n")),
              "Point\tXTraining" + note + "\tYTraining" + note + "\tXVerification\tYVerification");
    EXPECT_EQ(GraphWriteText(&merged).substr(0, GraphWriteText(&merged).find('\n')),
              "Training" + note + ",X\tTraining" + note + ",Y\tVerification,X\tVerification,Y");
    EXPECT_EQ(GraphToText(&graph).substr(0, GraphToText(&graph).find("\r\n")), "Point\tXa\tYa\tXb\tYb")
        << "no note where nothing was merged";
}

// The name functions below hand out pointers into these globals, so the strings have to stay
// unchanged while a matrix uses them.
std::vector<std::string> gColumnNames = {"Age", "Weight"};
const char* ColumnName(MatrixModel*, int c) { return gColumnNames[std::size_t(c)].c_str(); }
// The empty second name shows that an unnamed row still gets its leading tab.
std::string gRowNames[2] = {"first", ""};
std::string* RowName(MatrixModel*, int r) { return &gRowNames[r]; }
// Cuts the value to a whole number, so the text can be seen to come from the cell's formatter and
// not from the raw double.
void FormatCell(MatrixModel* m, int index, std::string& text) { text = std::to_string(int(m->data[index])); }

// Checks the full matrix text first, then takes the row names away and after that the header line,
// with the settings adding up from step to step.
TEST_F(ExportTexts, TheMatrixTextHasItsNamesAndTheCellsAsShown)
{
    // Stored row by row: with two columns, 31 and 70 make the first row, 45 and 82 the second.
    double cells[4] = {31, 70, 45, 82};
    MatrixModel m;
    m.columns = 2, m.rows = 2, m.data = cells;
    m.columnName = ColumnName;
    m.editableRowName = RowName;
    m.formatCell = FormatCell;
    // The header starts with a tab because the row names take up the first column.
    EXPECT_EQ(MatrixWriteText(&m), "\tAge\tWeight\nfirst\t31\t70\n\t45\t82\n");
    // Without row names their whole column goes, the header's leading tab included.
    gClipboardRowExport.value = 2;
    EXPECT_EQ(MatrixWriteText(&m), "Age\tWeight\n31\t70\n45\t82\n");
    gClipboardColumnExport.value = 2;
    EXPECT_EQ(MatrixWriteText(&m), "31\t70\n45\t82\n");
}

// A model without a text function of its own is written as it copies: "?"
// for a missing cell, every digit of the others (the cell shows fewer).
TEST_F(ExportTexts, AMatrixWithoutItsOwnTextIsWrittenAsItIsCopied)
{
    // Values picked for the digits: nine decimals and an eight-digit whole number would both lose
    // something in a shortened cell format.
    double cells[4] = {kMissingValue, 0.123456789, 20240101, -2.5};
    MatrixModel m;
    m.columns = 2, m.rows = 2, m.data = cells;
    // The cells are read through this function; formatCell is left unset, so the text has to come
    // from the copying path.
    m.cell = MatrixVectorCell;
    m.columnName = ColumnName;
    // Both headers are off, which leaves nothing but the cells to compare.
    gClipboardRowExport.value = 2;
    gClipboardColumnExport.value = 2;
    EXPECT_EQ(MatrixWriteText(&m), "?\t0.123456789\n20240101\t-2.5\n");
    std::string cell;
    MatrixFormatCell(&m, 0, cell);
    EXPECT_EQ(cell, "?") << "as the matrix shows it";
}

// The frame is pixels times millimetres times 100, divided by the resolution: 512 * 320 * 100 /
// 1024 = 16000 across and 384 * 240 * 100 / 768 = 12000 down.
TEST(ExportPictures, TheEnhancedMetafileFrameIsInHundredthsOfAMillimetre)
{
    EXPECT_EQ(EnhMetafileFrame(512, 384, 320, 240, 1024, 768), (plat::Rect{0, 0, 16000, 12000}));
    // One pixel comes to 32000 / 1024 = 31.25, cut to 31. Dividing 320 by 1024 first in whole
    // numbers would give 0.
    EXPECT_EQ(EnhMetafileFrame(1, 1, 320, 240, 1024, 768), (plat::Rect{0, 0, 31, 31}))
        << "multiplied first, truncated last";
    // A resolution of 0 gives an empty frame instead of a division by zero.
    EXPECT_EQ(EnhMetafileFrame(10, 10, 320, 240, 0, 0), (plat::Rect{0, 0, 0, 0}));
}

// Pins the size estimates for the fixture's data: 370 for the graph, 298 for the scatter chart and
// 166 for the bars. They are whole numbers held in doubles, so an exact comparison works.
TEST_F(ExportTexts, TheBlockSizesFollowTheirFormulas)
{
    EXPECT_EQ(GraphTextSize(&graph), 30.0 * 3 * 3 + 100);
    EXPECT_EQ(ScatterTextSize(&scatter), 22.0 * 3 * 3 + 100);
    EXPECT_EQ(BarChartTextSize(&bars), 22.0 * 3 + 100);
}

// ---- text files ----

class ExportFiles : public ExportTexts {
protected:
    // Adds to the text fixture what a save needs: loaded messages, a folder of its own and the
    // globals that tell the save commands which model to write.
    void SetUp() override
    {
        // Comes first, because it fills the models that the export pointers are set to below.
        ExportTexts::SetUp();
        // no screen: every report reaches the sink
        plat::close_screen();
        gStatusBar = {};
        gInteractive = 1;
        gSuppressErrorBoxes = 0;
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        // The process number in the name keeps test programs that run at the same time out of each
        // other's folder.
        folder = fs::temp_directory_path() / ("sorvex-export-" + std::to_string(getpid()));
        fs::create_directories(folder);
        // The save commands take no model as argument but read these globals. They point at
        // members of the fixture and must not outlive it.
        gExportGraphModel = &graph;
        gExportBarModel = &bars;
        gExportScatterModel = &scatter;
    }
    // Clears the export pointers while the models still exist, then removes the folder and leaves
    // the base part for last.
    void TearDown() override
    {
        gExportGraphModel = nullptr;
        gExportBarModel = nullptr;
        gExportScatterModel = nullptr;
        std::error_code ec;
        // A test may stop while the folder is read-only, and its files could not be deleted then.
        // The error code keeps a failed cleanup from throwing.
        fs::permissions(folder, fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
        ExportTexts::TearDown();
    }
    fs::path folder;
};

// Takes the three save commands through to the disk: the texts are those of the writers, with each
// LF turned into CR LF.
TEST_F(ExportFiles, ATextFileIsWrittenWithCrLfAndThenReported)
{
    SinkRecorder sink;
    gGraphTextFileName = (folder / "graph.txt").string();
    EXPECT_EQ(SaveGraphDataCommand(0), 1);
    EXPECT_EQ(ReadText(gGraphTextFileName), "a,X\ta,Y\tb,X\tb,Y\r\n1\t10\t1\t0.5\r\n2\t20\t2\t0.25\r\n3\t30\t\t\r\n");
    // Number 43 is the report of a written file, and it comes once for the one save made so far.
    EXPECT_EQ(sink.Numbers(), std::vector<int>({43}));
    gBarChartTextFileName = (folder / "bars.txt").string();
    EXPECT_EQ(SaveBarChartDataCommand(0), 1);
    EXPECT_EQ(ReadText(gBarChartTextFileName), "1\t0.5\r\n3\t1\r\n5\t2\r\n");
    gScatterTextFileName = (folder / "scatter.txt").string();
    EXPECT_EQ(SaveScatterDataCommand(0), 1);
    // The scatter text has three lines, a header and two rows, so three added carriage returns
    // make the file 3 bytes longer than the text.
    EXPECT_EQ(fs::file_size(gScatterTextFileName), ScatterWriteText(&scatter).size() + 3);
}

// Covers two ways to fail: a folder that does not exist, and an existing file in a folder that
// takes no new files.
TEST_F(ExportFiles, AFailedSaveSaysSoAndLeavesTheOldFileWhole)
{
    SinkRecorder sink;
    // Nothing creates the folder "missing", neither the test nor the save, so the file cannot be
    // opened.
    gGraphTextFileName = (folder / "missing" / "graph.txt").string();
    EXPECT_EQ(SaveGraphDataCommand(0), 0);
    EXPECT_EQ(sink.Numbers(), std::vector<int>({144})) << "no 'written' after a failure";
    EXPECT_FALSE(fs::exists(gGraphTextFileName));

    const std::string old = (folder / "old.txt").string();
    // The unnamed stream closes at the end of the statement, so the old text is on disk before the
    // save begins.
    std::ofstream(old) << "keep me";
    gBarChartTextFileName = old;
    // Taking away write permission from the folder leaves the old file itself writable but forbids
    // new files beside it. The save is therefore expected to fail before it touches the old text.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const int written = SaveBarChartDataCommand(0);
    // Given back before the checks, so that a failed check does not leave the folder locked.
    fs::permissions(folder, fs::perms::owner_all);
    if (getuid() != 0) {  // root writes into a read-only folder anyway
        EXPECT_EQ(written, 0);
        EXPECT_EQ(ReadText(old), "keep me");
    }
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind("old.txt", 0), 0u)
            << "no temporary file left: " << entry.path();
}

// A model without series is turned down by the check itself, with a message of its own for each
// chart: 130 for the graph and 132 for the scatter chart, in the order of the calls.
TEST_F(ExportFiles, NothingToSaveIsRefused)
{
    SinkRecorder sink;
    GraphModel empty;
    ScatterModel none;
    // These point at locals for the length of the test; TearDown sets them back to null.
    gExportGraphModel = &empty;
    gExportScatterModel = &none;
    EXPECT_EQ(GraphHasExportData(), 0);
    EXPECT_EQ(ScatterHasExportData(), 0);
    EXPECT_EQ(sink.Numbers(), std::vector<int>({130, 132}));
}

// ---- the views' copies and save-as dialogs ----

KaParameter gGraphRow{"test_export_graph", nullptr, nullptr, kKaGraph, nullptr};
// The rows are globals without storage; SetUp points them at the models of the running fixture
// before it makes their records.
KaParameter gBarRow{"test_export_bar", nullptr, nullptr, kKaBarChart, nullptr};
// The painter below is handed a KaParameter, not the record that owns the window, so it finds its
// canvas through this global. It must be set before the canvas is first painted.
KagParameter* gCanvasRecord = nullptr;
// Draws one box at a known place, so that a copy of the canvas can be checked by looking at single
// pixels inside and outside it.
int PaintBlackBox(KaParameter*)
{
    DrawBlackBox(CanvasWindow(gCanvasRecord), {10, 10, 50, 40});
    return 1;
}
KaParameter gCanvasRow{"test_export_canvas", nullptr, PaintBlackBox, kKaCanvas, nullptr};

// Fixture for copies and save dialogs on a real test screen. Dialogs and boxes block their caller
// until they close, so a test first queues the answers, then starts the action and at the end asks
// Shown which boxes came up.
class ViewExport : public ViewScreen {
protected:
    void SetUp() override
    {
        // The screen and the parent window have to exist before records and windows can be made.
        ViewScreen::SetUp();
        // reports show in boxes: no status bar is left from an earlier screen
        gStatusBar = {};
        gSuppressErrorBoxes = 0;
        // The count runs on from test to test, so the fixture remembers where it stood and looks
        // at the difference.
        abandoned = pt::modal_loops_abandoned();
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        // The filter list and the corner title are message texts and can be fetched only after the
        // message file is loaded.
        gSaveFilters = MsgText(4037);
        gGraphTextCornerTitle = MsgText(4088);
        // The views reach the copy and save functions through these tables; the buttons and Ctrl+C
        // in the tests depend on them.
        gMatrixExports = kMatrixExportActions;
        gGraphExports = kGraphExportActions;
        gBarChartExports = kBarChartExportActions;
        gCanvasExports = kCanvasExportActions;
        plat::clipboard_reset();
        folder = fs::temp_directory_path() / ("sorvex-view-export-" + std::to_string(getpid()));
        fs::create_directories(folder);
        graph = GraphModel{};
        // Storage is set before Record is called, so the record is made from a row that already
        // knows its model.
        gGraphRow.storage = &graph;
        graphRecord = Record(&gGraphRow, "&Training error");
        bars = BarChartModel{};
        bars.value = BarModelValue;
        gBarRow.storage = &bars;
        barRecord = Record(&gBarRow, "Weights");
    }
    // Releases what the tests put on the clipboard, in the model and on disk, and takes the screen
    // down last, the reverse of SetUp.
    void TearDown() override
    {
        plat::clipboard_reset();
        graph.series.clear();
        std::error_code ec;
        fs::remove_all(folder, ec);
        ViewScreen::TearDown();
    }
    // Fills the model, creates its windows and lets the pending messages run, so the caller can
    // rely on finished sizes. The checks are EXPECT because a fatal ASSERT cannot be used in a
    // function that returns a value.
    GraphView* OpenGraph()
    {
        AddLine(graph, "Training", {{0, 0.9}, {10, 0.5}, {20, 0.2}});
        EXPECT_EQ(GraphCreateWindowsAt(graphRecord, parent, 10, 10, 420, 260), 1);
        GraphRefresh(graphRecord);
        pt::run_until_idle();
        return GraphViewOf(graphRecord);
    }
    // Shows four bars and lies below the graph's area, so both charts can be open in one test.
    // First x and step keep their defaults, which number the bars 1 to 4.
    BarChartView* OpenBars()
    {
        bars.count = 4;
        bars.values = {0.25, 0.5, 0.75, 1.0};
        EXPECT_EQ(BarChartCreateWindowsAt(barRecord, parent, 10, 290, 300, 200), 1);
        pt::run_until_idle();
        return BarChartViewOf(barRecord);
    }
    // Answers the next save dialog: the filter (from 1) chosen by keys, then the name typed.
    static void AnswerSave(int filter, const std::string& name)
    {
        // Filter n takes n - 1 presses of the down key, so filter 1 needs none. Each press is an
        // answer of its own, and the dialog stays open for the next one.
        for (int i = 1; i < filter; ++i)
            pt::answer_modal(
                [](plat::Window dlg) { pt::key(plat::dialog_item(dlg, plat::file_dialog_types), plat::key::down); });
        // The name is captured by value because the answer runs when the dialog opens, long after
        // this function has returned.
        pt::answer_modal([name](plat::Window dlg) {
            plat::Window edit = plat::dialog_item(dlg, plat::file_dialog_name);
            // Selects the whole proposed name, so the typed one replaces it instead of being added
            // to it.
            plat::edit::set_selection(edit, 0, -1);
            pt::type_text(edit, name);
            pt::key(edit, plat::key::enter);
        });
    }
    // Sends press and release to the same point of the button, then waits for what follows. An
    // action that opens a dialog needs its answers queued before this call.
    static void Press(plat::Window button)
    {
        plat::send_message(button, plat::msg::left_down, plat::mouse_left, plat::point_param({2, 2}));
        plat::send_message(button, plat::msg::left_up, 0, plat::point_param({2, 2}));
        pt::run_until_idle();
    }
    struct Clip {
        std::string text;
        plat::ClipboardBitmap bitmap;
        plat::ClipboardMetafile metafile;
        // Kept apart from the contents, so that a missing format is not mistaken for an empty one.
        bool hasText = false, hasBitmap = false, hasMetafile = false;
    };
    // Takes all three formats in one opening and closes the clipboard again, since a copy made
    // later has to be able to open it.
    static Clip ReadClipboard()
    {
        Clip c;
        EXPECT_TRUE(plat::clipboard_open());
        c.hasText = plat::clipboard_get_text(c.text);
        c.hasBitmap = plat::clipboard_get_bitmap(c.bitmap);
        c.hasMetafile = plat::clipboard_get_metafile(c.metafile);
        plat::clipboard_close();
        return c;
    }
    // Compares the lower 24 bits; the top byte of a pixel is no part of the colour and would spoil
    // an exact match.
    static int CountColour(const plat::ClipboardBitmap& b, plat::Colour c)
    {
        int n = 0;
        for (std::uint32_t p : b.pixels) n += (p & 0xffffff) == c;
        return n;
    }
    // Queues answers for n message boxes; their texts are kept as numbers.
    void AnswerBoxes(int n)
    {
        // One answer serves one box, so n must match the number of boxes expected: too few leave a
        // box unanswered, too many are still waiting when Shown looks.
        for (int i = 0; i < n; ++i)
            pt::answer_modal([this](plat::Window box) {
                // Read while the box is open, because the global holds just the latest number.
                shown.push_back(gShownMessageNumber);
                pt::key(box, plat::key::enter);
            });
    }
    // The numbers of the boxes shown; fails on boxes that found no answer.
    std::vector<int> Shown()
    {
        pt::run_until_idle();
        EXPECT_EQ(pt::modal_answers_left(), 0) << "an expected box or dialog did not show";
        EXPECT_EQ(pt::modal_loops_abandoned(), abandoned) << "a box showed that was not expected";
        // The new count becomes the starting point, so one unexpected box fails one check and not
        // the later ones too.
        abandoned = pt::modal_loops_abandoned();
        // Hands over the numbers and leaves the list empty, so the next call reports just the
        // boxes that came after this one.
        return std::exchange(shown, {});
    }
    // Message numbers in the order their boxes were answered.
    std::vector<int> shown;
    // The number of abandoned modal loops up to the last check.
    int abandoned = 0;
    fs::path folder;
    GraphModel graph;
    BarChartModel bars;
    KagParameter* graphRecord = nullptr;
    KagParameter* barRecord = nullptr;
};

// Goes through the buttons as a user would: the graph's copy button must fill three clipboard
// formats without a box, and the bar chart's file button must open the save dialog.
TEST_F(ViewExport, TheButtonsOfEveryChartWork)
{
    GraphView* g = OpenGraph();
    BarChartView* b = OpenBars();
    for (plat::Window w : {g->clipButton, g->fileButton, g->statButton, b->clipButton, b->fileButton, b->statButton})
        EXPECT_TRUE(plat::is_enabled(w));
    Press(g->clipButton);
    EXPECT_TRUE(plat::clipboard_has(plat::ClipboardFormat::Text));
    EXPECT_TRUE(plat::clipboard_has(plat::ClipboardFormat::Bitmap));
    EXPECT_TRUE(plat::clipboard_has(plat::ClipboardFormat::EnhMetafile));
    EXPECT_EQ(Shown(), std::vector<int>{});
    // The answers are used in order: the first cancels the file dialog, the second closes the box
    // that reports it.
    pt::answer_modal([](plat::Window dlg) { pt::click(plat::dialog_item(dlg, plat::file_dialog_cancel), {5, 5}); });
    AnswerBoxes(1);
    Press(b->fileButton);
    EXPECT_EQ(Shown(), std::vector<int>({369})) << "a cancelled save says so";
}

// Copies a graph of one series, then looks at the text, the bitmap and the metafile in turn, and
// last at the drawing state the copy leaves behind.
TEST_F(ViewExport, AGraphCopyPutsItsTextBitmapAndEnhancedMetafile)
{
    GraphView* v = OpenGraph();
    EXPECT_EQ(GraphCopyToClipboard(graphRecord), 1);
    EXPECT_EQ(Shown(), std::vector<int>{});
    const Clip c = ReadClipboard();
    EXPECT_EQ(c.text, "Point\tXTraining\tYTraining\r\n0\t0.9\r\n10\t0.5\r\n20\t0.2\r\n");
    ASSERT_TRUE(c.hasBitmap);
    // The picture covers the whole view with its title and key, not just the plot.
    EXPECT_EQ(c.bitmap.width, v->width);
    EXPECT_EQ(c.bitmap.height, v->height);
    EXPECT_EQ(c.bitmap.pixels[0] & 0xffffff, kWhite) << "pictures have a white background";
    EXPECT_GT(CountColour(c.bitmap, LineColour(0)), 20) << "the line is drawn";
    EXPECT_GT(CountColour(c.bitmap, kBlack), 100) << "axes and texts are drawn";
    // no screen frames, not even the title's (its outline alone is some 180
    // pixels; smoothed text may hit the grey here and there)
    EXPECT_LT(CountColour(c.bitmap, kLightGrey), 40);
    ASSERT_TRUE(c.hasMetafile);
    const mt::EmfPicture p = mt::ReadEmf(c.metafile.bytes);
    ASSERT_EQ(p.error, "");
    // Two names, each ended by a zero, and a closing zero make 6 + 1 + 7 + 1 + 1 = 16 characters.
    // The length is given because a plain literal would end at the first zero.
    EXPECT_EQ(p.description, std::u16string(u"Sorvex\0Graphic\0\0", 16));
    EXPECT_TRUE(mt::HasText(p, "Training")) << "the key names the series";
    EXPECT_GT(p.lines, 3);
    // Drawing into a picture switches these globals. Left set, they would send the next screen
    // paint to the wrong mode or place.
    EXPECT_EQ(gPictureMode, 0);
    EXPECT_EQ(gPictureOffsetX + gPictureOffsetY, 0);
    EXPECT_EQ(gDrawInPaint, 0);
}

// Makes one step of the copy fail at a time and tells a copy that cannot start, which returns 0,
// from one that loses a single format, which still returns 1.
TEST_F(ViewExport, CopyFailuresAreReportedAndStopOnlyTheirOwnPart)
{
    OpenGraph();
    {
        plat::clipboard_inject_fault(plat::ClipboardFault::Open);
        AnswerBoxes(1);
        EXPECT_EQ(GraphCopyToClipboard(graphRecord), 0);
        EXPECT_EQ(Shown(), std::vector<int>({341}));
        // Switched off again, or the next block would fail at opening and never get as far as the
        // bitmap.
        plat::clipboard_inject_fault(plat::ClipboardFault::Open, false);
    }
    {
        plat::clipboard_inject_fault(plat::ClipboardFault::SetBitmap);
        AnswerBoxes(1);
        // The bitmap alone is lost: message 71 reports it, and text and metafile still arrive.
        EXPECT_EQ(GraphCopyToClipboard(graphRecord), 1);
        EXPECT_EQ(Shown(), std::vector<int>({71}));
        plat::clipboard_inject_fault(plat::ClipboardFault::SetBitmap, false);
        EXPECT_TRUE(plat::clipboard_has(plat::ClipboardFormat::Text));
        EXPECT_TRUE(plat::clipboard_has(plat::ClipboardFormat::EnhMetafile));
        EXPECT_FALSE(plat::clipboard_has(plat::ClipboardFormat::Bitmap));
    }
    {
        // A graph without series has nothing to copy, so the copy is refused with message 67.
        GraphClearModelSeries(&graph);
        AnswerBoxes(1);
        EXPECT_EQ(GraphCopyToClipboard(graphRecord), 0);
        EXPECT_EQ(Shown(), std::vector<int>({67}));
    }
    // the clipboard was closed after every copy: it opens again
    EXPECT_TRUE(plat::clipboard_open());
    plat::clipboard_close();
    EXPECT_EQ(gDrawInPaint, 0);
}

// Checks the bar chart's copy, then asks for a bitmap with no width to reach the failure that a
// chart of normal size would not show.
TEST_F(ViewExport, ABarChartCopyHasItsPicturesAndABitmapThatCannotBeMadeIsReported)
{
    BarChartView* v = OpenBars();
    EXPECT_EQ(BarChartCopyToClipboard(barRecord), 1);
    const Clip c = ReadClipboard();
    EXPECT_EQ(c.text, "1\t0.25\r\n2\t0.5\r\n3\t0.75\r\n4\t1\r\n");
    ASSERT_TRUE(c.hasBitmap);
    EXPECT_EQ(c.bitmap.width, v->width);
    // The two bar colours are counted together, so the check does not depend on which bar gets
    // which colour.
    EXPECT_GT(CountColour(c.bitmap, kGrey) + CountColour(c.bitmap, kDarkRed), 50) << "the bars are drawn";
    ASSERT_TRUE(c.hasMetafile);
    EXPECT_EQ(mt::ReadEmf(c.metafile.bytes).error, "");
    EXPECT_EQ(Shown(), std::vector<int>{});
    AnswerBoxes(1);
    // A width of 0 cannot give a bitmap: the call returns false with message 385, and the drawing
    // flag checked below must be back at 0.
    EXPECT_FALSE(PictureBeginBitmap(0, 10));
    EXPECT_EQ(Shown(), std::vector<int>({385}));
    EXPECT_EQ(gDrawInPaint, 0);
}

// Copies by keyboard, with Ctrl and then C sent to the canvas, and proves that the painter ran for
// the bitmap and for the metafile.
TEST_F(ViewExport, ACanvasCopyDrawsItsPainterIntoBothPictures)
{
    gCanvasRecord = Record(&gCanvasRow, "&Diagram");
    ASSERT_EQ(KagCreateCanvasAt(gCanvasRecord, parent, 10, 10, 200, 120), 1);
    pt::run_until_idle();
    EXPECT_TRUE(plat::is_enabled(CanvasStateOf(gCanvasRecord)->clipButton));
    plat::send_message(CanvasWindow(gCanvasRecord), plat::msg::key_down, plat::key::control, 0);
    plat::send_message(CanvasWindow(gCanvasRecord), plat::msg::key_down, 'C', 0);
    EXPECT_EQ(Shown(), std::vector<int>{});
    const Clip c = ReadClipboard();
    ASSERT_TRUE(c.hasBitmap);
    const CanvasState* s = CanvasStateOf(gCanvasRecord);
    EXPECT_EQ(c.bitmap.width, s->width);
    // Pixels lie row by row, so (x, y) is at y * width + x. Point (20, 20) is inside the painter's
    // box, point (150, 100) outside it.
    EXPECT_EQ(c.bitmap.pixels[std::size_t(20 * c.bitmap.width + 20)] & 0xffffff, kBlack);
    EXPECT_EQ(c.bitmap.pixels[std::size_t(100 * c.bitmap.width + 150)] & 0xffffff, kWhite);
    ASSERT_TRUE(c.hasMetafile);
    const mt::EmfPicture p = mt::ReadEmf(c.metafile.bytes);
    ASSERT_EQ(p.error, "");
    // The map has an entry for a record type that occurs, so a count of 1 means at least one
    // rectangle was recorded.
    EXPECT_GE(p.counts.count(mt::kEmrRectangle), 1u);

    plat::clipboard_inject_fault(plat::ClipboardFault::Open);
    AnswerBoxes(1);
    EXPECT_EQ(CanvasCopyToClipboard(gCanvasRecord), 0);
    EXPECT_EQ(Shown(), std::vector<int>({341}));
}

// Saves the same graph under four filters and opens each result again. The text and picture types
// show a report box; the data file shows none, so no answer is queued for it.
TEST_F(ViewExport, TheGraphSavesInEachTypeItsDialogOffers)
{
    GraphView* v = OpenGraph();
    // GraphSaveAs takes no arguments: the clicked record and the export model, both globals, tell
    // it what to save.
    gLastClickedRecord = graphRecord;
    gExportGraphModel = &graph;

    // 2: plain text under a new name, which the text type's extension completes
    AnswerSave(2, (folder / "curve").string());
    AnswerBoxes(1);
    EXPECT_EQ(GraphSaveAs(), 1);
    EXPECT_EQ(ReadText((folder / "curve.txt").string()), "Training,X\tTraining,Y\r\n0\t0.9\r\n10\t0.5\r\n20\t0.2\r\n");

    // 3: a Windows metafile that wmf2svg converts
    AnswerSave(3, (folder / "curve.wmf").string());
    AnswerBoxes(1);
    EXPECT_EQ(GraphSaveAs(), 1);
    ASSERT_TRUE(fs::exists(folder / "curve.wmf"));
    // The converter is an outside program. Where it is not installed, the test settles for the
    // file's existence.
    if (mt::Wmf2SvgAvailable()) {
        const std::string svg = mt::WmfToSvg((folder / "curve.wmf").string(), (folder / "curve.svg").string());
        ASSERT_FALSE(svg.empty());
        EXPECT_GE(mt::CountOf(svg, "<line") + mt::CountOf(svg, "<polyline"), 3) << "axes and the series";
        EXPECT_NE(svg.find("Training"), std::string::npos) << "the key's text";
    }

    // 4: an enhanced metafile with the frame of the graph
    AnswerSave(4, (folder / "curve.emf").string());
    AnswerBoxes(1);
    EXPECT_EQ(GraphSaveAs(), 1);
    const mt::EmfPicture p = mt::ReadEmf(mt::ReadBytes((folder / "curve.emf").string()));
    ASSERT_EQ(p.error, "");
    // Worked out from the view's pixels and the screen's measures, so the check holds for a test
    // screen of whatever size.
    const plat::Rect frame = EnhMetafileFrame(v->width, v->height, plat::device_caps({}, plat::DeviceCap::horz_size),
                                              plat::device_caps({}, plat::DeviceCap::vert_size),
                                              plat::device_caps({}, plat::DeviceCap::horz_res),
                                              plat::device_caps({}, plat::DeviceCap::vert_res));
    EXPECT_EQ(p.frameRight, frame.right);
    EXPECT_EQ(p.frameBottom, frame.bottom);

    // 1: the statistics package's data file
    AnswerSave(1, (folder / "curve").string());
    EXPECT_EQ(GraphSaveAs(), 1);
    // Either spelling of the extension will do, as file names may be case sensitive here.
    EXPECT_TRUE(fs::exists(folder / "curve.QVA") || fs::exists(folder / "curve.qva"));
    EXPECT_EQ(Shown(), std::vector<int>({43, 43, 43})) << "each written file reported once";
}

// A typed known extension decides the format whatever filter is chosen, and
// the picture types include a PNG image and an SVG document, drawn as the
// clipboard's copies are.
TEST_F(ViewExport, ATypedExtensionDecidesTheFormatAndPicturesSaveAsPngAndSvg)
{
    GraphView* v = OpenGraph();
    gLastClickedRecord = graphRecord;
    gExportGraphModel = &graph;
    // The filter chosen, the name typed, the file expected and the bytes it must begin with.
    struct Case {
        int filter;
        const char* name;
        const char* file;
        const char* starts;
    };
    // In the first three cases the typed extension contradicts the filter and wins, in capitals
    // too. The last two names have none, so the filter picks the format and adds its extension.
    const Case cases[] = {
        {kWindowsMetafile, "roc.png", "roc.png", "\x89PNG\r\n\x1a\n"},
        {kDataFile, "roc.svg", "roc.svg", "<?xml"},
        {kEnhancedMetafile, "roc.TXT", "roc.TXT", "Training,X"},
        {kPngPicture, "shot", "shot.png", "\x89PNG\r\n\x1a\n"},
        {kSvgPicture, "shot", "shot.svg", "<?xml"},
    };
    for (const Case& c : cases) {
        AnswerSave(c.filter, (folder / c.name).string());
        AnswerBoxes(1);
        EXPECT_EQ(GraphSaveAs(), 1) << c.name;
        const std::string bytes = ReadText((folder / c.file).string());
        EXPECT_EQ(bytes.substr(0, std::string(c.starts).size()), c.starts) << c.name << " under filter " << c.filter;
    }
    // The PNG image is the graph's picture at its size, the SVG one draws its lines and its key.
    const std::string png = ReadText((folder / "shot.png").string());
    // The size fields end at byte 24, so a shorter file must stop the test before they are read.
    ASSERT_GE(png.size(), 24u);
    // Reads four bytes with the highest first, as PNG stores its numbers. The cast to unsigned
    // char stops bytes above 127 from turning negative and filling the upper bits.
    auto be32 = [&](std::size_t at) {
        return int((unsigned char)png[at]) << 24 | int((unsigned char)png[at + 1]) << 16 |
               int((unsigned char)png[at + 2]) << 8 | int((unsigned char)png[at + 3]);
    };
    // Eight bytes of signature, four of length and four of chunk type put the width at byte 16 and
    // the height at byte 20.
    EXPECT_EQ(be32(16), v->width);
    EXPECT_EQ(be32(20), v->height);
    const std::string svg = ReadText((folder / "shot.svg").string());
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("Training"), std::string::npos) << "the key's text";
    // With round brackets the vector holds five times 43; braces would make it the two numbers 5
    // and 43.
    EXPECT_EQ(Shown(), std::vector<int>(5, 43)) << "each written file reported once";
}

// Tests the choice of type on its own, without a dialog: the name's extension counts if it is
// among the offered types, otherwise the chosen filter does.
TEST(SaveTypes, TheExtensionOfTheNameWinsOnlyAmongTheOfferedTypes)
{
    struct Case {
        const char* path;
        SaveOffer offered;
        int filter, type;
    };
    // Capitals in the extension do not matter, an unknown one such as jpeg falls back to the
    // filter, and a dot in a folder name is not taken for an extension.
    const Case cases[] = {
        {"a/roc.png", kDataAndPictures, kWindowsMetafile, kPngPicture},
        {"a/roc.Svg", kDataAndPictures, kDataFile, kSvgPicture},
        {"a/roc.qva", kDataAndPictures, kPlainText, kDataFile},
        {"a/roc.png", kDataOnly, kPlainText, kPlainText},  // the matrix draws no picture
        {"a/roc.jpeg", kDataAndPictures, kEnhancedMetafile, kEnhancedMetafile},
        {"a.png/roc", kDataAndPictures, kPlainText, kPlainText},
        {"roc", kDataAndPictures, kSvgPicture, kSvgPicture},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveTypeOfName(c.path, c.offered, c.filter), c.type) << c.path;
}

// A chart that draws a picture writes that picture for the picture types:
// the bar chart's enhanced metafile is a picture with the chart's frame, not
// its numbers as text.
TEST_F(ViewExport, TheBarChartSavesItsPictureForThePictureTypes)
{
    BarChartView* v = OpenBars();
    // The picture is drawn from the clicked record, the text from the export model, so both have
    // to name the same chart.
    gLastClickedRecord = barRecord;
    gExportBarModel = &bars;
    AnswerSave(4, (folder / "bars.emf").string());
    AnswerBoxes(1);
    EXPECT_EQ(BarChartSaveAs(), 1);
    const mt::EmfPicture p = mt::ReadEmf(mt::ReadBytes((folder / "bars.emf").string()));
    ASSERT_EQ(p.error, "");
    EXPECT_GE(p.counts.count(mt::kEmrRectangle), 1u) << "the bars";
    const plat::Rect frame = EnhMetafileFrame(v->width, v->height, plat::device_caps({}, plat::DeviceCap::horz_size),
                                              plat::device_caps({}, plat::DeviceCap::vert_size),
                                              plat::device_caps({}, plat::DeviceCap::horz_res),
                                              plat::device_caps({}, plat::DeviceCap::vert_res));
    EXPECT_EQ(p.frameRight, frame.right);

    AnswerSave(3, (folder / "bars.wmf").string());
    AnswerBoxes(1);
    EXPECT_EQ(BarChartSaveAs(), 1);
    // The chart's text would begin with the first x, which is 1, so any other first byte rules it
    // out.
    EXPECT_NE(ReadText((folder / "bars.wmf").string()).substr(0, 1), "1") << "a picture, not the text";

    AnswerSave(2, (folder / "bars.txt").string());
    AnswerBoxes(1);
    EXPECT_EQ(BarChartSaveAs(), 1);
    EXPECT_EQ(ReadText((folder / "bars.txt").string()), "1\t0.25\r\n2\t0.5\r\n3\t0.75\r\n4\t1\r\n");
    // The path chosen in the dialog is kept as the chart's text file name.
    EXPECT_EQ(gBarChartTextFileName, (folder / "bars.txt").string());

    // a cancelled dialog writes nothing and says so
    pt::answer_modal([](plat::Window dlg) { pt::click(plat::dialog_item(dlg, plat::file_dialog_cancel), {5, 5}); });
    AnswerBoxes(1);
    EXPECT_EQ(BarChartSaveAs(), 0);
    // Three written files and then the cancelled dialog, in the order of the saves.
    EXPECT_EQ(Shown(), std::vector<int>({43, 43, 43, 369}));
}

// Opens the matrix dialog three times: once to count its types and cancel, once for text and once
// for the data file.
TEST_F(ViewExport, TheMatrixSavesAsTextOrAsADataFile)
{
    double cells[4] = {31, 70, 45, 82};
    MatrixModel m;
    m.columns = 2, m.rows = 2, m.data = cells;
    m.columnName = ColumnName;
    m.editableRowName = RowName;
    m.formatCell = FormatCell;
    gExportMatrixControl = &m;
    // No matrix has the focus, so the one to save is taken from gExportMatrixControl.
    gMatrixFocusControl = nullptr;
    // This fixture's SetUp does not touch the two settings, so the test sets what its expected
    // text needs.
    gClipboardRowExport.value = 0;
    gClipboardColumnExport.value = 0;
    // A matrix draws no picture: its dialog offers the data file and text only.
    int types = 0;
    // Capturing types by reference works because the answer runs inside MatrixSaveAs below, while
    // the variable still exists.
    pt::answer_modal([&types](plat::Window dlg) {
        types = plat::combo::count(plat::dialog_item(dlg, plat::file_dialog_types));
        pt::click(plat::dialog_item(dlg, plat::file_dialog_cancel), {5, 5});
    });
    AnswerBoxes(1);
    EXPECT_EQ(MatrixSaveAs(), 0);
    EXPECT_EQ(types, 2);
    AnswerSave(2, (folder / "table").string());
    AnswerBoxes(1);
    EXPECT_EQ(MatrixSaveAs(), 1);
    EXPECT_EQ(ReadText((folder / "table.txt").string()), "\tAge\tWeight\r\nfirst\t31\t70\r\n\t45\t82\r\n");
    AnswerSave(1, (folder / "table").string());
    EXPECT_EQ(MatrixSaveAs(), 1);
    EXPECT_TRUE(fs::exists(folder / "table.qva") || fs::exists(folder / "table.QVA"));
    // Cancelling the matrix dialog has its own number, 384, where the charts use 369. The data
    // file again shows no box.
    EXPECT_EQ(Shown(), std::vector<int>({384, 43}));
    // The matrix is a local, and TearDown does not clear this pointer.
    gExportMatrixControl = nullptr;
}

}  // namespace

namespace {

// Writes x, y and value for each grid point, with x running through its whole range before y moves
// on.
TEST_F(ExportFiles, TheResponseSurfaceWritesOneRowAPointWithXFastest)
{
    SinkRecorder sink;
    const std::string path = (folder / "surface.txt").string();
    gResponseSurface.clear();
    // An empty surface is refused with message 187.
    EXPECT_EQ(SurfaceWriteText(path.c_str()), 0);
    EXPECT_EQ(sink.Numbers(), std::vector<int>({187}));
    // The grid as it was sampled; the step fields say something else since.
    gResponseSurface = {{1, 2}, {3, 4}, {5, 6}};
    // Rows run along x and columns along y: three rows over 0 to 1 stand at 0, 0.5 and 1, two
    // columns at 10 and 20. The file so lists 1, 3, 5 for y = 10 and then 2, 4, 6 for y = 20.
    gResponseSurfaceRows = 3, gResponseSurfaceColumns = 2;
    gResponseSurfaceXmin = 0, gResponseSurfaceXmax = 1, gResponseSurfaceYmin = 10, gResponseSurfaceYmax = 20;
    // These disagree with the grid on purpose: steps taken from them would not give the x values
    // 0, 0.5 and 1 expected below.
    gResponseXsteps = 7, gResponseYsteps = 9;
    gClipboardColumnExport.value = 2;
    EXPECT_EQ(SurfaceWriteText(path.c_str()), 1);
    EXPECT_EQ(ReadText(path), "0\t10\t1\r\n0.5\t10\t3\r\n1\t10\t5\r\n0\t20\t2\r\n0.5\t20\t4\r\n1\t20\t6\r\n");
    gResponseSurface.clear();
}

// Calls the title functions directly and then checks that the training graph and the weight bars
// are connected to theirs.
TEST_F(ExportFiles, TheChartTitlesNameTheirSubjectPatternsAndNetwork)
{
    gPatternBaseName = "iris";
    gNetbankCurrent = 3;
    // The name may be null, and a std::string must not be built from a null pointer, so an empty
    // text takes its place.
    const std::string type = NetTypeDisplayName(gCurrentNetworkType) ? NetTypeDisplayName(gCurrentNetworkType) : "";
    std::string t;
    FormatWeightBarTitle(nullptr, t);
    EXPECT_EQ(t, "Weights of network 3 (" + type + ")");
    FormatRocGraphTitle(nullptr, t);
    EXPECT_EQ(t, "ROC curve on iris, network 3 (" + type + ")");
    gPatternBaseName.clear();
    gUntitledText = "Untitled";
    FormatResponseGraphTitle(nullptr, t);
    EXPECT_EQ(t, "Response graph on Untitled, network 3 (" + type + ")") << "an unnamed pattern set";
    EXPECT_EQ(gTrainingGraph.title, FormatTrainingGraphTitle);
    EXPECT_EQ(gWeightBar.title, FormatWeightBarTitle);
    // The current network number is global, so it goes back to 0 for the tests that follow.
    gNetbankCurrent = 0;
}

}  // namespace
