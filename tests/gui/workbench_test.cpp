#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/messages.h"
#include "engine/report.h"
#include "engine/training_params.h"
#include "gui/control_factory.h"
#include "gui/custom_controls.h"
#include "gui/event_road.h"
#include "gui/frame_commands.h"
#include "gui/kag_parameter.h"
#include "gui/mdi_calls.h"
#include "gui/menu_tree.h"
#include "gui/registry_settings.h"
#include "gui/startup.h"
#include "gui/status_bar.h"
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
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/test_workbench.h"

namespace {

namespace pt = plat::testing;
namespace fs = std::filesystem;

const char* const kBackProp = "&Train/&Back Propagation...";

// A key pressed while a modifier is held.
void HoldAndPress(unsigned modifier, unsigned key)
{
    pt::key_down(modifier);
    pt::key_down(key);
    pt::key_up(key);
    pt::key_up(modifier);
}

void Drive() { DriveWorkbench(); }

// The real workbench started on a headless screen from the data files beside
// the test program (the build puts them there, as beside the workbench).
class Workbench : public ::testing::Test {
protected:
    // Each test's workbench has a program folder and registry of its own, so
    // what one leaves at exit (window places, settings) never reaches another.
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-workbench-", folder), 0); }
    void TearDown() override { StopTestWorkbench(folder); }
    fs::path folder;
    // Where a menu lies on the menu bar, or -1.
    static int BarPosition(const std::string& name)
    {
        const plat::Menu bar = plat::get_menu(gMainWindow);
        for (int i = 0; i < plat::menu_item_count(bar); ++i) {
            plat::MenuItem item;
            if (plat::get_menu_item(bar, i, item) && item.text == name) return i;
        }
        return -1;
    }
    static plat::Menu Popup(const std::string& name)
    {
        const int at = BarPosition(name);
        plat::MenuItem item;
        return at >= 0 && plat::get_menu_item(plat::get_menu(gMainWindow), at, item) ? item.popup : plat::Menu{};
    }
    // Chooses a menu item as the user would: the command its id carries.
    static void Choose(const std::string& path)
    {
        KagMenuNode* node = KagMenuFind(path);
        ASSERT_NE(node, nullptr) << path;
        plat::post_message(gMainWindow, plat::msg::command, plat::make_param(unsigned(node->id), 0), 0);
        Drive();
    }
};

TEST_F(Workbench, StartsWithFrameMenusToolStripStatusBarAndMdiClient)
{
    EXPECT_EQ(plat::get_class_name(gMainWindow), kFrameClass);
    EXPECT_EQ(plat::get_window_text(gMainWindow), MsgText(4033));
    EXPECT_TRUE(Popup("&Train"));
    EXPECT_TRUE(Popup("&Statistics"));
    plat::MenuItem item;
    ASSERT_TRUE(plat::get_menu_item(Popup("&Train"), 0, item));
    EXPECT_EQ(item.text, "&Back Propagation...");
    for (const char* tool : {"tool_bp", "tool_graph", "tool_best"}) {
        KagParameter* r = KagFindParameter(tool);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(plat::is_window(r->control)) << tool;
        EXPECT_EQ(plat::get_parent(r->control), gMainWindow);
    }
    EXPECT_TRUE(StatusBarExists());
    EXPECT_TRUE(plat::is_window(gMdiClient));
    // The tool band of 25 pixels lies above the MDI client, the status bar below it.
    EXPECT_EQ(plat::screen_to_client(gMainWindow, {plat::get_window_rect(gMdiClient).left, plat::get_window_rect(gMdiClient).top}).y, 25);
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
    ASSERT_TRUE(plat::is_window(epochs->control));
    EXPECT_EQ(plat::get_parent(epochs->control), w);
    KagWindowExtent(kBackProp, width, height);
    EXPECT_EQ(plat::get_client_rect(w).width(), width);
    EXPECT_EQ(plat::get_client_rect(w).height(), height);
    // Every control, spin buttons included, lies inside the window.
    for (plat::Window c : plat::child_windows(w)) {
        if (c == KagFindWindowEntry(kBackProp)->background) continue;
        const plat::Point right = plat::screen_to_client(w, {plat::get_window_rect(c).right, plat::get_window_rect(c).bottom});
        EXPECT_LE(right.x, width) << plat::get_class_name(c) << " " << plat::get_window_text(c);
        EXPECT_LE(right.y, height) << plat::get_class_name(c) << " " << plat::get_window_text(c);
    }
    // Choosing it again raises the same window.
    Choose(kBackProp);
    EXPECT_EQ(KagWindowHandleByName(kBackProp), w);
    plat::send_message(w, plat::msg::close);
    Drive();
    EXPECT_FALSE(plat::is_window(w));
    EXPECT_FALSE(epochs->control);
    EXPECT_FALSE(KagWindowHandleByName(kBackProp));
    Choose(kBackProp);
    EXPECT_TRUE(plat::is_window(KagFindParameter("epochs")->control));
    EXPECT_TRUE(pt::save_screen_png(SORVEX_PROGRAM_DIR "/artifacts/workbench-backprop.png"));
}

TEST_F(Workbench, ToolButtonClickOpensTheWindowOfItsMenuPath)
{
    KagParameter* tool = KagFindParameter("tool_graph");
    pt::click(tool->control, {5, 5});
    Drive();
    EXPECT_TRUE(plat::is_window(KagWindowHandleByName("&Statistics/&Training Graph...")));
    // The click protocol gives the button back enabled.
    EXPECT_TRUE(plat::is_enabled(tool->control));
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
    plat::edit::select_all(epochs->control);
    pt::type_text(epochs->control, "250");
    pt::key(epochs->control, plat::key::enter);
    Drive();
    EXPECT_EQ(gEpochs, 250);
    pt::key(epochs->control, plat::key::tab);
    Drive();
    EXPECT_EQ(plat::get_focus(), KagFindParameter("start_eta")->control);
}

TEST_F(Workbench, AltHotKeyPressesTheControlOfItsWindowAndTheNextAltStillReachesTheMenu)
{
    Choose(kBackProp);
    KagParameter* epochs = KagFindParameter("epochs");
    plat::set_focus(KagFindParameter("start_eta")->control);
    Drive();
    HoldAndPress(plat::key::alt, 'E');
    Drive();
    EXPECT_EQ(plat::get_focus(), epochs->control);
    EXPECT_EQ(gHotKeyHandled, 0);
}

TEST_F(Workbench, CtrlLClosesTheOpenWindows)
{
    Choose(kBackProp);
    plat::set_focus(KagFindParameter("epochs")->control);
    HoldAndPress(plat::key::control, 'L');
    Drive();
    EXPECT_FALSE(KagWindowHandleByName(kBackProp));
}

TEST_F(Workbench, ShutdownEndsTheLoopAndRemovesTheTemporaryFiles)
{
    const std::string a = gNetbankWorkFile, b = gKryTempNetbankFile;
    ASSERT_TRUE(fs::exists(a));
    ASSERT_TRUE(fs::exists(b));
    ExitCommand();
    int code = -1;
    Drive();
    EXPECT_TRUE(pt::quit_posted(&code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
}

TEST_F(Workbench, LogoffEndsTheWorkbenchAsTheExitCommandDoes)
{
    const std::string work = gNetbankWorkFile;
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
    for (const auto& c : cases) EXPECT_EQ(KagSplitCommandLine(c.line), c.words) << c.line;
}

class MenuTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        pt::reset();
        plat::close_screen();  // no screen: messages go to the sink
        KagMenuFreeAll();
        MsgLoadFileFrom(SORVEX_PROGRAM_DIR "/qnn.msg");
    }
    void TearDown() override { KagMenuFreeAll(); }
    SinkRecorder sink;
};

TEST_F(MenuTree, PathsShareTheirMenusInOrderAndCompareWholeCaseSensitiveTexts)
{
    KagMenuNode* open = KagMenuFindOrCreate("&File/&Open");
    KagMenuNode* save = KagMenuFindOrCreate("&File/&Save");
    ASSERT_NE(gMenuRoot, nullptr);
    EXPECT_EQ(gMenuRoot->name, "&File");
    EXPECT_EQ(gMenuRoot->child, open);
    EXPECT_EQ(open->next, save);
    EXPECT_EQ(KagMenuFind("&File/&open"), nullptr);
    EXPECT_EQ(KagMenuFind("&File/&Save"), save);
    EXPECT_EQ(KagMenuPathComponent("&Tools/A\\B", 1), "A/B");
    EXPECT_EQ(KagMenuNodeById(save->id), save);
}

TEST_F(MenuTree, MoreNodesThanTheTableHoldsAreRefusedWithAMessage)
{
    for (int i = 0; i < kMenuNodeLimit + 5; ++i) KagMenuFindOrCreate("&Many/Item" + std::to_string(i));
    EXPECT_EQ(gMenuTableFull, 1);
    EXPECT_EQ(KagMenuNodeById(kMenuNodeLimit), nullptr);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, MsgText(341));
}

