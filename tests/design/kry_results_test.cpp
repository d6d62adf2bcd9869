/*
 * Runs the wizard's path from dividing the cases, through the search, to the texts and figures
 * shown at the end. Small built sets and the iris and sine files are put in place as the current
 * pattern set, and the wizard's options are plain globals that each test sets before it calls in.
 * Search() runs the start, search and finish steps directly, while KryFinish also prepares the
 * data and can stop before a search begins. Messages are caught in the sink and compared by
 * number, and the report text collects in gKryMessagesText. Several tests also check that training
 * settings and display flags changed for the search come back afterwards.
 */
#include "design/kry_results.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/roc_curve.h"
#include "analysis/run_results.h"
#include "analysis/time_series_projection.h"
#include "design/kry_wizard.h"
#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/core/figure_marks.h"
#include "engine/network/net_types.h"
#include "files/netbank_file.h"
#include "views/graph_model.h"
#include "tests/support/design_fixture.h"

namespace {

// `cases` cases of two numeric inputs and a numeric output, every case a
// training case; the cases listed get a missing first input.
std::unique_ptr<PatternSet> NumericSet(int cases, std::vector<int> missing = {})
{
    // The output is exactly the sum of the inputs, so it can be learned without error: case 5 has
    // 0.5 and 0.05, giving 0.55. The counts must be set before PatAllocArrays, which sizes the
    // arrays from them; if it fails the result is null, and Use() reports that.
    auto set = std::make_unique<PatternSet>();
    set->variables = 3, set->inputs = 2, set->outputs = 1;
    set->cases = set->training = cases;
    if (PatAllocArrays(*set) == 0) return nullptr;
    for (int c = 0; c < cases; ++c) {
        set->rows[c] = {0.1 * c, 0.05 * (c % 4), 0.1 * c + 0.05 * (c % 4)};
        set->subsetCodes[c] = kSubsetTraining;
    }
    // Done after the rows are filled, so the output of such a case keeps its number and just the
    // first input is missing.
    for (int c : missing) set->rows[c][0] = kMissingValue;
    set->names = {"x", "y", "sum"};
    set->inputFlags = {1, 1, 0};
    set->outputFlags = {0, 0, 1};
    return set;
}

// A two-class problem the first input separates: class 2 from case 20 on.
std::unique_ptr<PatternSet> TwoClassSet(int cases)
{
    auto set = NumericSet(cases);
    if (!set) return nullptr;
    // Classes are stored as 1 and 2, in the order of the names below. With 40 cases the first
    // input ends at 1.9 for class 1 and starts at 2.0 for class 2.
    for (int c = 0; c < cases; ++c) set->rows[c][2] = c < cases / 2 ? 1.0 : 2.0;
    set->nominalLists[2] = {"low", "high"};
    set->names[2] = "kind";
    return set;
}

// Reads the counts the set keeps about itself, while CountCode counts the codes of the cases, so a
// test can check that the two agree.
std::vector<int> Subsets(const PatternSet& set) { return {set.training, set.verification, set.test}; }

int CountCode(const PatternSet& set, int code)
{
    return static_cast<int>(std::count(set.subsetCodes.begin(), set.subsetCodes.begin() + set.cases, code));
}

// Gives every test the same wizard options: a half-hour limit, three-layer perceptrons alone, no
// pruning, and the size search on. The options are globals, so a test that changes one not set
// here has to put it back itself.
class WizardResults : public DesignFixture {
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        MsgSplitList(gKryRatingWords, 3219);
        KryLoadOptionTexts();
        gKryVerify.value = 1;
        gKryIgnoreMissing = 1;
        gKryVersion.value = 0;
        gKrySearchType.value = 0;
        gKryNetbankFull.value = 0;
        gKryTwoclass.value = 0;
        gKryHours = 0, gKryMinutes = 30;
        gKryMlp3 = 1, gKryMlp4 = 0, gKryRbf = 0, gKryLinear = 0, gKryBayesian = 0;
        gKryFeatureSelect = 0;
        gKryNetsize = 1;
        gKryRunall = gKryStats = 0;
        gKryTs.value = 0;
        gKryTsSteps = 0;
        gKryTpats = gKryVpats = gKryXpats = 0;
        gInteractive = 1;  // the wizard's messages are shown
        // The path is saved before it is replaced, because TearDown removes the test's file and
        // then restores the old path.
        savedWorkFile = gNetbankWorkFile;
        // Tests of this suite run side by side, each in its own process.
        gNetbankWorkFile = testing::TempDir() + "kry-results-work-" + std::to_string(getpid()) + ".bnt";
    }
    std::string savedWorkFile;
    void TearDown() override
    {
        // A test may end in the middle of a search, so the progress stages and the suppress flags
        // are cleared here rather than left to the finish step.
        gProgressStage = gProgressStageCount = gProgressSubStage = gProgressSubStageCount = 0;
        gSuppressRedraw = 0;
        gSuppressErrorBoxes = 0;
        ProgressEnd();
        gCurrentNetbank.reset();
        std::filesystem::remove(gNetbankWorkFile);
        gNetbankWorkFile = savedWorkFile;
        DesignFixture::TearDown();
    }
    void Use(std::unique_ptr<PatternSet> set)
    {
        ASSERT_NE(set, nullptr);
        // The fixture's current set takes ownership. The wizard's own flags are copied from it,
        // since the search works from those, and the output is the last variable, number 3 in the
        // sets built above.
        gCurrentPatternSet = std::move(set);
        gKryInputFlags = gCurrentPatternSet->inputFlags;
        gKryOutputFlags = gCurrentPatternSet->outputFlags;
        gKryOutputVar = gCurrentPatternSet->variables;
    }
    // The finish command's steps around a quick search.
    void Search()
    {
        // The order matters: KryStartSearch saves the training settings and opens the temporary
        // set, and KryFinishSearch restores the settings and drops that set. KryPrepareData is not
        // called, so the set keeps the subsets it came with.
        ASSERT_EQ(KryStartHiddenSizes(), 1);
        ASSERT_EQ(KryStartSearch(), 1);
        KryRunSearch();
        KryFinishSearch();
    }
};

