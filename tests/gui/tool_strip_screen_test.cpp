// The frame's tool strip in the running workbench: every button shows a face,
// none covers another, each is greyed by the predicate of its command, and a
// click opens the window of the menu path it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "documents/network_commands.h"
#include "engine/core/messages.h"
#include "engine/network/conversion_tables.h"
#include "engine/network/network.h"
#include "files/netbank_index.h"
#include "gui/binding_table.h"
#include "gui/kag_parameter.h"
#include "gui/menu_tree.h"
#include "gui/pumps.h"
#include "gui/refresh.h"
#include "gui/tool_strip.h"
#include "gui/window_list.h"
#include "platform/dialogs/message_box.h"
#include "platform/screen.h"
#include "platform/services/registry.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/net_builder.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/test_workbench.h"
#include "views/shell_window.h"

namespace {

namespace pt = plat::testing;
namespace fs = std::filesystem;

// The tool buttons a user sees on the frame (the package's is hidden here,
// where no statistics package is installed).
std::vector<KagParameter*> ToolButtons()
{
    std::vector<KagParameter*> tools;
    for (const auto& r : gKagParameters)
        if (r->binding && r->binding->type == kKaToolButton && r->location.empty() && plat::is_visible(r->control))
            tools.push_back(r.get());
    return tools;
}

KagParameter* Tool(const char* name)
{
    KagParameter* r = KagFindParameter(name);
    EXPECT_NE(r, nullptr) << name;
    return r;
}

// A two-layer network the gradient trainers take.
std::unique_ptr<Network> GradientNetwork()
{
    return std::make_unique<Network>(BuildChain({{2}, {1, kPspLinear, kActLogistic}}));
}

// A map whose one output variable is nominal: radial, classifying, not gradient.
std::unique_ptr<Network> RadialClassifier()
{
    auto net = std::make_unique<Network>(BuildChain({{2}, {4, kPspRadial, kActSquareRoot}}, kNetKohonen));
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = 2;
    io.outputs = io.outputUnits = 1;
    EXPECT_EQ(NetIoAllocArrays(io), 1);
    for (int v = 0; v < 3; ++v) io.conversion[v] = kConvNone, io.scale[v] = 1.0;
    io.nominalValues[2] = {"A", "B", "C", "D"};
    return net;
}

class ToolStrip : public ::testing::Test {
protected:
    // The strip is laid out for a frame as wide as a 1024-pixel screen.
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-toolstrip-", folder), 0);
        plat::move_window(gMainWindow, 0, 0, 1024, 768, true);
        DriveWorkbench();
    }
    void TearDown() override { StopTestWorkbench(folder); }
    static void Keep(const char* name)
    {
        const fs::path artifacts = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts";
        fs::create_directories(artifacts);
        EXPECT_EQ(pt::save_window_png(gMainWindow, (artifacts / name).string()), 1);
    }
    fs::path folder;
};