// The real program, started as the user starts it.
int RunProgram(const std::string& folder, const std::string& args)
{
    const std::string command = "cd '" + folder + "' && SORVEX_SCREEN=headless SORVEX_REGISTRY=registry ./sorvex " + args +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, WithoutItsMessageFileEndsWithANonZeroCode)
{
    const fs::path folder = fs::temp_directory_path() / "sorvex-no-messages";
    fs::create_directories(folder);
    fs::copy_file(SORVEX_PROGRAM_DIR "/sorvex", folder / "sorvex", fs::copy_options::overwrite_existing);
    EXPECT_EQ(RunProgram(folder.string(), ""), kExitNoMessageFile);
    fs::remove_all(folder);
}

}  // namespace

namespace {

TEST_F(Workbench, CheckBoxClickStoresTheSwitchAndCtrlKeysWaitWhileAModalPanelIsUp)
{
    Choose(kBackProp);
    KagParameter* shuffle = nullptr;
    for (auto& r : gKagParameters)
        if (r->binding && r->binding->type == kKaSwitch && r->location == kBackProp) shuffle = r.get();
    ASSERT_NE(shuffle, nullptr);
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
    plat::enable_window(gMainWindow, true);
}

TEST_F(Workbench, ButtonClickRunsItsHandlerAndGivesTheButtonBackWhileAButtonItsPredicateRefusesStaysGrey)
{
    Choose(kBackProp);
    // No network is loaded: training cannot start, so its button is greyed.
    EXPECT_FALSE(plat::is_enabled(KagFindParameter("backprop_train")->control));

    Choose("&Statistics/&Training Graph...");
    KagParameter* clear = KagFindParameter("clear_training_graph");
    ASSERT_TRUE(plat::is_window(clear->control));
    pt::click(clear->control, {5, 5});
    Drive();
    EXPECT_EQ(gLastClickedRecord, clear);
    EXPECT_TRUE(plat::is_enabled(clear->control));
}

TEST(WorkbenchConfig, TheConfigWordNamesTheLayoutFileInTheProgramFolder)
{
    const fs::path lay = fs::path(SORVEX_PROGRAM_DIR) / "test-small.lay";
    {
        std::FILE* f = std::fopen(lay.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("# Sorvex v2.1 layout\ndefine epochs\n menu \"&Only/&Window...\"\n prompt \"&Epochs\"\n left 20\n"
                   " bottom 20\n width 80\nenddefine\n",
                   f);
        std::fclose(f);
    }
    pt::reset({1024, 768});
    ASSERT_EQ(KagStartUp("config test-small.lay"), 0);
    Drive();
    EXPECT_TRUE(KagMenuFind("&Only/&Window..."));
    EXPECT_FALSE(KagMenuFind(kBackProp));
    ShutdownApplication();
    Drive();
    fs::remove(lay);
}

}  // namespace

namespace {

plat::Point Centre(const plat::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST_F(Workbench, ClicksOnTheMenuBarAndItsPopUpOpenTheChosenWindow)
{
    const plat::Point item = Centre(pt::menu_bar_item_rect(gMainWindow, BarPosition("&Train")));
    pt::answer_modal([](plat::Window) {
        ASSERT_EQ(pt::open_menu_windows().size(), 1u);
        const plat::Window popup = pt::open_menu_windows().front();
        const plat::Point at = Centre(pt::menu_window_item_rect(popup, 0));  // &Back Propagation...
        pt::click(popup, plat::screen_to_client(popup, at));
    });
    pt::click(gMainWindow, plat::screen_to_client(gMainWindow, item));
    Drive();
    EXPECT_TRUE(plat::is_window(KagWindowHandleByName(kBackProp)));
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
}

TEST_F(Workbench, AControlThatCannotBeMadeClosesItsWindowCleanly)
{
    plat::unregister_class(kMicroScrollClass);  // every spin control now fails
    std::string shown;
    pt::answer_modal([&](plat::Window box) {
        shown = pt::message_box_text(box);
        pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
    });
    Choose(kBackProp);
    EXPECT_EQ(shown, MsgText(160));
    EXPECT_FALSE(KagWindowHandleByName(kBackProp));
    for (auto& r : gKagParameters) {
        if (r->location != kBackProp) continue;
        EXPECT_FALSE(r->control) << (r->binding ? r->binding->name : "label");
    }
    EXPECT_TRUE(plat::child_windows(gMdiClient).empty());
    KagRegisterCustomControls();
    Choose(kBackProp);
    EXPECT_TRUE(plat::is_window(KagWindowHandleByName(kBackProp)));
}

}  // namespace

namespace {

TEST(FaultHandlers, AFaultEndsTheProgramWithItsOwnCodeInsteadOfReportingFromTheHandler)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            KagInstallFaultHandlers();
            std::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(129), "");
    EXPECT_EXIT(
        {
            KagInstallFaultHandlers();
            std::raise(SIGFPE);
        },
        ::testing::ExitedWithCode(128), "");
}

}  // namespace

