// The input-selection command and the application of its mask.
#include <algorithm>
#include <new>

#include "design/design_services.h"
#include "design/design_settings.h"
#include "design/ga_generation.h"
#include "design/ga_population.h"
#include "design/ga_slots.h"
#include "design/input_selection.h"
#include "design/input_selection_run.h"

#include "analysis/analysis_services.h"
#include "design/input_selection_search.h"
#include "documents/pattern_commands.h"
#include "documents/pattern_matrix_model.h"
#include "engine/cases/lead_marks.h"
#include "engine/cases/pattern_cache.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/io_record.h"
#include "engine/core/messages.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "engine/network/net_pattern_match.h"
#include "engine/training/training_params.h"
#include "gui/kag_parameter.h"
#include "views/matrix_model.h"

int gGaElitism = 1;
// Nonzero scores on the set's own training and verification subsets; zero draws random samples
// from both together.
int gGaExistingTv = 0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(DesignStartValues(), gGaElitism, gGaExistingTv);

IoRecord gInputSelEvalNet;

namespace {

// True only for a single output variable that is nominal; several outputs are handled as
// regression.
bool IsClassification(const PatternSet& set)
{
    if (set.outputs != 1) return false;
    for (int v = 0; v < set.variables; ++v)
        if (set.outputFlags[static_cast<std::size_t>(v)] != 0) return set.IsNominal(v);
    return false;
}

int FirstOutputVariable(const PatternSet& set)
{
    for (int v = 0; v < set.variables; ++v)
        if (set.outputFlags[static_cast<std::size_t>(v)] != 0) return v;
    return -1;
}

// The mask view: one row, one column per variable of the pattern set; an
// input shows 1 when the mask keeps it and 0 when not, other variables show
// nothing.
double gMaskCell = 0.0;

// The result points at one shared variable that the next call overwrites, so a caller must read it
// before asking for another cell.
double* GaMaskMatrixCell(MatrixModel*, int index)
{
    gMaskCell = kMissingValue;
    const PatternSet* set = gCurrentPatternSet.get();
    if (!set || index < 0 || index >= set->variables || !set->inputFlags[static_cast<std::size_t>(index)])
        return &gMaskCell;
    // The mask has one bit per input, so the bit is the number of inputs before this variable:
    // with flags 1, 0, 1, variable 2 reads bit 1.
    int input = 0;
    for (int v = 0; v < index; ++v) input += set->inputFlags[static_cast<std::size_t>(v)] != 0;
    gMaskCell = GaBitGet(gInputSelMask, input) ? 1.0 : 0.0;
    return &gMaskCell;
}

void RedrawMaskMatrix(int columns)
{
    gInputgaMaskMatrix.cell = GaMaskMatrixCell;
    gInputgaMaskMatrix.columnName = PatMatrixColumnName;
    gInputgaMaskMatrix.columns = columns;
    gInputgaMaskMatrix.rows = columns > 0 ? 1 : 0;
    if (KagParameter* view = KagFindParameter("inputga_mask_matrix")) MatrixRefresh(view);
}

// The rows of the run: each case's units through the conversion record,
// with the layout of the inputs' units and the pool of training and
// verification cases.
int BuildProblem(PatternSet& set, bool classification)
{
    InputSelProblem& p = gInputSelProblem;
    p = InputSelProblem{};
    IoRecord& io = gInputSelEvalNet;
    p.inputs = io.inputs;
    // Running totals: input i owns units unitStart[i] up to, but not including, unitStart[i + 1].
    // Inputs of 1, 3 and 1 units give 0, 1, 4, 5.
    p.unitStart.assign(static_cast<std::size_t>(io.inputs) + 1, 0);
    for (int i = 0; i < io.inputs; ++i)
        p.unitStart[static_cast<std::size_t>(i) + 1] = p.unitStart[static_cast<std::size_t>(i)] + io.VariableUnits(i);
    p.targetStart = io.inputUnits;
    p.targetUnits = io.outputUnits;
    p.rowLength = io.inputUnits + io.outputUnits;
    p.unitPenalty = gBestUnitPenalty;
    const int output = FirstOutputVariable(set);
    if (classification) p.classCount = set.NominalCount(output);
    // Rows are indexed by case number, so cases left out of the pool keep a zero row that the
    // scorer does not read.
    p.rows.resize(static_cast<std::size_t>(set.cases) * static_cast<std::size_t>(p.rowLength));
    p.caseClass.assign(static_cast<std::size_t>(set.cases), -1);
    for (int c = 0; c < set.cases; ++c) {
        const int code = set.subsetCodes[static_cast<std::size_t>(c)];
        if (code != kSubsetTraining && code != kSubsetVerification) continue;
        const double* row = gCaseRowAccessor(&io, &set, c);
        if (row == nullptr) continue;
        std::copy(row, row + p.rowLength, p.rows.begin() + static_cast<std::ptrdiff_t>(c) * p.rowLength);
        if (classification) {
            const double value = set.Value(c, output);
            // Nominal values count from 1 and classes from 0, so value 3 becomes class 2. A
            // missing or out-of-range value leaves -1, and such a reference case adds no weight to
            // any class.
            if (value != kMissingValue && value >= 1.0 && value <= p.classCount)
                p.caseClass[static_cast<std::size_t>(c)] = static_cast<int>(value) - 1;
        }
        // These two lists grow together: entry k of poolTraining describes the case in entry k of
        // poolCases.
        p.poolCases.push_back(c);
        p.poolTraining.push_back(code == kSubsetTraining ? 1 : 0);
    }
    return InputSelPrepareProblem(p);
}

int SetUpConversion(PatternSet& set, bool classification)
{
    const int savedType = gNewnetType;
    // The design type is a shared setting, borrowed for this one call and put back straight after,
    // so the user's choice survives the run.
    gNewnetType = classification ? kDesignProbabilistic : kDesignRegression;
    NetDesignSetupVars(&set);
    gNewnetType = savedType;
    // The scorer compares one target unit per class, so a two-class output must occupy two units.
    // The first output's conversion follows those of the inputs.
    if (classification && set.NominalCount(FirstOutputVariable(set)) == 2 &&
        gNewnetVarConversion.size() > static_cast<std::size_t>(gNewnetInputs))
        gNewnetVarConversion[static_cast<std::size_t>(gNewnetInputs)] = kConvOneOfN;  // one unit per class
    IoRecord& io = gInputSelEvalNet;
    io = IoRecord{};
    if (NetIoFromDesign(io) == 0) return 0;
    io.steps = 1;
    io.lookahead = 0;
    ShowScalingFactors(&io, &set);
    if (PatCacheBuild(&io, &set) == 0) {
        // The caller returns without InputSelCleanup when this function fails, so the record is
        // released here.
        NetIoFree(io);
        return 0;
    }
    return 1;
}

void ConfigureGeneticAlgorithm(const PatternSet& set, bool classification)
{
    gGaEngGenomeBits = set.inputs;
    gGaEngCrossoverRate = gGaCrossoverRate;
    gGaEngPopulationSize = gGaPopulation;
    gGaEngMaxGenerations = gGaGenerations;
    gGaEngGeneration = 0;
    gGaEngMutationRate = gGaMutationRate;
    gGaEngReplacementRate = gGaReplacementRate;
    gGaEngElitism = gGaElitism;
    gGaNormaliseFn = GaNormaliseScaledMin;
    gGaFitnessBias = 5.0;
    gGaReevaluate = 1;
    gGaStopRequest = 0;
    // Both functions end in InputSelMaskError, which branches on classCount; the flag used here
    // must therefore be the one given to BuildProblem.
    gGaFitnessFn = classification ? InputSelClassFitness : InputSelRegressFitness;
}

}  // namespace

