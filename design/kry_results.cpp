/*
 * Runs an automatic network search from its data to its report. Cases are dealt into test,
 * verification and training subsets, then the training settings are saved and replaced for the
 * duration of the search. Afterwards the settings are put back, each network in the temporary set
 * is loaded, given its thresholds and added to the current netbank, and the temporary file is
 * removed. The result windows and the final report then describe the network left current by that
 * loading. The steps share the problem kind, fixed at the start, and the saved settings, so the
 * start must come before the restore.
 */
#include "design/kry_results.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/roc_curve.h"
#include "analysis/run_results.h"
#include "analysis/sensitivity.h"
#include "analysis/time_series_projection.h"
#include "design/design_services.h"
#include "design/input_selection.h"
#include "design/kry_search.h"
#include "design/kry_settings.h"
#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_ops.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/bin_file.h"
#include "engine/core/messages.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/core/string_helpers.h"
#include "engine/core/text_lines.h"
#include "engine/network/net_types.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"
#include "files/binary_network_record.h"
#include "files/netbank_rank.h"
#include "gui/kag_boxes.h"
#include "gui/registry_settings.h"
#include "gui/window_list.h"
#include "views/chart_models.h"

KrySavedSettings gKrySaved;
// One of three values worked out by KryProblemKind: it decides how thresholds are set, whether the
// ROC curve is measured and which figures the report gives.
int gKryProblemKind = 2;
int gKryTempSetCount = 0;
// Ascending lower bounds of the rating bands: six bounds make seven bands, so KryRatingWord yields
// an index from 0 to 6.
const double gKryRatingThresholds[6] = {0.02, 0.06, 0.2, 0.7, 0.85, 0.97};

namespace {

// Must stay above every real subset code, since a code of 100 or more is taken as marked and the
// original is recovered by subtracting it.
constexpr int kMarked = 100;  // added to a case's subset while it is marked

// Looks at every variable of the case, not just those flagged as input or output.
bool HasMissing(const PatternSet& set, int c)
{
    for (int v = 0; v < set.variables; ++v)
        if (set.rows[c][v] == kMissingValue) return true;
    return false;
}

// Leaves out the cases with missing values, asking first when they are many.
void IgnoreMissingCases(PatternSet& set)
{
    // Two passes are needed because the decision depends on the total: the first only marks cases,
    // so each subset code can still be recovered if they are kept after all.
    int ignored = 0, marked = 0;
    for (int c = 0; c < set.cases; ++c) {
        if (set.subsetCodes[c] == kSubsetIgnored) ++ignored;
        else if (HasMissing(set, c)) {
            set.subsetCodes[c] += kMarked;
            ++marked;
        }
    }
    // When every case still in use has a missing value, leaving them out would empty the set, so
    // they are kept without asking.
    if (marked > 0 && marked == set.cases - ignored) {
        ShowErrorMsg(466);
        gKryIgnoreMissing = 0;
    } else if (marked > (set.cases - ignored) / 10 + 1) {
        const std::string text = MsgFormat(467, {marked, set.cases});
        // Any answer but 3 clears the flag, and the pass below then gives the marked cases their
        // old codes back.
        if (AskOkCancel(MsgText(465), text.c_str()) != 3) gKryIgnoreMissing = 0;
    }
    for (int c = 0; c < set.cases; ++c) {
        if (set.subsetCodes[c] < kMarked) continue;
        set.subsetCodes[c] = gKryIgnoreMissing ? int(kSubsetIgnored) : set.subsetCodes[c] - kMarked;
    }
}

// Ignored cases fall to the default branch and count in no subset, so the three counts may add up
// to less than the number of cases.
void RecountSubsets(PatternSet& set)
{
    set.training = set.verification = set.test = 0;
    for (int c = 0; c < set.cases; ++c) {
        switch (set.subsetCodes[c]) {
        case kSubsetTraining: ++set.training; break;
        case kSubsetVerification: ++set.verification; break;
        case kSubsetTest: ++set.test; break;
        default: break;
        }
    }
}

// Message texts write their line breaks as escapes; data never goes
// through here.
// Opens the window of a result view; until the view is defined the window
// is found by the command that shares it.
void OpenResultWindow(const char* view, const char* command) { OpenWindowOf(KagFindParameter(view) ? view : command); }

// The algorithm is ended while the network still exists, since it is handed the network's pointer;
// only then is the network freed.
void DiscardCurrentNetwork()
{
    gEpochCount = 0;
    TrnEndAlgorithm(gCurrentNetwork.get());
    NetFree(gCurrentNetwork);
    TrnBestDiscard();
    RefreshNetworkControls();
}

int KeptInTempSet() { return gKryTempNetbank ? gKryTempNetbank->count : 0; }

bool OutputNumeric() { return KryOutputNominalCount() == 0; }

// The network must already be current and bound to the patterns, because RocUpdate is not told
// which network to measure.
void SetThresholds(Network& net)
{
    IoRecord& io = net.io;
    const bool probabilistic = net.type == kNetProbabilistic;
    switch (gKryProblemKind) {
    case 0:
        // Accept and reject both take the one threshold found from the curve, with equal loss for
        // the two kinds of error. Probabilistic networks take the user's two levels instead.
        if ((gKryVersion.value == 0 || gKryTwoclass.value == 0) && !probabilistic) {
            gRocLoss = 1.0;
            RocUpdate(nullptr);
            ++gProgressSubStage;
            io.accept = io.reject = gRocThreshold;
        } else {
            io.accept = gKryAccept2, io.reject = gKryReject2;
        }
        break;
    case 1:
        if (gKryVersion.value == 0) io.accept = 0.0, io.reject = 1.0;
        else io.accept = gKryAcceptN, io.reject = gKryRejectN;
        break;
    default: io.accept = 0.95, io.reject = 0.05; break;
    }
}

}  // namespace