TEST_F(WizardResults, NewSubsetsAreDealtFromTheLastCase)
{
    Use(NumericSet(10));
    // The three counts add up to the ten cases, so no case is left without a subset.
    gKryTpats = 5, gKryVpats = 3, gKryXpats = 2;
    ASSERT_EQ(KryPrepareData(), 1);
    EXPECT_EQ(Subsets(Set()), (std::vector<int>{5, 3, 2}));
    EXPECT_EQ(CountCode(Set(), kSubsetTest), 2);
    EXPECT_EQ((std::vector<int>{gPatternNoTraining, gPatternNoVerification, gPatternNoTest}),
              (std::vector<int>{5, 3, 2}));

    // Keeping the pattern set's subsets touches nothing.
    Use(NumericSet(10));
    const std::vector<int> before = Set().subsetCodes;
    // The counts 5, 3 and 2 from above still stand, so dealing again would change the codes, which
    // are all training here.
    gKryVerify.value = 0;
    EXPECT_EQ(KryPrepareData(), 1);
    EXPECT_EQ(Set().subsetCodes, before);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(WizardResults, ManyCasesWithMissingValuesAreLeftOutOnlyWhenTheUserAgrees)
{
    struct Case {
        const char* what;
        int answer;
        int ignoredAfter, ignoreSetting;
    };
    for (const Case c : {Case{"cancel keeps them", 1, 0, 0}, Case{"OK leaves them out", 3, 5, 1}}) {
        SCOPED_TRACE(c.what);
        Use(NumericSet(10, {0, 2, 4, 6, 8}));
        // Set again on each pass, because the cancelled pass leaves it at 0.
        gKryIgnoreMissing = 1;
        gKryTpats = 10, gKryVpats = gKryXpats = 0;
        sink.shown.clear();
        sink.answer = c.answer;
        ASSERT_EQ(KryPrepareData(), 1);
        // The limit is a whole-number division, 10 / 10 + 1 = 2. Five cases with missing values
        // exceed it and bring up the question; the single case further down does not.
        ASSERT_EQ(sink.shown.size(), 1u) << "5 > 10 / 10 + 1 asks first";
        EXPECT_EQ(sink.shown[0].text, MsgFormat(467, {5, 10}));
        EXPECT_EQ(CountCode(Set(), kSubsetIgnored), c.ignoredAfter);
        EXPECT_EQ(gKryIgnoreMissing, c.ignoreSetting);
        // Cancelling keeps all 10 training cases, and agreeing leaves 5, although 10 were asked
        // for.
        EXPECT_EQ(Set().training, 10 - c.ignoredAfter);
    }
    // One case in ten is left out without a question.
    Use(NumericSet(10, {3}));
    gKryIgnoreMissing = 1;
    sink.shown.clear();
    ASSERT_EQ(KryPrepareData(), 1);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(CountCode(Set(), kSubsetIgnored), 1);
}

TEST_F(WizardResults, NoCaseToDivideStopsBeforeTheSearch)
{
    // Every case has a missing value: they stay, after message 466.
    Use(NumericSet(4, {0, 1, 2, 3}));
    gKryTpats = 4;
    ASSERT_EQ(KryPrepareData(), 1);
    // Four cases are also above the limit of 4 / 10 + 1 = 1, but leaving them out would empty the
    // set, so message 466 comes instead of the question.
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{466}));
    EXPECT_EQ(gKryIgnoreMissing, 0);
    EXPECT_EQ(Set().training, 4);

    // Every case ignored: nothing to assign, and the finish command stops.
    Use(NumericSet(4));
    // The training count of the set stays at 4, so the refusal has to come from the codes.
    for (int c = 0; c < 4; ++c) Set().subsetCodes[c] = kSubsetIgnored;
    sink.shown.clear();
    EXPECT_EQ(KryPrepareData(), 0);
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{468}));

    sink.shown.clear();
    KryFinish(nullptr);
    EXPECT_EQ(ShownMessageNumbers(sink), (std::vector<int>{468})) << "the finish command stops there";
    // No temporary set exists, which shows that the search was not started.
    EXPECT_EQ(gKryTempNetbank, nullptr);

    // New subsets without a training case: stopped before the search.
    Use(NumericSet(4));
    gKryTpats = 0, gKryVpats = 2, gKryXpats = 2;
    sink.shown.clear();
    KryFinish(nullptr);
    EXPECT_EQ(ShownMessageNumbers(sink), (std::vector<int>{198}));
    // The subsets were already dealt when the check for training cases stopped the command, so the
    // new division stays in the set.
    EXPECT_EQ(Subsets(Set()), (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(gKryTempNetbank, nullptr);
    EXPECT_EQ(gInteractive, 1);
}

TEST_F(WizardResults, ALeadThatTakesEveryTrainingCaseEndsTheSearchWithAMessage)
{
    // Nine training cases, then one verification case: a lead of nine
    // leaves no case to train on.
    Use(NumericSet(10));
    // Code and counts are changed together, and gKryVerify is 0 below so that this division is not
    // dealt anew.
    Set().subsetCodes[9] = kSubsetVerification;
    Set().training = 9, Set().verification = 1;
    gKryVerify.value = 0;
    gKryTs.value = 1;
    gKryTsSteps = 9;
    gKryLinear = 1;
    KryFinish(nullptr);
    EXPECT_EQ(gKrySearch.keptCount, 0) << "no network trained on nothing is kept";
    EXPECT_EQ(gCurrentNetwork, nullptr);
    EXPECT_NE(gKryMessagesText.find("No network was kept"), std::string::npos) << gKryMessagesText;
    EXPECT_EQ(gInteractive, 1);
    EXPECT_EQ(gSuppressErrorBoxes, 0);
    gKryTs.value = 0;
    gKryLinear = 0;
}

TEST_F(WizardResults, StartAndFinishSaveAndRestoreTheTrainingSettings)
{
    Use(NumericSet(20));
    // None of these match the values the search puts in, so the test can see both the change and
    // the return.
    gEpochs = 77, gStopErrorWindow = 9, gStartEta = 0.6, gEndMomentum = 0.7, gStopErrorThreshold = 0.01;
    gKrySearchType.value = 3;
    gKryHours = gKryMinutes = 0;
    ASSERT_EQ(KryStartSearch(), 1);
    // Search type 3 with 0 hours and 0 minutes falls back to 30 minutes, which is 1,800,000
    // milliseconds.
    EXPECT_EQ(gProgressLimitMs, 30u * 60u * 1000u) << "a timed search of no time gets the default";
    EXPECT_EQ(gStartEta, 0.1);
    EXPECT_EQ(gEndMomentum, 0.3);
    EXPECT_EQ(gStopErrorThreshold, 0.0);
    EXPECT_EQ(gInteractive, 0);
    EXPECT_EQ(gSuppressRedraw, 1);
    ASSERT_NE(gKryTempNetbank, nullptr);
    // Kind 2 is a numeric output; further down, iris with its several classes gives 1 and the
    // two-class set gives 0.
    EXPECT_EQ(gKryProblemKind, 2);
    // Copied now, because the finish step drops the temporary set and the test then checks that
    // its file is gone.
    const std::string file = gKryTempNetbankFile;

    // Nothing kept: the settings come back and the reports read no network.
    KryFinishSearch();
    EXPECT_EQ(gEpochs, 77);
    EXPECT_EQ(gStopErrorWindow, 9);
    EXPECT_EQ(gStartEta, 0.6);
    EXPECT_EQ(gEndMomentum, 0.7);
    EXPECT_EQ(gStopErrorThreshold, 0.01);
    EXPECT_EQ(gInteractive, 1);
    EXPECT_EQ(gKryTempNetbank, nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{14}));
    gKrySearch.keptCount = 0;
    KryClearMessages();
    KryShowResults();
    KryShowFinalReport();
    EXPECT_EQ(gCurrentNetwork, nullptr);
    EXPECT_NE(gKryMessagesText.find(MsgFormat(3221, {0, 0}).substr(4)), std::string::npos) << gKryMessagesText;
    EXPECT_NE(gKryMessagesText.find("No network was kept"), std::string::npos);
    // A rating is followed by its figures in brackets, so a text without a bracket holds no
    // rating.
    EXPECT_EQ(gKryMessagesText.find('('), std::string::npos) << "no rating without a network";
}

