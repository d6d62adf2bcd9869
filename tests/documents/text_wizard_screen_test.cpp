#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "documents/pattern_commands.h"
#include "documents/text_wizards.h"
#include "engine/cases/pattern_set.h"
#include "files/delimited_text.h"
#include "files/document_texts.h"
#include "files/pattern_file_path.h"
#include "gui/window_list.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/message_box.h"
#include "platform/input.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/draw_helpers.h"
#include "views/matrix_view.h"
#include "views/view_frame.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

std::string iotest_read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TextWizardScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-text-wizard-", folder), 0);
        gTextImportChoices = TextImportChoices();
        gTextExportChoices = TextExportChoices();
    }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        gPatternsModified = 0;
        gPatternFileName.clear();
        gTextImportChoices = TextImportChoices();
        gTextExportChoices = TextExportChoices();
        StopTestWorkbench(folder);
    }
    static KagParameter* Shown(const char* name)
    {
        KagParameter* record = KagFindParameter(name);
        if (!record || !plat::is_window(record->control)) return nullptr;
        return record;
    }
    static std::string ColumnName(int c) { return gImportWizMatrixModel.columnName(&gImportWizMatrixModel, c); }
    static std::string CellText(int i)
    {
        std::string text;
        gImportWizMatrixModel.formatCell(&gImportWizMatrixModel, i, text);
        return text;
    }
    // The question whether to keep the import as a data file is declined.
    static void DeclineDataFile()
    {
        pt::answer_modal([](plat::Window box) { pt::click(pt::message_box_button(box, plat::answer_cancel), {5, 5}); });
    }
    // A delimited file written, opened and read through the import window
    // with the choices guessed.
    static void ImportThroughWindow(const fs::path& file, const char* text)
    {
        std::ofstream(file) << text;
        gPatternFilePath = file.string();
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
        DeclineDataFile();
        pt::click(Shown("import_wiz_run")->control, {5, 5});
        DriveWorkbench();
        ASSERT_TRUE(gCurrentPatternSet);
    }
    fs::path folder;
};

TEST_F(TextWizardScreen, TheImportWindowPreviewsTheChoicesAndItsOkReadsTheFile)
{
    const fs::path file = folder / "people.csv";
    std::ofstream(file) << "name;x;y\nc1;1;2\nc2;3;4\n";
    gPatternFilePath = file.string();
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    EXPECT_FALSE(gCurrentPatternSet) << "nothing is read before OK";
    KagParameter* delim = Shown("import_wiz_delim");
    KagParameter* rows = Shown("import_wiz_rows");
    KagParameter* run = Shown("import_wiz_run");
    ASSERT_TRUE(delim && rows && run && Shown("import_wiz_missing") && Shown("import_wiz_cols"));
    ASSERT_NE(MatrixViewOf(KagFindParameter("import_wiz_matrix")), nullptr);
    EXPECT_EQ(gImportWizDelim.value, 3) << "the semicolon is guessed";
    EXPECT_EQ(plat::combo::current(delim->control), 3);
    EXPECT_EQ(ColumnName(0), "NAME") << "the name the import will give";
    EXPECT_EQ(CellText(0), "c1");

    pt::click(rows->control, {5, 5});
    DriveWorkbench();
    EXPECT_EQ(gTextImportChoices.caseNames, 1);
    EXPECT_EQ(ColumnName(0), "X");
    EXPECT_EQ(CellText(0), "1");
    EXPECT_EQ(CellText(3), "4");

    // With the tab each line is one cell, so the preview has no data.
    plat::set_focus(delim->control);
    for (int i = 0; i < 3; ++i) pt::key(delim->control, plat::key::up);
    DriveWorkbench();
    EXPECT_EQ(gTextSeparator, '\t');
    EXPECT_EQ(ColumnName(0), "VAR1");
    EXPECT_EQ(CellText(0), "?");
    for (int i = 0; i < 3; ++i) pt::key(delim->control, plat::key::down);
    DriveWorkbench();
    EXPECT_EQ(gTextSeparator, ';');

    DeclineDataFile();
    pt::click(run->control, {5, 5});
    DriveWorkbench();
    EXPECT_EQ(pt::modal_answers_left(), 0);
    ASSERT_TRUE(gCurrentPatternSet);
    const PatternSet& set = *gCurrentPatternSet;
    ASSERT_EQ(set.variables, 2);
    EXPECT_EQ(set.names[0], "X");
    EXPECT_EQ(set.names[1], "Y");
    ASSERT_EQ(set.cases, 2);
    EXPECT_EQ(set.caseNames[0], "c1");
    EXPECT_EQ(set.caseNames[1], "c2");
    EXPECT_EQ(Shown("import_wiz_run"), nullptr) << "OK closes the wizard";
    EXPECT_EQ(gTextExportChoices.caseNames, 1) << "the export takes the layout read";
}