// With exactly one output, a nominal count of 2 gives kind 0, any other count above zero gives 1,
// and zero gives 2. Several outputs give 2 whatever their count.
int KryProblemKind()
{
    int outputs = 0;
    for (int f : gKryOutputFlags) outputs += f ? 1 : 0;
    const int nominal = KryOutputNominalCount();
    if (outputs == 1 && nominal == 2) return 0;
    if (outputs == 1 && nominal > 0) return 1;
    return 2;
}

// Returns 1 when the search may go on, which includes the case where no dealing was asked for, and
// 0 when no usable case is left.
int KryPrepareData()
{
    if (gKryVerify.value != 1 || !gCurrentPatternSet) return 1;
    PatternSet& set = *gCurrentPatternSet;
    // The pattern file stores each case's subset: a set whose codes change
    // here differs from its file.
    const std::vector<int> codesBefore = set.subsetCodes;
    const auto markWhenChanged = [&] {
        if (set.subsetCodes != codesBefore) gPatternsModified = 1;
    };
    if (gKryIgnoreMissing) IgnoreMissingCases(set);
    int test = 0, verification = 0, assigned = 0;
    // Dealing runs from the last case backwards, so the test cases end up last, verification
    // before them and training first. With 10 usable cases, gKryXpats 2 and gKryVpats 3, cases 9
    // and 8 become test, 7 to 5 verification and 4 to 0 training. Ignored cases are passed over
    // and use up no share.
    for (int c = set.cases - 1; c >= 0; --c) {
        if (set.subsetCodes[c] == kSubsetIgnored) continue;
        if (test < gKryXpats) set.subsetCodes[c] = kSubsetTest, ++test;
        else if (test + verification < gKryXpats + gKryVpats) set.subsetCodes[c] = kSubsetVerification, ++verification;
        else set.subsetCodes[c] = kSubsetTraining;
        ++assigned;
    }
    if (assigned == 0) {
        // Nothing to divide among the subsets: the search would find no case.
        markWhenChanged();
        ShowErrorMsg(468);
        return 0;
    }
    RecountSubsets(set);
    // The count fields are separate globals, so they must be refreshed whenever the set's own
    // counts change.
    gPatternNoTraining = set.training;
    gPatternNoVerification = set.verification;
    gPatternNoTest = set.test;
    PatSetOperation(&set, 1);
    // judged after the deal: a set already laid out as the walk lays it out
    // is dealt anew all the same
    markWhenChanged();
    return 1;
}