TEST_F(WizardResults, WithoutATemporarySetNoSearchRuns)
{
    Use(NumericSet(20));
    // All 20 cases go to training, so the data step succeeds and the failure comes from the
    // temporary set.
    gKryTpats = 20, gKryVpats = gKryXpats = 0;
    gKryMaximumNetworks = kNetbankMaxCapacity + 1;  // more than any set may hold
    gEpochs = 55;
    KryFinish(nullptr);
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{20})) << "reported, and no search to finish";
    EXPECT_EQ(gEpochs, 55) << "the settings come back";
    EXPECT_EQ(gInteractive, 1);
    EXPECT_EQ(gSuppressErrorBoxes, 0);
    EXPECT_EQ(gCurrentNetwork, nullptr);
    EXPECT_EQ(gKrySearch.keptCount, 0);
    // SetUp of this class does not set the limit, so the unusable value is taken back here.
    gKryMaximumNetworks = 10;
}

TEST_F(WizardResults, KeptNetworksMoveIntoTheNetworkSetBestLast)
{
    Load("iris");
    gKrySearchType.value = 1;
    gKryLinear = 1;
    gKryMaximumNetworks = 4;
    gCurrentNetbank = NetbankIndexAlloc(1);  // too small: enlarged to take them
    ASSERT_NE(gCurrentNetbank, nullptr);
    // The set is written to the work file before the search, and the offset returned is stored
    // with it, so the networks moved in later have a file to go to.
    gCurrentNetbank->appendOffset = NetbankWriteFile(*gCurrentNetbank, gNetbankWorkFile, "");
    Search();
    // Must hold before the last entry is read below, since an empty set would give the index -1.
    ASSERT_GT(gKryTempSetCount, 0);
    const NetbankIndex& main = *gCurrentNetbank;
    EXPECT_EQ(main.count, gKryTempSetCount);
    EXPECT_GE(main.capacity, gKryTempSetCount);
    EXPECT_EQ(main.current, main.count) << "the best network is added last and stays current";
    ASSERT_NE(gCurrentNetwork, nullptr);
    // Several classes in basic mode: accept 0, reject 1.
    EXPECT_EQ(gCurrentNetwork->io.accept, 0.0);
    EXPECT_EQ(gCurrentNetwork->io.reject, 1.0);
    const double best = main.verificationError[main.count - 1];
    // Other networks may tie with the best one, so equal errors pass.
    for (int i = 0; i < main.count; ++i) EXPECT_GE(main.verificationError[i], best);
    EXPECT_EQ(gKryProblemKind, 1);
    EXPECT_EQ(gInteractive, 1);
    EXPECT_EQ(gSuppressRedraw, 0);
}

