/*
 * Drives the design wizard through its global settings and handlers, with no control clicked. A
 * test hands a small pattern set to gCurrentPatternSet, calls KryLaunch to start on page 1, steps
 * to the page it needs with KryNext, writes globals as a user would, calls the handler and
 * compares the globals afterwards. Messages are read back as numbers from the fixture's sink.
 * Because all this state is global, the fixture restores the defaults before and after a test.
 * Handlers that depend on the current set must run after it is in place.
 */
#include "design/kry_wizard.h"

#include <string>
#include <vector>

#include "design/kry_results.h"
#include "gui/binding_table.h"
#include "gui/parameter_values.h"
#include "tests/support/design_fixture.h"

namespace {

// Puts every wizard setting back at its default.
void WizardDefaults()
{
    // The case counts and the page state are not reset here, so a test that reads them first sets
    // them by hand or through KryLaunch or KryVerifyChanged.
    gKryTs.value = 0, gKryVersion.value = 0, gKryVerify.value = 1, gKrySearchType.value = 1;
    gKryWinners.value = 1, gKryNetbankFull.value = 0, gKryTwoclass.value = 0;
    gKryTsSteps = 0, gKryFeatureSelect = 1, gKryIgnoreMissing = 1, gKryNetsize = 1;
    gKryMlp3 = 1, gKryMlp4 = 0, gKryRbf = 1, gKryLinear = 0, gKryBayesian = 0;
    // A size of 0 means not chosen yet: KryDefaultHiddenSizes proposes a value for it, while a
    // size already given is kept as far as the training cases allow.
    gKryMlp3Hidden = gKryMlp4Hidden1 = gKryMlp4Hidden2 = gKryRbfHidden = 0;
    gKryHours = 0, gKryMinutes = 30, gKryMaximumNetworks = 10;
    gKryRunall = gKryStats = 1, gKrySensitivity = gKryRoc = gKryTsProj = 0;
    gKryAccept2 = 0.95, gKryReject2 = 0.05, gKryAcceptN = 0.0, gKryRejectN = 1.0;
}

// A set of `cases` cases: two numeric inputs and a nominal output of
// `classes` values (numeric with 0), every case a training case.
std::unique_ptr<PatternSet> SmallSet(int cases, int classes)
{
    auto set = std::make_unique<PatternSet>();
    set->variables = 3, set->inputs = 2, set->outputs = 1;
    // The counts must be set before PatAllocArrays, which gets nothing but the set to size its
    // arrays from; the loop below then writes into them by index.
    set->cases = set->training = cases;
    if (PatAllocArrays(*set) == 0) return nullptr;
    for (int c = 0; c < cases; ++c) {
        // Class values count from 1. With three classes, case 4 becomes {4, 1, 2}; with classes 0
        // its output is the plain number 4 % 5 = 4.
        set->rows[c] = {double(c % 7), double(c % 3), double(classes ? c % classes + 1 : c % 5)};
        set->subsetCodes[c] = kSubsetTraining;
    }
    set->names = {"alpha", "beta", "gamma"};
    if (classes) {
        // Index 2 is the third variable, gamma, the set's one output. A numeric output gets no
        // names, and that is how the two kinds of set differ.
        for (int k = 0; k < classes; ++k) set->nominalLists[2].push_back("c" + std::to_string(k + 1));
    }
    set->inputFlags = {1, 1, 0};
    set->outputFlags = {0, 0, 1};
    return set;
}

class Wizard : public DesignFixture {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the wizard's own setup and cleanup run
        // while the base fixture is in place.
        DesignFixture::SetUp();
        MsgSplitList(gKryRatingWords, 3219);
        KryLoadOptionTexts();
        WizardDefaults();
        gInteractive = 1;  // the wizard's messages are shown
    }
    void TearDown() override
    {
        WizardDefaults();
        // The network set is a global too and would otherwise be carried into the next test.
        gCurrentNetbank.reset();
        DesignFixture::TearDown();
    }
    void Use(std::unique_ptr<PatternSet> set)
    {
        // Catches a failed allocation in SmallSet. A failed ASSERT leaves this helper but not the
        // calling test, which goes on with the former set.
        ASSERT_NE(set, nullptr);
        gCurrentPatternSet = std::move(set);
    }
    // Next until the page, the pages shown on the way.
    static std::vector<int> WalkTo(int last)
    {
        std::vector<int> pages{gKryCurrentPage};
        // The limit of 20 ends the walk when KryNext refuses to leave a page. The longest path
        // expected here has 11 pages, so a stuck walk shows up as a wrong list instead of a hang.
        while (gKryCurrentPage != last && pages.size() < 20) {
            KryNext(nullptr);
            pages.push_back(gKryCurrentPage);
        }
        return pages;
    }
};