// Saves the settings before overwriting them; KryRestoreSearchSettings undoes this. The result is
// that of creating the temporary netbank, 0 meaning the search has nowhere to keep networks.
int KryStartSearch()
{
    gBestRemember = 1;
    gKrySaved.stopErrorThreshold = gStopErrorThreshold;
    gKrySaved.stopVerificationThreshold = gStopVerificationThreshold;
    gKrySaved.stopErrorDelta = gStopErrorDelta;
    gKrySaved.stopVerificationDelta = gStopVerificationDelta;
    // The window and the epochs are not changed here, but the multilayer candidate trainer
    // overwrites both for each run, for instance with 40 and 3000, so they are saved as well.
    gKrySaved.stopErrorWindow = gStopErrorWindow;
    gKrySaved.epochs = gEpochs;
    gKrySaved.startEta = gStartEta, gKrySaved.endEta = gEndEta;
    gKrySaved.startMomentum = gStartMomentum, gKrySaved.endMomentum = gEndMomentum;

    gStopErrorThreshold = gStopVerificationThreshold = gStopErrorDelta = gStopVerificationDelta = 0.0;
    gStartEta = gEndEta = 0.1;
    gStartMomentum = gEndMomentum = 0.3;
    TrnDiscardNetwork();
    gBestTrainError = gBestVerifyError = 0.0;

    // A timed search of no time at all gets the default limit, so that only
    // Esc would otherwise end it.
    ProgressStart(KrySearchLimitSeconds());
    gInteractive = 0;
    CanvasRedraw(KagFindParameter("net_display"));
    RefreshNetworkControls();
    ResetRunResults();
    gSuppressRedraw = 1;
    // Worked out once from the output flags, so that thresholds, windows and report agree on the
    // same kind.
    gKryProblemKind = KryProblemKind();
    // A set that cannot be made is reported although the search is silent.
    gInteractive = 1;
    const int made = KryCreateTempNetbank();
    gInteractive = 0;
    return made;
}

// Drops the last candidate's network too; the networks worth keeping are already in the temporary
// set, which this leaves open for KryFinishSearch.
void KryRestoreSearchSettings()
{
    TrnDiscardNetwork();
    gStopErrorThreshold = gKrySaved.stopErrorThreshold;
    gStopVerificationThreshold = gKrySaved.stopVerificationThreshold;
    gStopErrorDelta = gKrySaved.stopErrorDelta;
    gStopVerificationDelta = gKrySaved.stopVerificationDelta;
    gStopErrorWindow = static_cast<int>(gKrySaved.stopErrorWindow);
    gEpochs = static_cast<int>(gKrySaved.epochs);
    gStartEta = gKrySaved.startEta, gEndEta = gKrySaved.endEta;
    gStartMomentum = gKrySaved.startMomentum, gEndMomentum = gKrySaved.endMomentum;
    gInteractive = 1;
    KryFreeSearchObjects();
    ProgressEnd();
    gSuppressRedraw = 0;
}