TEST_F(ToolStrip, EveryButtonShowsAFaceOfItsOwnAndNoneCoversAnother)
{
    const std::vector<KagParameter*> tools = ToolButtons();
    ASSERT_GE(tools.size(), 30u);
    const plat::Colour face = plat::rgb(0xc0, 0xc0, 0xc0);
    const int frameWidth = plat::get_client_rect(gMainWindow).width();
    std::vector<plat::Rect> placed;
    std::vector<std::pair<std::string, std::vector<plat::Colour>>> faces;
    for (int pass = 0; pass < 2; ++pass) {
        // Greyed first, then with a network so that most are enabled.
        if (pass == 1) {
            gCurrentNetwork = GradientNetwork();
            KagRefreshAllControls();
            DriveWorkbench();
        }
        // One composed screen serves every button of the pass.
        plat::Size screen;
        const std::vector<std::uint32_t> shown = plat::screen_pixels(screen);
        auto pixel = [&](plat::Window w, plat::Point p) {
            const plat::Point at = plat::client_to_screen(w, p);
            if (at.x < 0 || at.y < 0 || at.x >= screen.width || at.y >= screen.height) return plat::Colour(0xffffffff);
            return plat::Colour(shown[std::size_t(at.y) * std::size_t(screen.width) + std::size_t(at.x)]);
        };
        for (KagParameter* r : tools) {
            SCOPED_TRACE(r->binding->name);
            ASSERT_TRUE(plat::is_window(r->control));
            const std::string icon = plat::get_window_text(r->control);
            EXPECT_EQ("tool_" + icon, r->binding->name);
            for (const char* look : {"", "2", "3"})
                EXPECT_TRUE(fs::exists(fs::path(SORVEX_PROGRAM_DIR) / "icons" / (icon + look + ".png"))) << look;
            // Inside the bevel the face must draw something, greyed or not.
            int drawn = 0;
            std::vector<plat::Colour> pixels;
            for (int y = 3; y < 21; ++y)
                for (int x = 3; x < 21; ++x) {
                    pixels.push_back(pixel(r->control, {x, y}));
                    drawn += pixels.back() != face;
                }
            EXPECT_GE(drawn, 30) << "a blank face, enabled " << plat::is_enabled(r->control);
            if (pass == 1) {
                // No two buttons that the user can press look alike.
                if (!plat::is_enabled(r->control)) continue;
                for (const auto& [name, seen] : faces) EXPECT_NE(seen, pixels) << "looks like " << name;
                faces.emplace_back(r->binding->name, pixels);
                continue;
            }
            const plat::Rect box = plat::get_window_rect(r->control);
            EXPECT_EQ(box.width(), 24);
            EXPECT_EQ(box.height(), 24);
            const plat::Point right = plat::screen_to_client(gMainWindow, {box.right, box.bottom});
            EXPECT_LE(right.x, frameWidth);
            EXPECT_LE(right.x, 1024);
            for (const plat::Rect& other : placed) {
                const bool apart = box.right <= other.left || other.right <= box.left || box.bottom <= other.top ||
                                   other.bottom <= box.top;
                EXPECT_TRUE(apart) << "overlaps a button at x " << other.left;
            }
            placed.push_back(box);
        }
        Keep(pass == 0 ? "tool-strip-greyed.png" : "tool-strip-network.png");
    }
}

TEST_F(ToolStrip, EachButtonIsGreyedByThePredicateOfItsCommand)
{
    const struct {
        const char* tool;
        bool bare, gradient, radialClassifier;
    } cases[] = {
        {"tool_runall", false, true, true}, {"tool_savenet", false, true, true},   {"tool_bp", false, true, false},
        {"tool_cgd", false, true, false},   {"tool_koho", false, false, true},     {"tool_topo", false, false, true},
        {"tool_class", false, false, true}, {"tool_savepat", false, false, false}, {"tool_pat", false, false, false},
        {"tool_loadnet", true, true, true}, {"tool_qp", true, true, true},         {"tool_newpat", true, true, true},
    };
    for (int state = 0; state < 3; ++state) {
        if (state == 1) gCurrentNetwork = GradientNetwork();
        if (state == 2) gCurrentNetwork = RadialClassifier();
        KagRefreshAllControls();
        DriveWorkbench();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.tool) + " in state " + std::to_string(state));
            const bool expected = state == 0 ? c.bare : state == 1 ? c.gradient : c.radialClassifier;
            EXPECT_EQ(plat::is_enabled(Tool(c.tool)->control), expected);
        }
    }
}

TEST_F(ToolStrip, AClickOpensTheWindowOfTheButtonsMenuPath)
{
    gCurrentNetwork = GradientNetwork();
    KagRefreshAllControls();
    DriveWorkbench();
    // The file buttons ask for files and the commit button opens nothing;
    // every other enabled one opens a window.
    const std::vector<std::string> files = {"tool_loadnet", "tool_loadpat", "tool_savenet", "tool_savepat",
                                            "tool_commitnet"};
    int opened = 0;
    for (KagParameter* r : ToolButtons()) {
        const std::string name = r->binding->name;
        if (std::find(files.begin(), files.end(), name) != files.end() || !plat::is_enabled(r->control)) continue;
        SCOPED_TRACE(name);
        const std::string path = r->prompt;
        pt::click(r->control, {12, 12});
        DriveWorkbench();
        const plat::Window w = KagWindowHandleByName(path);
        EXPECT_TRUE(plat::is_window(w)) << path;
        EXPECT_TRUE(plat::is_enabled(r->control)) << "the click gives the button back";
        if (plat::is_window(w)) {
            plat::send_message(w, plat::msg::close);
            DriveWorkbench();
        }
        ++opened;
    }
    EXPECT_GE(opened, 20);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0) << "no click raised a question nobody answered";
}

