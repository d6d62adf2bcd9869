#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "documents/document_views.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/text_lines.h"
#include "files/pattern_file_path.h"
#include "gui/kag_parameter.h"
#include "platform/menus/menu.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/matrix_input.h"
#include "views/matrix_layout.h"
#include "views/matrix_view.h"
#include "views/view_export.h"
#include "views/view_settings.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

plat::Point Centre(const plat::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The first case of the iris flowers given values whose shown texts hold
// fewer digits than they do, saved as a set of its own.
class PatternMatrixCopyScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-matrix-copy-", folder), 0);
        gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
        ASSERT_TRUE(gCurrentPatternSet);
    }
    void TearDown() override
    {
        gClipboardRowImport.value = gClipboardColumnImport.value = 0;
        gCurrentPatternSet.reset();
        gPatternsModified = 0;
        StopTestWorkbench(folder);
    }
    // Opens the file as the current set and answers its matrix view.
    MatrixView* OpenSet(const fs::path& file)
    {
        gPatternsModified = 0;
        gPatternFilePath = file.string();
        EXPECT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
        KagParameter* matrix = KagFindParameter("pattern_matrix");
        return matrix ? MatrixViewOf(matrix) : nullptr;
    }
    static void Click(plat::Window w, plat::Point p, int button = 1)
    {
        pt::advance(1000);
        pt::click(w, p, button);
        DriveWorkbench();
    }
    // Where the cell lies in the grid now, however it is scrolled.
    static plat::Point CellPoint(MatrixView* v, int c, int r)
    {
        int x = 0, y = 0;
        MatrixCellPosition(&gPatternMatrixModel, v, r * gPatternMatrixModel.columns + c, &x, &y);
        return {x + 6, y + 6};
    }
    static void CtrlKey(plat::Window w, unsigned k)
    {
        pt::key_down(plat::key::control);
        pt::key(w, k);
        pt::key_up(plat::key::control);
        DriveWorkbench();
    }
    fs::path folder;
};