TEST_F(WizardResults, ThresholdsFollowTheProblemAndTheMode)
{
    Load("iris");
    gKryVersion.value = 1;
    // The N pair serves problems of several classes, and the pair ending in 2, set below, serves
    // two classes.
    gKryAcceptN = 0.6, gKryRejectN = 0.3;
    gKryMaximumNetworks = 2;
    Search();
    ASSERT_NE(gCurrentNetwork, nullptr);
    EXPECT_EQ(gCurrentNetwork->io.accept, 0.6);
    EXPECT_EQ(gCurrentNetwork->io.reject, 0.3);

    // Two classes: the ROC threshold in basic mode, the user's in advanced mode.
    for (const int version : {0, 1}) {
        SCOPED_TRACE(version);
        // Dropped on each pass, so the networks of the previous problem do not mix with the new
        // ones.
        gCurrentNetbank.reset();
        Use(TwoClassSet(40));
        gKryVersion.value = version;
        gKryTwoclass.value = 1;
        // Set in both modes, so basic mode would fail if it took the user's values. There accept
        // and reject get the same ROC threshold, which leaves no undecided band between them.
        gKryAccept2 = 0.8, gKryReject2 = 0.2;
        Search();
        ASSERT_NE(gCurrentNetwork, nullptr);
        EXPECT_EQ(gKryProblemKind, 0);
        if (version == 0) {
            EXPECT_EQ(gCurrentNetwork->io.accept, gRocThreshold);
            EXPECT_EQ(gCurrentNetwork->io.reject, gRocThreshold);
            EXPECT_EQ(gRocLoss, 1.0);
        } else {
            EXPECT_EQ(gCurrentNetwork->io.accept, 0.8);
            EXPECT_EQ(gCurrentNetwork->io.reject, 0.2);
        }
    }

    gCurrentNetbank.reset();
    // gKryTwoclass is still 1 from the loop, yet the numeric output decides the kind and brings
    // the fixed pair 0.95 and 0.05.
    Use(NumericSet(40));
    gKryVersion.value = 0;
    Search();
    ASSERT_NE(gCurrentNetwork, nullptr);
    EXPECT_EQ(gKryProblemKind, 2);
    EXPECT_EQ(gCurrentNetwork->io.accept, 0.95);
    EXPECT_EQ(gCurrentNetwork->io.reject, 0.05);
}