// The preview's column headers are the names the import gives, made from
// the whole first line (names far to the right included); OK gives the set
// those names, and without a names line every variable is named by its
// number.
TEST_F(TextWizardScreen, ThePreviewShowsTheNamesTheImportGives)
{
    const fs::path file = folder / "wide.csv";
    std::ofstream(file) << "x,feature_00,feature_01,pixel_1_0,pixel_1_1,X\n1,2,3,4,5,6\n7,8,9,10,11,12\n";
    gPatternFilePath = file.string();
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    KagParameter* cols = Shown("import_wiz_cols");
    ASSERT_TRUE(cols && Shown("import_wiz_run"));
    EXPECT_EQ(ColumnName(0), "X1") << "the X at the end keeps its name as written";
    EXPECT_EQ(ColumnName(1), "FEATU_00");
    const std::vector<std::string> shown = {ColumnName(0), ColumnName(1)};

    DeclineDataFile();
    pt::click(Shown("import_wiz_run")->control, {5, 5});
    DriveWorkbench();
    ASSERT_TRUE(gCurrentPatternSet);
    const std::vector<std::string> names = gCurrentPatternSet->names;
    EXPECT_EQ(names, (std::vector<std::string>{"X1", "FEATU_00", "FEATU_01", "PIXE_1_0", "PIXE_1_1", "X"}));
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2), shown);

    // Read again without the names line.
    gPatternFilePath = file.string();
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    ASSERT_TRUE(Shown("import_wiz_cols"));
    pt::click(Shown("import_wiz_cols")->control, {5, 5});
    DriveWorkbench();
    ASSERT_EQ(gTextImportChoices.variableNames, 0);
    EXPECT_EQ(ColumnName(0), "VAR1");
    EXPECT_EQ(ColumnName(1), "VAR2");
    DeclineDataFile();
    pt::click(Shown("import_wiz_run")->control, {5, 5});
    DriveWorkbench();
    ASSERT_TRUE(gCurrentPatternSet);
    ASSERT_EQ(gCurrentPatternSet->variables, 6);
    EXPECT_EQ(gCurrentPatternSet->names[0], "VAR1");
    EXPECT_EQ(gCurrentPatternSet->names[5], "VAR6");
    MatrixModel* matrix = MatrixModelOf(KagFindParameter("pattern_matrix"));
    ASSERT_TRUE(matrix && matrix->columnName);
    EXPECT_STREQ(matrix->columnName(matrix, 5), "VAR6") << "the pattern window's header";
}

