// The network set and the windows that name the documents, on the real
// workbench: a set is there from the start, an entry chosen from the set
// brings the data into line with it, and the titles follow what is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "documents/case_var_editors.h"
#include "documents/document_views.h"
#include "documents/netbank_manage.h"
#include "documents/netbank_window.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_edit_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/net_types.h"
#include "engine/core/messages.h"
#include "files/document_texts.h"
#include "engine/network/network.h"
#include "files/netbank_index.h"
#include "gui/kag_parameter.h"
#include "gui/shell_globals.h"
#include "gui/window_list.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "views/matrix_model.h"
#include "views/matrix_view.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class NetworkSetDocuments : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-set-documents-", folder), 0); }
    void TearDown() override
    {
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        StopTestWorkbench(folder);
    }
    static void Choose(const std::string& path) { ASSERT_TRUE(ChooseMenuItem(path)) << path; }
    static void Click(const char* name)
    {
        KagParameter* record = KagFindParameter(name);
        ASSERT_TRUE(record && plat::is_window(record->control)) << name << " is not shown";
        pt::click(record->control, {5, 5});
        DriveWorkbench();
    }
    // Adds the current network from the set's window.
    static void AddToTheSet()
    {
        Choose("&Train/Network &Set...");
        Click("netbank_addnet");
    }
    fs::path folder;
    std::vector<std::string> boxes;
};

// Right after start a network built in the new-network window can be saved
// as a text network and put into the set: the set exists from start-up on.
TEST_F(NetworkSetDocuments, ASetIsThereFromStartUpForTheFirstNetwork)
{
    ASSERT_TRUE(gCurrentNetbank) << "no network set at start-up";
    EXPECT_EQ(gCurrentNetbank->capacity, kNetbankNewCapacity);
    EXPECT_EQ(gCurrentNetbank->count, 0);
    EXPECT_FALSE(gCurrentNetwork);

    Choose("&File/New Ne&twork...");
    TypeIntoField("newnet_inputs", "3");
    Click("newnet_commit");
    ASSERT_TRUE(gCurrentNetwork);

    const fs::path saved = folder / "net1.net";
    AnswerFileDialog(saved);
    Choose("&File/Save Network &As...");
    EXPECT_TRUE(fs::exists(saved)) << "the text network was not written";
    AddToTheSet();
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "a box was shown";
    ASSERT_TRUE(gCurrentNetbank);
    EXPECT_EQ(gCurrentNetbank->count, 1);
    EXPECT_EQ(gCurrentNetbank->current, 1);
}

// A set of two networks of the iris flowers, the first on all four
// measurements, the second without the first; the second is current.
void TwoEntriesOfDifferentInputs(const fs::path& folder, void (*add)())
{
    OpenIrisWithPerceptron(folder, 3);
    add();
    ASSERT_EQ(gCurrentNetbank->count, 1);
    SetVariablesUnused(0, 0);
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 2;
    ASSERT_EQ(NewNetworkBuild(), 1);
    ASSERT_EQ(gCurrentNetwork->io.inputs, 3);
    add();
    ASSERT_EQ(gCurrentNetbank->count, 2);
    ASSERT_EQ(gCurrentPatternSet->inputs, 3);
}