TEST_F(WizardResults, TheResultsShowTheRocCurveOfTheNetworkLeftCurrent)
{
    // Putting the best network in place forgets every curve measured before;
    // the results measure its own again, for the window and the report.
    Use(TwoClassSet(40));
    gKryVersion.value = 0;
    gKryMaximumNetworks = 2;
    Search();
    ASSERT_NE(gCurrentNetwork, nullptr);
    ASSERT_EQ(gKryProblemKind, 0);
    KryShowResults();
    ASSERT_NE(gRocSeries, nullptr);
    // Two points would be no more than the ends of a curve.
    EXPECT_GT(gRocSeries->count, 2);
    EXPECT_FALSE(FigureForgotten(&gRocArea));
    EXPECT_FALSE(FigureForgotten(&gRocThreshold));
    EXPECT_EQ(gCurrentNetwork->io.accept, gRocThreshold) << "the curve the thresholds came from";
}

TEST_F(WizardResults, ATimeSeriesIsProjectedOnlyFromItsOneVariable)
{
    Load("sine");
    // The set has a single variable, which is both the input and the output, so its number is 1
    // and not the last of several.
    gKryOutputVar = 1;
    gKryTs.value = 1;
    gKryTsSteps = 2;
    gKryTsProj = 1;
    Search();
    ASSERT_NE(gCurrentNetwork, nullptr);
    // Clears what the search itself reported, so the check below sees the messages of the results
    // alone.
    sink.shown.clear();
    KryShowResults();
    EXPECT_EQ(gTimeSeriesVariable, 1);
    // With a window of 2 steps the projection starts at pattern 3 and runs for 3 fewer cases than
    // the set has.
    EXPECT_EQ(gTimeSeriesLength, Set().cases - gCurrentNetwork->io.steps - 1);
    EXPECT_EQ(gRunonePattern, gCurrentNetwork->io.steps + 1);
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{})) << "the projection runs";

    // Several inputs: no projection, message 182.
    gCurrentNetbank.reset();
    Load("iris");
    // gKryTsProj is still 1 from the first half, so a projection is asked for here too and refused
    // with message 182.
    gKryTs.value = 1;
    gKryTsSteps = 1;
    Search();
    ASSERT_NE(gCurrentNetwork, nullptr);
    sink.shown.clear();
    KryShowResults();
    EXPECT_EQ(sink.Numbers(), (std::vector<int>{182}));
    gKryTs.value = 0;
    // SetUp does not reset this option, so it is put back here.
    gKryTsProj = 0;
}