// Where the whole text lies in the window's picture: the left edge at which
// the pixels of a row band show exactly what the text alone draws, or -1.
int WholeTextAt(plat::Window w, int from, int to, int top, const std::string& text, int height)
{
    const std::vector<plat::Colour> shown = Pixels(w);
    const int width = plat::get_client_rect(w).width();
    // The text alone, drawn as the matrix draws a cell's: black on white in
    // the fixed font, on its baseline at the band's foot.
    plat::WindowSpec spec;
    spec.class_name = "ViewHolder";
    spec.style = plat::style_popup | plat::style_visible;
    spec.width = 400;
    spec.height = height + 4;
    const plat::Window scratch = plat::create_window(spec);
    plat::Dc dc = plat::create_memory_dc();
    const plat::Font old = plat::select_font(dc, gFixedFont);
    const int tw = plat::text_extent(dc, text).width;
    plat::select_font(dc, old);
    plat::delete_dc(dc);
    pt::run_until_idle();  // its first paint is over before the text is drawn
    DrawCellTextLeft(scratch, 2, 0, text.c_str(), 0, 1, tw, height, 0);
    const std::vector<plat::Colour> alone = Pixels(scratch);
    const int aloneWidth = plat::get_client_rect(scratch).width();
    plat::destroy_window(scratch);
    pt::run_until_idle();
    if (std::count(alone.begin(), alone.end(), kWhite) == std::ptrdiff_t(alone.size())) return -1;
    // The text's outer pixel columns may be smoothed against what lies beside
    // it, or drawn a pixel outside its extent: the columns inside it decide.
    for (int x = from; x + tw <= to; ++x) {
        bool same = true;
        for (int y = 0; y < height && same; ++y)
            for (int i = 2; i < tw - 2 && same; ++i)
                same = shown[std::size_t((top + y) * width + x + i)] == alone[std::size_t(y * aloneWidth + 2 + i)];
        if (same) return x;
    }
    return -1;
}

// A number longer than a cell unit shows from its first digit, whole, in a
// column fitted to it, and so do the short ones beside it: as the file is
// opened and after each change of the choices, also one that leaves the
// columns' names as they were but moves other texts into them.
TEST_F(TextWizardScreen, ThePreviewShowsEveryTextWholeInAColumnFittedToIt)
{
    plat::register_class(
        {"ViewHolder", plat::default_window_proc, 0, plat::stock_brush(plat::StockObject::white), {}, {}});
    const fs::path file = folder / "long.csv";
    std::ofstream(file) << "c1,5,3.700991113\nc2,-0.25,17.5\n";
    gPatternFilePath = file.string();
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    KagParameter* matrix = Shown("import_wiz_matrix");
    ASSERT_TRUE(matrix && Shown("import_wiz_cols") && Shown("import_wiz_rows"));
    MatrixView* view = MatrixViewOf(matrix);
    ASSERT_TRUE(view);
    struct Choice {
        int variableNames, caseNames;
        const char* firstCells;  // the texts of the first row
    };
    const Choice choices[] = {{0, 1, "5 3.700991113"}, {0, 0, "c1 5"}, {0, 1, "5 3.700991113"}};
    MatrixModel* m = &gImportWizMatrixModel;
    for (const Choice& c : choices) {
        if (gTextImportChoices.variableNames != c.variableNames) pt::click(Shown("import_wiz_cols")->control, {5, 5});
        if (gTextImportChoices.caseNames != c.caseNames) pt::click(Shown("import_wiz_rows")->control, {5, 5});
        DriveWorkbench();
        SCOPED_TRACE(c.firstCells);
        ASSERT_EQ(CellText(0) + " " + CellText(1), c.firstCells);
        for (int i = 0; i < 4; ++i) {
            const std::string text = CellText(i);
            int x = 0, y = 0;
            MatrixCellPosition(m, view, i, &x, &y);
            const int w = MatrixColumnUnits(m, i % 2) * gMatrixCellWidth;
            // The cell's text box: from 2 pixels in, 3 pixels narrower and lower than the cell.
            const int at = WholeTextAt(view->grid, x + 2, x + w - 1, y + 2, text, gMatrixCellHeight - 3);
            EXPECT_GE(at, x + 2) << "the cell at " << x << " of " << w << " pixels does not show \"" << text
                                 << "\" whole";
        }
    }
}