// The commit button puts the current network into the network set, and says
// so when there is no set to put it in.
TEST_F(ToolStrip, TheCommitButtonKeepsTheNetworkInTheSet)
{
    gCurrentNetbank.reset();  // as Close Network leaves it: the start-up's set is gone
    gCurrentNetwork = GradientNetwork();
    KagRefreshAllControls();
    DriveWorkbench();
    KagParameter* commit = KagFindParameter("tool_commitnet");
    ASSERT_TRUE(commit && plat::is_window(commit->control) && plat::is_enabled(commit->control));
    std::string shown;
    pt::answer_modal([&](plat::Window box) {
        shown = pt::message_box_text(box);
        pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
    });
    pt::click(commit->control, {12, 12});
    DriveWorkbench();
    EXPECT_EQ(shown, MsgText(1)) << "no network set";

    NetbankReset();  // an empty set; it lets the network go too
    ASSERT_TRUE(gCurrentNetbank);
    gCurrentNetwork = RadialClassifier();  // a whole network, variables and all, as the set stores it
    KagRefreshAllControls();
    DriveWorkbench();
    shown.clear();
    pt::answer_modal([&](plat::Window box) {
        shown = pt::message_box_text(box);
        pt::click(pt::message_box_button(box, plat::answer_ok), {5, 5});
    });
    pt::click(commit->control, {12, 12});
    DriveWorkbench();
    EXPECT_EQ(shown, "") << "nothing to ask";
    EXPECT_EQ(gCurrentNetbank->count, 1);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
    gCurrentNetbank.reset();
}

TEST_F(ToolStrip, TheStopButtonDuringALongOperationOffersToStopIt)
{
    gCurrentNetwork = GradientNetwork();
    KagRefreshAllControls();
    DriveWorkbench();
    KagParameter* stop = Tool("tool_stop");
    ASSERT_TRUE(plat::is_enabled(stop->control));
    // While a run pumps messages, a tool button asks whether to let the run go
    // on and opens nothing; Cancel asks the run to stop, as the stop button does.
    const struct {
        int answer, stops;
    } answers[] = {{plat::answer_ok, 0}, {plat::answer_cancel, 1}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        gOperationBusy = 1;
        gStopRequest = 0;
        std::string asked;
        pt::answer_modal([&](plat::Window box) {
            asked = pt::message_box_text(box);
            pt::click(pt::message_box_button(box, a.answer), {5, 5});
        });
        pt::click(stop->control, {12, 12});
        plat::testing::run_until_idle();
        EXPECT_NE(asked.find(MsgText(339)), std::string::npos) << asked;
        EXPECT_EQ(gStopRequest, a.stops);
        EXPECT_FALSE(KagWindowHandleByName(stop->prompt));
        EXPECT_FALSE(gBusyQuestionOpen);
    }
    gOperationBusy = 0;
    gStopRequest = 0;
    // Idle again, the same button opens the stopping conditions.
    pt::click(stop->control, {12, 12});
    DriveWorkbench();
    EXPECT_TRUE(plat::is_window(KagWindowHandleByName("&Train/Stopping &Conditions...")));
}

// Every button the shipped strip places runs a menu item the program has;
// only the commit and package buttons run commands of their own.
TEST_F(ToolStrip, EveryPlacedButtonNamesAMenuPathOfTheProgram)
{
    std::vector<std::string> placed;
    for (const auto& r : gKagParameters) {
        if (!r->binding || r->binding->type != kKaToolButton || !r->location.empty()) continue;
        const std::string name = r->binding->name;
        placed.push_back(name);
        if (name == "tool_commitnet" || name == "tool_module") continue;
        EXPECT_NE(KagMenuFind(r->prompt), nullptr) << name << " names " << r->prompt;
    }
    for (const char* name : {"tool_ua", "tool_weig", "tool_module"})
        EXPECT_NE(std::find(placed.begin(), placed.end(), name), placed.end()) << name;
}

