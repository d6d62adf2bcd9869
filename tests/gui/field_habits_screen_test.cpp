// Number fields and dialogs as a desktop user expects them, on the headless
// screen by mouse and keyboard: a double-click selects the number so that
// what is typed replaces it; a value moved into its field's range says so in
// the status line; Enter in the text import presses its OK whichever control
// has the focus; and after the designer closes with Esc the pattern set's
// grid has the keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "documents/pattern_commands.h"
#include "files/pattern_file_path.h"
#include "platform/dialogs/message_box.h"
#include "engine/core/message_format.h"
#include "engine/core/message_table.h"
#include "engine/network/net_design.h"
#include "engine/training/training_params.h"
#include "gui/kag_parameter.h"
#include "gui/mdi_calls.h"
#include "gui/registry_settings.h"
#include "gui/status_bar.h"
#include "gui/window_list.h"
#include "platform/controls/controls.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "views/matrix_view.h"
#include "views/shell_window.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class FieldHabits : public WorkbenchTest {
protected:
    FieldHabits() : WorkbenchTest("sorvex-field-habits-") {}
};

// The field's control in the window a menu item opens.
plat::Window FieldIn(const char* window, const char* field)
{
    if (!KagWindowHandleByName(window)) ChooseMenuItem(window);
    KagParameter* r = FindRecordIn(field, window);
    return r && plat::is_window(r->control) ? r->control : plat::Window{};
}