// Whichever way an entry is chosen, the data's roles become those of the
// chosen network, so it runs and trains at once.
TEST_F(NetworkSetDocuments, ChoosingAnEntryBindsTheDataToItsNetwork)
{
    struct Way {
        const char* what;
        std::function<void()> choose;
    };
    const std::vector<Way> ways = {
        {"the current-entry field", [] { TypeIntoField("netbank_currnetwork", "1"); }},
        {"Select on the row header",
         [] {
             gMatrixRowSelAnchor = gMatrixRowSelEnd = 0;
             NetbankMenuSelect(gNetbankRowMenu);
             DriveWorkbench();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        if (&way != &ways.front()) {
            TearDown();
            SetUp();
        }
        TwoEntriesOfDifferentInputs(folder, AddToTheSet);
        if (HasFatalFailure()) return;
        way.choose();
        ASSERT_EQ(gCurrentNetbank->current, 1);
        ASSERT_EQ(gCurrentNetwork->io.inputs, 4);
        EXPECT_EQ(gCurrentPatternSet->inputs, 4) << "the set keeps the roles of the network that went";
        EXPECT_EQ(gCurrentPatternSet->inputFlags[0], 1);
        EXPECT_EQ(NetMatchesPatterns(), 1);
    }
}

// The frame's title names the data and the network, and goes back to the
// program's name when they close (the desktop's title bar follows it: see
// the window-manager tests).
TEST_F(NetworkSetDocuments, TheMainTitleSaysWhatIsOpen)
{
    const std::string app = GetAppTitle();
    EXPECT_EQ(plat::get_window_text(gMainWindow), app);
    OpenIrisWithPerceptron(folder, 3);
    const std::string shown = app + " - iris, " + NetTypeDisplayName(kNetMlp) + " 4:4-3-3:1";
    EXPECT_EQ(plat::get_window_text(gMainWindow), shown);
    Choose("&File/C&lose Pattern Set");
    EXPECT_EQ(plat::get_window_text(gMainWindow), app);
}

std::string CaptionOf(const char* name)
{
    const KagParameter* record = KagFindParameter(name);
    if (!record || !plat::is_window(record->control)) return "(closed)";
    return plat::get_window_text(plat::get_parent(record->control));
}

void CloseWindowHolding(const char* name)
{
    KagCloseRecordWindow(KagFindParameter(name));
    DriveWorkbench();
}

// Each document window keeps the caption its document gave it: closed and
// opened again, and also when a command named it while it was closed.
TEST_F(NetworkSetDocuments, DocumentWindowsKeepTheCaptionsTheirDocumentsGaveThem)
{
    OpenIrisWithPerceptron(folder, 3);
    Choose("&Statistics/&Network...");
    AddToTheSet();
    EXPECT_EQ(CaptionOf("net_display"), MsgFormat(416, {"iris, 01"})) << "the network is the set's first entry";

    struct Reopened {
        const char* parameter;
        const char* menu;
        std::string caption;
    };
    const std::vector<Reopened> reopened = {
        {"pattern_matrix", "&Patterns/&Pattern Set...", MsgFormat(424, {"iris"})},
        {"netbank_matrix", "&Train/Network &Set...", MsgFormat(417, {"iris"})},
        {"net_display", "&Statistics/&Network...", MsgFormat(416, {"iris, 01"})},
    };
    for (const Reopened& r : reopened) {
        SCOPED_TRACE(r.parameter);
        EXPECT_EQ(CaptionOf(r.parameter), r.caption);
        CloseWindowHolding(r.parameter);
        Choose(r.menu);
        EXPECT_EQ(CaptionOf(r.parameter), r.caption) << "opened again";
    }

    // A new pattern set while both document windows are closed: the set
    // and its network set are untitled when the windows come back.
    CloseWindowHolding("pattern_matrix");
    CloseWindowHolding("netbank_matrix");
    pt::answer_modal([this](plat::Window box) {
        boxes.push_back(pt::message_box_text(box));
        pt::click(pt::message_box_button(box, 2), {5, 5});  // the set is not saved
    });
    Choose("&File/Ne&w Pattern Set...");
    Click("pattern_create");
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(CaptionOf("pattern_matrix"), MsgFormat(424, {gUntitledText.c_str()}));
    EXPECT_EQ(CaptionOf("netbank_matrix"), MsgFormat(417, {gUntitledText.c_str()}));
    CloseWindowHolding("netbank_matrix");
    Choose("&Train/Network &Set...");
    EXPECT_EQ(CaptionOf("netbank_matrix"), MsgFormat(417, {gUntitledText.c_str()}));
}

// The case and variable editors show numbers and names of the set now
// current after each command that replaces or closes it: never a case or a
// variable past its end, never a name of the set that went.
TEST_F(NetworkSetDocuments, EditorFieldsFollowTheSetThatReplacesTheOldOne)
{
    struct Command {
        const char* what;
        std::function<void(const fs::path&)> run;
    };
    const std::vector<Command> commands = {
        {"New Pattern Set",
         [](const fs::path&) {
             Choose("&File/Ne&w Pattern Set...");
             Click("pattern_create");
         }},
        {"Close Pattern Set", [](const fs::path&) { Choose("&File/C&lose Pattern Set"); }},
        {"Open Pattern Set",
         [](const fs::path& folder) {
             const fs::path sine = folder / "sine.pat";
             fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/sine.pat", sine);
             OpenPatternThroughDialog(sine);
         }},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.what);
        if (&command != &commands.front()) {
            TearDown();
            SetUp();
        }
        const fs::path iris = folder / "iris.pat";
        fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", iris);
        OpenPatternThroughDialog(iris);
        ASSERT_TRUE(gCurrentPatternSet);
        gCurrentPatternSet->caseNames[139] = "flower140";
        gCurrentPatternSet->caseNames[149] = "flower150";
        Choose("&Patterns/Case &Editor...");
        TypeIntoField("case_edit_from", "140");
        TypeIntoField("case_edit_to", "150");
        Choose("&Patterns/Variab&le Editor...");
        TypeIntoField("var_edit_from", "5");
        TypeIntoField("var_edit_to", "5");
        ASSERT_EQ(gCaseEditFromName, "flower140");
        ASSERT_EQ(gVarEditToName, gCurrentPatternSet->names[4]);

        command.run(folder);
        KagRefreshAllControls();
        DriveWorkbench();
        const PatternSet* set = gCurrentPatternSet.get();
        const int cases = set ? set->cases : 1, variables = set ? set->variables : 1;
        const auto caseName = [set](int n) { return set ? set->caseNames[n - 1] : std::string(); };
        const auto variableName = [set](int n) { return set ? set->names[n - 1] : std::string(); };
        for (int n : {gCaseEditFrom, gCaseEditTo}) EXPECT_TRUE(n >= 1 && n <= cases) << n;
        for (int n : {gVarEditFrom, gVarEditTo}) EXPECT_TRUE(n >= 1 && n <= variables) << n;
        if (HasFailure()) return;
        EXPECT_EQ(gCaseEditFromName, caseName(gCaseEditFrom));
        EXPECT_EQ(gCaseEditToName, caseName(gCaseEditTo));
        EXPECT_EQ(gVarEditFromName, variableName(gVarEditFrom));
        EXPECT_EQ(gVarEditToName, variableName(gVarEditTo));
        // What the open editors' fields read.
        EXPECT_EQ(plat::get_window_text(KagFindParameter("case_edit_from_name")->control), caseName(gCaseEditFrom));
        EXPECT_EQ(plat::get_window_text(KagFindParameter("case_edit_to")->control), std::to_string(gCaseEditTo));
        EXPECT_EQ(plat::get_window_text(KagFindParameter("var_edit_from_name")->control), variableName(gVarEditFrom));
    }
}

// The Variable Editor's copies are named apart from every variable; a text
// network just saved appends to the set from File > Append Network.
TEST_F(NetworkSetDocuments, CopiesAndAppendedNetworksKeepApart)
{
    OpenIrisWithPerceptron(folder, 3);
    const std::string species = gCurrentPatternSet->names[4];
    ASSERT_GE(species.size(), 2u);
    Choose("&Patterns/Variab&le Editor...");
    for (int copy = 0; copy < 2; ++copy) {
        TypeIntoField("var_edit_from", "5");
        TypeIntoField("var_edit_to", "5");
        TypeIntoField("var_edit_insert", "5");
        Click("var_edit_copy");
    }
    const std::vector<std::string>& names = gCurrentPatternSet->names;
    ASSERT_EQ(names.size(), 7u);
    const std::string cut = species.substr(0, species.size() - 1);
    EXPECT_EQ(names[4], species);
    EXPECT_EQ(names[5], cut + "1") << "the second copy is numbered apart from the first";
    EXPECT_EQ(names[6], cut);
    for (std::size_t a = 0; a < names.size(); ++a)
        for (std::size_t b = a + 1; b < names.size(); ++b) EXPECT_NE(names[a], names[b]) << a << " and " << b;

    const fs::path saved = folder / "net1.net";
    AnswerFileDialog(saved);
    Choose("&File/Save Network &As...");
    ASSERT_TRUE(fs::exists(saved));
    const int before = gCurrentNetbank->count;
    AnswerFileDialog(saved);
    Choose("&File/&Append Network...");
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "a box was shown";
    EXPECT_EQ(gCurrentNetbank->count, before + 1) << "the text network was not appended";
}

}  // namespace