TEST_F(TextWizardScreen, TheExportWindowWritesTheChosenLayout)
{
    ImportThroughWindow(folder / "people.csv", "x,y\n1,2\n3,4\n");
    if (HasFatalFailure()) return;

    // Saved as another delimited name: the export window chooses the layout.
    const fs::path out = folder / "out.csv";
    gPatternFilePath = out.string();
    // The set's network set is empty: it is not saved with it.
    pt::answer_modal([](plat::Window box) { pt::click(pt::message_box_button(box, plat::answer_no), {5, 5}); });
    ASSERT_EQ(SavePatternAsCommand(), 1);
    EXPECT_EQ(pt::modal_answers_left(), 0);
    DriveWorkbench();
    EXPECT_FALSE(fs::exists(out)) << "nothing is written before OK";
    KagParameter* names = Shown("export_wiz_cols");
    KagParameter* subset = Shown("export_wiz_type");
    KagParameter* run = Shown("export_wiz_run");
    ASSERT_TRUE(names && subset && run && Shown("export_wiz_rows"));
    EXPECT_EQ(gTextExportChoices.caseNames, 0) << "the file read had no case names";
    pt::click(subset->control, {5, 5});
    pt::click(run->control, {5, 5});
    DriveWorkbench();
    std::ifstream in(out, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    EXPECT_EQ(written.substr(0, written.find_first_of("\r\n")), "NNTYPE,X,Y");
    EXPECT_NE(written.find("TRAIN,1,2"), std::string::npos) << written;
    EXPECT_EQ(gPatternFileName, out.string());
    EXPECT_EQ(Shown("export_wiz_run"), nullptr) << "OK closes the wizard";
}

// Both wizards wait as ordinary windows while the user goes on with other
// commands, which name other pattern files: each acts on the file it was
// opened for. The export window opened for x.csv, then c.csv opened (its
// import window shows): OK in the export window writes x.csv and leaves
// c.csv as it was. The import window opened on a.csv, then the set saved
// to its own file: OK in the import window reads a.csv.
TEST_F(TextWizardScreen, EachWizardActsOnTheFileItWasOpenedFor)
{
    ImportThroughWindow(folder / "start.csv", "x,y\n1,2\n3,4\n");
    if (HasFatalFailure()) return;
    ASSERT_EQ(gPatternsModified, 0);

    const fs::path x = folder / "x.csv";
    const fs::path c = folder / "c.csv";
    const std::string cBytes = "p,q,r\n5,6,7\n8,9,10\n";
    std::ofstream(c) << cBytes;
    gPatternFilePath = x.string();
    pt::answer_modal([](plat::Window box) { pt::click(pt::message_box_button(box, plat::answer_no), {5, 5}); });
    ASSERT_EQ(SavePatternAsCommand(), 1);
    DriveWorkbench();
    ASSERT_TRUE(Shown("export_wiz_run"));
    gPatternFilePath = c.string();
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    ASSERT_TRUE(Shown("import_wiz_run")) << "c.csv waits in the import window";
    // The export window brought to the front again, and its OK.
    KagOpenWindowByName(":Export Wizard");
    DriveWorkbench();
    pt::click(Shown("export_wiz_run")->control, {5, 5});
    DriveWorkbench();
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(Shown("export_wiz_run"), nullptr) << "OK closes the export window";
    EXPECT_EQ(iotest_read(c), cBytes) << "c.csv is left as it was";
    EXPECT_TRUE(fs::exists(x)) << "x.csv is written";
    const std::string written = iotest_read(x);
    EXPECT_EQ(written.substr(0, written.find_first_of("\r\n")), "X,Y");
    EXPECT_EQ(gPatternFileName, x.string());
    KagCloseWindow(KagWindowHandleByName(":Import Wizard"));
    DriveWorkbench();

    // The set now has a file of its own. The import window on a.csv,
    // then Save Pattern Set, then OK.
    const fs::path a = folder / "a.csv";
    std::ofstream(a) << "a1,a2,a3\n1,2,3\n4,5,6\n7,8,9\n";
    gPatternFilePath = a.string();
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    ASSERT_TRUE(Shown("import_wiz_run"));
    OnFileSavePattern(nullptr);
    DriveWorkbench();
    ASSERT_EQ(gPatternFilePath, gPatternFileName) << "the save named the set's own file";
    KagOpenWindowByName(":Import Wizard");
    DriveWorkbench();
    DeclineDataFile();
    pt::click(Shown("import_wiz_run")->control, {5, 5});
    DriveWorkbench();
    EXPECT_EQ(pt::modal_answers_left(), 0);
    ASSERT_TRUE(gCurrentPatternSet);
    EXPECT_EQ(gCurrentPatternSet->names, (std::vector<std::string>{"A1", "A2", "A3"}));
    EXPECT_EQ(gCurrentPatternSet->cases, 3);
    EXPECT_EQ(gPatternFileName, a.string());
}

}  // namespace
