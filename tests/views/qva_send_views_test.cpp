/*
 * Checks how graphs, scatter plots, bar charts, matrices and surfaces are handed to a separate
 * statistics package. The fixture fills one small view of each kind and points the export globals
 * at them. The tests then follow the data outwards: into data files read back cell by cell, into
 * macro scripts and temporary texts, and finally as a drop message to the package's window. The
 * package is found by its window or started from the folder named in the registry, and it writes
 * what it receives to a record that the tests wait on. Peer folder and registry both lie in a
 * scratch folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

#include "analysis/analysis_services.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "files/qva_handover.h"
#include "gui/shell_texts.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/screen.h"
#include "platform/services/registry.h"
#include "platform/statpkg/macro_check.h"
#include "platform/statpkg/qva_data_file.h"
#include "platform/testing.h"
#include "tests/support/hang_cap.h"
#include "tests/support/io_test_support.h"
#include "tests/support/sink_recorder.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/matrix_model.h"
#include "views/qva_send_views.h"
#include "views/qva_view_files.h"

namespace {

namespace pt = plat::testing;

// Stands in for the pause between two looks for the package's window and waits 100 ms whatever
// length it is asked for.
void ShortPause(int) { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

// A 3 by 2 matrix with row names on two rows and value labels on column 1.
double gCells[6] = {1, 2, 3, kMissingValue, 5, 1};
const std::vector<std::string> gColumnLabels = {"Width", "Colour's"};
// Cells are numbered row by row, so with two columns index 3 is row 1, column 1, the missing one.
double* Cell(MatrixModel*, int i) { return &gCells[i]; }
const char* RowName(MatrixModel*, int r) { return r == 1 ? "" : r == 0 ? "first" : "third case"; }
// Gives the k-th label of a column and the value it belongs to: 1 is red and 2 is green. Null
// means there is no such label, which ends the list at two and leaves column 0 without any.
const char* Label(int column, int k, double* value)
{
    static const char* texts[] = {"red", "green"};
    if (column != 1 || k > 1) return nullptr;
    *value = k + 1;
    return texts[k];
}

struct SendViews : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so scratch has to come before the
    // two environment settings that take their paths from it.
    iotest::ScratchFolder scratch;
    iotest::ScopedEnv peers{"SORVEX_PEER_DIR", scratch / "windows"};
    iotest::ScopedEnv registry{"SORVEX_REGISTRY", scratch / "registry"};
    GraphModel graph;
    ScatterModel scatter;
    BarChartModel bars;
    MatrixModel matrix;

    void SetUp() override
    {
        // With no message file loaded a text shows as its number, which is why the graph's macro
        // is expected to hold 'Message 458'.
        MsgFreeFile();
        gQvaLaunchPause = ShortPause;
        // 0 sends a script with a temporary text, 1 asks for a name and sends a data file. Each
        // test starts on the first route.
        gQuantiveraExport.value = 0;
        graph.xLabel = "Epochs";
        graph.yLabel = "Error";
        graph.fileHeader = "Training";
        graph.yFromZero = 1;
        graph.xFromZero = 0;
        // The series have three and five points on purpose: the shorter one has to be filled up
        // with missing values to five cases.
        AddSeries("Train'ing", {{1, 0.5}, {2, 0.25}, {3, 0.125}});
        AddSeries("Verify", {{1, 0.6}, {2, 0.4}, {3, 0.3}, {4, 0.2}, {5, 0.1}});
        gExportGraphModel = &graph;

        scatter.name = "Clusters";
        scatter.xLabelFn = [] { return "Petal length"; };
        scatter.yLabelFn = [] { return "Petal width"; };
        // Series a gets (0, 0) and (1, -1), series b gets (10, 0), (11, -1) and (12, -2). The
        // unequal lengths and separate x ranges show which series a cell came from.
        for (int s = 0; s < 2; ++s) {
            auto series = std::make_unique<ScatterSeries>();
            series->name = s ? "b" : "a";
            series->count = 2 + s;
            for (int i = 0; i < series->count; ++i) {
                series->x.push_back(10 * s + i);
                series->y.push_back(-i);
            }
            scatter.series.push_back(std::move(series));
        }
        gExportScatterModel = &scatter;

        bars.count = 3;
        bars.values = {4, 5, 6};
        bars.gapRatio = 0.25;
        bars.xStep = 1.0;
        bars.firstX = 1.0;
        gExportBarModel = &bars;

        matrix.columns = 2;
        matrix.rows = 3;
        matrix.columnLabels = &gColumnLabels;
        matrix.cell = Cell;
        matrix.rowName = RowName;
        matrix.valueLabel = Label;
        gExportMatrixControl = &matrix;

        gResponseXsteps = gResponseYsteps = 2;
        gResponseXmin = 0, gResponseXmax = 1, gResponseYmin = 10, gResponseYmax = 20;
        // The first index follows x and the second y: the value at x = 1, y = 10 is 3 and the one
        // at x = 0, y = 20 is 2. The ranges are set twice, once as settings and once as those the
        // surface was computed with.
        gResponseSurface = {{1, 2}, {3, 4}};
        gResponseSurfaceRows = gResponseSurfaceColumns = 2;
        gResponseSurfaceXmin = 0, gResponseSurfaceXmax = 1, gResponseSurfaceYmin = 10, gResponseSurfaceYmax = 20;
    }
    void TearDown() override
    {
        RespFreeSurface();
        // The globals point at members of this fixture, which is destroyed after TearDown, so they
        // are cleared first.
        gExportGraphModel = nullptr;
        gExportScatterModel = nullptr;
        gExportBarModel = nullptr;
        gExportMatrixControl = nullptr;
        QvaRemoveHandOverFiles();
        // A package this test started ends with it, whatever failed.
        if (const plat::PeerWindow window = plat::find_peer_window("YbxFrame"))
            plat::post_peer_message(window, 0x0010, {});
    }
    void AddSeries(const char* name, std::vector<std::pair<double, double>> points)
    {
        GraphSeries* s = GraphAddSeries(&graph, 0, name, 0);
        for (auto [x, y] : points) GraphAddPoint(nullptr, s, x, y);
    }
    // Makes the package startable by naming its folder in the registry of the scratch folder. A
    // test that leaves this out runs as if no package were installed.
    void Install() const
    {
        ASSERT_TRUE(plat::registry_write_string(plat::RegistryRoot::ClassesRoot, "QUANTIVERA\\IniDir",
                                                std::string(SORVEX_PROGRAM_DIR) + "/statpkg"));
    }
    std::string Record() const { return iotest::ReadFile(scratch / "windows/YbxFrame.received"); }
    // Waits until the receiving program has recorded the text, however long
    // a loaded machine takes; false only when it never does (the HangCap).
    bool Recorded(const std::string& text) const
    {
        return WaitUntil([&] { return Record().find(text) != std::string::npos; });
    }
    // Waits for the record of the closing, so that the window is gone before the test goes on.
    // Does nothing when no window is open.
    void ClosePackage()
    {
        const plat::PeerWindow window = plat::find_peer_window("YbxFrame");
        if (!window) return;
        plat::post_peer_message(window, 0x0010, {});
        EXPECT_TRUE(Recorded("window closed"));
    }
};

int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search moves on by one character, so overlapping matches count separately.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(DropBlock, HeaderNamesAndClosingNul)
{
    std::string block;
    ASSERT_TRUE(DropListCreate(block, {}, 0, 0));
    // The header is 18 bytes long and says so in its first two; the 19th byte is the NUL that
    // closes the empty list. The length is passed because the literal is full of NULs. A name goes
    // in before that closing NUL with a NUL of its own, so 8 characters add 9 bytes.
    EXPECT_EQ(block, std::string("\x12\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 19));
    ASSERT_TRUE(DropListAddFile(block, ">>/tmp/m"));
    EXPECT_EQ(block.size(), 19u + 9u);
    EXPECT_EQ(block.substr(18), std::string(">>/tmp/m\0\0", 10));

    ASSERT_TRUE(DropListCreate(block, {-1, 2}, 1, 1));
    // With the last flag set, characters take two bytes, so the closing NUL makes 18 + 2 = 20. The
    // header then holds x, y and the two flags as four bytes each, lowest byte first. The UTF-8
    // pair C3 A9 becomes the single unit E9 00.
    EXPECT_EQ(block.size(), 20u);
    ASSERT_TRUE(DropListAddFile(block, "a\xC3\xA9"));
    EXPECT_EQ(block.substr(2, 16), std::string("\xFF\xFF\xFF\xFF\x02\0\0\0\x01\0\0\0\x01\0\0\0", 16));
    EXPECT_EQ(block.substr(18), std::string("a\0\xE9\0\0\0\0\0", 8));
}

TEST_F(SendViews, NothingIsSentWithoutThePackage)
{
    SinkRecorder shown;
    EXPECT_FALSE(QvaFindOrLaunch());
    // Message 374 comes when the search begins and 375 when it ends without a window. A search
    // that succeeds shows 374 alone.
    EXPECT_EQ(shown.Numbers(), (std::vector<int>{374, 375}));
    shown.shown.clear();
    SendGraphToPackage();
    EXPECT_EQ(shown.Numbers(), (std::vector<int>{374, 375}));

    // A surface that was never computed does not even look for the package.
    gResponseSurface.clear();
    shown.shown.clear();
    SendSurfaceToPackage();
    EXPECT_EQ(shown.Numbers(), std::vector<int>{187});

    // The tool button stays silent.
    shown.shown.clear();
    // The button's return value is 0 here and also when the package does start, so only the
    // messages or the record tell the two apart.
    EXPECT_EQ(LaunchStatPackage(nullptr), 0);
    EXPECT_TRUE(shown.shown.empty());
}

TEST_F(SendViews, ViewsAsDataFiles)
{
    const std::string path = scratch / "view.qva";
    ASSERT_EQ(QvaWriteGraphFile(path), 1);
    QvaHandle h = QvaOpenFile(path);
    ASSERT_TRUE(h) << QvaLastError();
    // Each series brings an x and a y variable, and the longest series sets the number of cases.
    // Variables and cases count from 1, so variable 2, case 4 is the y of the first series one
    // past its three points, and therefore missing.
    EXPECT_EQ(QvaGetNVars(h), 4);
    EXPECT_EQ(QvaGetNCases(h), 5);
    std::string text;
    QvaGetFileHeader(h, text);
    EXPECT_EQ(text, "Training");
    QvaGetVarName(h, 1, text);
    EXPECT_EQ(text.substr(0, 8), "XTrain'i");  // 8 characters: X and the name's first 7
    double x = 0;
    QvaGetData(h, 2, 4, x);
    EXPECT_EQ(x, kMissingValue);
    QvaGetData(h, 4, 5, x);
    EXPECT_EQ(x, 0.1);
    // The handle is given up before the next view is written to the same path.
    QvaAbandonFile(h);

    ASSERT_EQ(QvaWriteScatterFile(path), 1);
    h = QvaOpenFile(path);
    ASSERT_TRUE(h);
    // Here one x variable is shared and each series has its own y, with the series placed one
    // after another: 2 + 3 = 5 cases.
    EXPECT_EQ(QvaGetNVars(h), 3);
    EXPECT_EQ(QvaGetNCases(h), 5);
    QvaGetData(h, 1, 3, x);
    EXPECT_EQ(x, 10);  // case 3 is the second series' first point
    QvaGetData(h, 3, 5, x);
    EXPECT_EQ(x, -2);
    QvaAbandonFile(h);

    ASSERT_EQ(QvaWriteMatrixFile(path), 1);
    h = QvaOpenFile(path);
    ASSERT_TRUE(h);
    std::int16_t length = 0, labels = 0;
    QvaGetCaseNameLength(h, length);
    // The longest row name, third case, has 10 characters and sets the length for all.
    EXPECT_EQ(length, 10);
    QvaGetCaseName(h, 3, text);
    EXPECT_EQ(text, "third case");
    QvaGetNumVarLabels(h, 2, labels);
    EXPECT_EQ(labels, 2);
    QvaGetData(h, 2, 2, x);  // column by column: column 2, row 2
    EXPECT_EQ(x, kMissingValue);
    QvaAbandonFile(h);

    // Without the two callbacks the file carries neither case names nor value labels.
    matrix.rowName = nullptr;
    matrix.valueLabel = nullptr;
    ASSERT_EQ(QvaWriteMatrixFile(path), 1);
    h = QvaOpenFile(path);
    ASSERT_TRUE(h);
    QvaGetCaseNameLength(h, length);
    EXPECT_EQ(length, 0);
    QvaGetNumVarLabels(h, 2, labels);
    EXPECT_EQ(labels, 0);
    QvaAbandonFile(h);

    ASSERT_EQ(QvaWriteSurfaceFile(path), 1);
    h = QvaOpenFile(path);
    ASSERT_TRUE(h);
    ASSERT_EQ(QvaGetNCases(h), 4);
    std::vector<double> c(3);
    QvaGetCaseData(h, 2, c.data());  // x varies fastest
    EXPECT_EQ(c, (std::vector<double>{1, 10, 3}));
    QvaGetCaseData(h, 3, c.data());
    EXPECT_EQ(c, (std::vector<double>{0, 20, 2}));
    QvaAbandonFile(h);

    SinkRecorder shown;
    EXPECT_EQ(QvaWriteBarChartFile(scratch / "no-folder/x.qva"), 0);
    EXPECT_EQ(shown.Numbers(), std::vector<int>{144});
}

// Points at 0 in the scatter plot, bar chart and surface are values, not
// missing: no variable's missing-data code is 0, and only the scatter plot's
// cells of other series hold the code.
TEST_F(SendViews, ZeroIsAValueInEveryViewsDataFile)
{
    // The bars get zeros in both values and positions. The scatter plot and the surface have
    // theirs from SetUp.
    bars.firstX = 0;
    bars.values = {0, 5, 0};
    struct Case {
        const char* view;
        int (*write)(const std::string&);
        int missingCells;
    } cases[] = {
        {"scatter", QvaWriteScatterFile, 5}, {"bars", QvaWriteBarChartFile, 0}, {"surface", QvaWriteSurfaceFile, 0}};
    // The scatter file has 3 variables of 5 cases, 15 cells. The x column is full, a fills 2 of
    // its 5 and b fills 3, so 3 + 2 = 5 cells are missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const std::string path = scratch / "zero.qva";
        ASSERT_EQ(c.write(path), 1);
        const QvaHandle h = QvaOpenFile(path);
        ASSERT_TRUE(h);
        int missing = 0, zeros = 0;
        for (std::int16_t v = 1; v <= QvaGetNVars(h); ++v) {
            double code = 0, x = 0;
            QvaGetVarMD(h, v, code);
            EXPECT_EQ(code, kMissingValue);
            for (std::int32_t t = 1; t <= QvaGetNCases(h); ++t) {
                QvaGetData(h, v, t, x);
                missing += x == code;
                zeros += x == 0;
            }
        }
        EXPECT_EQ(missing, c.missingCells);
        // Fails if the test data ever stops containing a zero, since the check above would then
        // prove nothing.
        EXPECT_GT(zeros, 0);
        QvaAbandonFile(h);
    }
}

TEST_F(SendViews, MacrosOfEveryRouteAreOnesThePackageTakes)
{
    const std::string data = "/tmp/nntAbc";
    // With 0 the macro works on a matrix, dmat, filled from the temporary text; with 1 it works on
    // the variables v1, v2 and so on of an open data file.
    const std::string graph0 = GraphMacro(0, data);
    EXPECT_EQ(graph0.rfind("Dim dmat(5,4);\n", 0), 0u);
    // The first series comes with NewGraph and the second with the one GraphAddPlot, which reads
    // columns 3 and 4.
    EXPECT_EQ(Occurrences(graph0, "NewGraph"), 1);
    EXPECT_EQ(Occurrences(graph0, "GraphAddPlot"), 1);
    EXPECT_NE(graph0.find("MatrixGetColumn( dmat, 3, epoch );\nMatrixGetColumn( dmat, 4, ycol );\n"),
              std::string::npos);
    EXPECT_NE(graph0.find("'Training'"), std::string::npos);  // a name's quote is dropped
    EXPECT_NE(graph0.find("NewGraph( LINEPLOT, 'Message 458"), std::string::npos);
    // y anchored at 0 keeps its maximum; x widened by 2.5% each side.
    EXPECT_NE(graph0.find("GraphSetScaling(handle,AX_Y,SCALING_MANUAL,0,0.6,"), std::string::npos) << graph0;
    // x runs from 1 to 5, so 2.5% of 4 adds 0.1 at each end.
    EXPECT_NE(graph0.find("GraphSetScaling(handle,AX_X,SCALING_MANUAL,0.9,5.1,"), std::string::npos) << graph0;

    EXPECT_EQ(ScatterMacro(0, data).rfind("Dim dmat(5,4);\n", 0), 0u);
    // A bar's width is what the gap leaves: 1 - 0.25 = 0.75.
    EXPECT_NE(BarChartMacro(1, data).find("BAR_COLUMNS, 0.75, ?DevLevel"), std::string::npos);
    EXPECT_NE(ScatterMacro(1, data).find("GraphAddPlot( handle, SCATTERPLOT, 'b', NCases, v1, v3 );"),
              std::string::npos);
    const std::string sheet = MatrixMacro(&matrix, data);
    EXPECT_NE(sheet.find("RollgridSetColumnName(ss,2,'2','Colours');"), std::string::npos);
    EXPECT_NE(sheet.find("If dmat(I,2) = 2 then\nRollgridSetTextValue(ss,I,2,'green');"), std::string::npos);
    // Row 2 has an empty name and gets no statement, so the one for row 3 follows directly on row
    // 1.
    EXPECT_NE(
        sheet.find("RollgridSetRowNameWidth(ss,10);\nRollgridSetRowName(ss,1,'first');\nRollgridSetRowName(ss,3,"),
        std::string::npos);

    const std::string macros[] = {graph0,
                                  GraphMacro(1, data),
                                  ScatterMacro(0, data),
                                  ScatterMacro(1, data),
                                  BarChartMacro(0, data),
                                  BarChartMacro(1, data),
                                  SurfaceMacro(0, data),
                                  SurfaceMacro(1, data),
                                  sheet};
    // Every macro has to pass the grammar check, whichever view and route it was written for.
    for (const std::string& m : macros) {
        const MacroCheck check = QvaCheckMacro(m);
        EXPECT_TRUE(check.accepted) << check.why << "\n" << m;
    }

    // The temporary texts: the scatter plot's is as long as its longest series.
    const std::string text = scratch / "scatter.txt";
    // Series a has two points and b three, so the third line begins with two empty fields. Each
    // line keeps a tab after its last field.
    ASSERT_EQ(ScatterWriteTempData(text), 1);
    // Text files end their lines as text files here do (CR LF).
    EXPECT_EQ(iotest::ReadFile(text), "0\t0\t10\t0\t\r\n1\t-1\t11\t-1\t\r\n\t\t12\t-2\t\r\n");
    ASSERT_EQ(GraphWriteTempData(text), 1);
    EXPECT_EQ(iotest::ReadFile(text).substr(0, 17), "1\t0.5\t1\t0.6\r\n2\t0.");
    // The matrix goes out row by row, and its missing cell is written as the number of the missing
    // code.
    ASSERT_EQ(QvaWriteTempData(&matrix, text), 1);
    EXPECT_EQ(iotest::ReadFile(text), "1\t2\r\n3\t-9999.99\r\n5\t1\r\n");
}

// A window that opens during the wait is found at the next look; the tool
// button starts the package's main program.
plat::PeerWindowHost* gLatePackage = nullptr;
int gLooks = 0;
// Takes the place of the pause, so each call marks one look that found nothing. It opens the
// window during the fourth.
void OpenAtFourthLook(int)
{
    if (++gLooks == 4) gLatePackage->open("YbxFrame");
}

TEST_F(SendViews, PackageFoundWhenItsWindowOpensAndStartedByItsButton)
{
    // The registry names a folder that was never made, so no program can start and the window
    // found has to be the late one.
    ASSERT_TRUE(
        plat::registry_write_string(plat::RegistryRoot::ClassesRoot, "QUANTIVERA\\IniDir", scratch / "nothing"));
    std::optional<plat::PeerWindowHost> late;
    late.emplace();
    gLatePackage = &*late;
    gLooks = 0;
    gQvaLaunchPause = OpenAtFourthLook;
    {
        SinkRecorder shown;
        EXPECT_TRUE(QvaFindOrLaunch());
        EXPECT_EQ(shown.Numbers(), std::vector<int>{374});
    }
    // Exactly four pauses: the search stops at the first look after the window has opened.
    EXPECT_EQ(gLooks, 4);

    late.reset();
    Install();
    EXPECT_EQ(LaunchStatPackage(nullptr), 0);
    EXPECT_TRUE(Recorded("window open"));
    ClosePackage();
}

// A package folder given relative to ours starts the package as well.
TEST_F(SendViews, RelativePackageFolderStarts)
{
    const std::filesystem::path folder = std::filesystem::path(SORVEX_PROGRAM_DIR) / "statpkg";
    // Taken from the working directory of the test. The two assertions below make sure the path is
    // a real relative one, or the test would only repeat the absolute case.
    const std::string relative = std::filesystem::relative(folder, std::filesystem::current_path()).string();
    ASSERT_FALSE(relative.empty());
    ASSERT_NE(relative[0], '/');
    ASSERT_TRUE(plat::registry_write_string(plat::RegistryRoot::ClassesRoot, "QUANTIVERA\\IniDir", relative));
    EXPECT_EQ(LaunchStatPackage(nullptr), 0);
    EXPECT_TRUE(Recorded("window open"));
    ClosePackage();
}

// With the package's window open, nothing is asked or started: the script
// is dropped on it as ">>" and its path. A temporary folder whose name would
// need quoting in the script is refused, and nothing is dropped.
TEST_F(SendViews, ScriptsDroppedOnAnOpenWindowAndUnquotablePathsRefused)
{
    plat::PeerWindowHost package;
    ASSERT_TRUE(package.open("YbxFrame"));
    std::uint32_t message = 0;
    std::string block;
    {
        SinkRecorder shown;
        SendBarChartToPackage();
        EXPECT_TRUE(shown.shown.empty());
    }
    // However long a loaded machine takes to hand it over.
    plat::PeerWindowHost::Wait got = plat::PeerWindowHost::Wait::timeout;
    // A timeout only means that nothing has come yet, so the wait starts over until the message
    // arrives.
    while ((got = package.next(1000, message, block)) == plat::PeerWindowHost::Wait::timeout) {
    }
    ASSERT_EQ(got, plat::PeerWindowHost::Wait::message);
    EXPECT_EQ(message, kDropFilesMessage);
    ASSERT_GT(block.size(), kDropHeaderSize + 2);
    // The first name begins right after the header and ends at its NUL. Cutting off the two marks
    // leaves the path of the script, which has to be still on disk for the receiver to read.
    const std::string name = block.substr(kDropHeaderSize, block.find('\0', kDropHeaderSize) - kDropHeaderSize);
    ASSERT_EQ(name.rfind(">>", 0), 0u);
    const MacroCheck check = QvaCheckMacro(iotest::ReadFile(name.substr(2)));
    EXPECT_TRUE(check.accepted) << check.why;

    // The script puts texts between single quotes, so an apostrophe in the path would end the text
    // early.
    const std::string quoted = scratch / "it's";
    ASSERT_TRUE(std::filesystem::create_directory(quoted));
    iotest::ScopedEnv temp("TMPDIR", quoted);
    {
        SinkRecorder shown;
        SendBarChartToPackage();
        EXPECT_EQ(shown.Numbers(), (std::vector<int>{144, 144}));
    }
    // Waits 200 ms for a message that must not come. The folder must be empty as well, so a
    // refusal leaves no half-made file behind.
    EXPECT_EQ(package.next(200, message, block), plat::PeerWindowHost::Wait::timeout);
    EXPECT_TRUE(std::filesystem::is_empty(quoted));
}

// The whole hand-over on the headless screen: the package is started, and
// every view sent reaches it with a script it accepts; the data-file route
// asks for a name, and a cancel sends nothing. (With a screen but no frame
// the status texts are boxes, which go unanswered.)
TEST_F(SendViews, EveryViewReachesTheStartedPackage)
{
    Install();
    pt::reset({640, 480});
    SendMatrixToPackage(&matrix);
    // The first send starts the package. Waiting for its macro in the record means the window is
    // open before the other views are sent.
    ASSERT_TRUE(Recorded("macro "));
    SendGraphToPackage();  // the package runs now: nothing is asked or started
    SendScatterToPackage();
    SendBarChartToPackage();
    SendSurfaceToPackage();

    gQuantiveraExport.value = 1;
    const std::string dataFile = scratch / "sent.QVA";
    // The answer is set up before the send, because the send does not return until the file dialog
    // is closed.
    pt::answer_modal([&](plat::Window dlg) {
        plat::Window name = plat::dialog_item(dlg, plat::file_dialog_name);
        // Selects the whole proposed name so that the typed path replaces it.
        plat::edit::set_selection(name, 0, -1);
        pt::type_text(name, dataFile);
        pt::key(name, plat::key::enter);
    });
    SendGraphToPackage();
    // No answer left over means that the dialog really did appear and used it.
    EXPECT_EQ(pt::modal_answers_left(), 0);
    pt::answer_modal([](plat::Window dlg) { pt::click(plat::dialog_item(dlg, plat::file_dialog_cancel), {5, 5}); });
    SendBarChartToPackage();
    EXPECT_EQ(pt::modal_answers_left(), 0);

    ASSERT_TRUE(Recorded("open " + dataFile + ": 4 variables, 5 cases, header 'Training'"));
    // This is the last script sent, so once it is recorded the counts below are final.
    ASSERT_TRUE(Recorded("accepted, 5 statements"));  // the graph's macro on the open file
    const std::string record = Record();
    // Five views on the text route and the graph on the data-file route make six. The cancelled
    // bar chart adds none.
    EXPECT_EQ(Occurrences(record, ": accepted,"), 6) << record;
    EXPECT_EQ(Occurrences(record, "refused"), 0) << record;
    ClosePackage();
    pt::reset({640, 480});
    plat::close_screen();

    // The temporary texts and scripts go with the workbench.
    std::vector<std::string> temporary;
    std::istringstream lines(record);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("macro ", 0) == 0) temporary.push_back(line.substr(6, line.find(':') - 6));
    // Each path was cut from its record line between the word macro and the first colon. All six
    // scripts exist until QvaRemoveHandOverFiles runs, so the package can read them at its own
    // pace.
    ASSERT_EQ(temporary.size(), 6u);
    for (const std::string& path : temporary) EXPECT_TRUE(std::filesystem::exists(path)) << path;
    QvaRemoveHandOverFiles();
    for (const std::string& path : temporary) EXPECT_FALSE(std::filesystem::exists(path)) << path;
}

}  // namespace
