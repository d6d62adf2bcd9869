/*
 * Checks that the count fields, the row menu and the whole-set commands keep a pattern set's
 * roles, subsets and totals in step. A test builds the current set, writes a value into a global
 * field and calls the handler with null, since the handler works from the globals. The outcome is
 * read both from the flags or codes of the single variables and cases and from the totals and
 * fields, which must agree. Messages are caught by a recorder made before the call. The set, the
 * network and the fields are shared globals, so a test that sets a selection has to clear it
 * itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "documents/case_var_editors.h"
#include "documents/document_views.h"
#include "documents/pattern_commands.h"
#include "documents/pattern_edit_commands.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/network/network.h"
#include "files/document_texts.h"
#include "gui/kag_parameter.h"
#include "tests/support/sink_recorder.h"
#include "views/matrix_clipboard.h"
#include "views/matrix_model.h"

namespace {

// One flag of 0 or 1 per variable; both lists have the same length and order.
struct Roles {
    std::vector<int> in, out;
};

struct PatternEdit : ::testing::Test {
    void SetUp() override
    {
        MsgFreeFile();
        gCurrentNetwork.reset();
        gPatternsModified = 0;
    }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        gCurrentNetwork.reset();
        gPatternsModified = 0;
    }
    PatternSet& Set() { return *gCurrentPatternSet; }

    // Makes a set without cases, as roles need only variables. The totals are summed from the
    // flags, so that the set is consistent before a handler changes it.
    void MakeVariables(const Roles& r)
    {
        gCurrentPatternSet = PatNewSet(static_cast<int>(r.in.size()), 0);
        ASSERT_TRUE(gCurrentPatternSet);
        Set().inputFlags = r.in;
        Set().outputFlags = r.out;
        Set().inputs = Set().outputs = 0;
        for (std::size_t v = 0; v < r.in.size(); ++v) {
            Set().inputs += r.in[v];
            Set().outputs += r.out[v];
        }
    }
    Roles Now() const { return {gCurrentPatternSet->inputFlags, gCurrentPatternSet->outputFlags}; }

    // cases cases of one variable; the first `training` are training, the
    // rest verification.
    void MakeCases(int cases, int training)
    {
        auto set = std::make_unique<PatternSet>();
        set->variables = set->inputs = 1;
        set->cases = cases;
        set->training = training;
        set->verification = cases - training;
        // The counts are filled in before this call because the arrays are allocated for them;
        // flags and codes can only be written afterwards.
        ASSERT_EQ(PatAllocArrays(*set), 1);
        set->inputFlags = {1};
        set->outputFlags = {0};
        for (int c = 0; c < cases; ++c) set->subsetCodes[c] = c < training ? kSubsetTraining : kSubsetVerification;
        gCurrentPatternSet = std::move(set);
    }
    // Copies only the codes of existing cases, whatever the length of the array.
    std::vector<int> Codes() const
    {
        return {gCurrentPatternSet->subsetCodes.begin(),
                gCurrentPatternSet->subsetCodes.begin() + gCurrentPatternSet->cases};
    }
};

// In the third row 9 is cut to the three variables: the first gives up its output role to become
// an input, while the second, which had both roles from the start, keeps them.
TEST_F(PatternEdit, VariableCountFieldsNeverTakeBothRoles)
{
    struct Case {
        const char* what;
        Roles before;
        int* field;
        int typed;
        Roles after;
    } cases[] = {
        {"fewer inputs become outputs from the last",
         {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},
         &gPatternNoInputs,
         2,
         {{1, 1, 0, 0, 0}, {0, 0, 1, 1, 1}}},
        {"fewer outputs become inputs from the first",
         {{1, 1, 1, 0, 0}, {0, 0, 0, 1, 1}},
         &gPatternNoOutputs,
         1,
         {{1, 1, 1, 1, 0}, {0, 0, 0, 0, 1}}},
        {"too many inputs: every variable, a pure output loses its role",
         {{0, 1, 0}, {1, 1, 0}},
         &gPatternNoInputs,
         9,
         {{1, 1, 1}, {0, 1, 0}}},
    };
    // The failure text names the row, as the same checks run for every one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeVariables(c.before);
        gPatternsModified = 0;
        *c.field = c.typed;
        (c.field == &gPatternNoInputs ? OnPatternNoInputs : OnPatternNoOutputs)(nullptr);
        EXPECT_EQ(Now().in, c.after.in);
        EXPECT_EQ(Now().out, c.after.out);
        // The expected totals come from the expected flags, so set, fields and flags are compared
        // with one source.
        int inputs = 0, outputs = 0;
        for (std::size_t v = 0; v < c.after.in.size(); ++v) {
            inputs += c.after.in[v];
            outputs += c.after.out[v];
        }
        EXPECT_EQ(Set().inputs, inputs);
        EXPECT_EQ(Set().outputs, outputs);
        EXPECT_EQ(gPatternNoInputs, inputs);
        EXPECT_EQ(gPatternNoOutputs, outputs);
        EXPECT_EQ(gPatternsModified, 1);
    }
}

TEST_F(PatternEdit, CaseCountFields)
{
    MakeCases(100, 80);
    // Lowering training from 80 to 70 hands the last ten training cases, indices 70 to 79, to
    // verification, which grows from 20 to 30.
    gPatternNoTraining = 70;
    OnPatternNoTraining(nullptr);
    EXPECT_EQ(Set().training, 70);
    EXPECT_EQ(Set().verification, 30);
    EXPECT_EQ(gPatternNoVerification, 30);
    EXPECT_EQ(Codes()[69], kSubsetTraining);
    EXPECT_EQ(Codes()[70], kSubsetVerification);
    EXPECT_EQ(gPatternsModified, 1);

    // Negative: 0, with message 154 for the training field only.
    for (int* field : {&gPatternNoTraining, &gPatternNoVerification}) {
        MakeCases(10, 5);
        SinkRecorder rec;
        *field = -5;
        (field == &gPatternNoTraining ? OnPatternNoTraining : OnPatternNoVerification)(nullptr);
        EXPECT_EQ(*field, 0);
        EXPECT_EQ(ShownMessageNumbers(rec), field == &gPatternNoTraining ? std::vector<int>{154} : std::vector<int>{});
    }

    // A time-series network's lead cases never change subset.
    MakeCases(100, 80);
    // With 3 steps and a lookahead of 1 the lead is 3 - 1 + 1 = 3 cases. Of 100 cases 97 can
    // change, so the 200 typed below ends as 97 and the first three stay training.
    gCurrentNetwork = std::make_unique<Network>();
    gCurrentNetwork->io.steps = 3;
    gCurrentNetwork->io.lookahead = 1;
    gPatternNoVerification = 200;
    OnPatternNoVerification(nullptr);
    EXPECT_EQ(Set().verification, 97);
    EXPECT_EQ(Set().training, 3);
    const std::vector<int> codes = Codes();
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 3), (std::vector<int>{0, 0, 0}));

    // No test cases: they become ignored, the others stay.
    gCurrentNetwork.reset();
    MakeCases(10, 5);
    // Both indices count from 0 and are included: cases 0 and 1 turn from training into test,
    // which leaves three training cases.
    PatSetCasesTest(0, 1);
    gPatternNoTest = 0;
    OnPatternNoTest(nullptr);
    EXPECT_EQ(Set().test, 0);
    EXPECT_EQ(Set().training, 3);
    EXPECT_EQ(Set().verification, 5);
    EXPECT_EQ(Codes()[0], kSubsetIgnored);
}

// The selection runs backwards, from row 5 to row 0, and still covers six rows. Training skips the
// three lead rows and reaches rows 3 to 5, whereas ignoring takes all six. In the codes 0 is
// training, 1 verification and 3 ignored.
TEST_F(PatternEdit, RowMenuSkipsTheLeadExceptForIgnored)
{
    MakeCases(10, 0);
    gCurrentNetwork = std::make_unique<Network>();
    gCurrentNetwork->io.steps = 3;
    gCurrentNetwork->io.lookahead = 1;
    gMatrixRowSelAnchor = 5;
    gMatrixRowSelEnd = 0;
    PatMenuCasesTrain({});
    EXPECT_EQ(Codes(), (std::vector<int>{1, 1, 1, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(gPatternNoTraining, 3);
    PatMenuCasesIgnore({});
    EXPECT_EQ(Codes(), (std::vector<int>{3, 3, 3, 3, 3, 3, 1, 1, 1, 1}));
    EXPECT_EQ(Set().training, 0);
    EXPECT_EQ(Set().verification, 4);
    // The fixture does not reset the selection, so it is cleared here for later tests.
    gMatrixRowSelAnchor = gMatrixRowSelEnd = -1;
}

TEST_F(PatternEdit, WithoutAPatternSet)
{
    // The shuffle answers with message 2 and the input count with 145; the count typed is put back
    // to 0.
    SinkRecorder rec;
    OnShuffleAll(nullptr);
    gPatternNoInputs = 4;
    OnPatternNoInputs(nullptr);
    EXPECT_EQ(ShownMessageNumbers(rec), (std::vector<int>{2, 145}));
    EXPECT_EQ(gPatternNoInputs, 0);
}

TEST_F(PatternEdit, WholeSetCommandsMarkTheSetChanged)
{
    MakeCases(10, 6);
    OnShuffleTv(nullptr);
    // Shuffling changes which cases train, not how many, so the total stays 6 while the set still
    // counts as modified.
    EXPECT_EQ(gPatternsModified, 1);
    EXPECT_EQ(Set().training, 6);
    gPatternsModified = 0;
    // The only variable loses its input role, and the input field must follow to 0.
    SetVariablesUnused(0, 0);
    EXPECT_EQ(gPatternsModified, 1);
    EXPECT_EQ(gPatternNoInputs, 0);
}

// Sorting or moving the cases, or another set, moves the values under an
// undo copy of the pattern matrix: putting it back would write it over other
// cases.
TEST_F(PatternEdit, ReorderedCasesRefuseAnEarlierUndo)
{
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case cases[] = {
        {"sorted",
         [] {
             gMatrixColSelAnchor = gMatrixColSelEnd = 0;
             PatMenuSortAscending(gPatternColumnMenu);
             gMatrixColSelAnchor = gMatrixColSelEnd = -1;
         }},
        {"moved",
         [] {
             gCaseEditFrom = gCaseEditTo = 1;
             gCaseEditInsert = 3;
             OnCaseEditMove(nullptr);
         }},
    };
    for (const Case& c : cases) {
        MakeCases(3, 3);
        // The values 3, 2, 1 make either change visible in the first row: sorting puts 1 there,
        // and moving the first case behind the third puts 2 there.
        for (int k = 0; k < 3; ++k) Set().rows[k][0] = 3 - k;
        gPatternMatrixModel.columns = 1;
        gPatternMatrixModel.rows = 3;
        KaParameter row{"pattern_matrix", &gPatternMatrixModel, nullptr, kKaMatrix, nullptr};
        KagParameter* control = KagiAllocKagParameter();
        control->binding = &row;
        // Copying the single cell also leaves the undo copy that the later paste would put back.
        MatrixBlockCopySelection(control, 0, 0, 0, 0);
        c.change();
        // Without this check a change that did nothing would make the rest of the pass
        // meaningless.
        ASSERT_NE(Set().rows[0][0], 3.0) << c.what << ": the first case did not move";
        const double first = Set().rows[0][0];
        SinkRecorder rec;
        MatrixBlockPaste(control);
        EXPECT_EQ(ShownMessageNumbers(rec), std::vector<int>{599}) << c.what;
        EXPECT_EQ(Set().rows[0][0], first) << c.what;
        // The control points at the local row, and the copy belongs to this pass, so both are
        // released before the next pass builds its own.
        MatrixBlockFreeAll();
        KagFreeAllParameters();
    }
}

}  // namespace