TEST_F(Wizard, LaunchNeedsAPatternSetAndStartsFromItsRoles)
{
    KryLaunch(nullptr);
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{2}));

    auto set = SmallSet(20, 3);
    // Flags and count are cleared together so that they agree; the launch then has to choose an
    // output itself.
    set->outputFlags = {0, 0, 0};
    set->outputs = 0;
    Use(std::move(set));
    // Any size other than 0 will do: it shows that the launch clears what an earlier run left.
    gKryMlp3Hidden = 9;
    KryLaunch(nullptr);
    EXPECT_EQ(gKryCurrentPage, 1);
    EXPECT_EQ(gKryPageDepth, 1);
    // gKryOutputVar counts variables from 1, the flags from 0: variable 3 is the flag at index 2.
    EXPECT_EQ(gKryOutputVar, 3) << "without outputs the last variable is the output";
    EXPECT_EQ(gKryOutputFlags, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(gKryMlp3Hidden, 0) << "every launch lets the sizes be proposed again";
    EXPECT_EQ(gKryBanner, MsgText(3000));

    auto one = std::make_unique<PatternSet>();
    one->variables = 1, one->cases = one->training = 5;
    ASSERT_EQ(PatAllocArrays(*one), 1);
    one->names = {"level"};
    Use(std::move(one));
    KryLaunch(nullptr);
    EXPECT_EQ(gKryTs.value, 1) << "one variable can only be a time series";
}

TEST_F(Wizard, PathsThroughThePagesAndBackAgain)
{
    struct Case {
        const char* what;
        int classes, version, ts;
        std::vector<int> pages;
    };
    // Page 3 belongs to time series. Basic mode goes from 6 straight to 12, while advanced mode
    // adds 7, 10 and 11, with 8 for two classes, 9 for three and neither for a numeric output.
    // Page 5 is on no path because it is reached through KryMultipleOutput.
    const Case cases[] = {
        {"basic mode skips from the inputs to the search", 3, 0, 0, {1, 2, 4, 6, 12, 13, 14}},
        {"a time series asks its steps", 0, 0, 1, {1, 2, 3, 4, 6, 12, 13, 14}},
        {"advanced, two classes", 2, 1, 0, {1, 2, 4, 6, 7, 8, 10, 11, 12, 13, 14}},
        {"advanced, three classes", 3, 1, 0, {1, 2, 4, 6, 7, 9, 10, 11, 12, 13, 14}},
        {"advanced, a numeric output", 0, 1, 0, {1, 2, 4, 6, 7, 10, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(SmallSet(40, c.classes));
        KryLaunch(nullptr);
        // Set after the launch, which can change gKryTs itself, as it does for a set of one
        // variable.
        gKryVersion.value = c.version;
        gKryTs.value = c.ts;
        EXPECT_EQ(WalkTo(14), c.pages);
        EXPECT_EQ(KryNextPage(), 14) << "no page after the last";
        // Back retraces the path.
        std::vector<int> back{gKryCurrentPage};
        // The depth is 1 on the first page, so the loop ends there; one more Back must then stay
        // on page 1.
        while (gKryPageDepth > 1) {
            KryBack(nullptr);
            back.push_back(gKryCurrentPage);
        }
        EXPECT_EQ(back, std::vector<int>(c.pages.rbegin(), c.pages.rend()));
        KryBack(nullptr);
        EXPECT_EQ(gKryCurrentPage, 1);
    }
}

TEST_F(Wizard, SeveralOutputsAndNoOutputAtTheInputsPage)
{
    Use(SmallSet(40, 3));
    KryLaunch(nullptr);
    WalkTo(4);
    KryMultipleOutput(nullptr);
    EXPECT_EQ(gKryCurrentPage, 5);
    EXPECT_EQ(gKryMultipleOutputSelectionText, "3 ");
    gKryMultipleOutputSelectionText = "";
    // An empty text is accepted here and clears all flags; it is KryNext that refuses to go on,
    // with message 325.
    KryParseOutputSelectionText(nullptr);
    EXPECT_EQ(gKryOutputFlags, (std::vector<int>{0, 0, 0}));
    KryNext(nullptr);
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{325}));
    EXPECT_EQ(gKryCurrentPage, 5) << "the outputs page is shown again";
    // The range names all three variables, which would leave none as input. The first is dropped,
    // and the text is rewritten to match the flags.
    gKryMultipleOutputSelectionText = "1-3";
    KryParseOutputSelectionText(nullptr);
    EXPECT_EQ(gKryOutputFlags, (std::vector<int>{0, 1, 1})) << "one variable stays free to be an input";
    EXPECT_EQ(gKryMultipleOutputSelectionText, "2-3 ");
    KryNext(nullptr);
    EXPECT_EQ(gKryCurrentPage, 6);
    // Outputs are no candidates for input, so variable 1 alone remains and is selected.
    EXPECT_EQ(gKryCandidateCount, 1);
    EXPECT_EQ(gKryInputSelectionText, "1 ");
    EXPECT_EQ(gKryInputFlags, (std::vector<int>{1, 0, 0}));
}