// A double-click on the number of a field, then the new number typed and
// Enter: the field holds what was typed, not the old number with it.
TEST_F(FieldHabits, ADoubleClickSelectsTheNumberSoThatTypingReplacesIt)
{
    const struct {
        const char* window;
        const char* field;
        const char* typed;
        std::function<double()> stored;
        double expected;
    } cases[] = {
        {"&File/New Ne&twork...", "newnet_no_layers", "4", [] { return double(gNewnetNoLayers); }, 4.0},
        {"&Train/&Back Propagation...", "start_eta", "0.25", [] { return gStartEta; }, 0.25},
        {"&Train/&Back Propagation...", "epochs", "7", [] { return double(gEpochs); }, 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const plat::Window field = FieldIn(c.window, c.field);
        ASSERT_TRUE(field);
        // first a click elsewhere in the window, so that the field is entered by the double-click
        plat::set_focus(plat::get_parent(field));
        DriveWorkbench();
        pt::double_click(field, {4, plat::get_client_rect(field).height() / 2});
        DriveWorkbench();
        pt::type_text(field, c.typed);
        DriveWorkbench();
        EXPECT_EQ(plat::get_window_text(field), c.typed);
        pt::key(field, plat::key::enter);
        DriveWorkbench();
        EXPECT_EQ(c.stored(), c.expected);
    }
}

// A number outside what its field takes is moved into its range, and the
// status line says what was typed and what the field holds.
TEST_F(FieldHabits, AValueMovedIntoItsRangeSaysSoInTheStatusLine)
{
    const plat::Window field = FieldIn("&File/New Ne&twork...", "newnet_no_layers");
    ASSERT_TRUE(field);
    const struct {
        const char* typed;
        bool moved;
    } cases[] = {{"500", true}, {"0", true}, {"3", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeIntoControl("newnet_no_layers", c.typed);
        const std::string status = plat::get_window_text(gStatusText);
        if (c.moved) {
            EXPECT_NE(status.find(c.typed), std::string::npos) << status;
            EXPECT_NE(status.find(std::to_string(gNewnetNoLayers)), std::string::npos) << status;
            EXPECT_NE(std::to_string(gNewnetNoLayers), c.typed);
        } else {
            EXPECT_EQ(status.find("outside"), std::string::npos) << status;
            EXPECT_EQ(std::to_string(gNewnetNoLayers), c.typed);
        }
    }
}

// A field whose handler moves the value and says why keeps the handler's own
// words in the status line; only a field that moves a value silently gets the
// general note of what was typed and what the field now holds.
TEST_F(FieldHabits, AHandlersOwnMessageIsNotReplacedByTheGeneralNote)
{
    const std::string rangeText = "Maximum range exceeded: treating as zero";
    const struct {
        const char* window;
        const char* field;
        const char* typed;
        int message;       // the handler's own message, 0 for the general note
        const char* text;  // a fixed text instead of a message number
    } cases[] = {
        {"&Train/&Back Propagation...", "start_eta", "-0.1", 156, nullptr},
        {"&Train/&Back Propagation...", "end_eta", "-3", 156, nullptr},
        {"&Train/&Back Propagation...", "start_momentum", "1.5", 159, nullptr},
        {"&Train/&Back Propagation...", "start_momentum", "-0.5", 158, nullptr},
        {"&Train/&Back Propagation...", "end_momentum", "2", 159, nullptr},
        {"&Train/&Kohonen...", "start_neighbourhood", "-1", 157, nullptr},
        {"&Train/&Kohonen...", "end_neighbourhood", "-2", 157, nullptr},
        {"&Statistics/&Training Graph...", "training_graph_interval", "-2147483647", 0, rangeText.c_str()},
        {"&Train/&Quick Propagation...", "quickprop_accel", "1.0", 0, nullptr},
        {"&Train/&Back Propagation...", "epochs", "0", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        const plat::Window field = FieldIn(c.window, c.field);
        ASSERT_TRUE(field);
        plat::set_focus(field);
        plat::edit::select_all(field);
        pt::type_text(field, c.typed);
        pt::key(field, plat::key::enter);
        DriveWorkbench();
        std::string status = plat::get_window_text(gStatusText);
        // the status line pads its text with blanks
        while (!status.empty() && status.back() == ' ') status.pop_back();
        if (c.text) {
            EXPECT_EQ(status, c.text);
        } else if (c.message) {
            EXPECT_EQ(status, MsgText(c.message));
        } else {
            const std::string held = KaParameterValueText(KagBindingByName(c.field));
            EXPECT_EQ(status, MsgFormat(4441, {std::string(c.typed), held}));
        }
    }
}

// Enter in the text import reads the file, as its OK does, whichever of
// its controls has the focus; a separator typed is taken first.
TEST_F(FieldHabits, EnterInTheTextImportPressesItsOkWhereverTheFocusIs)
{
    const fs::path file = folder / "people.csv";
    std::ofstream(file) << "name;x;y\nc1;1;2\nc2;3;4\n";
    const struct {
        const char* where;
        std::function<plat::Window()> control;
    } cases[] = {
        {"the separator's list", [] { return KagFindParameter("import_wiz_delim")->control; }},
        {"the missing value mark", [] { return KagFindParameter("import_wiz_missing")->control; }},
        {"a check box", [] { return KagFindParameter("import_wiz_cols")->control; }},
        {"the preview", [] { return MatrixViewOf(KagFindParameter("import_wiz_matrix"))->grid; }},
        {"the OK button", [] { return KagFindParameter("import_wiz_run")->control; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        gCurrentPatternSet.reset();
        gPatternFilePath = file.string();
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
        ASSERT_FALSE(gCurrentPatternSet);
        const plat::Window at = c.control();
        ASSERT_TRUE(plat::is_window(at));
        plat::set_focus(at);
        DriveWorkbench();
        // the question whether to keep the import as a data file is declined
        pt::answer_modal([](plat::Window box) { pt::click(pt::message_box_button(box, plat::answer_cancel), {5, 5}); });
        pt::key(at, plat::key::enter);
        DriveWorkbench();
        EXPECT_EQ(pt::modal_answers_left(), 0);
        ASSERT_TRUE(gCurrentPatternSet);
        EXPECT_EQ(gCurrentPatternSet->cases, 2);
        EXPECT_FALSE(plat::is_window(KagWindowHandleByName(":Import Wizard")));
        while (pt::modal_answers_left() > 0) pt::run_until_idle();
    }
}

// The designer, opened from the menu over an open pattern set or started by
// the opening of one, closed with Esc while a tool's tip shows gives the keys
// back to the pattern set's grid.
TEST_F(FieldHabits, AfterTheDesignerClosesWithEscThePatternGridHasTheKeys)
{
    const fs::path iris = folder / "iris.pat";
    fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", iris);
    for (const int way : {0, 1, 2}) {
        const bool launched = way > 0;
        SCOPED_TRACE(way == 0 ? "from the menu" : way == 1 ? "started by the opening" : "started by the open dialog");
        gCurrentPatternSet.reset();
        if (plat::Window open = KagWindowHandleByName("&Patterns/&Pattern Set...")) KagCloseWindow(open);
        DriveWorkbench();
        gOpenLaunchWizard = launched;
        if (way == 2) {
            OpenPatternThroughDialog(iris);
        } else {
            gPatternFilePath = iris.string();
            ASSERT_EQ(OpenPatternFileCommand(), 1);
        }
        DriveWorkbench();
        gOpenLaunchWizard = 0;
        MatrixView* grid = MatrixViewOf(KagFindParameter("pattern_matrix"));
        ASSERT_TRUE(grid && plat::is_window(grid->grid));
        if (!launched) {
            // a click on the frame's empty client first, as a user's on its background
            const plat::Rect client = plat::get_client_rect(gMdiClient);
            pt::click(gMdiClient, {client.right - 5, client.bottom - 5});
            DriveWorkbench();
            ASSERT_TRUE(ChooseMenuItem("&Train/Network &Designer Wizard..."));
        }
        ASSERT_TRUE(plat::is_window(KagWindowHandleByName(":NetWizard1")));
        // on to the second page, as a user goes on, and Esc there
        KagParameter* next = FindRecordIn("kry_next", ":NetWizard1");
        ASSERT_TRUE(next && plat::is_window(next->control));
        pt::click(next->control, {5, 5});
        DriveWorkbench();
        plat::Window page;
        for (int n = 2; n <= 14 && !page; ++n) page = KagWindowHandleByName(":NetWizard" + std::to_string(n));
        ASSERT_TRUE(plat::is_window(page));
        const plat::Window focus = plat::get_focus();
        ASSERT_TRUE(plat::is_child(page, focus) || focus == page);
        // the pointer rests on a tool button until its tip shows
        const KagParameter* tipped = KagFindParameter("tool_newpat");
        ASSERT_TRUE(tipped && plat::is_window(tipped->control));
        pt::move_pointer(tipped->control, {5, 5});
        DriveWorkbench();
        pt::advance(plat::tooltip::initial_delay_ms + 10);
        ASSERT_TRUE(plat::is_visible(gTooltipWindow));
        pt::key(focus, plat::key::escape);
        DriveWorkbench();
        EXPECT_FALSE(plat::is_window(page));
        EXPECT_EQ(plat::get_focus(), grid->grid);
    }
}

}  // namespace
