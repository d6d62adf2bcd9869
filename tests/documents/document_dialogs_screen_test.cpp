// The document commands' file dialogs in the running workbench: where they
// start, what their filters offer, and which reader a chosen name goes to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "documents/document_dialog.h"
#include "documents/network_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/io_record.h"
#include "engine/network/conversion_tables.h"
#include "engine/network/network.h"
#include "files/netbank_index.h"
#include "files/text_network_file.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/input.h"
#include "platform/services/environment.h"
#include "platform/services/recent_files.h"
#include "platform/services/registry.h"
#include "platform/testing.h"
#include "tests/support/io_test_support.h"
#include "tests/support/net_builder.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

constexpr const char* kOpenPatterns = "&File/O&pen Pattern Set...";
constexpr const char* kSavePatterns = "&File/Save Pattern Set A&s...";
constexpr const char* kOpenNetwork = "&File/&Open Network...";

// What a dialog showed when it came up.
struct Seen {
    std::string folder;
    std::vector<std::string> filters;
    int filter = -1;
    std::vector<std::string> listed;
};

Seen Look(plat::Window dlg)
{
    Seen s;
    s.folder = plat::get_window_text(plat::dialog_item(dlg, plat::file_dialog_folder));
    const plat::Window types = plat::dialog_item(dlg, plat::file_dialog_types);
    for (int i = 0; i < plat::combo::count(types); ++i) s.filters.push_back(plat::combo::text(types, i));
    s.filter = plat::combo::current(types);
    const plat::Window list = plat::dialog_item(dlg, plat::file_dialog_list);
    for (int i = 0; i < plat::list::count(list); ++i) s.listed.push_back(plat::list::text(list, i));
    return s;
}

void TypeAndEnter(plat::Window dlg, const std::string& text)
{
    const plat::Window name = plat::dialog_item(dlg, plat::file_dialog_name);
    plat::edit::set_selection(name, 0, -1);
    pt::type_text(name, text);
    pt::key(name, plat::key::enter);
}

void Cancel(plat::Window dlg) { pt::click(plat::dialog_item(dlg, plat::file_dialog_cancel), {5, 5}); }

std::string Canonical(const fs::path& p) { return fs::weakly_canonical(p).string(); }

bool Lists(const Seen& s, const std::string& name)
{
    return std::find(s.listed.begin(), s.listed.end(), name) != s.listed.end();
}

class DialogFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-docdialogs-", folder), 0);
        fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples" / "iris.pat", folder / "iris.pat");
        fs::create_directories(folder / "data");
        fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples" / "sine.pat", folder / "data" / "sine.pat");
    }
    void TearDown() override
    {
        gCurrentNetwork.reset();
        StopTestWorkbench(folder);
    }
    // Runs the menu command with the answers queued; all of them must be used.
    static void Run(const char* path)
    {
        ASSERT_TRUE(ChooseMenuItem(path)) << path;
        EXPECT_EQ(pt::modal_answers_left(), 0) << path;
    }
    fs::path folder;
};