TEST_F(WizardResults, RatingWordsByThreshold)
{
    struct Case {
        double v;
        int word;
    };
    // A word starts at its limit: 0.019 still gets word 0 and 0.02 gets word 1, just as 0.96 gets
    // word 5 and 0.97 word 6. Values below zero fall to the lowest word.
    for (const Case c : {Case{-1.0, 0}, Case{0.019, 0}, Case{0.02, 1}, Case{0.1, 2}, Case{0.5, 3}, Case{0.8, 4},
                         Case{0.9, 5}, Case{0.96, 5}, Case{0.97, 6}, Case{1.0, 6}}) {
        EXPECT_EQ(KryRatingWord(c.v), gKryRatingWords[c.word]) << c.v;
    }
}

TEST_F(WizardResults, TheSummaryNamesWhatTheSearchTries)
{
    gKryDetailShown = 1;
    gKryMlp3 = gKryRbf = gKryLinear = 1;
    gKryFeatureSelect = 1;
    gKryWinners.value = 0;
    gKryMaximumNetworks = 7;
    KryShowSearchSummary();
    // The first line comes from the message table and the rest is spelled out, so wording, order
    // and line ends are all compared. Four-layer and Bayesian networks are switched off in SetUp
    // and must not be named.
    const std::string expected = std::string(MsgText(3200)) +
                                 "\r\nNetwork types tried: three-layer perceptrons, "
                                 "radial basis function networks, linear networks.\r\nThe search leaves out inputs "
                                 "that do not help.\r\nThe search chooses the network sizes.\r\nUp to 7 networks are "
                                 "kept; a new network takes the place of the worst, and only when it is better."
                                 "\r\nSearching (Esc stops the search)...\r\n";
    EXPECT_EQ(gKryMessagesText, expected);
    // Neither of these two options is set in SetUp, so they are put back by hand.
    gKryDetailShown = 0;
    gKryWinners.value = 1;
}

TEST_F(WizardResults, TheReportRatesTheBestNetwork)
{
    // A regression network with an S.D. ratio of 0.1 rates as 0.9: below
    // 0.97, not below 0.85.
    Use(NumericSet(20));
    // No search runs in this test: the figures the report reads are filled in by hand. With
    // verification cases present it takes the verification figures.
    Set().verification = 5;
    gCurrentNetwork = std::make_unique<Network>();
    gKryProblemKind = 2;
    gVerifySdRatio = {0.1};
    gVerifyCorrelation = {0.99};
    // The verification error is twice the training error, which brings the closing remark about
    // learning by heart.
    gTrainingError = 0.1, gVerificationError = 0.2;
    // The two counts differ so that a report mixing up networks trained and networks kept would
    // fail.
    gKrySearch.keptCount = 6, gKryTempSetCount = 3;
    KryClearMessages();
    KryShowFinalReport();
    EXPECT_EQ(gKryMessagesText,
              "\r\n\r\nThe search has finished.\r\n6 networks were trained; the 3 best are now in the "
              "network set.\r\nThe best network is " +
                  gKryRatingWords[5] +
                  " (S.D. ratio 0.1, correlation 0.99)\r\nIts verification error is well above its "
                  "training error: it may have learned the training cases by heart.");

    // One class: the rate itself, never a division by zero.
    gKryProblemKind = 1;
    gClassCount = 1;
    // Both entries are 4, so the rate is 4 / 4 = 1, which is not below 0.97 and earns the top
    // word.
    gConfusionVerify = {{4.0, 4.0}};
    gVerificationError = 0.1;
    KryClearMessages();
    KryShowFinalReport();
    EXPECT_NE(gKryMessagesText.find("The best network is " + gKryRatingWords[6] + " (correctly classified 1)"),
              std::string::npos)
        << gKryMessagesText;
    // These globals were filled by hand, so they are emptied again before the next test.
    gConfusionVerify.clear();
    gClassCount = 0;
    gVerifySdRatio.clear();
    gVerifyCorrelation.clear();
}

}  // namespace
