// The running workbench's menus and tool strip as each document a user can
// hold enables or greys them: every item of every menu and every tool button
// against the predicates of the rows placed there.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "analysis/analysis_services.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/conversion_tables.h"
#include "engine/network/network.h"
#include "gui/binding_table.h"
#include "gui/kag_parameter.h"
#include "gui/menu_tree.h"
#include "gui/refresh.h"
#include "platform/menus/menu.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/gui/binding_rows.h"
#include "tests/support/net_builder.h"
#include "tests/support/test_workbench.h"
#include "views/shell_window.h"

namespace {

namespace pt = plat::testing;
namespace fs = std::filesystem;

// A perceptron with one numeric output: it trains by gradients and has
// regression statistics, but no classes.
std::unique_ptr<Network> NumericPerceptron()
{
    auto net =
        std::make_unique<Network>(BuildChain({{2}, {3, kPspLinear, kActLogistic}, {1, kPspLinear, kActLogistic}}));
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = 2;
    io.outputs = io.outputUnits = 1;
    EXPECT_EQ(NetIoAllocArrays(io), 1);
    for (int v = 0; v < 3; ++v) io.conversion[v] = kConvMinimax, io.scale[v] = 1.0;
    return net;
}

// What each menu item should show: the refresh applies the predicates of the
// records placed at an item in record order, so the last one decides; an item
// none of whose records has a predicate keeps the state start-up gave it.
std::map<const KagMenuNode*, bool> ExpectedMenuStates()
{
    std::map<const KagMenuNode*, bool> states;
    for (KagMenuNode* n : {gEditUndoNode, gEditCutNode, gEditCopyNode, gEditPasteNode, gEditClearNode})
        states[n] = false;
    for (const auto& r : gKagParameters) {
        if (!r->binding || !r->binding->name || r->binding->type == kKaToolButton) continue;
        const KagMenuNode* node = KagMenuFind(r->location);
        const KaEnablePredicate p = PredicateOfRow(r->binding->name);
        if (node && p) states[node] = p() != 0;
    }
    return states;
}

class MenuStates : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-menustates-", folder), 0); }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        StopTestWorkbench(folder);
    }
    fs::path folder;
};

TEST_F(MenuStates, EveryMenuItemAndToolButtonFollowsThePredicateOfItsRows)
{
    const struct {
        const char* what;
        bool patterns, network;
    } states[] = {{"no documents", false, false},
                  {"a pattern set only", true, false},
                  {"a network only", false, true},
                  {"a network and a pattern set", true, true}};
    const plat::Menu bar = plat::get_menu(gMainWindow);
    const int menus = plat::menu_item_count(bar);
    ASSERT_GE(menus, 8);
    for (const auto& state : states) {
        SCOPED_TRACE(state.what);
        gCurrentPatternSet.reset();
        gCurrentNetwork.reset();
        if (state.patterns) gCurrentPatternSet = std::make_unique<PatternSet>();
        if (state.network) gCurrentNetwork = NumericPerceptron();
        KagRefreshAllControls();
        DriveWorkbench();
        const std::map<const KagMenuNode*, bool> expected = ExpectedMenuStates();
        int itemsSeen = 0;
        for (int m = 0; m < menus; ++m) {
            plat::MenuItem top;
            ASSERT_TRUE(plat::get_menu_item(bar, m, top));
            SCOPED_TRACE(top.text);
            // The menu opens as a user opens it, and each item shows as the table says.
            bool opened = false;
            pt::answer_modal([&](plat::Window) {
                opened = pt::open_menu_windows().size() == 1;
                for (int i = 0; i < plat::menu_item_count(top.popup); ++i) {
                    plat::MenuItem item;
                    ASSERT_TRUE(plat::get_menu_item(top.popup, i, item));
                    if (item.separator || item.popup) continue;
                    const KagMenuNode* node = KagMenuNodeById(item.id);
                    if (!node || node->record == nullptr) continue;
                    const auto it = expected.find(node);
                    const bool enabled = it == expected.end() || it->second;
                    EXPECT_EQ(!item.greyed, enabled) << item.text;
                    ++itemsSeen;
                }
                pt::key(plat::Window{}, plat::key::escape);
                pt::key(plat::Window{}, plat::key::escape);
            });
            const plat::Rect at = pt::menu_bar_item_rect(gMainWindow, m);
            pt::click(gMainWindow,
                      plat::screen_to_client(gMainWindow, {(at.left + at.right) / 2, (at.top + at.bottom) / 2}));
            DriveWorkbench();
            EXPECT_TRUE(opened);
            EXPECT_EQ(pt::modal_answers_left(), 0);
        }
        EXPECT_GE(itemsSeen, 80);
        EXPECT_EQ(pt::modal_loops_abandoned(), 0);
        int buttons = 0;
        for (const auto& r : gKagParameters) {
            if (!r->binding || r->binding->type != kKaToolButton || !r->location.empty()) continue;
            SCOPED_TRACE(r->binding->name);
            ASSERT_TRUE(plat::is_window(r->control));
            const KaEnablePredicate p = PredicateOfRow(r->binding->name);
            if (p == QvaPackageInstalled) {
                // No statistics package here: its button is gone, not greyed.
                EXPECT_FALSE(plat::is_visible(r->control));
                continue;
            }
            EXPECT_EQ(plat::is_enabled(r->control), !p || p() != 0);
            ++buttons;
        }
        EXPECT_GE(buttons, 38);
    }
}