// The first time in the program folder, showing every kind the command
// reads; then in the folder last used for that kind, kept in the settings.
TEST_F(DialogFolders, EachKindStartsWhereItWasLastUsedAndOpenDialogsShowEveryKindFirst)
{
    Seen first;
    pt::answer_modal([&](plat::Window dlg) {
        first = Look(dlg);
        TypeAndEnter(dlg, (folder / "data" / "sine.pat").string());
    });
    Run(kOpenPatterns);
    EXPECT_EQ(first.folder, Canonical(folder));
    ASSERT_GE(first.filters.size(), 8u);
    EXPECT_EQ(first.filters[0], "All pattern files (*.bdf;*.qva;*.txt;*.csv;*.prn;*.pat)");
    EXPECT_EQ(first.filter, 0);
    EXPECT_TRUE(Lists(first, "iris.pat")) << "the samples are in sight";
    ASSERT_TRUE(gCurrentPatternSet);
    EXPECT_EQ(plat::registry_read_string(plat::RegistryRoot::CurrentUser, "Software\\Sorvex\\Folders\\Patterns"),
              (folder / "data").string());

    Seen again, saving, network;
    pt::answer_modal([&](plat::Window dlg) {
        again = Look(dlg);
        Cancel(dlg);
    });
    Run(kOpenPatterns);
    pt::answer_modal([&](plat::Window dlg) {
        saving = Look(dlg);
        Cancel(dlg);
    });
    Run(kSavePatterns);
    pt::answer_modal([&](plat::Window dlg) {
        network = Look(dlg);
        Cancel(dlg);
    });
    Run(kOpenNetwork);
    EXPECT_EQ(again.folder, Canonical(folder / "data"));
    EXPECT_EQ(again.filter, 0);
    EXPECT_EQ(saving.folder, Canonical(folder / "data")) << "saving is the same kind";
    EXPECT_EQ(saving.filters.size(), 7u) << "a save names one kind";
    EXPECT_EQ(network.folder, Canonical(folder)) << "networks have not been used yet";
    ASSERT_EQ(network.filters.size(), 3u);
    EXPECT_EQ(network.filters[0], "All network files (*.bnt;*.net)");

    // A folder that has gone since: the program folder again.
    fs::remove_all(folder / "data");
    Seen gone;
    pt::answer_modal([&](plat::Window dlg) {
        gone = Look(dlg);
        Cancel(dlg);
    });
    Run(kOpenPatterns);
    EXPECT_EQ(gone.folder, Canonical(folder));
}

// A new user's first start asks for a pattern set in the program folder,
// where the samples lie, and shows them.
// A pattern set opened from a read-only folder (the installed examples) is
// saved elsewhere: Save As starts in the user's home, and after a file was
// written somewhere, there. Each file opened or written joins the desktop's
// recently used files.
TEST_F(DialogFolders, SaveAsLeavesAReadOnlyFolderForTheLastWrittenOrHome)
{
    const fs::path examples = folder / "examples", home = plat::env_value("HOME");
    fs::create_directories(examples);
    fs::copy_file(folder / "iris.pat", examples / "iris.pat");
    fs::permissions(examples, fs::perms::owner_read | fs::perms::owner_exec);
    pt::answer_modal([&](plat::Window dlg) { TypeAndEnter(dlg, (examples / "iris.pat").string()); });
    Run(kOpenPatterns);
    ASSERT_TRUE(gCurrentPatternSet);

    Seen first, second;
    pt::answer_modal([&](plat::Window dlg) {
        first = Look(dlg);
        TypeAndEnter(dlg, (folder / "data" / "mine.pat").string());
    });
    // The network set is not saved with it.
    pt::answer_modal([](plat::Window box) { pt::click(pt::message_box_button(box, plat::answer_no), {5, 5}); });
    Run(kSavePatterns);
    ASSERT_TRUE(fs::is_regular_file(folder / "data" / "mine.pat"));
    // The kind's folder is the read-only one again, as the user opens from there.
    pt::answer_modal([&](plat::Window dlg) { TypeAndEnter(dlg, (examples / "iris.pat").string()); });
    Run(kOpenPatterns);
    pt::answer_modal([&](plat::Window dlg) {
        second = Look(dlg);
        Cancel(dlg);
    });
    Run(kSavePatterns);
    fs::permissions(examples, fs::perms::owner_all);
    EXPECT_EQ(first.folder, Canonical(home)) << "nothing written yet: the home";
    EXPECT_EQ(second.folder, Canonical(folder / "data")) << "where a file was last written";

    const std::string recent = iotest::ReadFile(plat::recent_files_path());
    for (const fs::path& used : {examples / "iris.pat", folder / "data" / "mine.pat"})
        EXPECT_NE(recent.find("href=\"file://" + used.string() + "\""), std::string::npos) << used << recent;
    EXPECT_NE(recent.find("text/x-sorvex-patterns"), std::string::npos) << recent;
}