namespace {

TEST_F(Workbench, AWindowOpensWhereThePositionFileLastPutItAndItsPlaceIsKeptAtExit)
{
    KagStoreWindowPlace({kBackProp, kWindowMdiChild, 30, 40, 320, 210});
    Choose(kBackProp);
    const plat::Window w = KagWindowHandleByName(kBackProp);
    ASSERT_TRUE(plat::is_window(w));
    EXPECT_EQ(plat::get_client_rect(w).width(), 320);
    EXPECT_EQ(plat::get_client_rect(w).height(), 210);
    const plat::Rect outer = plat::get_window_rect(w), client = plat::get_window_rect(gMdiClient);
    EXPECT_EQ(outer.left - client.left - 2, 30);
    EXPECT_EQ(outer.top - client.top - 2, 40);

    // The user moves it and closes it; the place goes to the file at exit.
    plat::move_window(w, 50, 60, outer.width(), outer.height(), true);
    const plat::Rect moved = plat::get_window_rect(w);
    KagCloseWindow(w);
    gWinposAutostore = 1;
    ShutdownApplication();
    Drive();
    gKagParameters.clear();
    gWindowPlaces.clear();
    ASSERT_EQ(ReadWindowPositions(gPositionFile), 1);
    const KagWindowPlace* kept = KagFindWindowPlace(kBackProp);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->x, moved.left - client.left - 2);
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
    for (const char* path : {"&Edit/Cu&t", "&Edit/&Copy", "&Edit/&Paste", "&Edit/C&lear", "&Edit/&Undo"}) Choose(path);
    EXPECT_EQ(gEditMessages, (std::vector<unsigned>{plat::msg::cut, plat::msg::copy, plat::msg::paste, plat::msg::clear,
                                                    plat::msg::undo}));
    plat::set_focus({});
    gEditMessages.clear();
    EditCopy(nullptr);
    EXPECT_TRUE(gEditMessages.empty());
}

}  // namespace