// The refresh applies the predicates of a window's records one after the
// other to the one menu item that opens it, so the item follows its last
// record: a window whose records ask for different networks would grey its
// item for a network it serves. Every window at a menu path asks for one.
TEST_F(MenuStates, EveryWindowAtAMenuPathHasRecordsOfOnePredicate)
{
    std::map<std::string, std::pair<KaEnablePredicate, std::string>> first;
    int windows = 0;
    for (const auto& r : gKagParameters) {
        if (!r->binding || !r->binding->name || r->location.empty() || r->location[0] == ':') continue;
        if (r->binding->type == kKaMenuCommand || r->binding->type == kKaToolButton) continue;
        const KaEnablePredicate p = r->binding->enabled;
        if (!p) continue;
        auto [it, added] = first.emplace(r->location, std::make_pair(p, std::string(r->binding->name)));
        windows += added;
        EXPECT_EQ(it->second.first, p) << r->location << ": " << it->second.second << " and " << r->binding->name
                                       << " ask for different networks";
    }
    EXPECT_GE(windows, 20);
}

// A probabilistic and a generalised regression network each find the window
// that trains them enabled in the Train menu, and it opens from there with
// its command.
TEST_F(MenuStates, EachOnePassNetworkOpensItsTrainingWindowFromTheMenu)
{
    const struct {
        int type;
        const char* path;
        const char* button;
    } cases[] = {{kNetProbabilistic, "&Train/Probabilis&tic...", "probabilistic_train"},
                 {kNetRegression, "&Train/&Generalised Regression...", "regression_train"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        gCurrentNetwork =
            std::make_unique<Network>(BuildChain({{2}, {4, kPspRadial, kActNegExponential}, {2}, {1}}, c.type));
        // Made current as a command does: the network's views follow it.
        RefreshNetworkControls();
        KagRefreshAllControls();
        DriveWorkbench();
        for (const auto& other : cases) {
            const KagMenuNode* node = KagMenuFind(other.path);
            ASSERT_NE(node, nullptr) << other.path;
            plat::MenuItem item;
            ASSERT_TRUE(plat::find_menu_item(plat::get_menu(gMainWindow), node->id, item));
            EXPECT_EQ(!item.greyed, other.type == c.type) << other.path;
        }
        ASSERT_TRUE(ChooseMenuItem(c.path));
        KagParameter* button = FindRecordIn(c.button, c.path);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(plat::is_window(button->control));
        gCurrentNetwork.reset();
        RefreshNetworkControls();
        KagRefreshAllControls();
    }
}

// The two switches of the Options menu show their state as a check mark,
// which follows each choice of the item, not only the state at start-up.
TEST_F(MenuStates, OptionTogglesCheckTheirItemEachTimeTheyAreChosen)
{
    const struct {
        const char* path;
        int* setting;
    } toggles[] = {{"&Options/Colour &Units", &gColorUnits}, {"&Options/Designer &Detail", &gKryDetailShown}};
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.path);
        const KagMenuNode* node = KagMenuFind(t.path);
        ASSERT_NE(node, nullptr);
        const int before = *t.setting;
        for (int choice = 1; choice <= 2; ++choice) {
            ASSERT_TRUE(ChooseMenuItem(t.path));
            const int now = choice == 1 ? !before : before;
            EXPECT_EQ(*t.setting, now);
            plat::MenuItem item;
            ASSERT_TRUE(plat::find_menu_item(plat::get_menu(gMainWindow), node->id, item));
            EXPECT_EQ(item.checked, now != 0) << "after choice " << choice;
        }
    }
}

// The answers a state of documents must give, so that the comparison above
// cannot pass on a table that enables everything.
TEST_F(MenuStates, WithoutDocumentsTheDocumentWindowsAreGreyedAndCodeGenerationIsNot)
{
    const struct {
        const char* path;
        bool enabled;
    } items[] = {
        {"&Run/&Single Case...", false},
        {"&Run/&One-off Case...", false},
        {"&Run/&Data Set...", false},
        {"&Run/&Response Surface...", false},
        {"&Statistics/&Regression...", false},
        {"&Statistics/&Classification...", false},
        {"&Statistics/&ROC Curve...", false},
        {"&Statistics/&Sensitivity...", false},
        {"&Statistics/Pattern &Errors...", false},
        {"&Statistics/Wei&ght Histogram...", false},
        {"&Patterns/&Pattern Set...", false},
        {"&Patterns/Case &Editor...", false},
        {"&Patterns/Variab&le Editor...", false},
        {"&Train/&Pre- and Post-processing...", false},
        {"&File/&Generate C Source...", true},
        {"&File/&Open Network...", true},
    };
    for (const auto& c : items) {
        const KagMenuNode* node = KagMenuFind(c.path);
        ASSERT_NE(node, nullptr) << c.path;
        plat::MenuItem item;
        ASSERT_TRUE(plat::find_menu_item(plat::get_menu(gMainWindow), node->id, item)) << c.path;
        EXPECT_EQ(!item.greyed, c.enabled) << c.path;
    }
}

}  // namespace