TEST_F(DialogFolders, TheStartUpDialogListsTheSamplePatternSets)
{
    ShutdownApplication();
    DriveWorkbench();
    gKagParameters.clear();
    RegWriteString("Software\\Sorvex\\StartupOpen", "on", plat::RegistryRoot::ClassesRoot);
    Seen shown;
    pt::reset({1024, 768});
    pt::answer_modal([&](plat::Window dlg) {
        shown = Look(dlg);
        Cancel(dlg);
    });
    ASSERT_EQ(KagStartUp(""), 0);
    DriveWorkbench();
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(shown.folder, Canonical(folder));
    EXPECT_EQ(shown.filter, 0);
    EXPECT_TRUE(Lists(shown, "iris.pat"));
    RegWriteString("Software\\Sorvex\\StartupOpen", "off", plat::RegistryRoot::ClassesRoot);
}

// A name's own extension names its reader whatever filter is chosen; only a
// name without one takes the filter's.
TEST_F(DialogFolders, ANameWithAKnownExtensionIsReadByItsReaderWhateverTheFilter)
{
    Network net = BuildChain({{2}, {1}}, kNetLinear);
    IoRecord& io = net.io;
    io.inputs = io.inputUnits = 2;
    io.outputs = io.outputUnits = 1;
    ASSERT_EQ(NetIoAllocArrays(io), 1);
    for (int v = 0; v < 3; ++v) io.conversion[v] = kConvNone, io.scale[v] = 1.0;
    ASSERT_EQ(NetSaveTextFile(net, (folder / "legacy.net").string()), 1);
    // Under the set files' filter (the second entry).
    // One key step per answer: each goes to the window with the focus when it is taken.
    pt::answer_modal(
        [](plat::Window dlg) { pt::key(plat::dialog_item(dlg, plat::file_dialog_types), plat::key::down); });
    pt::answer_modal([](plat::Window dlg) { TypeAndEnter(dlg, "legacy.net"); });
    Run(kOpenNetwork);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "no box refused the file";
    ASSERT_TRUE(gCurrentNetwork);
    EXPECT_EQ(gCurrentNetwork->type, kNetLinear);

    // Without an extension, under the text networks' filter: the text reader.
    gCurrentNetwork.reset();
    NetbankReset();
    DriveWorkbench();
    for (int step = 0; step < 2; ++step)
        pt::answer_modal(
            [](plat::Window dlg) { pt::key(plat::dialog_item(dlg, plat::file_dialog_types), plat::key::down); });
    pt::answer_modal([](plat::Window dlg) { TypeAndEnter(dlg, "legacy"); });
    Run(kOpenNetwork);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
    EXPECT_TRUE(gCurrentNetwork);
}

// Esc in the open list of file types closes the list; the dialog stays until
// the next Esc.
TEST_F(DialogFolders, EscInTheOpenListOfTypesClosesTheListAlone)
{
    bool opened = false, stayed = false;
    pt::answer_modal([](plat::Window dlg) { pt::key(plat::dialog_item(dlg, plat::file_dialog_types), plat::key::f4); });
    pt::answer_modal([&](plat::Window dlg) {
        const plat::Window types = plat::dialog_item(dlg, plat::file_dialog_types);
        opened = plat::combo::list_shown(types);
        pt::key(types, plat::key::escape);
    });
    pt::answer_modal([&](plat::Window dlg) {
        stayed = plat::is_window(dlg) && !plat::combo::list_shown(plat::dialog_item(dlg, plat::file_dialog_types));
        pt::key(plat::dialog_item(dlg, plat::file_dialog_name), plat::key::escape);
    });
    Run(kOpenPatterns);
    EXPECT_TRUE(opened) << "F4 opens the list";
    EXPECT_TRUE(stayed) << "the dialog closed with the list";
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

TEST(AllKindsFilter, NamesEveryPatternOnceInOrder)
{
    EXPECT_EQ(AllKindsFilterText("All", "A (*.a)|*.a|B (*.b; *.c)|*.b; *.c|Again (*.a)|*.a|"), "All (*.a;*.b;*.c)");
    EXPECT_EQ(AllKindsFilterText("All", ""), "All ()");
}

}  // namespace
