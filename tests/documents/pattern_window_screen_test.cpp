/*
 * Drives the pattern matrix window with simulated clicks, keys, clipboard and menus, and checks
 * what reaches the pattern set behind it. The tests work on the global current set, so each opens
 * the iris example through the file path global before it touches the matrix. Input is only queued
 * by the helpers, and DriveWorkbench runs between an action and the check that depends on it. The
 * last test goes furthest: it edits cells in several ways, then saves and rereads the set in six
 * file types, comparing each result with one table of expected values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "documents/case_var_editors.h"
#include "documents/document_views.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "files/delimited_text.h"
#include "files/document_texts.h"
#include "files/pattern_file_path.h"
#include "gui/menu_tree.h"
#include "gui/window_list.h"
#include "platform/dialogs/message_box.h"
#include "platform/menus/menu.h"
#include "platform/services/clipboard.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/matrix_input.h"
#include "views/matrix_view.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

// Gives each test its own started workbench and folder. A fatal failure in SetUp makes GoogleTest
// skip the test body, but TearDown still runs, so it has to cope with there being no current set.
class PatternWindowScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-pattern-window-", folder), 0); }
    void TearDown() override
    {
        // The set and its changed mark are globals that outlive the fixture; both are cleared so
        // that the next test does not begin with this one's data.
        gCurrentPatternSet.reset();
        gPatternsModified = 0;
        StopTestWorkbench(folder);
    }
    // A failed ASSERT returns from this helper only, not from the calling test, so callers still
    // check the controls they expect the command to have opened.
    static void Choose(const std::string& path) { ASSERT_TRUE(ChooseMenuItem(path)) << path; }
    fs::path folder;
};

TEST_F(PatternWindowScreen, AnOpenedExampleIsShownAndItsCasesEditedFromTheCaseEditor)
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    ASSERT_TRUE(gCurrentPatternSet);
    KagParameter* matrix = KagFindParameter("pattern_matrix");
    ASSERT_NE(matrix, nullptr);
    MatrixView* view = MatrixViewOf(matrix);
    ASSERT_NE(view, nullptr) << "opening the set shows its matrix";
    // The matrix draws from a model separate from the set, so the two sizes are compared here and
    // the row count again after cases are added.
    EXPECT_EQ(gPatternMatrixModel.columns, gCurrentPatternSet->variables);
    EXPECT_EQ(gPatternMatrixModel.rows, gCurrentPatternSet->cases);
    EXPECT_GT(view->visibleRows, 1);

    Choose("&Patterns/Case &Editor...");
    KagParameter* extras = KagFindParameter("case_edit_extras");
    KagParameter* add = KagFindParameter("case_edit_add");
    ASSERT_TRUE(extras && add);
    ASSERT_TRUE(plat::is_window(add->control));
    const int cases = gCurrentPatternSet->cases;
    gCaseEditInsert = 0;
    gCaseEditExtras = 3;
    // Cleared just before the click, so that the mark seen afterwards can only come from adding
    // the cases.
    gPatternsModified = 0;
    pt::click(add->control, {5, 5});
    DriveWorkbench();
    EXPECT_EQ(gCurrentPatternSet->cases, cases + 3);
    EXPECT_EQ(gPatternMatrixModel.rows, cases + 3);
    EXPECT_EQ(gPatternsModified, 1) << "an added case is a change to save";
    gPatternsModified = 0;
}

// Renames typed into the headers that cut two names to the same 8 capitals
// keep them apart by a number, as the import does; a name cut alike by a
// paste of names likewise.
TEST_F(PatternWindowScreen, RenamedHeadersCutToTheSameNameAreNumberedApart)
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    KagParameter* matrix = KagFindParameter("pattern_matrix");
    ASSERT_TRUE(matrix && MatrixViewOf(matrix));
    const plat::Window frame = MatrixViewOf(matrix)->frame;
    // A reference, so it shows each rename as it happens, while the species name below is a copy
    // and keeps the old text for comparison.
    const std::vector<std::string>& names = gCurrentPatternSet->names;
    const std::string species = names[4];
    for (int column : {0, 2}) {
        pt::advance(1000);
        // The frame's first cell width holds the row headers, so column 0 begins one width in and
        // column 2 three widths in. A height of 8 falls in the header row.
        pt::double_click(frame, {gMatrixCellWidth * (column + 1) + 3, 8});
        DriveWorkbench();
        ASSERT_EQ(gMatrixColumnNameEdit, column);
        // Twelve deletes are more than the eight characters a name may have, so nothing of the old
        // name is left in front of the new one.
        for (int k = 0; k < 12; ++k) pt::key(frame, plat::key::del);
        pt::type_text(frame, "mean texture");
        DriveWorkbench();
    }
    EXPECT_EQ(names[0], "MEAN_TEX");
    // The number takes the place of the last character rather than following it: MEAN_TEXTURE is
    // cut to MEAN_TEX, which column 0 already has, so column 2 becomes MEAN_TE1 and stays within
    // eight.
    EXPECT_EQ(names[2], "MEAN_TE1") << "the second rename is numbered apart";
    EXPECT_EQ(names[4], species) << "the others keep theirs";
    gPatternsModified = 0;
}

// Every kind of text a user puts into a cell, typed, pasted from the
// desktop's clipboard or chosen from the cell's menu, comes back the same
// from every kind of file the set can be saved as: a number that is not
// plain and finite decimal is the missing value, never a value no file
// holds; a long label is itself.
TEST_F(PatternWindowScreen, WhatIsPutIntoCellsComesBackFromEveryFileType)
{
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    PatternSet& set = *gCurrentPatternSet;
    const std::string longLabel = "virginica with petals longer than any other";
    // The fourth species value. It shares its first eight letters with virginica, which makes the
    // two collide in the file type that cuts labels.
    set.nominalLists[4].push_back(longLabel);
    KagParameter* matrix = KagFindParameter("pattern_matrix");
    ASSERT_TRUE(matrix && MatrixViewOf(matrix));
    const plat::Window grid = MatrixViewOf(matrix)->grid;
    // Counted from the grid's own corner, without the header offset that the frame needs.
    const auto cellPoint = [](int c, int r) { return plat::Point{c * gMatrixCellWidth + 10, r * gMatrixCellHeight + 8}; };
    const auto click = [&](int c, int r, int button) {
        // Moves the test clock on, so that two clicks in a row are not taken for a double click.
        pt::advance(1000);
        pt::click(grid, cellPoint(c, r), button);
        DriveWorkbench();
    };

    // How an entry gets into its cell. Typed numbers for a species count from 1 and menu positions
    // from 0: typing 3 gives virginica, while choosing position 3 gives the long label added
    // above.
    enum How { kTyped, kPasted, kChosen };
    struct Entry {
        How how;
        int column;        // 0 or 1 a measurement, 4 the species
        const char* text;  // typed or pasted; for a choice the menu item's position
        double value;      // expected in a measurement
        const char* label; // expected in the species (null: missing)
    };
    const double missing = kMissingValue;
    const Entry entries[] = {
        {kTyped, 0, "12.5", 12.5, nullptr},
        {kTyped, 0, "-1e-3", -0.001, nullptr},
        {kTyped, 0, "20240101", 20240101, nullptr},
        {kTyped, 0, "?", missing, nullptr},
        {kTyped, 0, "inf", missing, nullptr},
        {kTyped, 0, "nan", missing, nullptr},
        {kTyped, 0, "1e999", missing, nullptr},
        {kTyped, 0, "0x1A", missing, nullptr},
        {kTyped, 4, "versicolor", 0, "versicolor"},
        {kTyped, 4, "3", 0, "virginica"},
        {kTyped, 4, "tulip", 0, nullptr},
        {kPasted, 1, "NaN\r\n", missing, nullptr},
        {kPasted, 1, "-Infinity\r\n", missing, nullptr},
        {kPasted, 1, "0.1234567890123\r\n", 0.1234567890123, nullptr},
        {kPasted, 1, "123456789012345678901234567890123\r\n", 123456789012345678901234567890123.0, nullptr},
        {kPasted, 1, "1E+300\r\n", 1e300, nullptr},
        {kPasted, 4, "virginica with petals longer than any other\r\n", 0, "virginica with petals longer than any other"},
        {kChosen, 4, "3", 0, "virginica with petals longer than any other"},
        {kChosen, 4, "0", 0, "setosa"},
    };
    // Each column's entries from its first row down, all within the rows shown.
    std::vector<int> rows;
    // The next free row of each column. Column 0 takes eight entries, column 1 five and column 4
    // six, so no entry overwrites another; the last row used is 7 and the grid must show at least
    // nine.
    int used[5] = {};
    for (const Entry& e : entries) rows.push_back(used[e.column]++);
    ASSERT_GT(MatrixViewOf(matrix)->visibleRows, *std::max_element(rows.begin(), rows.end()) + 1);
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        const int row = rows[i];
        SCOPED_TRACE(e.text);
        switch (e.how) {
        case kTyped:
            // No Enter follows the typing: the click on the next entry's cell is what stores the
            // text.
            click(e.column, row, 1);
            pt::type_text(grid, e.text);
            break;
        case kPasted:
            ASSERT_TRUE(plat::clipboard_open());
            plat::clipboard_empty();
            ASSERT_TRUE(plat::clipboard_set_text(e.text));
            plat::clipboard_close();
            click(e.column, row, 1);
            pt::key_down(plat::key::control);
            pt::key(grid, 'V');
            pt::key_up(plat::key::control);
            break;
        case kChosen: {
            const int position = std::stoi(e.text);
            // The answer is queued before the right click, because the menu runs its own modal
            // loop inside that click and control returns only once an item is chosen. The item's
            // rectangle is in screen coordinates and is converted for the popup.
            pt::answer_modal([position](plat::Window) {
                const plat::Window popup = pt::open_menu_windows().front();
                const plat::Rect r = pt::menu_window_item_rect(popup, position);
                pt::click(popup, plat::screen_to_client(popup, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
            });
            click(e.column, row, 2);
            ASSERT_EQ(pt::modal_answers_left(), 0);
            break;
        }
        }
        DriveWorkbench();
    }
    click(2, 0, 1);  // leaving the last cell stores it

    // Turns a stored species code, which counts from 1, into its label. A code outside the list
    // comes back as the number in angle brackets, so a failure shows what was really stored.
    const auto labelOf = [](const PatternSet& s, int r) -> std::string {
        const double x = s.rows[r][4];
        if (x == kMissingValue) return "?";
        const int k = int(x);
        return k >= 1 && k <= int(s.nominalLists[4].size()) ? s.nominalLists[4][std::size_t(k) - 1] : "<" + std::to_string(x) + ">";
    };
    // What a file keeps of a label: all of it, or its first bytes with the
    // labels the cut makes equal numbered apart in them.
    using Kept = std::map<std::string, std::string>;
    // Compares a set with the table, numbers by exact equality, so a file has to write enough
    // digits to restore the same double. For labels the kept map goes before the plain cut: with
    // length 8, versicolor is expected as versicol, but virginica as virgin~1.
    const auto check = [&](const PatternSet& s, std::size_t labelLength, const Kept& kept, const char* what) {
        for (std::size_t i = 0; i < std::size(entries); ++i) {
            const Entry& e = entries[i];
            const int r = rows[i];
            if (e.column != 4) {
                EXPECT_EQ(s.rows[r][e.column], e.value) << what << ": " << e.text;
            } else {
                std::string expected = e.label ? std::string(e.label).substr(0, labelLength) : "?";
                if (e.label && kept.count(e.label)) expected = kept.at(e.label);
                EXPECT_EQ(labelOf(s, r), expected) << what << ": " << e.text;
            }
        }
    };
    // The matrix is checked before any file is written, so a later mismatch points to the file
    // type and not to the editing.
    check(set, std::string::npos, {}, "in the matrix");

    // The loop changes these global choices, so their values are kept to be put back after it.
    const TextImportChoices importBefore = gTextImportChoices;
    const TextExportChoices exportBefore = gTextExportChoices;
    const char separatorBefore = gTextSeparator;
    struct Format {
        const char* name;
        char separator;            // of a delimited file
        std::size_t labelLength;   // what the file keeps of a label
        Kept kept;
    } formats[] = {{"cells.pat", 0, std::string::npos, {}},
                   {"cells.bdf", 0, std::string::npos, {}},
                   {"cells.qva", 0, 8,
                    {{"virginica", "virgin~1"}, {"virginica with petals longer than any other", "virgin~2"}}},
                   {"cells.csv", ',', std::string::npos, {}},
                   {"cells.prn", ' ', std::string::npos, {}},
                   {"cells.txt", '\t', std::string::npos, {}}};
    const PatternSet edited = set;
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const std::string path = (folder / f.name).string();
        *gCurrentPatternSet = edited;
        gTextExportChoices = {.caseNames = 1, .variableNames = 1, .subsetColumn = 1};
        // A data file that cuts labels asks first: OK.
        if (f.labelLength != std::string::npos)
            plat::testing::answer_modal([](plat::Window box) {
                plat::testing::click(plat::testing::message_box_button(box, plat::answer_ok), {5, 5});
            });
        ASSERT_EQ(PatSaveByExtension(path), 1);
        EXPECT_EQ(plat::testing::modal_answers_left(), 0);
        PatternSet back;
        // The reader is handed only the set to fill and takes the file from this global, so it
        // must be set first.
        gPatternFilePath = path;
        // Matches the names written by the export; otherwise the name row and column would be read
        // as data and the sizes compared below would differ.
        gTextImportChoices.caseNames = gTextImportChoices.variableNames = 1;
        // Set after the save, so it serves the reading back; types without a separator leave it
        // alone.
        if (f.separator) gTextSeparator = f.separator;
        ASSERT_EQ(PatternFileTypeOf(path).read(back), 1) << "the file is read back";
        ASSERT_EQ(back.cases, edited.cases);
        ASSERT_EQ(back.variables, edited.variables);
        check(back, f.labelLength, f.kept, f.name);
    }
    gTextImportChoices = importBefore;
    gTextExportChoices = exportBefore;
    gTextSeparator = separatorBefore;
    gPatternsModified = 0;
}

}  // namespace
