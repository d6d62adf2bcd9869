// What the network designer wizard leaves for the next use, on the headless
// screen: the time-series choice comes from each new pattern set, and the
// search's clock stops with the search.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "design/kry_settings.h"
#include "design/kry_wizard.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/progress.h"
#include "engine/core/random.h"
#include "engine/core/tick_clock.h"
#include "files/pattern_file_path.h"
#include "gui/window_list.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class WizardFollowUps : public WorkbenchTest {
protected:
    WizardFollowUps() : WorkbenchTest("sorvex-wizard-followups-") {}
    void SetUp() override
    {
        WorkbenchTest::SetUp();
        if (HasFatalFailure()) return;
        SeedRandomFrom(5);
        old = SetTickSource([this] { return ticks; });
    }
    void TearDown() override
    {
        SetTickSource(std::move(old));
        gKrySearchType.value = 1;
        gKryMaximumNetworks = 10;
        gKryTs.value = 0;
        WorkbenchTest::TearDown();
    }
    static KagParameter* OnPage(const char* name, int page)
    {
        return FindRecordIn(name, ":NetWizard" + std::to_string(page));
    }
    static bool PageOpen(int page) { return bool(KagWindowHandleByName(":NetWizard" + std::to_string(page))); }
    static void Click(const char* name, int page)
    {
        KagParameter* r = OnPage(name, page);
        ASSERT_TRUE(r && plat::is_window(r->control) && plat::is_enabled(r->control)) << name << " on page " << page;
        pt::click(r->control, {5, 5});
        DriveWorkbench();
    }
    static void Open(const char* example)
    {
        gPatternsModified = gNetworkModified = gNetbankModified = 0;
        gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/" + example;
        ASSERT_EQ(OpenPatternFileCommand(), 1);
        DriveWorkbench();
        ASSERT_TRUE(gCurrentPatternSet);
    }
    // The wizard opened at its first page, then its second, which shows the
    // kind of problem; the kind it shows.
    static int KindShown()
    {
        EXPECT_TRUE(ChooseMenuItem("&Train/Network &Designer Wizard..."));
        EXPECT_TRUE(PageOpen(1));
        Click("kry_next", 1);
        EXPECT_TRUE(PageOpen(2));
        KagParameter* kind = OnPage("kry_ts", 2);
        EXPECT_TRUE(kind && kind->radioButtons.size() == 2u);
        const int shown = gKryTs.value;  // the storage the page's radio buttons show
        KagCloseWindow(KagWindowHandleByName(":NetWizard2"));
        DriveWorkbench();
        return shown;
    }
    std::function<std::uint32_t()> old;
    std::uint32_t ticks = 1000;
};

struct SetPair {
    const char* name;
    const char* first;
    const char* second;
    int kind;  // shown for the second: 1 time series, 0 not
};

void PrintTo(const SetPair& p, std::ostream* os) { *os << p.name; }

class TimeSeriesChoice : public WizardFollowUps, public testing::WithParamInterface<SetPair> {};

// The wizard used on one set, then another opened: the kind of problem it
// proposes is the second set's, whatever the first one's was.
TEST_P(TimeSeriesChoice, FollowsEachNewPatternSet)
{
    const SetPair& p = GetParam();
    Open(p.first);
    KindShown();
    Open(p.second);
    EXPECT_EQ(KindShown(), p.kind);
}

INSTANTIATE_TEST_SUITE_P(
    OneThenAnother, TimeSeriesChoice,
    testing::Values(SetPair{"SineThenIris", "sine.pat", "iris.pat", 0}, SetPair{"IrisThenSine", "iris.pat", "sine.pat", 1},
                    SetPair{"SineThenSine", "sine.pat", "sine.pat", 1}),
    [](const testing::TestParamInfo<SetPair>& info) { return std::string(info.param.name); });

// A quick search to its end, a minute of nothing, then a pattern file
// opened: the readout gives the opening's time, not the minute's.
TEST_F(WizardFollowUps, TheSearchClockStopsWithTheSearch)
{
    Open("iris.pat");
    gKryMaximumNetworks = 2;
    ASSERT_TRUE(ChooseMenuItem("&Train/Network &Designer Wizard..."));
    for (int page : {1, 2, 4, 6}) Click("kry_next", page);
    ASSERT_TRUE(PageOpen(12));
    KagParameter* length = OnPage("kry_search_type", 12);
    ASSERT_TRUE(length && length->radioButtons.size() == 4u);
    pt::click(length->radioButtons[0], {5, 5});
    DriveWorkbench();
    Click("kry_finish", 12);
    ASSERT_FALSE(PageOpen(12));
    ASSERT_TRUE(gCurrentNetbank);
    ASSERT_GT(gCurrentNetbank->count, 0) << "the search ran";
    EXPECT_EQ(gTimeReadoutMode, 1) << "the clock stopped";

    ticks += 60'000;
    pt::advance(60'000);
    DriveWorkbench();
    Open("iris.pat");
    EXPECT_EQ(gTimeReadoutMode, 1);
    EXPECT_LT(gTimeReadoutSeconds, 1) << FormatElapsedTime();
}

}  // namespace