// Releases what a run built but keeps the mask, which the redraw shows and InputSelApplyMask reads
// later.
void InputSelCleanup()
{
    // Must come before the problem is reset: it reads existingSubsets to decide whether a shuffled
    // order has to be ended.
    InputSelFreeSamples();
    PatCacheFree();
    GaFreePopulation();
    gInputSelProblem = InputSelProblem{};
    NetIoFree(gInputSelEvalNet);
    RedrawMaskMatrix(gCurrentPatternSet != nullptr ? gCurrentPatternSet->variables : 0);
    RunProgressTick(-2);
}

int InputSelRunSearch()
{
    PatternSet* set = gCurrentPatternSet.get();
    if (set == nullptr) return ShowErrorMsg(2), 0;
    if (set->training == 0) return ShowErrorMsg(198), 0;
    if (set->outputs == 0) return ShowErrorMsg(177), 0;
    if (set->inputs == 0) return ShowErrorMsg(195), 0;
    if (set->variables < 2) return ShowErrorMsg(196), 0;
    const bool classification = IsClassification(*set);
    ConfigureGeneticAlgorithm(*set, classification);
    try {
        // One clear bit per input, in inputs / 8 + 1 bytes: 8 inputs take 2 bytes. A search that
        // finds nothing leaves them clear.
        gInputSelMask.assign(static_cast<std::size_t>(set->inputs / 8 + 1), 0);
        if (SetUpConversion(*set, classification) == 0) return 0;
        if (BuildProblem(*set, classification) == 0) {
            InputSelCleanup();
            return 0;
        }
    } catch (const std::bad_alloc&) {
        ReportError(MsgText(20));
        InputSelCleanup();
        return 0;
    }
    KryClearMessages();
    if (KagParameter* text = KagFindParameter("kry_messages")) KagOpenWindowByName(text->location.c_str());

    const int n = set->inputs;
    auto makeSamples = [&] {
        // Random sampling returns 0 when the sampled share of the pool is under 10 cases; the
        // search is then skipped, but cleanup still runs.
        return gGaExistingTv != 0 ? InputSelUseExistingSubsets() : InputSelMakeSamples(gGaSamplingRate);
    };
    int ran = 1;
    switch (gFeatureAlgorithm.value) {
    case 0: {
        // 64-bit: population x generations can pass 2^31.
        const std::int64_t budget = static_cast<std::int64_t>(gGaPopulation) * gGaGenerations;
        // Tries every subset when that costs fewer scorings than the genetic budget. With
        // population 100 and 100 generations, 13 inputs (8192 subsets) are searched exhaustively
        // and 14 (16384) are not. The limit of 32 keeps the shift valid and each subset code
        // within 32 bits.
        if (n < 32 && (std::int64_t{1} << n) < budget) {
            ShowInfoMsg(55);
            if ((ran = makeSamples()) != 0) {
                // One draw serves the whole search, since resample is still 0, so all subsets are
                // compared on the same cases.
                InputSelDrawSamples();
                InputSelExhaustive();
            }
        } else {
            KryAddMessage(std::string(MsgText(393)) + "\r\n" + MsgText(394) + "\r\n");
            ProgressStart(0);
            if ((ran = makeSamples()) != 0) {
                // With random sampling, InputSelMaskError draws a fresh sample for each scoring,
                // which is why this branch makes no draw itself.
                gInputSelProblem.resample = gGaExistingTv == 0 ? 1 : 0;
                ran = GaRun();
            }
        }
        break;
    }
    case 1:
        if ((ran = makeSamples()) != 0) {
            InputSelDrawSamples();
            InputSelStepwiseRemoval();
        }
        break;
    default:
        if ((ran = makeSamples()) != 0) {
            InputSelDrawSamples();
            InputSelStepwiseAddition();
        }
        break;
    }
    InputSelCleanup();
    return ran;
}