// Without the statistics package its button is gone from the start, takes
// no place on the strip, and stays gone through refreshes and a new layout,
// even once the package is installed during the run.
TEST_F(ToolStrip, ThePackageButtonIsHiddenForTheRunWhenThereIsNoPackage)
{
    KagParameter* module = Tool("tool_module");
    ASSERT_TRUE(plat::is_window(module->control));
    EXPECT_FALSE(plat::is_visible(module->control));
    for (const auto& item : KagToolStripLayout(1016).items)
        EXPECT_NE(gKagParameters[std::size_t(item.record)].get(), module) << "it holds a place";
    ASSERT_TRUE(plat::registry_write_string(plat::RegistryRoot::ClassesRoot, "QUANTIVERA\\IniDir", folder.string()));
    gCurrentNetwork = GradientNetwork();
    KagRefreshAllControls();
    plat::move_window(gMainWindow, 0, 0, 700, 600, true);
    DriveWorkbench();
    KagRefreshAllControls();
    DriveWorkbench();
    EXPECT_FALSE(plat::is_visible(module->control));
}

TEST(ToolStripPackage, WithThePackageItsButtonShowsOnTheStripEnabled)
{
    fs::path folder;
    PrepareTestProgramFolder("sorvex-toolstrip-package-", folder);
    ASSERT_TRUE(plat::registry_write_string(plat::RegistryRoot::ClassesRoot, "QUANTIVERA\\IniDir", folder.string()));
    pt::reset({1024, 768});
    ASSERT_EQ(KagStartUp(""), 0);
    DriveWorkbench();
    KagParameter* module = KagFindParameter("tool_module");
    ASSERT_TRUE(module && plat::is_window(module->control));
    EXPECT_TRUE(plat::is_visible(module->control));
    EXPECT_TRUE(plat::is_enabled(module->control));
    const plat::Rect box = plat::get_window_rect(module->control);
    const plat::Point right = plat::screen_to_client(gMainWindow, {box.right, box.bottom});
    EXPECT_LE(right.x, plat::get_client_rect(gMainWindow).width());
    StopTestWorkbench(folder);
}

// A user's own GUI definition may place any tool button, the lettered ones
// too; each runs the menu item its prompt names.
TEST(ToolStripOwnLayout, AnyToolButtonCanBePlacedAndRunsItsMenuPath)
{
    fs::path folder;
    PrepareTestProgramFolder("sorvex-toolstrip-own-", folder);
    const char* tools[] = {"tool_A", "tool_M", "tool_Z", "tool_reg", "tool_savestat", "tool_ua", "tool_weig"};
    {
        std::string text =
            "# Sorvex v2.1 layout\ndefine epochs\n menu \"&Only/&Window...\"\n prompt \"&Epochs\"\n"
            " left 20\n bottom 20\n width 80\nenddefine\n";
        int left = 4;
        for (const char* t : tools) {
            text += std::string("define ") + t + "\n prompt \"&Only/&Window...\"\n left " + std::to_string(left) +
                    "\n bottom 26\n width 24\n height 24\nenddefine\n";
            left += 26;
        }
        std::FILE* f = std::fopen((folder / "own.lay").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    SinkRecorder rec;
    pt::reset({1024, 768});
    ASSERT_EQ(KagStartUp("config own.lay"), 0);
    DriveWorkbench();
    const std::vector<int> shown = rec.Numbers();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 405), 0) << "a define was skipped";
    for (const char* t : tools) {
        SCOPED_TRACE(t);
        KagParameter* r = KagFindParameter(t);
        ASSERT_TRUE(r && plat::is_window(r->control));
        ASSERT_TRUE(plat::is_enabled(r->control));
        pt::click(r->control, {12, 12});
        DriveWorkbench();
        const plat::Window w = KagWindowHandleByName("&Only/&Window...");
        EXPECT_TRUE(plat::is_window(w));
        if (plat::is_window(w)) plat::send_message(w, plat::msg::close);
        DriveWorkbench();
    }
    StopTestWorkbench(folder);
}

}  // namespace
