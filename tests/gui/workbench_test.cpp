/*
 * Starts the real workbench in this process on a headless screen, feeds it simulated keys, clicks
 * and menu choices, and checks the windows, the files and the program's globals afterwards. Most
 * tests use the Workbench fixture: it starts the program in a folder of its own, the test sends
 * input and lets the message loop run with Drive, and the fixture stops the program again.
 * Whatever opens a menu or a panel runs a modal loop inside the call, so its answer is queued
 * beforehand with answer_modal. The globals outlive a single test, so a test that swaps the
 * binding table, a view placer or a window class puts it back. A few tests need no running
 * workbench: the splitting of the command line, the menu tree, the fault handlers, and the program
 * run as a separate process.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "gui/anchored_layout.h"
#include "gui/binding_table.h"
#include "gui/control_factory.h"
#include "gui/custom_controls.h"
#include "gui/event_road.h"
#include "gui/frame_commands.h"
#include "gui/kag_parameter.h"
#include "gui/layout_units.h"
#include "gui/long_var_panel.h"
#include "gui/mdi_calls.h"
#include "gui/menu_tree.h"
#include "gui/registry_settings.h"
#include "gui/resources.h"
#include "gui/startup.h"
#include "gui/status_bar.h"
#include "gui/tool_strip.h"
#include "gui/window_list.h"
#include "gui/window_positions.h"
#include "platform/clock.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/modal.h"
#include "platform/input.h"
#include "platform/menus/menu.h"
#include "platform/message.h"
#include "platform/screen.h"
#include "platform/services/help.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/net_builder.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/test_workbench.h"
#include "views/shell_window.h"

namespace {

namespace pt = plat::testing;
namespace fs = std::filesystem;

// One string serves as the menu path, the name the window is found by and the location stored in
// the records of its controls. It has to match exactly, ampersands and dots included, because
// paths are compared whole and with case.
const char* const kBackProp = "&Train/&Back Propagation...";

// A key pressed while a modifier is held.
void HoldAndPress(unsigned modifier, unsigned key)
{
    // The modifier goes down first and comes up last, so both the press and the release of the key
    // happen while it is held.
    pt::key_down(modifier);
    pt::key_down(key);
    pt::key_up(key);
    pt::key_up(modifier);
}

// Called between simulated input and the checks, so that work the input left to the message loop
// is done before its result is looked at.
void Drive() { DriveWorkbench(); }

// The real workbench started on a headless screen from the data files beside
// the test program (the build puts them there, as beside the workbench).
class Workbench : public ::testing::Test {
protected:
    // Each test's workbench has a program folder and registry of its own, so
    // what one leaves at exit (window places, settings) never reaches another.
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-workbench-", folder), 0); }
    // Runs also after tests that have already ended the workbench themselves, for example through
    // ExitCommand.
    void TearDown() override { StopTestWorkbench(folder); }
    // Filled in by StartTestWorkbench and handed back to StopTestWorkbench, so the same folder
    // serves for the whole test.
    fs::path folder;
    // A current two-layer network that the gradient trainers take, and the refresh that follows loading one.
    static void LoadGradientNetwork()
    {
        // Two units feed a single unit with a linear input function and a logistic activation.
        // Assigning the pointer tells no control about the new network; the refresh after it makes
        // buttons and menu items look at their conditions again.
        gCurrentNetwork = std::make_unique<Network>(BuildChain({{2}, {1, kPspLinear, kActLogistic}}));
        KagRefreshAllControls();
    }
    // 1 when the item at the menu path is enabled, 0 when greyed, -1 when there is none.
    static int ItemEnabled(const std::string& path)
    {
        // The tree gives the node, and the node's menu and id lead to the item the platform really
        // shows. A path without a node, a node without a menu and an id missing from its menu all
        // end as -1, which keeps "not there" apart from "greyed".
        KagMenuNode* node = KagMenuFind(path);
        plat::MenuItem item;
        if (!node || !node->menu || !plat::find_menu_item(node->menu, node->id, item)) return -1;
        return item.greyed ? 0 : 1;
    }
    // Where a menu lies on the menu bar, or -1.
    static int BarPosition(const std::string& name)
    {
        // The bar is asked afresh on each call, so a position is right for the bar as it is now.
        // Texts are compared with their ampersands, so the caller passes "&Train" and not "Train".
        const plat::Menu bar = plat::get_menu(gMainWindow);
        for (int i = 0; i < plat::menu_item_count(bar); ++i) {
            plat::MenuItem item;
            if (plat::get_menu_item(bar, i, item) && item.text == name) return i;
        }
        return -1;
    }
    static plat::Menu Popup(const std::string& name)
    {
        // BarPosition gives -1 for an unknown name, and that is tested before it is used as a
        // position. The result is then an empty menu handle, which counts as false in an
        // EXPECT_TRUE.
        const int at = BarPosition(name);
        plat::MenuItem item;
        return at >= 0 && plat::get_menu_item(plat::get_menu(gMainWindow), at, item) ? item.popup : plat::Menu{};
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so callers still check
    // the window they expect. The choice also works for a greyed item: many tests open Back
    // Propagation with no network loaded, when ItemEnabled gives 0 for it.
    static void Choose(const std::string& path) { ASSERT_TRUE(ChooseMenuItem(path)) << path; }
};

TEST_F(Workbench, StartsWithFrameMenusToolStripStatusBarAndMdiClient)
{
    EXPECT_EQ(plat::get_class_name(gMainWindow), kFrameClass);
    EXPECT_EQ(plat::get_window_text(gMainWindow), MsgText(4033));
    EXPECT_TRUE(Popup("&Train"));
    EXPECT_TRUE(Popup("&Statistics"));
    plat::MenuItem item;
    // An item's text is only the last part of its path, so the first entry under "&Train" reads
    // "&Back Propagation..." without the menu's name before it.
    ASSERT_TRUE(plat::get_menu_item(Popup("&Train"), 0, item));
    EXPECT_EQ(item.text, "&Back Propagation...");
    // The tool buttons are children of the frame itself; there is no strip window between them and
    // it.
    for (const char* tool : {"tool_bp", "tool_graph", "tool_best"}) {
        KagParameter* r = KagFindParameter(tool);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(plat::is_window(r->control)) << tool;
        EXPECT_EQ(plat::get_parent(r->control), gMainWindow);
    }
    EXPECT_TRUE(StatusBarExists());
    EXPECT_TRUE(plat::is_window(gMdiClient));
    // The tool band of 25 pixels lies above the MDI client, the status bar below it.
    EXPECT_EQ(plat::screen_to_client(gMainWindow,
                                     {plat::get_window_rect(gMdiClient).left, plat::get_window_rect(gMdiClient).top})
                  .y,
              25);
    fs::create_directories(SORVEX_PROGRAM_DIR "/artifacts");
    EXPECT_TRUE(pt::save_screen_png(SORVEX_PROGRAM_DIR "/artifacts/workbench.png"));
}

TEST_F(Workbench, MenuItemOpensItsWindowAtItsComputedSizeAndClosingClearsTheControls)
{
    Choose(kBackProp);
    const plat::Window w = KagWindowHandleByName(kBackProp);
    ASSERT_TRUE(plat::is_window(w));
    EXPECT_EQ(plat::get_parent(w), gMdiClient);
    int width = 0, height = 0;
    KagParameter* epochs = KagFindParameter("epochs");
    // The record exists as long as the layout is loaded, but its control handle is set only while
    // the window is open. That is why the same epochs pointer can be used further down to see the
    // handle cleared and then, after reopening, filled again.
    ASSERT_TRUE(plat::is_window(epochs->control));
    EXPECT_EQ(plat::get_parent(epochs->control), w);
    // The extent is compared with the client area, not the outer rectangle, since title and border
    // come on top of what the controls need.
    KagWindowExtent(kBackProp, width, height);
    EXPECT_EQ(plat::get_client_rect(w).width(), width);
    EXPECT_EQ(plat::get_client_rect(w).height(), height);
    // Every control, spin buttons included, lies inside the window.
    for (plat::Window c : plat::child_windows(w)) {
        // The background is a child of the same window but not one of its controls, so it is left
        // out of the check.
        if (c == KagFindWindowEntry(kBackProp)->background) continue;
        // Window rectangles are in screen coordinates while the extent is measured inside the
        // window, so the lower right corner is converted before the two are compared.
        const plat::Point right =
            plat::screen_to_client(w, {plat::get_window_rect(c).right, plat::get_window_rect(c).bottom});
        EXPECT_LE(right.x, width) << plat::get_class_name(c) << " " << plat::get_window_text(c);
        EXPECT_LE(right.y, height) << plat::get_class_name(c) << " " << plat::get_window_text(c);
    }
    // Choosing it again raises the same window.
    Choose(kBackProp);
    EXPECT_EQ(KagWindowHandleByName(kBackProp), w);
    plat::send_message(w, plat::msg::close);
    Drive();
    EXPECT_FALSE(plat::is_window(w));
    // A handle left in the record after closing would name a window that no longer exists, and
    // later refreshes of the controls would go to it.
    EXPECT_FALSE(epochs->control);
    EXPECT_FALSE(KagWindowHandleByName(kBackProp));
    Choose(kBackProp);
    EXPECT_TRUE(plat::is_window(KagFindParameter("epochs")->control));
    // Tests run side by side: this one may come before the one that made the folder.
    fs::create_directories(SORVEX_PROGRAM_DIR "/artifacts");
    EXPECT_TRUE(pt::save_screen_png(SORVEX_PROGRAM_DIR "/artifacts/workbench-backprop.png"));
}

TEST_F(Workbench, ToolButtonClickOpensTheWindowOfItsMenuPath)
{
    LoadGradientNetwork();  // the graph's tool button is greyed without a network
    KagParameter* tool = KagFindParameter("tool_graph");
    pt::click(tool->control, {5, 5});
    Drive();
    EXPECT_TRUE(plat::is_window(KagWindowHandleByName("&Statistics/&Training Graph...")));
    // The click protocol gives the button back enabled.
    EXPECT_TRUE(plat::is_enabled(tool->control));
}

// A menu opened at its title and left with Esc leaves the bar waiting for a
// key; the first click elsewhere leaves it and reaches its button.
TEST_F(Workbench, TheFirstClickAfterAMenuLeftWithEscReachesItsButton)
{
    LoadGradientNetwork();  // the graph's tool button is greyed without a network
    KagParameter* tool = KagFindParameter("tool_graph");
    const plat::Rect title = pt::menu_bar_item_rect(gMainWindow, 1);
    // The click on the title runs the menu's own loop and returns only when that loop ends, so the
    // Esc and the second click are queued here first and played from inside the loop.
    pt::answer_modal([&](plat::Window) {
        pt::key_down(plat::key::escape);
        pt::key_up(plat::key::escape);
        pt::click(tool->control, {5, 5});
    });
    // The title's rectangle is in screen coordinates and click wants the frame's own, so its
    // centre is converted.
    pt::click(gMainWindow,
              plat::screen_to_client(gMainWindow, {(title.left + title.right) / 2, (title.top + title.bottom) / 2}));
    Drive();
    // No answer left over shows that the menu really opened and the queued input was played;
    // without that the checks below could pass for the wrong reason.
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "the menu bar kept the click";
    EXPECT_TRUE(pt::open_menu_windows().empty());
    EXPECT_TRUE(plat::is_window(KagWindowHandleByName("&Statistics/&Training Graph...")));
}

TEST_F(Workbench, ToolButtonReleasedOutsideSendsNothing)
{
    KagParameter* tool = KagFindParameter("tool_graph");
    pt::press(tool->control, {5, 5});
    pt::move_pointer(tool->control, {60, 60});
    pt::release(tool->control, {60, 60});
    Drive();
    EXPECT_FALSE(KagWindowHandleByName("&Statistics/&Training Graph..."));
}

TEST_F(Workbench, EnterCommitsAFieldAndTabMovesWithinTheWindow)
{
    Choose(kBackProp);
    KagParameter* epochs = KagFindParameter("epochs");
    plat::set_focus(epochs->control);
    // With the old text selected, typing replaces it; otherwise the digits would be added to the
    // number already in the field.
    plat::edit::select_all(epochs->control);
    pt::type_text(epochs->control, "250");
    pt::key(epochs->control, plat::key::enter);
    Drive();
    EXPECT_EQ(gEpochs, 250);
    // Tab is sent to the field that has the focus, and the focus moves on to the next field of the
    // same window.
    pt::key(epochs->control, plat::key::tab);
    Drive();
    EXPECT_EQ(plat::get_focus(), KagFindParameter("start_eta")->control);
}

// A number wider than its field is taken whole as typed, never cut short.
TEST_F(Workbench, ANumberWiderThanItsFieldIsTakenWhole)
{
    Choose(kBackProp);
    struct Case {
        const char* field;
        const char* typed;
        double stored;
    };
    const Case cases[] = {
        {"epochs", "3300000", 3300000.0},
        {"start_eta", "0.1234567890123", 0.1234567890123},
    };
    // Each number is typed and committed with Enter as a user would do it. The second has 15
    // characters, far more than the four decimals a refreshed rate is shown with, so a value read
    // back from shortened text would differ.
    for (const Case& c : cases) {
        KagParameter* field = KagFindParameter(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        plat::set_focus(field->control);
        plat::edit::select_all(field->control);
        pt::type_text(field->control, c.typed);
        pt::key(field->control, plat::key::enter);
        Drive();
        // The comparison is exact on purpose: 3300000 fits a double without rounding, and the
        // typed rate has to give the same double as the literal in the table.
        const double stored = std::string(c.field) == "epochs" ? double(gEpochs) : gStartEta;
        EXPECT_EQ(stored, c.stored) << c.field;
    }
}

TEST_F(Workbench, AltHotKeyPressesTheControlOfItsWindowAndTheNextAltStillReachesTheMenu)
{
    Choose(kBackProp);
    KagParameter* epochs = KagFindParameter("epochs");
    // The focus starts on another field, so finding it on epochs afterwards can only be the work
    // of the hot key.
    plat::set_focus(KagFindParameter("start_eta")->control);
    Drive();
    HoldAndPress(plat::key::alt, 'E');
    Drive();
    EXPECT_EQ(plat::get_focus(), epochs->control);
    // The flag has to be back at 0 once Alt is up, or this hot key would still count when Alt is
    // pressed the next time.
    EXPECT_EQ(gHotKeyHandled, 0);
}

TEST_F(Workbench, CtrlLClosesTheOpenWindows)
{
    Choose(kBackProp);
    // The focus sits in an edit field, so this also shows that the field does not keep Ctrl+L for
    // itself.
    plat::set_focus(KagFindParameter("epochs")->control);
    HoldAndPress(plat::key::control, 'L');
    Drive();
    EXPECT_FALSE(KagWindowHandleByName(kBackProp));
}

// Alt let go while a menu it opened is up never reaches the program's own
// handling; the Ctrl commands must not go on thinking it is held.
TEST_F(Workbench, CtrlLStillClosesTheWindowsAfterAMenuOpenedWithAltWasLeft)
{
    Choose(kBackProp);
    plat::set_focus(KagFindParameter("epochs")->control);
    Drive();
    // The first Esc closes the pop-up but leaves the menu bar waiting for a key, and the second
    // leaves the bar. With one alone the modal loop would go on.
    pt::answer_modal([](plat::Window) {
        pt::key(plat::Window{}, plat::key::escape);
        pt::key(plat::Window{}, plat::key::escape);
    });
    HoldAndPress(plat::key::alt, 'F');
    Drive();
    // Makes sure Alt+F did open a menu; if it had not, Ctrl+L below would prove nothing about Alt
    // let go inside one.
    ASSERT_EQ(pt::modal_answers_left(), 0);
    plat::set_focus(KagFindParameter("epochs")->control);
    HoldAndPress(plat::key::control, 'L');
    Drive();
    EXPECT_FALSE(KagWindowHandleByName(kBackProp));
}

TEST_F(Workbench, ShutdownEndsTheLoopAndRemovesTheTemporaryFiles)
{
    // The names are copied before the exit, so the checks afterwards do not depend on what the
    // shutdown does to the globals.
    const std::string a = gNetbankWorkFile, b = gKryTempNetbankFile;
    ASSERT_TRUE(fs::exists(a));
    ASSERT_TRUE(fs::exists(b));
    ExitCommand();
    // Starts at a value other than the expected 0, so a code that was never filled in shows up.
    int code = -1;
    Drive();
    EXPECT_TRUE(pt::quit_posted(&code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
}

// The exit ends the training algorithm of the current network, so its
// working state is freed by its own clean-up, given that network.
const Network* gTornDown = nullptr;
// Counted outside the test because the hook's lambda captures nothing. A count, and not just a
// flag, also shows a clean-up that ran twice.
int gTearDowns = 0;

TEST_F(Workbench, ShutdownEndsTheCurrentNetworksTrainingAlgorithm)
{
    gCurrentNetwork = std::make_unique<Network>();
    // Kept only to compare addresses. The exit may free the network, so this pointer is never
    // followed afterwards.
    const Network* net = gCurrentNetwork.get();
    // What an earlier training left goes through its own clean-up first, so
    // no array outlives the algorithm that owns it.
    TrnEndAlgorithm(gCurrentNetwork.get());
    gTornDown = nullptr;
    gTearDowns = 0;
    gCleanupHook = [](Network* n) {
        gTornDown = n;
        ++gTearDowns;
    };
    // With nothing marked as changed, there is no unsaved work for the exit to ask about.
    gPatternsModified = gNetworkModified = gNetbankModified = 0;
    ExitCommand();
    Drive();
    EXPECT_TRUE(pt::quit_posted());
    EXPECT_EQ(gTearDowns, 1);
    EXPECT_EQ(gTornDown, net);
    // The hook is cleared after it has run, so a later shutdown cannot run the clean-up again for
    // a network that is gone.
    EXPECT_EQ(gCleanupHook, nullptr);
}

TEST_F(Workbench, LogoffEndsTheWorkbenchAsTheExitCommandDoes)
{
    const std::string work = gNetbankWorkFile;
    // The query alone sets off the whole exit, with no further message sent, and the answer 1
    // agrees to the end of the session.
    EXPECT_EQ(plat::send_message(gMainWindow, plat::msg::query_end_session), 1);
    Drive();
    int code = -1;
    EXPECT_TRUE(pt::quit_posted(&code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(work));
}

TEST(CommandLine, SplitsAtEveryBlankAndTakesConfigOnlyAsItsExactWord)
{
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"", {"sorvex"}},
        {"config my.lay", {"sorvex", "config", "my.lay"}},
        {"config", {"sorvex", "config"}},
        {"config  my.lay", {"sorvex", "config", "", "my.lay"}},
    };
    // The program's name comes first even for an empty line. Each blank ends a word, so the two
    // blanks in the last case leave an empty word between "config" and "my.lay".
    for (const auto& c : cases) EXPECT_EQ(KagSplitCommandLine(c.line), c.words) << c.line;
}

class MenuTree : public ::testing::Test {
protected:
    // The nodes are global, so those of an earlier test are dropped first, or the root and the
    // sibling order checked here would be theirs. The message file is loaded so that MsgText has
    // real texts to compare with.
    void SetUp() override
    {
        pt::reset();
        plat::close_screen();  // no screen: messages go to the sink
        KagMenuFreeAll();
        MsgLoadFileFrom(SORVEX_PROGRAM_DIR "/qnn.msg");
    }
    void TearDown() override { KagMenuFreeAll(); }
    // Being a member, it exists before SetUp runs and is new for each test, so a count of messages
    // covers one test only.
    SinkRecorder sink;
};

TEST_F(MenuTree, PathsShareTheirMenusInOrderAndCompareWholeCaseSensitiveTexts)
{
    KagMenuNode* open = KagMenuFindOrCreate("&File/&Open");
    KagMenuNode* save = KagMenuFindOrCreate("&File/&Save");
    ASSERT_NE(gMenuRoot, nullptr);
    // Both paths begin with "&File", and the second call finds that node again instead of making
    // another. Its children are linked through next in the order they were made.
    EXPECT_EQ(gMenuRoot->name, "&File");
    EXPECT_EQ(gMenuRoot->child, open);
    EXPECT_EQ(open->next, save);
    EXPECT_EQ(KagMenuFind("&File/&open"), nullptr);
    EXPECT_EQ(KagMenuFind("&File/&Save"), save);
    // Parts are counted from 0. A backslash inside a part stands for a slash that belongs to the
    // text, so the name A\B comes out as "A/B" and is not split into two levels.
    EXPECT_EQ(KagMenuPathComponent("&Tools/A\\B", 1), "A/B");
    EXPECT_EQ(KagMenuNodeById(save->id), save);
}

TEST_F(MenuTree, MoreNodesThanTheTableHoldsAreRefusedWithAMessage)
{
    // The parent "&Many" is wanted as well as the items, so at least five requests find the table
    // full. The results are not used, because a refused node is part of what is tested.
    for (int i = 0; i < kMenuNodeLimit + 5; ++i) KagMenuFindOrCreate("&Many/Item" + std::to_string(i));
    EXPECT_EQ(gMenuTableFull, 1);
    EXPECT_EQ(KagMenuNodeById(kMenuNodeLimit), nullptr);
    // Several nodes were refused, but the message appears once; gMenuTableFull records that the
    // table has overflowed.
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, MsgText(598));
}

// The real program, started as the user starts it.
int RunProgram(const std::string& folder, const std::string& args)
{
    // The cd happens in the shell that system starts, so the test's own working folder stays as it
    // is. The folder is quoted against blanks, while args is not and is split into words by the
    // shell. The registry name is relative and so lies in that folder.
    const std::string command =
        "cd '" + folder + "' && SORVEX_SCREEN=headless SORVEX_REGISTRY=registry ./sorvex " + args + " >/dev/null 2>&1";
    // system returns a wait status and not the exit code itself. On Linux an exit code of 3
    // arrives as 768, and WEXITSTATUS turns it back into 3. A shell that did not exit normally
    // gives -1, which no exit code can be.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, WithoutItsMessageFileEndsWithANonZeroCode)
{
    const fs::path folder = fs::temp_directory_path() / "sorvex-no-messages";
    fs::create_directories(folder);
    // copy_file throws when its target exists, and an interrupted run may have left the folder
    // behind, so existing copies are overwritten.
    fs::copy_file(SORVEX_PROGRAM_DIR "/sorvex", folder / "sorvex", fs::copy_options::overwrite_existing);
    // The program's shared objects are part of it; only its data is left out.
    for (const auto& entry : fs::directory_iterator(SORVEX_PROGRAM_DIR))
        if (entry.path().extension() == ".so")
            fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
    EXPECT_EQ(RunProgram(folder.string(), ""), kExitNoMessageFile);
    fs::remove_all(folder);
}

}  // namespace

namespace {

TEST_F(Workbench, CheckBoxClickStoresTheSwitchAndCtrlKeysWaitWhileAModalPanelIsUp)
{
    Choose(kBackProp);
    // Looked up by type and window instead of by name. A label has no binding, so that is tested
    // first. The loop does not stop at a match: if the window has several switches, the last one
    // is taken.
    KagParameter* shuffle = nullptr;
    for (auto& r : gKagParameters)
        if (r->binding && r->binding->type == kKaSwitch && r->location == kBackProp) shuffle = r.get();
    ASSERT_NE(shuffle, nullptr);
    // The binding keeps its storage as an untyped pointer; for a kKaSwitch record it points to an
    // int. The test turns whatever value is there, so it does not depend on the default: 0 must
    // become 1, and 1 must become 0.
    const int before = *static_cast<int*>(shuffle->binding->storage);
    pt::click(shuffle->control, {25, 10});
    Drive();
    EXPECT_EQ(*static_cast<int*>(shuffle->binding->storage), !before);
    EXPECT_EQ(plat::get_property(shuffle->control, "state"), !before);

    plat::enable_window(gMainWindow, false);  // as a modal panel does
    plat::set_focus(KagFindParameter("epochs")->control);
    HoldAndPress(plat::key::control, 'L');
    Drive();
    EXPECT_TRUE(KagWindowHandleByName(kBackProp));
    // Enabled again before TearDown, as the end of the panel would do, so the workbench is stopped
    // in its usual state.
    plat::enable_window(gMainWindow, true);
}

TEST_F(Workbench, ButtonClickRunsItsHandlerAndGivesTheButtonBackWhileThePredicateGreysOnlyTheMenuItem)
{
    Choose(kBackProp);
    // No network is loaded: training cannot start, so the window's menu item
    // is greyed; the button inside the open window is never greyed.
    EXPECT_TRUE(plat::is_enabled(KagFindParameter("backprop_train")->control));
    EXPECT_EQ(ItemEnabled(kBackProp), 0);

    Choose("&Statistics/&Training Graph...");
    KagParameter* clear = KagFindParameter("clear_training_graph");
    ASSERT_TRUE(plat::is_window(clear->control));
    pt::click(clear->control, {5, 5});
    Drive();
    // Shows that the click went through the program's handling with this very record, and the next
    // check that the button was not left disabled by it.
    EXPECT_EQ(gLastClickedRecord, clear);
    EXPECT_TRUE(plat::is_enabled(clear->control));
}

TEST(WorkbenchConfig, TheConfigWordNamesTheLayoutFileInTheProgramFolder)
{
    fs::path folder;
    // Only the folder is prepared here, and start-up is called by the test itself, because the
    // layout file must exist before the command line naming it is read.
    PrepareTestProgramFolder("sorvex-workbench-config-", folder);
    {
        std::FILE* f = std::fopen((folder / "test-small.lay").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(
            "# Sorvex v2.1 layout\ndefine epochs\n menu \"&Only/&Window...\"\n prompt \"&Epochs\"\n left 20\n"
            " bottom 20\n width 80\nenddefine\n",
            f);
        std::fclose(f);
    }
    pt::reset({1024, 768});
    ASSERT_EQ(KagStartUp("config test-small.lay"), 0);
    Drive();
    EXPECT_TRUE(KagMenuFind("&Only/&Window..."));
    // The small layout has no Back Propagation window, so the missing path shows that it replaced
    // the usual layout and was not added to it.
    EXPECT_FALSE(KagMenuFind(kBackProp));
    StopTestWorkbench(folder);
}

}  // namespace

namespace {

// Halves are whole numbers: edges at 10 and 31 give 20. A point in the middle hits an item
// whatever its size, so the tests need no fixed pixel places on the menus.
plat::Point Centre(const plat::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST_F(Workbench, ClicksOnTheMenuBarAndItsPopUpOpenTheChosenWindow)
{
    LoadGradientNetwork();  // the item is greyed without a network to train
    const plat::Point item = Centre(pt::menu_bar_item_rect(gMainWindow, BarPosition("&Train")));
    // Runs inside the menu's loop, when the pop-up is already open. An ASSERT that fails here
    // leaves only the lambda, and the test goes on to its own checks.
    pt::answer_modal([](plat::Window) {
        ASSERT_EQ(pt::open_menu_windows().size(), 1u);
        const plat::Window popup = pt::open_menu_windows().front();
        const plat::Point at = Centre(pt::menu_window_item_rect(popup, 0));  // &Back Propagation...
        pt::click(popup, plat::screen_to_client(popup, at));
    });
    pt::click(gMainWindow, plat::screen_to_client(gMainWindow, item));
    Drive();
    EXPECT_TRUE(plat::is_window(KagWindowHandleByName(kBackProp)));
    // A loop that had to be given up would be counted here, so 0 shows that the choice itself
    // ended the menu.
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

TEST_F(Workbench, AControlThatCannotBeMadeClosesItsWindowCleanly)
{
    plat::unregister_class(kMicroScrollClass);  // every spin control now fails
    std::string shown;
    // The box is modal and appears while the window is being built, inside Choose, so its answer
    // has to be waiting before the choice is made.
    pt::answer_modal([&](plat::Window box) {
        shown = pt::message_box_text(box);
        pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
    });
    Choose(kBackProp);
    EXPECT_EQ(shown, MsgText(160));
    EXPECT_FALSE(KagWindowHandleByName(kBackProp));
    // Controls made before the failing one are covered too: no record of the window may keep a
    // handle once the half-built window has been taken down.
    for (auto& r : gKagParameters) {
        if (r->location != kBackProp) continue;
        EXPECT_FALSE(r->control) << (r->binding ? r->binding->name : "label");
    }
    EXPECT_TRUE(plat::child_windows(gMdiClient).empty());
    // Brings back the class removed above. Classes belong to the whole process, so without this
    // the second opening, and later windows with spin controls, would fail as well.
    KagRegisterCustomControls();
    Choose(kBackProp);
    EXPECT_TRUE(plat::is_window(KagWindowHandleByName(kBackProp)));
}

}  // namespace

namespace {

TEST(FaultHandlers, AFaultWritesItsMessageAndEndsTheProgramWithItsOwnCode)
{
    // In this style the test program is started again for each child, so the fault happens in a
    // fresh process and not in a copy of one that may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(MsgLoadFileFrom(SORVEX_PROGRAM_DIR "/qnn.msg"), 1);
    // The texts are built before any fault, because a signal handler may call very little: loading
    // or formatting a message there could itself fail or hang.
    KagPrepareFaultTexts();
    // The handlers are installed inside the statement and so only in the child. ExitedWithCode
    // wants a normal exit with the program's own number, 129 here and 128 for the arithmetic
    // fault; a child killed by the signal would not pass.
    EXPECT_EXIT(
        {
            KagInstallFaultHandlers();
            std::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(129), "^A memory-access fault occurred; .*Save your work under a new name\\.\n$");
    EXPECT_EXIT(
        {
            KagInstallFaultHandlers();
            std::raise(SIGFPE);
        },
        ::testing::ExitedWithCode(128), "^An arithmetic fault occurred \\(overflow, .*Results may be wrong\\.\n$");
}

}  // namespace

namespace {

TEST_F(Workbench, AWindowOpensWhereThePositionFileLastPutItAndItsPlaceIsKeptAtExit)
{
    // The place is stored before the window is opened, since it is looked up on opening. Width and
    // height are those of the client area, as the checks below show.
    KagStoreWindowPlace({kBackProp, kWindowMdiChild, 30, 40, 320, 210});
    Choose(kBackProp);
    const plat::Window w = KagWindowHandleByName(kBackProp);
    ASSERT_TRUE(plat::is_window(w));
    EXPECT_EQ(plat::get_client_rect(w).width(), 320);
    EXPECT_EQ(plat::get_client_rect(w).height(), 210);
    const plat::Rect outer = plat::get_window_rect(w), client = plat::get_window_rect(gMdiClient);
    // The stored place counts from a point 2 pixels inside the MDI client's outer rectangle: with
    // that rectangle starting at 100, a window stored at 30 has its left edge at 132.
    EXPECT_EQ(outer.left - client.left - 2, 30);
    EXPECT_EQ(outer.top - client.top - 2, 40);

    // The user moves it and closes it; the place goes to the file at exit.
    plat::move_window(w, 50, 60, outer.width(), outer.height(), true);
    const plat::Rect moved = plat::get_window_rect(w);
    KagCloseWindow(w);
    // The window is already closed by now, so its place must have been remembered on closing. This
    // switch has the shutdown write the places to the file.
    gWinposAutostore = 1;
    ShutdownApplication();
    Drive();
    // With the tables emptied, a place found after the read can only have come from the file.
    gKagParameters.clear();
    gWindowPlaces.clear();
    ASSERT_EQ(ReadWindowPositions(gPositionFile), 1);
    const KagWindowPlace* kept = KagFindWindowPlace(kBackProp);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->x, moved.left - client.left - 2);
    // The move kept the outer size, so the client width saved is still the 320 it was opened with.
    EXPECT_EQ(kept->width, 320);
    ASSERT_EQ(KagStartUp(""), 0);  // for TearDown
    Drive();
}

}  // namespace

namespace {

const char* const kDataWindows[] = {"&Train/&Back Propagation...", "&Train/Stopping &Conditions...",
                                    "&Train/&Weight Initialisation...", "&Patterns/&Counts..."};

TEST_F(Workbench, MinimiseAllAndRestoreAllTakeEveryWindowOnce)
{
    std::vector<plat::Window> windows;
    for (const char* path : kDataWindows) {
        Choose(path);
        windows.push_back(KagWindowHandleByName(path));
        ASSERT_TRUE(plat::is_window(windows.back())) << path;
    }
    Choose("&Window/&Minimise All");
    // The handles were collected while opening, so each window is checked by itself after every
    // command, and after Close All they can still be asked whether they exist.
    for (plat::Window w : windows) EXPECT_TRUE(plat::is_minimised(w));
    Choose("&Window/&Restore All");
    for (plat::Window w : windows) EXPECT_FALSE(plat::is_minimised(w));
    Choose("&Window/C&lose All");
    for (plat::Window w : windows) EXPECT_FALSE(plat::is_window(w));
}

// A window that records the edit messages it is sent.
std::vector<unsigned> gEditMessages;
plat::Result EditRecorder(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp)
{
    // One range test is enough only while the edit messages have neighbouring numbers from cut to
    // undo. Each message is still passed on, so the window otherwise behaves like a plain one.
    if (m >= plat::msg::cut && m <= plat::msg::undo) gEditMessages.push_back(m);
    return plat::default_window_proc(w, m, wp, lp);
}

TEST_F(Workbench, EditCommandsGoToTheWindowWithTheFocusAndNowhereWithoutOne)
{
    plat::WindowClass wc;
    wc.name = "EditRecorder";
    wc.procedure = EditRecorder;
    ASSERT_TRUE(plat::register_class(wc));
    plat::WindowSpec spec;
    spec.class_name = "EditRecorder";
    spec.style = plat::style_child | plat::style_visible;
    spec.width = spec.height = 20;
    spec.parent = gMainWindow;
    const plat::Window field = plat::create_window(spec);
    gEditMessages.clear();
    plat::set_focus(field);
    // The expected list has the same order as these paths, so a command that sends the wrong
    // message, none or two is noticed.
    for (const char* path : {"&Edit/Cu&t", "&Edit/&Copy", "&Edit/&Paste", "&Edit/C&lear", "&Edit/&Undo"}) Choose(path);
    EXPECT_EQ(gEditMessages, (std::vector<unsigned>{plat::msg::cut, plat::msg::copy, plat::msg::paste, plat::msg::clear,
                                                    plat::msg::undo}));
    // With no window in focus the command has no target, and it must not fall back on the one that
    // had the focus last.
    plat::set_focus({});
    gEditMessages.clear();
    EditCopy(nullptr);
    EXPECT_TRUE(gEditMessages.empty());
}

const char* const kTrainingGraph = "&Statistics/&Training Graph...";

TEST_F(Workbench, AfterANetworkIsLoadedItsToolButtonsAndMenuItemsAreEnabledAndGreyedAgainWhenItGoes)
{
    KagParameter* graphTool = KagFindParameter("tool_graph");
    EXPECT_FALSE(plat::is_enabled(graphTool->control));
    EXPECT_EQ(ItemEnabled(kBackProp), 0);
    EXPECT_EQ(ItemEnabled(kTrainingGraph), 0);
    LoadGradientNetwork();
    EXPECT_TRUE(plat::is_enabled(graphTool->control));
    EXPECT_EQ(ItemEnabled(kBackProp), 1);
    EXPECT_EQ(ItemEnabled(kTrainingGraph), 1);
    // Taking the network away changes no control by itself either; the refresh has to follow here
    // as it does after loading.
    gCurrentNetwork.reset();
    KagRefreshAllControls();
    EXPECT_FALSE(plat::is_enabled(graphTool->control));
    EXPECT_EQ(ItemEnabled(kBackProp), 0);
}

TEST_F(Workbench, TheRefreshShowsStoredValuesAgainWithoutStoringTheShortenedText)
{
    Choose(kBackProp);
    KagParameter* eta = KagFindParameter("start_eta");
    // A third is stored whole but shown with four decimals. If leaving the field stored its text,
    // gStartEta would become 0.3333, which the exact comparison further down would catch.
    gStartEta = 1.0 / 3.0;
    KagRefreshAllControls();
    EXPECT_EQ(plat::get_window_text(eta->control), "0.3333");
    // Leaving the field as shown keeps the stored value whole.
    plat::set_focus(eta->control);
    plat::set_focus(KagFindParameter("epochs")->control);
    Drive();
    EXPECT_EQ(gStartEta, 1.0 / 3.0);

    KagParameter* shuffle = nullptr;
    for (auto& r : gKagParameters)
        if (r->binding && r->binding->type == kKaSwitch && r->location == kBackProp) shuffle = r.get();
    ASSERT_NE(shuffle, nullptr);
    *static_cast<int*>(shuffle->binding->storage) = 0;
    // Display and storage are made to differ on purpose. The refresh has to go from storage to
    // display, so the box returns to 0 and the stored switch is not turned on.
    plat::set_property(shuffle->control, "state", 1);  // shows "on" while off is stored
    KagRefreshAllControls();
    EXPECT_EQ(plat::get_property(shuffle->control, "state"), 0);
}

TEST_F(Workbench, AResizedFrameKeepsItsToolBandAndStatusBarAndAResizedWindowPlacesItsGraphByItsAnchors)
{
    plat::move_window(gMainWindow, 0, 0, 900, 640, true);
    Drive();
    const plat::Rect frame = plat::get_client_rect(gMainWindow);
    const plat::Rect mdi = plat::get_window_rect(gMdiClient);
    const plat::Point corner = plat::screen_to_client(gMainWindow, {mdi.left, mdi.top});
    // 900 pixels are too few for the whole tool strip: it takes a second row.
    const int band = kToolBandHeight + (KagToolStripLayout(frame.width()).rows - 1) * kToolRowPitch;
    EXPECT_EQ(band, kToolBandHeight + kToolRowPitch);
    EXPECT_EQ(corner.x, 2);
    EXPECT_EQ(corner.y, band);
    EXPECT_EQ(mdi.width(), frame.width() - 2);
    // The client starts at the band's lower edge and ends 2 pixels above the status bar. Across,
    // it starts at 2 and is 2 narrower than the frame, so it reaches the right edge.
    EXPECT_EQ(mdi.height(), frame.height() - band - 2 - gStatusBarHeight);
    const plat::Rect bar = plat::get_window_rect(gStatusBar);
    EXPECT_EQ(plat::screen_to_client(gMainWindow, {bar.left, bar.top}).y, frame.height() - gStatusBarHeight);
    EXPECT_EQ(bar.width(), frame.width());

    // The graph view places itself through its placer; here one that records.
    static KagParameter* placed = nullptr;
    // Static, because the placer's lambda captures nothing and can only reach variables that are
    // not on the test's stack.
    static KagViewPlace at;
    // Placers are held per control type for the whole process, so the earlier one is kept and put
    // back at the end.
    const KagViewPlacer before = KagViewPlacerOf(kKaGraph);
    KagSetViewPlacer(kKaGraph, [](KagParameter* r, const KagViewPlace& p) { placed = r, at = p; });
    LoadGradientNetwork();
    Choose(kTrainingGraph);
    const plat::Window w = KagWindowHandleByName(kTrainingGraph);
    ASSERT_TRUE(plat::is_window(w));
    KagParameter* clear = KagFindParameter("clear_training_graph");
    const plat::Rect buttonBefore = plat::get_window_rect(clear->control);
    const plat::Rect outer = plat::get_window_rect(w);
    plat::move_window(w, 10, 10, outer.width() + 120, outer.height() + 80, true);
    Drive();
    const plat::Rect client = plat::get_client_rect(w);
    EXPECT_EQ(placed, KagFindParameter("training_graph"));
    EXPECT_EQ(at.x, KagUnitsX(10));
    EXPECT_EQ(at.y, KagUnitsY(30));
    // The graph keeps 10 units free on the left and on the right. Downwards it starts at 30 units
    // and ends 10 above the bottom: the -10 is an anchor counted from the lower edge. If a unit
    // were one pixel, a client height of 300 would leave 260.
    EXPECT_EQ(at.width, client.width() - 2 * KagUnitsX(10));
    EXPECT_EQ(at.height, client.height() + KagUnitsY(-10) - KagUnitsY(30));
    // A button stays where the GUI definition put it.
    const plat::Rect buttonAfter = plat::get_window_rect(clear->control);
    // The window itself was moved to (10, 10), so the button's place is compared relative to its
    // window and not on the screen.
    EXPECT_EQ(buttonAfter.left - plat::get_window_rect(w).left, buttonBefore.left - outer.left);
    EXPECT_EQ(buttonAfter.width(), buttonBefore.width());
    KagSetViewPlacer(kKaGraph, before);
}

TEST_F(Workbench, F1OnAFieldShowsItsHelpTopicAndOnTheFrameTheContents)
{
    Choose(kBackProp);
    KagParameter* epochs = KagFindParameter("epochs");
    plat::set_focus(epochs->control);
    pt::key(epochs->control, plat::key::f1);
    Drive();
    EXPECT_TRUE(plat::help_state().open);
    EXPECT_EQ(plat::help_state().topic, epochs->helpTopic);
    // The first check only says that topic and record agree; this one pins the number itself, so
    // the two cannot be wrong together.
    EXPECT_EQ(epochs->helpTopic, 20);
    plat::set_focus(gMainWindow);
    pt::key(gMainWindow, plat::key::f1);
    Drive();
    EXPECT_EQ(plat::help_state().topic, 1);  // the contents of qnn.hlp
}

TEST_F(Workbench, TheContextHelpButtonTurnsTheNextClickIntoHelpAboutTheControlClicked)
{
    Choose(kBackProp);
    KagParameter* epochs = KagFindParameter("epochs");
    // The button ends the tool strip, on a frame wide enough to show it.
    plat::move_window(gMainWindow, 0, 0, 1024, 768, true);
    Drive();
    KagParameter* help = KagFindParameter("tool_help");
    ASSERT_NE(help, nullptr);
    const plat::Window button = help->control;
    ASSERT_TRUE(plat::is_window(button));
    EXPECT_EQ(plat::get_class_name(button), kWhatifClass);
    pt::click(button, {5, 5});
    Drive();
    // Holding the capture is how the button gets the next click although it falls on another
    // control; giving it up afterwards ends help mode after a single question.
    EXPECT_EQ(plat::get_capture(), button);  // help mode: the button keeps the mouse
    pt::click(epochs->control, {5, 5});
    Drive();
    EXPECT_NE(plat::get_capture(), button);
    EXPECT_TRUE(plat::help_state().open);
    EXPECT_EQ(plat::help_state().topic, 20);

    // A control without a help topic gives none, and says so.
    LoadGradientNetwork();  // so that the tool button takes the click
    std::string shown;
    // The box comes up while the second click is handled, so its answer is queued before either
    // click is made.
    pt::answer_modal([&](plat::Window box) {
        shown = pt::message_box_text(box);
        pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
    });
    pt::click(button, {5, 5});
    pt::click(KagFindParameter("tool_bp")->control, {5, 5});
    Drive();
    EXPECT_NE(shown.find(MsgText(192)), std::string::npos) << shown;
    EXPECT_NE(gLastClickedRecord, KagFindParameter("tool_bp")) << "the click asked for help and ran nothing";
}

// Set to 0 by the test before use; CountLaunch stands in for the real start of the package, so no
// other program is run.
int gLaunches = 0;
int CountLaunch(KaParameter*)
{
    ++gLaunches;
    return 0;
}

TEST_F(Workbench, TwoClicksOnTheEmptyMdiClientWithin350MillisecondsStartTheStatisticsPackage)
{
    // The entry with null fields ends the table, as there is no count to go with it. The table
    // lives on the test's stack, so gBindingTable has to point back to the saved one before the
    // test returns.
    KaParameter table[] = {{"tool_module", nullptr, CountLaunch, kKaToolButton, nullptr},
                           {nullptr, nullptr, nullptr, 0, nullptr}};
    KaParameter* saved = gBindingTable;
    gBindingTable = table;
    gLaunches = 0;
    // The width is needed for the last pair of clicks: at width - 10, the point 24 further on is
    // width + 14 and so past the edge.
    const plat::Rect client = plat::get_client_rect(gMdiClient);
    pt::click(gMdiClient, {100, 100});
    pt::advance(100);
    pt::click(gMdiClient, {100, 100});
    Drive();
    EXPECT_EQ(gLaunches, 1);
    // Keeps the next click from pairing with the double click just made; the same pause comes
    // again before the last pair.
    pt::advance(400);
    pt::click(gMdiClient, {100, 100});
    pt::advance(400);  // too late for a double click
    pt::click(gMdiClient, {100, 100});
    Drive();
    EXPECT_EQ(gLaunches, 1);
    pt::advance(400);
    // Too near the right edge: the point 24 pixels further lies off the client.
    pt::click(gMdiClient, {client.width() - 10, 100});
    pt::click(gMdiClient, {client.width() - 10, 100});
    Drive();
    EXPECT_EQ(gLaunches, 1);
    gBindingTable = saved;
}

TEST_F(Workbench, ToolButtonsAndCheckBoxesShowTheirIcons)
{
    KagParameter* tool = KagFindParameter("tool_graph");
    const plat::Colour red = plat::rgb(0xc0, 0, 0), grey = plat::rgb(0x80, 0x80, 0x80);
    // The graph's red curve starts at (6, 6): grey on the disabled look.
    EXPECT_EQ(pt::client_pixel(tool->control, {6, 6}), grey);
    LoadGradientNetwork();
    Drive();
    EXPECT_EQ(pt::client_pixel(tool->control, {6, 6}), red);
    EXPECT_EQ(pt::client_pixel(tool->control, {0, 0}), plat::rgb(255, 255, 255));
    pt::press(tool->control, {5, 5});
    Drive();
    // The curve's start moves from (6, 6) to (7, 7), one pixel each way, and the corner at (0, 0)
    // turns from white to black.
    EXPECT_EQ(pt::client_pixel(tool->control, {7, 7}), red);  // pressed: the face moves down and right
    EXPECT_EQ(pt::client_pixel(tool->control, {0, 0}), plat::rgb(0, 0, 0));
    // Letting go outside the button ends the press without running its command, so no graph window
    // opens over what follows.
    pt::move_pointer(tool->control, {60, 60});
    pt::release(tool->control, {60, 60});
    Drive();

    Choose(kBackProp);
    KagParameter* shuffle = nullptr;
    for (auto& r : gKagParameters)
        if (r->binding && r->binding->type == kKaSwitch && r->location == kBackProp) shuffle = r.get();
    ASSERT_NE(shuffle, nullptr);
    // The box is found from the control's lower edge: its row 7 lies at H - 17 + 7, so a control
    // 20 pixels high is read at y = 10.
    const int H = plat::get_client_rect(shuffle->control).height();
    *static_cast<int*>(shuffle->binding->storage) = 1;
    KagRefreshAllControls();
    Drive();
    // The tick of "checkon" crosses the box's middle; "checkoff" is white there.
    EXPECT_EQ(pt::client_pixel(shuffle->control, {4, H - 17 + 7}), plat::rgb(0, 0, 0));
    *static_cast<int*>(shuffle->binding->storage) = 0;
    // The switch is changed in storage only, so it is the refresh that makes the box draw its
    // other picture.
    KagRefreshAllControls();
    Drive();
    EXPECT_EQ(pt::client_pixel(shuffle->control, {4, H - 17 + 7}), plat::rgb(255, 255, 255));
    EXPECT_EQ(KagLoadAccelerators("TestAcc").size(), 35u);
    EXPECT_TRUE(KagLoadAccelerators("NoSuchTable").empty());
    // The program's own cursors are pictures of their own; an unknown name gives the arrow.
    const plat::Cursor arrow = plat::stock_cursor(plat::StockCursor::arrow);
    // Ids are compared with the stock arrow's because the arrow is what an unknown name gives; a
    // picture that failed to load would show up as equal.
    EXPECT_NE(KagLoadCursor("SpreadCursor").id, arrow.id);
    EXPECT_NE(KagLoadCursor("HelpCursor").id, arrow.id);
    EXPECT_EQ(KagLoadCursor("NoSuchCursor").id, arrow.id);
}

}  // namespace

namespace {

TEST_F(Workbench, TheLongNamePanelIsAModalWindowAnsweredByItsButtonsAndItsCloseBoxCancels)
{
    // Each case has a way of answering, the value the call must return and what must be left in
    // gBadNomDisplay: ticking the box and pressing OK turns it to 0, and the other answers leave
    // it at 1.
    struct Case {
        const char* what;
        std::function<void()> answer;
        int result;
        int showAgain;
    } cases[] = {
        {"OK",
         [] {
             pt::click(KagFindParameter("longvar_ok")->control, {5, 5});
         },
         1, 1},
        {"box ticked, then OK",
         [] {
             pt::click(KagFindParameter("longvar_suppress")->control, {25, 10});
             pt::click(KagFindParameter("longvar_ok")->control, {5, 5});
         },
         1, 0},
        {"Cancel",
         [] {
             pt::click(KagFindParameter("longvar_cancel")->control, {5, 5});
         },
         0, 1},
        {"close box", [] { plat::send_message(KagWindowHandleByName(":Long Var"), plat::msg::close); }, 0, 1},
    };
    for (const Case& c : cases) {
        // Set again for every case, because the case with the ticked box leaves 0 behind.
        gBadNomDisplay = 1;
        bool modalWhileOpen = false, optionsHidden = false;
        // LongVarAskImport returns only once the panel has been answered, so what is true while it
        // is open has to be noted in here, before the answer closes it, and is checked afterwards.
        pt::answer_modal([&](plat::Window) {
            modalWhileOpen = !plat::is_enabled(gMainWindow);
            optionsHidden = !plat::is_visible(KagFindParameter("longvar_options")->control);
            c.answer();
        });
        EXPECT_EQ(LongVarAskImport(), c.result) << c.what;
        EXPECT_EQ(gBadNomDisplay, c.showAgain) << c.what;
        EXPECT_TRUE(modalWhileOpen) << c.what;
        EXPECT_TRUE(optionsHidden) << c.what;
        EXPECT_FALSE(KagWindowHandleByName(":Long Var")) << c.what;
        // The frame was disabled while the panel was up. Had any of the answers, the close box
        // included, failed to enable it again, the program would take no more input.
        EXPECT_TRUE(plat::is_enabled(gMainWindow)) << c.what;
        EXPECT_EQ(KagFindParameter("longvar_message")->helpTopic, 90);
    }
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

}  // namespace