void KryFinishSearch()
{
    KryRestoreSearchSettings();
    ShowInfoMsg(14);

    // The count is also kept in a global because the temporary set is closed below, before the
    // final report quotes it.
    const int kept = gKryTempSetCount = KeptInTempSet();
    if (kept > 0) {
        NetbankIndex& temp = *gKryTempNetbank;
        // The order matters beyond the listing: the entry loaded last stays the current network,
        // and the results and the report are about that one.
        NetbankSort(temp, 0, 1);
        if (!gCurrentNetbank) NetbankReset();
    }
    if (kept > 0 && gCurrentNetbank) {
        NetbankIndex& temp = *gKryTempNetbank;
        NetbankIndex& main = *gCurrentNetbank;
        // Room is made for all kept networks at once: capacity 10 with 8 entries and 5 kept grows
        // to 13. With the other setting the netbank keeps its size.
        if (gKryNetbankFull.value == 0 && main.capacity < main.count + kept) NetbankResize(main, main.count + kept);
        const int policy = main.whenFull;
        // The netbank's own policy for a full bank is set aside while the networks are added and
        // put back after the loop.
        main.whenFull = 0;
        // Networks that need a curve for their threshold count two progress steps, one in
        // SetThresholds and one after the add.
        const int twoStages = gKryProblemKind == 0 && (gKryVersion.value == 0 || gKryTwoclass.value == 0);
        gProgressSubStageCount = kept * (twoStages ? 2 : 1);
        gProgressSubStage = 0;
        // The entries are the networks as trained, never a remembered best.
        const int bestFirst = gBestNetbank;
        gBestNetbank = 0;
        for (int i = 0; i < kept; ++i) {
            DiscardCurrentNetwork();
            std::unique_ptr<Network> net;
            // The file is opened and closed for each entry; if it cannot be opened or the record
            // gives no network, that entry is skipped and the rest still go in.
            if (BinOpenRead(gKryTempNetbankFile)) {
                net = NetReadBinary(temp.startOffset[i]);
                BinClose();
            }
            if (!net) continue;
            gCurrentNetwork = std::move(net);
            gCurrentNetworkType = gCurrentNetwork->type;
            gTrainingHistory = temp.description[i];
            // Drawing is held back until the last network, the one that stays on view.
            if (i == kept - 1) gSuppressRedraw = 0;
            // Binding comes before the thresholds, which may be measured over the pattern set, and
            // both come before the add so that the stored entry carries its thresholds.
            BindPatternsToNet();
            SetThresholds(*gCurrentNetwork);
            NetbankAddNetwork(main, gNetbankWorkFile, nullptr, 0);
            ++gProgressSubStage;
        }
        gBestNetbank = bestFirst;
        main.whenFull = policy;
    }
    gProgressStage = gProgressStageCount = gProgressSubStage = gProgressSubStageCount = 0;
    gSuppressRedraw = 0;
    NetbankRefreshDisplay();
    ResetAfterNetworkLoad();
    // The name is copied before the set is closed, so the removal does not depend on the global
    // still holding it.
    const std::string file = gKryTempNetbankFile;
    KryCloseTempNetbank();
    if (!file.empty()) std::remove(file.c_str());
}

void KryShowResults()
{
    if (!gCurrentNetwork || !gCurrentPatternSet) {
        // No network was kept: there is nothing to show.
        gSuppressErrorBoxes = 0;
        return;
    }
    gProgressSubStageCount = gKrySensitivity ? 2 : 1;
    gProgressSubStage = 0;
    // The errors and statistics must belong to the current network before any window opens, and
    // the final report reads them again afterwards.
    RunAllStatistics();
    // Putting the network in place forgot the curve its thresholds came
    // from: it is measured again, for the window and the final report.
    if (gKryProblemKind == 0 && gCurrentNetwork->type != kNetProbabilistic) RocUpdate(nullptr);
    if (gKryRoc) OpenWindowOf("roc_graph");
    if (gKryRunall) OpenResultWindow("runall_results_matrix", "runall_run");
    if (gKryStats) {
        if (OutputNumeric()) OpenResultWindow("reg_factors_matrix", "reg_run");
        else OpenResultWindow("class_factors_matrix", "class_run");
    }
    if (gKrySensitivity && gCurrentNetwork->io.inputs > 1) {
        UpdateSensitivity(nullptr);
        ++gProgressSubStage;
        OpenResultWindow("sensitivity_matrix", "sensitivity_update");
    }
    // Cleared here and on the early return, so the suppression never outlasts this call.
    gSuppressErrorBoxes = 0;
    gProgressSubStage = gProgressSubStageCount = 0;
    if (gKryTs.value && gKryTsProj) {
        const PatternSet& set = *gCurrentPatternSet;
        // gKryOutputVar counts from 1; zero or a number beyond the variables fails the range test
        // and leads to the message.
        const int v = gKryOutputVar - 1;
        const bool alsoInput = v >= 0 && v < set.variables && set.inputFlags[v];
        // A projection feeds predictions back as inputs, so it needs the output variable to be the
        // one and only input.
        if (alsoInput && set.inputs == 1) {
            const int steps = gCurrentNetwork->io.steps;
            gTimeSeriesStart.value = 0;
            gTimeSeriesVariable = gKryOutputVar;
            // With 100 cases and 4 steps the length is 95 and the run starts at case 5, after the
            // window's lead. A series shorter than its lead gets length 0 rather than a negative
            // one.
            gTimeSeriesLength = std::max(set.cases - steps - 1, 0);
            gRunonePattern = steps + 1;
            OpenWindowOf("time_series_graph");
            TimeSeriesRun(nullptr);
        } else {
            ShowErrorMsg(182);
        }
    }
}