TEST_F(Wizard, SelectionTextsReadNumbersAndRanges)
{
    auto set = std::make_unique<PatternSet>();
    set->variables = 6, set->cases = set->training = 3, set->outputs = 1, set->inputs = 5;
    ASSERT_EQ(PatAllocArrays(*set), 1);
    set->names = {"a", "b", "c", "d", "e", "out"};
    set->inputFlags = {1, 1, 1, 1, 1, 0};
    set->outputFlags = {0, 0, 0, 0, 0, 1};
    Use(std::move(set));
    KryLaunch(nullptr);
    WalkTo(6);
    ASSERT_EQ(gKryCandidateCount, 5);
    struct Case {
        const char* text;
        const char* shown;
        std::vector<int> flags;
    };
    // Numbers are candidate positions from 1 to 5, and those outside are pulled to the nearest
    // end: 9 becomes 5, 0 becomes 1, and 5-7 shrinks to 5. A missing start means 1, a reversed
    // range is turned round, and neighbours merge, so "4-2, 5" gives 2-5. Text without a number
    // selects nothing.
    for (const Case& c : {Case{"3 5-7", "3 5 ", {0, 0, 1, 0, 1, 0}}, Case{"-2", "1-2 ", {1, 1, 0, 0, 0, 0}},
                          Case{"9", "5 ", {0, 0, 0, 0, 1, 0}}, Case{"4-2, 5", "2-5 ", {0, 1, 1, 1, 1, 0}},
                          Case{"x", "", {0, 0, 0, 0, 0, 0}}, Case{"0", "1 ", {1, 0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.text);
        gKryInputSelectionText = c.text;
        KryParseInputSelectionText(nullptr);
        EXPECT_EQ(gKryInputSelectionText, c.shown);
        EXPECT_EQ(gKryInputFlags, c.flags);
    }
    // The list shows the candidates by position and name.
    EXPECT_EQ(gKryInputSelection.count(), 5);
    // List positions count from 0 but the shown numbers from 1; a position past the end gives
    // null.
    EXPECT_STREQ(gKryInputSelection.text(2), "3.c");
    EXPECT_EQ(gKryInputSelection.text(5), nullptr);
    gKryInputSelection.set(3, 1);
    EXPECT_EQ(gKryInputSelection.get(3), 1);
    // A single choice: position 1 is variable 2, and it replaces the former output. get(0) returns
    // the chosen position, not a flag for position 0, which is not selected.
    gKryOutputSelection.set(1, 1);
    EXPECT_EQ(gKryOutputVar, 2);
    EXPECT_EQ(gKryOutputSelection.get(0), 1);
    EXPECT_EQ(gKryOutputFlags, (std::vector<int>{0, 1, 0, 0, 0, 0}));
}

TEST_F(Wizard, TheInputsTextOfEightCandidatesWritesRuns)
{
    // 3 5-7 on eight candidates: a run of one and a run of three.
    auto set = std::make_unique<PatternSet>();
    set->variables = 9, set->cases = set->training = 3, set->outputs = 1, set->inputs = 8;
    ASSERT_EQ(PatAllocArrays(*set), 1);
    set->names.assign(9, "v");
    set->inputFlags = {1, 1, 1, 1, 1, 1, 1, 1, 0};
    set->outputFlags = {0, 0, 0, 0, 0, 0, 0, 0, 1};
    Use(std::move(set));
    KryLaunch(nullptr);
    WalkTo(6);
    gKryInputSelectionText = "3 5-7";
    KryParseInputSelectionText(nullptr);
    // With eight candidates 7 lies within range, so nothing is cut off as it was with five.
    EXPECT_EQ(gKryInputSelectionText, "3 5-7 ");
    EXPECT_EQ(gKryInputFlags, (std::vector<int>{0, 0, 1, 0, 1, 1, 1, 0, 0}));
}

TEST_F(Wizard, CaseCountsAndTheirChecks)
{
    struct Split {
        int usable, t, v, x;
    };
    // The expected counts fit training taking half rounded up, verification half of the rest
    // rounded down and test what remains: 101 gives 51, then 50 / 2 = 25, then 25. With 2 cases
    // verification gets 1 / 2 = 0.
    for (const Split s : {Split{101, 51, 25, 25}, Split{1, 1, 0, 0}, Split{2, 1, 0, 1}, Split{0, 0, 0, 0}}) {
        SCOPED_TRACE(s.usable);
        Use(SmallSet(std::max(s.usable, 1), 3));
        // No usable case is reached by ignoring the single case of a set of one, since the set is
        // made with at least one case.
        if (s.usable == 0) gCurrentPatternSet->subsetCodes[0] = kSubsetIgnored, gCurrentPatternSet->training = 0;
        KryVerifyChanged();
        EXPECT_EQ(gKryUsableCases, s.usable);
        EXPECT_EQ((std::vector<int>{gKryTpats, gKryVpats, gKryXpats}), (std::vector<int>{s.t, s.v, s.x}));
        EXPECT_EQ(gKryVerify.value, 1) << "a set of training cases only gets new subsets";
    }
    Use(SmallSet(100, 3));
    gCurrentPatternSet->rows[4][0] = kMissingValue;
    gCurrentPatternSet->subsetCodes[0] = kSubsetVerification;
    // The counts are kept in step with the codes by hand; writing subsetCodes does not update
    // them.
    gCurrentPatternSet->training = 99, gCurrentPatternSet->verification = 1;
    KryVerifyChanged();
    EXPECT_EQ(gKryUsableCases, 99) << "the case with a missing value is left out";
    EXPECT_EQ(gKryVerify.value, 0) << "a set with subsets keeps them";
    gKryIgnoreMissing = 0;
    KryIgnoreMissingChanged(nullptr);
    EXPECT_EQ(gKryUsableCases, 100);

    struct Check {
        int (*handler)(KaParameter*);
        int t, v, x;
        std::vector<int> after;
    };
    // 100 cases are usable here. The count just edited is held between 0 and 100 and the others
    // give way until the sum is 100: training 60 leaves 40, split 20 and 20; verification 30 cuts
    // training from 80 to 70; a test count of -4 becomes 0 and verification takes the 50 left
    // over.
    const Check checks[] = {
        {KryCheckTrainCases, 150, 0, 0, {100, 0, 0}},  {KryCheckTrainCases, 60, 0, 0, {60, 20, 20}},
        {KryCheckVerifyCases, 80, 30, 0, {70, 30, 0}}, {KryCheckVerifyCases, 50, 30, 0, {50, 30, 20}},
        {KryCheckTestCases, 80, 0, 30, {70, 0, 30}},   {KryCheckTestCases, 50, 0, -4, {50, 50, 0}},
    };
    for (const Check& c : checks) {
        // Cleared for each row, so that the 1 expected below can come from the handler alone.
        gKryVerify.value = 0;
        gKryTpats = c.t, gKryVpats = c.v, gKryXpats = c.x;
        c.handler(nullptr);
        EXPECT_EQ((std::vector<int>{gKryTpats, gKryVpats, gKryXpats}), c.after);
        EXPECT_EQ(gKryVerify.value, 1) << "a changed count asks for new subsets";
    }
}

TEST_F(Wizard, PageSettingsRoundTripThroughTheirRows)
{
    Use(SmallSet(150, 3));
    KryLaunch(nullptr);
    WalkTo(6);
    gKryTpats = 75, gKryVpats = 40, gKryXpats = 35;
    struct Case {
        const char* name;
        std::string text, shown;
    };
    // The rows run in order on the same globals, so a later row for a name overwrites an earlier
    // one. Out-of-range input is limited, not refused: 500 steps become 149, one less than the 150
    // cases, and 900 radial units become 150.
    const Case cases[] = {
        {"kry_version", MsgText(3111), MsgText(3111)},
        {"kry_ts", MsgText(3101), MsgText(3101)},
        {"kry_verify", MsgText(3120), MsgText(3120)},
        {"kry_search_type", MsgText(3133), MsgText(3133)},
        {"kry_winners", MsgText(3140), MsgText(3140)},
        {"kry_netbank_full", MsgText(3151), MsgText(3151)},
        {"kry_twoclass", MsgText(3161), MsgText(3161)},
        {"kry_ts_steps", "12", "12"},
        {"kry_ts_steps", "500", "149"},
        {"kry_hours", "2", "2"},
        {"kry_minutes", "0", "0"},
        {"kry_maximum_networks", "0", "1"},
        {"kry_maximum_networks", "25", "25"},
        {"kry_mlp3_hidden", "0", "1"},
        {"kry_rbf_hidden", "900", "150"},
        {"kry_accept_2", "1.5", "1"},
        {"kry_reject_2", "0.25", "0.25"},
        {"kry_reject_n", "-0.2", "0"},
        {"kry_mlp4", "on", "on"},
        {"kry_ignore_missing", "off", "off"},
        {"kry_input_selection_text", "2-1", "1-2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KaParameter* row = KagBindingByName(c.name);
        ASSERT_NE(row, nullptr);
        KaSetParameterFromText(row, c.text.c_str());
        EXPECT_EQ(std::string(KaParameterValueText(row)), c.shown);
    }
    // Checks the stored numbers as well, since a matching text alone would not show which option
    // was set.
    EXPECT_EQ(gKryVersion.value, 1);
    EXPECT_EQ(gKrySearchType.value, 3);
    EXPECT_EQ(gKryWinners.value, 0);
}

TEST_F(Wizard, DefaultSizesAndTypes)
{
    Use(SmallSet(200, 3));
    KryLaunch(nullptr);
    gKryInputFlags = {1, 1, 0};
    gKryVerify.value = 1, gKryTpats = 100;
    KryDefaultHiddenSizes();
    // m = 2 and the set's n = 200 (the new subsets' 100 aside): v = min(16, 125) -> 20, rbf 11;
    // h = max(((200/4)/3)/2, 4) = 8, r = 15, (r + 1) / 2 = 8 kept.
    EXPECT_EQ((std::vector<int>{gKryRbfHidden, gKryMlp3Hidden, gKryMlp4Hidden1, gKryMlp4Hidden2}),
              (std::vector<int>{11, 8, 8, 8}));
    gKryMlp3Hidden = 7;
    gKryRbfHidden = 3;
    KryDefaultHiddenSizes();
    EXPECT_EQ(gKryRbfHidden, 3) << "sizes already given stay";
    // Just the perceptron size is cleared. The radial size still holds 3 and yet comes out as 1,
    // so a given size is lowered when the training cases do not support it.
    gKryMlp3Hidden = 0;
    for (int c = 0; c < gCurrentPatternSet->cases; ++c) gCurrentPatternSet->subsetCodes[c] = kSubsetTest;
    // The training count must be copied before it is zeroed, or the 200 cases would be lost from
    // the totals.
    gCurrentPatternSet->test = gCurrentPatternSet->training;
    gCurrentPatternSet->training = 0;
    KryDefaultHiddenSizes();
    // No training case: no logarithm of 0; half of none leaves one radial unit.
    EXPECT_EQ((std::vector<int>{gKryRbfHidden, gKryMlp3Hidden}), (std::vector<int>{1, 4}));

    gKryVersion.value = 0, gKrySearchType.value = 0;
    // Both are switched on so that the basic mode has something to clear.
    gKryMlp4 = gKryBayesian = 1;
    KryDefaultTypes();
    EXPECT_EQ((std::vector<int>{gKryMlp3, gKryMlp4, gKryRbf, gKryLinear, gKryBayesian}),
              (std::vector<int>{1, 0, 0, 0, 0}));
    // Search type 1 adds radial and linear networks to the three-layer perceptron that type 0
    // tries alone.
    gKrySearchType.value = 1;
    KryDefaultTypes();
    EXPECT_EQ((std::vector<int>{gKryMlp3, gKryMlp4, gKryRbf, gKryLinear, gKryBayesian}),
              (std::vector<int>{1, 0, 1, 1, 0}));
    gKryVersion.value = 1, gKryRbf = 0;
    KryDefaultTypes();
    EXPECT_EQ(gKryRbf, 0) << "advanced mode keeps the user's kinds";
}

}  // namespace