int InputSelRun(KaParameter*) { return InputSelRunSearch(); }

int InputSelApplyMask(KaParameter*)
{
    PatternSet* set = gCurrentPatternSet.get();
    if (set == nullptr) return ShowErrorMsg(2), 0;
    if (gInputSelMask.empty()) return ShowErrorMsg(54), 0;
    // A mask that keeps no input (a search stopped before its first result)
    // would leave the set without inputs: refused, the set as it was.
    int kept = 0;
    // Counted before any flag changes, so a refusal leaves the set untouched.
    for (int i = 0; i < set->inputs; ++i) kept += GaBitGet(gInputSelMask, i);
    if (kept == 0) return ShowErrorMsg(53), 0;
    int input = 0;
    for (int v = 0; v < set->variables; ++v) {
        int& flag = set->inputFlags[static_cast<std::size_t>(v)];
        if (flag == 0) continue;
        // The bit index advances for each variable that was an input on entry, dropped or kept,
        // which holds mask and variables in step while set->inputs shrinks.
        if (GaBitGet(gInputSelMask, input++) == 0) {
            flag = 0;
            --set->inputs;
            // The pattern file stores the roles: the set now differs from it.
            gPatternsModified = 1;
        }
    }
    // The bits are numbered by the old inputs and would select the wrong ones if applied again;
    // emptied, a second call is refused.
    gInputSelMask.clear();
    RedrawMaskMatrix(0);
    InputSelMaskApplied();
    return 0;
}

// Needs a current pattern set, as the pointer is used unchecked. The count fields are copied
// before the refresh so that the controls show the new numbers.
void InputSelMaskApplied()
{
    const PatternSet* set = gCurrentPatternSet.get();
    gPatternNoInputs = set->inputs;
    gPatternNoOutputs = set->outputs;
    ResetRunResults();
    NotifyChanged(EngineChange::Cases);
    KagRefreshAllControls();
}