void KryShowFinalReport()
{
    KryAddEscapedMessage(MsgText(3220));
    KryAddEscapedMessage(MsgFormat(3221, {gKrySearch.keptCount, gKryTempSetCount}));
    if (!gCurrentNetwork || !gCurrentPatternSet) {
        // Nothing was kept: no network to rate.
        KryAddEscapedMessage(MsgText(3231));
        return;
    }
    const bool verification = gCurrentPatternSet->verification > 0;
    // The same choice of subset as in KrySelectionError, so the report rates the network on the
    // cases the search judged it by.
    const double e = verification ? gVerificationError : gTrainingError;
    std::string line;
    if (gKryProblemKind == 2) {
        const std::vector<double>& ratios = verification ? gVerifySdRatio : gTrainSdRatio;
        const std::vector<double>& correlations = verification ? gVerifyCorrelation : gTrainCorrelation;
        // Only the first output is reported. Without statistics the ratio falls back to 1 and the
        // correlation to 0, which rates as the lowest band.
        const double s = ratios.empty() ? 1.0 : ratios[0];
        const double r = correlations.empty() ? 0.0 : correlations[0];
        // A smaller ratio is better, so it is turned round before rating: 0.1 becomes 0.9, which
        // falls in band 5.
        line = MsgFormat(3222, {KryRatingWord(1.0 - s)});
        line += MsgFormat(3226, {s, r});
    } else {
        double training = 0.0, verify = 0.0, test = 0.0;
        ClassificationRates(&training, &verify, &test);
        const double r = verification ? verify : training;
        // The rate is rescaled so that guessing among equal classes gives 0 and a perfect score 1:
        // with two classes 0.9 becomes 0.8, with three classes a third becomes 0.
        const int classes = gClassCount;
        // With one class every case is right: the rate says all there is.
        const double v = classes > 1 ? (classes * r - 1.0) / (classes - 1) : r;
        line = MsgFormat(3222, {KryRatingWord(v)});
        line += MsgFormat(3223, {r});
        if (classes == 2 && gCurrentNetwork->type != kNetProbabilistic) line += MsgFormat(3224, {gRocArea});
    }
    if (gKryDetailShown) line += MsgFormat(3225, {e});
    line += ")";
    KryAddEscapedMessage(line);
    // The extra line appears only when the verification error exceeds the training error by more
    // than a quarter: for a training error of 0.20, above 0.25.
    if (verification && 1.25 * gTrainingError < gVerificationError) KryAddEscapedMessage(MsgText(3227));
}

// A value equal to a bound belongs to the band above it: 0.2 gives index 3, and 0.97 or more gives
// 6.
std::string KryRatingWord(double v)
{
    int i = 0;
    while (i < 6 && !(v < gKryRatingThresholds[i])) ++i;
    // A word list shorter than the bands yields an empty word instead of reading past its end.
    return i < static_cast<int>(gKryRatingWords.size()) ? gKryRatingWords[i] : std::string();
}