// Numbers go to the clipboard and to the matrix's text file with every digit,
// by each way of copying, so that a paste into another case or another set
// stores the same doubles and the same codes; "?" and labels go as they are.
TEST_F(PatternMatrixCopyScreen, ACopyCarriesEveryDigitIntoAnotherCaseAndAnotherSet)
{
    PatternSet& first = *gCurrentPatternSet;
    const std::string longLabel = "virginica with petals longer than any other";
    first.nominalLists[4].push_back(longLabel);
    struct Value {
        const char* what;
        double value;
        const char* copied;
    };
    const Value values[] = {{"large", 20240101, "20240101"},
                            {"many digits", -0.1234567, "-0.1234567"},
                            {"small", 0.00012345, "0.00012345"},
                            {"missing", kMissingValue, "?"},
                            {"long label", 4, longLabel.c_str()}};
    std::string line;
    for (int v = 0; v < 5; ++v) {
        first.rows[0][std::size_t(v)] = values[v].value;
        line += std::string(v ? "\t" : "") + values[v].copied;
    }
    const fs::path saved = folder / "first.pat";
    ASSERT_EQ(PatSaveByExtension(saved.string()), 1);

    const auto expectCase = [&](const char* where, int c) {
        for (int v = 0; v < 5; ++v)
            EXPECT_EQ(gCurrentPatternSet->rows[std::size_t(c)][std::size_t(v)], values[v].value)
                << where << ": " << values[v].what;
    };
    struct Route {
        const char* what;
        bool whole;  // the clip button copies the whole matrix with its names
        void (*copy)(MatrixView* v);
    };
    const Route routes[] = {
        {"Ctrl+C", false, [](MatrixView* v) { CtrlKey(v->grid, 'C'); }},
        {"Edit > Copy", false, [](MatrixView*) { ASSERT_TRUE(ChooseMenuItem("&Edit/&Copy")); }},
        {"the clip button", true,
         [](MatrixView* v) {
             pt::click(v->clipButton, {3, 3});
             DriveWorkbench();
         }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        MatrixView* v = OpenSet(saved);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(gCurrentPatternSet->nominalLists[4].back(), longLabel);
        if (!route.whole) {
            Click(v->grid, CellPoint(v, 0, 0));
            pt::key_down(plat::key::shift);
            for (int c = 1; c < 5; ++c) pt::key(v->grid, plat::key::right);
            pt::key_up(plat::key::shift);
            DriveWorkbench();
        }
        route.copy(v);
        const std::string text = view_test::ClipboardText();
        EXPECT_NE(text.find(line + "\r\n"), std::string::npos) << text.substr(0, 200);

        if (!route.whole) {
            pt::key(v->grid, plat::key::home);  // back to the first column
            DriveWorkbench();
            Click(v->grid, CellPoint(v, 0, 5));
            CtrlKey(v->grid, 'V');
            Click(v->grid, CellPoint(v, 0, 6));  // leaving the cell stores nothing rounded
            expectCase("another case", 5);
        }
        // Into a set read anew from the file: the whole matrix comes with its names.
        v = OpenSet(saved);
        ASSERT_NE(v, nullptr);
        gCurrentPatternSet->rows[7].assign(5, 0.0);
        gClipboardRowImport.value = gClipboardColumnImport.value = route.whole ? 1 : 0;
        Click(v->grid, CellPoint(v, 0, route.whole ? 0 : 7));
        CtrlKey(v->grid, 'V');
        expectCase("another set", route.whole ? 0 : 7);
        gClipboardRowImport.value = gClipboardColumnImport.value = 0;
    }

    // The matrix's text file: the same texts, which read back as the same numbers.
    OpenSet(saved);
    const std::string file = MatrixWriteText(&gPatternMatrixModel);
    const std::size_t at = file.find(line);
    ASSERT_NE(at, std::string::npos) << file.substr(0, 300);
    const char* p = file.c_str() + at;
    for (int v = 0; v < 3; ++v) {
        char* end = nullptr;
        EXPECT_EQ(std::strtod(p, &end), values[v].value) << values[v].what;
        p = end + 1;
    }
    gPatternsModified = 0;
}

// A sort of the cases shows the current cell's new value at once, and an F2
// edit starts from it: nothing stale is stored back.
TEST_F(PatternMatrixCopyScreen, ASortShowsTheSortedValueInTheCurrentCell)
{
    KagParameter* matrix = KagFindParameter("pattern_matrix");
    MatrixView* view = MatrixViewOf(matrix);
    ASSERT_NE(view, nullptr);
    struct Sort {
        const char* what;
        int position;  // in the column menu
        double first;  // sepal length of the first case afterwards
    };
    for (const Sort& s : {Sort{"descending", 5, 7.9}, Sort{"ascending", 4, 4.3}}) {
        SCOPED_TRACE(s.what);
        Click(view->grid, CellPoint(view, 0, 0));
        ASSERT_EQ(gMatrixEditCell, 0);
        pt::answer_modal([s](plat::Window) {
            const plat::Window popup = pt::open_menu_windows().front();
            pt::click(popup, plat::screen_to_client(popup, Centre(pt::menu_window_item_rect(popup, s.position))));
        });
        Click(view->frame, {gMatrixCellWidth + 10, 8}, 2);
        ASSERT_EQ(pt::modal_answers_left(), 0);
        ASSERT_EQ(gCurrentPatternSet->rows[0][0], s.first);
        ASSERT_GE(gMatrixEditCell, 0);
        std::string shown;
        MatrixCellText(&gPatternMatrixModel, gMatrixEditCell, shown);
        EXPECT_EQ(gMatrixEditText, shown) << "the current cell shows what it holds";
        const int cell = gMatrixEditCell;
        const double held = gCurrentPatternSet->rows[std::size_t(cell / 5)][std::size_t(cell % 5)];
        // "+" before the text the edit starts from changes no number.
        pt::key(view->grid, plat::key::f2);
        pt::key(view->grid, plat::key::home);
        pt::type_text(view->grid, "+");
        pt::key(view->grid, plat::key::enter);
        DriveWorkbench();
        EXPECT_EQ(gCurrentPatternSet->rows[std::size_t(cell / 5)][std::size_t(cell % 5)], held)
            << "the edit started from the value the cell holds";
    }
    gPatternsModified = 0;
}

}  // namespace
