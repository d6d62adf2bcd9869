/*
 * Checks editing of a pattern set's cases, variables and nominal values, together with the matrix
 * callbacks that show, parse and paste them. A test builds a set whose values tell where they came
 * from, fills the global editor fields, calls a command with null and then reads the set and the
 * fields again. Positions in the editor fields count from 1, with an insert position of 0 meaning
 * before the first, while the arrays and the matrix cells count from 0. A nominal value is stored
 * as its position in the variable's list, from 1, so changing a list can mean recoding the cases.
 * The second fixture adds the nominal editor, which works directly on the lists of the current
 * set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "documents/case_var_editors.h"
#include "documents/document_views.h"
#include "documents/nominal_editor.h"
#include "documents/pattern_commands.h"
#include "documents/pattern_edit_commands.h"
#include "documents/pattern_matrix_model.h"
#include "engine/cases/pattern_ops.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/network/network.h"
#include "files/document_texts.h"
#include "tests/support/sink_recorder.h"
#include "views/matrix_model.h"
#include "views/view_settings.h"

namespace {

// A current set of cases x variables: case c, variable v holds c * 100 + v,
// cases are named c1, c2 ..., variables V1, V2 ...; every variable an input
// and every case training, unless a test says otherwise.
struct PatternEditing : ::testing::Test {
    // The extras and the case-name switch are globals that tests change, so each test starts from
    // known values.
    void SetUp() override
    {
        MsgFreeFile();
        gCurrentNetwork.reset();
        gPatternsModified = 0;
        gCaseEditExtras = gVarEditExtras = 1;
        gShowCaseNames = 1;
    }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        // The editor's list pointer leads into the set just destroyed, so it must not survive into
        // the next test.
        gAttributeLists = nullptr;
        gAttributeNames = nullptr;
        gAttributeVariableCount = 0;
        gClipboardText = nullptr;
        gPatternsModified = 0;
    }
    PatternSet& Set() { return *gCurrentPatternSet; }

    // Builds and installs the set. The matrix model gets the same dimensions, because its
    // callbacks turn a cell number into row and column by the column count.
    void Make(int cases, int variables)
    {
        auto set = std::make_unique<PatternSet>();
        set->variables = set->inputs = variables;
        set->cases = set->training = cases;
        // Allocation needs the counts above and must come before names, flags or values are
        // written.
        ASSERT_EQ(PatAllocArrays(*set), 1);
        for (int v = 0; v < variables; ++v) {
            set->names[v] = "V" + std::to_string(v + 1);
            set->inputFlags[v] = 1;
        }
        for (int c = 0; c < cases; ++c) {
            set->caseNames[c] = "c" + std::to_string(c + 1);
            set->subsetCodes[c] = kSubsetTraining;
            for (int v = 0; v < variables; ++v) set->rows[c][v] = c * 100 + v;
        }
        gCurrentPatternSet = std::move(set);
        gPatternMatrixModel.columns = variables;
        gPatternMatrixModel.rows = cases;
    }
    // The original numbers (from 1) of the cases in their present order.
    std::vector<int> CaseOrder() const
    {
        // Recovers the original number from the first variable: the case holding 300 gives 300 /
        // 100 + 1 = 4. This works only while that variable keeps its place and values.
        std::vector<int> order;
        for (int c = 0; c < gCurrentPatternSet->cases; ++c)
            order.push_back(static_cast<int>(gCurrentPatternSet->rows[c][0]) / 100 + 1);
        return order;
    }
    std::vector<std::string> VariableNames() const
    {
        return {gCurrentPatternSet->names.begin(), gCurrentPatternSet->names.begin() + gCurrentPatternSet->variables};
    }
    // Gives the text that the matrix would show for a cell, with both indices from 0.
    std::string Text(int c, int v)
    {
        std::string text;
        PatFormatCell(c, v, text);
        return text;
    }
};

TEST_F(PatternEditing, NominalCellsShowTheirTextsAndParseCaseBlind)
{
    Make(3, 2);
    Set().nominalLists[1] = {"low", "mid", "high"};
    // Code 2 reads as the second text. Code 4 lies beyond the three values and is shown as a plain
    // number, and a missing value shows as a question mark.
    Set().rows[0][1] = 2.0;
    Set().rows[1][1] = 4.0;
    Set().rows[2][1] = kMissingValue;
    Set().rows[0][0] = 1500.25;
    EXPECT_EQ(Text(0, 1), "mid");
    EXPECT_EQ(Text(1, 1), "4");
    EXPECT_EQ(Text(2, 1), "?");
    EXPECT_EQ(Text(0, 0), "1500.25");

    const std::vector<std::string>* list = &Set().nominalLists[1];
    struct Case {
        const std::vector<std::string>* list;
        const char* text;
        double value;
        bool message;
    };
    // With a list, a text matches whole and in any case, so "hig" fails, and a number must be a
    // position from 1 to 3. An empty text and "?" mean missing and raise no message, unlike a text
    // that fits nothing. Without a list the text has to be a number to its end; "12abc" becomes
    // missing silently.
    const Case cases[] = {{list, "HIGH", 3.0, false},
                          {list, "2", 2.0, false},
                          {list, "4", kMissingValue, true},
                          {list, "very", kMissingValue, true},
                          {list, "", kMissingValue, false},
                          {list, "?", kMissingValue, false},
                          {list, "hig", kMissingValue, true},
                          {nullptr, "1.5e3", 1500.0, false},
                          {nullptr, "12abc", kMissingValue, false}};
    for (const Case& c : cases) {
        SinkRecorder rec;
        EXPECT_EQ(ParseNominalValue(c.list, c.text), c.value) << c.text;
        EXPECT_EQ(!rec.shown.empty(), c.message) << c.text;
    }
    // The matrix's parse goes through the column's own list.
    EXPECT_EQ(PatMatrixParseCell(&gPatternMatrixModel, 1 * 2 + 1, "Low"), 1.0);
    // Cells are numbered row by row: with two columns, cell 5 is row 2, column 1, and cell 4 is
    // column 0, which has no list.
    EXPECT_EQ(PatMatrixNominalList(&gPatternMatrixModel, 5), list);
    EXPECT_EQ(PatMatrixNominalList(&gPatternMatrixModel, 4), nullptr);
    double code = 0;
    // The index asked for counts from 0 but the code returned counts from 1, so index 2 gives code
    // 3. A null ends the enumeration, at once for a numeric variable.
    EXPECT_STREQ(PatMatrixLabelEnum(1, 2, &code), "high");
    EXPECT_EQ(code, 3.0);
    EXPECT_EQ(PatMatrixLabelEnum(1, 3, &code), nullptr);
    EXPECT_EQ(PatMatrixLabelEnum(0, 0, &code), nullptr);
}

TEST_F(PatternEditing, HeadersNumberTheUnnamedAndMarkSubsetAndRoleBoundaries)
{
    Make(12, 7);
    Set().names[6].clear();
    Set().caseNames[11].clear();
    // An empty name is replaced by the position from 1, padded to two digits.
    EXPECT_STREQ(PatMatrixColumnName(&gPatternMatrixModel, 6), "07");
    EXPECT_STREQ(PatMatrixColumnName(&gPatternMatrixModel, 0), "V1");
    EXPECT_STREQ(PatMatrixRowName(&gPatternMatrixModel, 11), "12");
    EXPECT_STREQ(PatMatrixRowName(&gPatternMatrixModel, 2), "c3");
    gShowCaseNames = 0;
    EXPECT_STREQ(PatMatrixRowName(&gPatternMatrixModel, 2), "03");

    Set().subsetCodes[10] = kSubsetVerification;
    Set().inputFlags[3] = 0;
    Set().outputFlags[3] = 1;
    // A mark belongs to a row whose subset differs from that of the row above. Row 10 alone is
    // verification, so row 10 and the training row 11 after it are both marked.
    EXPECT_EQ(PatMatrixRowMark(&gPatternMatrixModel, 10), 1);
    EXPECT_EQ(PatMatrixRowMark(&gPatternMatrixModel, 11), 1);
    EXPECT_EQ(PatMatrixRowMark(&gPatternMatrixModel, 9), 0);
    // Columns follow the same rule for roles: the single output at 3 separates itself from 2, and
    // 4 from itself.
    EXPECT_EQ(PatMatrixColumnSeparator(&gPatternMatrixModel, 3), 1);
    EXPECT_EQ(PatMatrixColumnSeparator(&gPatternMatrixModel, 4), 1);
    EXPECT_EQ(PatMatrixColumnSeparator(&gPatternMatrixModel, 2), 0);

    // Colours: headers by role and subset, cells grey when unused or ignored.
    Set().outputFlags[0] = 1;  // input and output
    Set().inputFlags[5] = 0;   // unused
    Set().subsetCodes[4] = kSubsetIgnored;
    Set().subsetCodes[5] = kSubsetTest;
    // A row of -1 stands for a column header and a column of -1 for a row header. The unused
    // variable and the ignored case have index 2 in their headers but 3 in their cells.
    struct Colour {
        int row, column, index;
    };
    for (const Colour c :
         {Colour{-1, 0, 11}, Colour{-1, 1, 0}, Colour{-1, 3, 6}, Colour{-1, 5, 2}, Colour{10, -1, 4}, Colour{5, -1, 6},
          Colour{4, -1, 2}, Colour{0, 1, 0}, Colour{10, 1, 4}, Colour{5, 1, 6}, Colour{4, 1, 3}, Colour{0, 5, 3}})
        EXPECT_EQ(PatMatrixCellStyle(c.row, c.column, 0), c.index) << c.row << "," << c.column;
}

TEST_F(PatternEditing, PastedWordsBecomeNominalValuesInTheOrderTheyAppear)
{
    Make(4, 2);
    // The new variable takes index 2, the column that is pasted into below.
    ASSERT_EQ(PatInsertVariables(2, 1), 1);
    gClipboardColumnImport.value = 1;  // a line of names first
    gClipboardRowImport.value = 0;
    // The first line is skipped as a name. The second "red" adds no value, and "3" is read as a
    // number, so the list holds two texts for four lines.
    gClipboardText = "colour\r\nred\r\nblue\r\nred\r\n3\r\n";
    PatMatrixPasteNominals(2, 1);
    EXPECT_EQ(Set().nominalLists[2], (std::vector<std::string>{"red", "blue"}));
    SinkRecorder rec;
    // Row 3, column 2 in a matrix that is now three columns wide.
    EXPECT_EQ(PatMatrixParseCell(&gPatternMatrixModel, 3 * 3 + 2, "3"), kMissingValue) << "3 is beyond two values";
    EXPECT_FALSE(rec.shown.empty());

    // Whole texts are kept, with a row-name column skipped.
    gClipboardRowImport.value = 1;
    // The tab separates the row name from the value, so the space inside "light green" does not
    // split it.
    gClipboardText = "x\ty\na\tlight green\nb\tdark green";
    ASSERT_EQ(PatInsertVariables(3, 1), 1);
    PatMatrixPasteNominals(3, 1);
    EXPECT_EQ(Set().nominalLists[3], (std::vector<std::string>{"light green", "dark green"}));
}

TEST_F(PatternEditing, NoticesMarkTheSetChanged)
{
    Make(3, 2);
    for (void (*notice)(KagParameter*) : {PatMatrixAfterEdit, NotifyPatternsEdited, NotifyPatternSetChanged}) {
        gPatternsModified = 0;
        notice(nullptr);
        EXPECT_EQ(gPatternsModified, 1);
    }
}

TEST_F(PatternEditing, MovingABlockOfCasesAndMovingItBack)
{
    Make(10, 1);
    struct Case {
        int from, to, insert;
        std::vector<int> order;
        int newFrom, newTo, newInsert;
    };
    // Cases 3 to 5 put behind case 8 end up at 6 to 8, and the insert field becomes 2, the place
    // they came from, so the same command undoes the move. The second row gives the block's ends
    // in reverse order, which is accepted. An insert position from 2 to 5 touches the block and
    // changes nothing.
    const Case cases[] = {
        {3, 5, 8, {1, 2, 6, 7, 8, 3, 4, 5, 9, 10}, 6, 8, 2},
        {5, 3, 0, {3, 4, 5, 1, 2, 6, 7, 8, 9, 10}, 1, 3, 5},
        {3, 5, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3, 5, 2},  // touches the block: nothing moves
        {3, 5, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3, 5, 5},
    };
    for (const Case& c : cases) {
        Make(10, 1);
        // Index 3 is case 4; the totals below are adjusted by hand to match this one verification
        // case.
        Set().subsetCodes[3] = kSubsetVerification;  // case 4 carries its subset
        Set().training = 9;
        Set().verification = 1;
        gCaseEditFrom = c.from;
        gCaseEditTo = c.to;
        gCaseEditInsert = c.insert;
        gPatternsModified = 0;
        OnCaseEditMove(nullptr);
        EXPECT_EQ(CaseOrder(), c.order) << c.insert;
        EXPECT_EQ(gCaseEditFrom, c.newFrom) << c.insert;
        EXPECT_EQ(gCaseEditTo, c.newTo) << c.insert;
        EXPECT_EQ(gCaseEditInsert, c.newInsert) << c.insert;
        // Name and subset must travel with the values, so both are checked against the original
        // number found in each row.
        for (int k = 0; k < 10; ++k) {
            const int original = CaseOrder()[k];
            EXPECT_EQ(Set().caseNames[k], "c" + std::to_string(original));
            EXPECT_EQ(Set().subsetCodes[k], original == 4 ? kSubsetVerification : kSubsetTraining);
        }
        EXPECT_EQ(Set().verification, 1);
        // Expectations do not stop the test, so the way back is tried only from the right order.
        if (c.order != CaseOrder()) continue;
        OnCaseEditMove(nullptr);  // with the fields as left: back where it was
        EXPECT_EQ(CaseOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << c.insert;
    }
}

TEST_F(PatternEditing, CopyingCasesBesideOrBeforeTheBlock)
{
    struct Case {
        int insert;
        std::vector<int> order;
        int newFrom, newTo;
        bool refused;
    };
    // Position 4 splits the block 3 to 5 and is refused with message 203. Positions 5 and 2 lie at
    // its edges and are allowed. The fields then select the copy: 6 to 8 behind the block, or 3 to
    // 5 in front of it, where the originals have moved down.
    const Case cases[] = {
        {4, {1, 2, 3, 4, 5, 6}, 3, 5, true},
        {5, {1, 2, 3, 4, 5, 3, 4, 5, 6}, 6, 8, false},
        {2, {1, 2, 3, 4, 5, 3, 4, 5, 6}, 3, 5, false},
    };
    for (const Case& c : cases) {
        Make(6, 1);
        // Index 4 is case 5, the last of the copied block, so the copy has to raise the test total
        // from 1 to 2.
        Set().subsetCodes[4] = kSubsetTest;
        Set().training = 5;
        Set().test = 1;
        gCaseEditFrom = 3;
        gCaseEditTo = 5;
        gCaseEditInsert = c.insert;
        SinkRecorder rec;
        gPatternsModified = 0;
        OnCaseEditCopy(nullptr);
        EXPECT_EQ(CaseOrder(), c.order) << c.insert;
        EXPECT_EQ(gCaseEditFrom, c.newFrom) << c.insert;
        EXPECT_EQ(gCaseEditTo, c.newTo) << c.insert;
        EXPECT_EQ(ShownMessageNumbers(rec) == std::vector<int>{203}, c.refused) << c.insert;
        EXPECT_EQ(gPatternsModified, c.refused ? 0 : 1) << c.insert;
        if (c.refused) continue;
        EXPECT_EQ(Set().test, 2) << "the copy of case 5 is a test case too";
        EXPECT_EQ(Set().training + Set().test, Set().cases);
        // The third case of the copy; for a copy starting at 6 this is index 7.
        EXPECT_EQ(Set().caseNames[c.newFrom - 1 + 2], "c5");
    }
}

TEST_F(PatternEditing, AddDeleteAndRenameCasesKeepTheFieldsInRange)
{
    Make(4, 1);
    // Position 0 puts the two new cases before the first, so the fields select 1 to 2 and old case
    // 1 moves to index 2.
    gCaseEditInsert = 0;
    gCaseEditExtras = 2;
    OnCaseEditAdd(nullptr);
    EXPECT_EQ(Set().cases, 6);
    EXPECT_EQ(gCaseEditFrom, 1);
    EXPECT_EQ(gCaseEditTo, 2);
    EXPECT_EQ(gPatternMatrixModel.rows, 6);
    EXPECT_EQ(CaseOrder()[2], 1) << "the new cases come first";

    // The number of cases to add never falls below 1 once the field handler has run.
    gCaseEditExtras = -3;
    OnCaseEditField(nullptr);
    EXPECT_EQ(gCaseEditExtras, 1);

    gCaseEditFrom = 1;
    gCaseEditTo = 2;
    OnCaseEditDelete(nullptr);
    EXPECT_EQ(CaseOrder(), (std::vector<int>{1, 2, 3, 4}));
    // Only four cases are left, so 9 is pulled back to 4 in each field, and the name shown follows
    // the corrected number.
    gCaseEditFrom = gCaseEditTo = 9;
    gCaseEditInsert = 9;
    OnCaseEditField(nullptr);
    EXPECT_EQ(gCaseEditFrom, 4);
    EXPECT_EQ(gCaseEditInsert, 4);
    EXPECT_EQ(gCaseEditFromName, "c4");

    gCaseEditNo = 2;
    // An empty name is accepted and stored; it still counts as a change.
    gCaseEditName.clear();
    gPatternsModified = 0;
    OnCaseEditName(nullptr);
    EXPECT_EQ(Set().caseNames[1], "");
    EXPECT_EQ(gPatternsModified, 1);
}

TEST_F(PatternEditing, SubsetsLeaveTheLeadCasesOfATimeSeriesNetworkAlone)
{
    Make(10, 1);
    gCurrentNetwork = std::make_unique<Network>();
    gCurrentNetwork->io.steps = 3;  // two lead cases
    gCurrentNetwork->io.lookahead = 0;
    // The range covers all ten cases, yet the first two keep their training code, since 3 steps
    // without lookahead give 3 - 1 = 2 lead cases.
    gCaseEditFrom = 1;
    gCaseEditTo = 10;
    OnCaseEditVerification(nullptr);
    std::vector<int> codes(Set().subsetCodes.begin(), Set().subsetCodes.begin() + 10);
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
    // Teardown leaves the network alone, so the test drops its own.
    gCurrentNetwork.reset();
}

TEST_F(PatternEditing, CopyingAVariableKeepsItsRoleValuesAndListAndDropsTheNamesLastCharacter)
{
    Make(3, 2);
    Set().names[1] = "AGE";
    Set().outputFlags[1] = 1;
    Set().inputFlags[1] = 0;
    Set().inputs = Set().outputs = 1;
    Set().nominalLists[1] = {"young", "old"};
    // Variable 2 is copied behind itself, so the copy lands at index 2. It must raise the output
    // total too, as its role comes along.
    gVarEditFrom = gVarEditTo = 2;
    gVarEditInsert = 2;
    OnVarEditCopy(nullptr);
    ASSERT_EQ(Set().variables, 3);
    EXPECT_EQ(VariableNames(), (std::vector<std::string>{"V1", "AGE", "AG"}));
    EXPECT_EQ(Set().outputFlags[2], 1);
    EXPECT_EQ(Set().outputs, 2);
    EXPECT_EQ(Set().nominalLists[2], Set().nominalLists[1]);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Set().rows[c][2], Set().rows[c][1]);

    // A variable moves with its values in every case.
    gVarEditFrom = gVarEditTo = 1;
    // V1 goes behind the third variable, and the insert field becomes 0, its old place. The last
    // case held 200 for it and must show that in the last column.
    gVarEditInsert = 3;
    OnVarEditMove(nullptr);
    EXPECT_EQ(VariableNames(), (std::vector<std::string>{"AGE", "AG", "V1"}));
    EXPECT_EQ(Set().rows[2][2], 200.0);
    EXPECT_EQ(Set().inputFlags[2], 1);
    EXPECT_EQ(gVarEditFrom, 3);
    EXPECT_EQ(gVarEditInsert, 0);
}

// A copy's name is its variable's without the last character; where that is
// a name the set has, the copy is numbered apart, never taking a name.
TEST_F(PatternEditing, ACopysNameNeverEqualsAnotherVariablesName)
{
    struct Case {
        std::vector<std::string> names;
        int copied;  // from 1
        std::string copy;
    };
    // Copying AGE wants "AG"; if that is taken, numbers are tried from 1 until one is free, so
    // with AG1 present the result is AG2. A name of one letter or none gives an empty copy name,
    // which is not numbered even where another variable is unnamed.
    const std::vector<Case> cases = {
        {{"AG", "AGE"}, 2, "AG1"},
        {{"AG", "AGE", "AG1"}, 2, "AG2"},
        {{"X", "X_1", "X_"}, 2, "X_2"},
        {{"A", "B"}, 1, ""},
        {{"", "B"}, 1, ""},
        {{"LONGNAME9", "LONGNAME"}, 1, "LONGNAM9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names[std::size_t(c.copied - 1)]);
        Make(2, int(c.names.size()));
        Set().names = c.names;
        gVarEditFrom = gVarEditTo = c.copied;
        // Inserting behind the last variable makes the copy the last name, where the check looks
        // for it.
        gVarEditInsert = int(c.names.size());
        OnVarEditCopy(nullptr);
        ASSERT_EQ(Set().variables, int(c.names.size()) + 1);
        EXPECT_EQ(Set().names.back(), c.copy);
    }
}

TEST_F(PatternEditing, EditorsWithoutAPatternSetSayThereIsNone)
{
    for (int (*command)(KaParameter*) :
         {OnCaseEditAdd, OnCaseEditMove, OnCaseEditCopy, OnCaseEditDelete, OnCaseEditName, OnCaseEditTrain,
          OnVarEditAdd, OnVarEditCopy, OnVarEditInput, OnCaseEditField, OnVarEditField, OnVarEditNamenom}) {
        // A fresh recorder for each command shows that every one of them gives message 2 exactly
        // once.
        SinkRecorder rec;
        command(nullptr);
        EXPECT_EQ(ShownMessageNumbers(rec), std::vector<int>{2});
    }
}

// The nominal value editor on the current set.
struct NominalEditor : PatternEditing {
    // Opens the editor on a variable numbered from 1, which is chosen by the attribute number and
    // not by the range field. The last check matters most: the editor holds the set's own lists,
    // so edits need no copying back.
    void Open(int variable)
    {
        gVarEditFrom = 1;
        gAttributeNo = variable;
        ASSERT_EQ(OnVarEditNamenom(nullptr), 0);
        ASSERT_EQ(gAttributeLists, &Set().nominalLists);
    }
    std::vector<double> Column(int v) const
    {
        std::vector<double> values;
        for (int c = 0; c < gCurrentPatternSet->cases; ++c) values.push_back(gCurrentPatternSet->rows[c][v]);
        return values;
    }
};

TEST_F(NominalEditor, AValueNumberMakesANumericVariableNominal)
{
    // Typing 1 still gives two values, the fewest a list can have; typing 4 gives four.
    struct Case {
        int typed;
        std::vector<std::string> values;
    };
    for (const Case& c : {Case{1, {"v1", "v2"}}, Case{4, {"v1", "v2", "v3", "v4"}}}) {
        Make(5, 1);
        for (int k = 0; k < 5; ++k) Set().rows[k][0] = k;  // 0 .. 4
        Open(1);
        EXPECT_EQ(gAttributeValue, 0);
        gAttributeValue = c.typed;
        gPatternsModified = 0;
        OnAttributeValue(nullptr);
        EXPECT_EQ(Set().nominalLists[0], c.values);
        EXPECT_EQ(gAttributeNoNoms, static_cast<int>(c.values.size()));
        EXPECT_EQ(gPatternsModified, 1);
        const double m = static_cast<double>(c.values.size());
        // Codes outside 1 to m would name no value, so the conversion must have turned them into
        // missing ones. The 0 of the first case is such a code, while the 1 of the second stays.
        for (double x : Column(0)) EXPECT_TRUE(x == kMissingValue || (x >= 1 && x <= m)) << x;
        EXPECT_EQ(Column(0)[1], 1.0);
        EXPECT_EQ(Column(0)[0], kMissingValue);
    }
}

TEST_F(NominalEditor, AHigherValueNumberGrowsTheListAndSelectsItsLast)
{
    Make(2, 1);
    Set().nominalLists[0] = {"a", "b", "c"};
    Set().rows[0][0] = 1;
    Set().rows[1][0] = 3;
    Open(1);
    EXPECT_EQ(gAttributeLabel, "a");
    // Going from three values to 6 adds the texts v4 to v6, numbered by position, and selects the
    // last. The label typed next therefore goes to index 5.
    gAttributeValue = 6;
    OnAttributeValue(nullptr);
    EXPECT_EQ(Set().nominalLists[0], (std::vector<std::string>{"a", "b", "c", "v4", "v5", "v6"}));
    EXPECT_EQ(gAttributeLabel, "v6");
    gAttributeLabel = "sixth";
    OnAttributeLabel(nullptr);
    EXPECT_EQ(Set().nominalLists[0][5], "sixth");
}

TEST_F(NominalEditor, DeletingAValueMakesItsCasesMissingAndKeepsTheOthersTexts)
{
    Make(4, 1);
    Set().nominalLists[0] = {"low", "mid", "high"};
    // One case for each value and one already missing, so that every kind of recoding shows up.
    const double codes[] = {1, 2, 3, kMissingValue};
    for (int c = 0; c < 4; ++c) Set().rows[c][0] = codes[c];
    Open(1);
    // Removing value 2 makes the second case missing and lowers code 3 to 2, so the third case
    // still reads "high". The selection stays at 2, which is now that value.
    gAttributeValue = 2;
    OnAttributeDelete(nullptr);
    EXPECT_EQ(Set().nominalLists[0], (std::vector<std::string>{"low", "high"}));
    EXPECT_EQ(Text(0, 0), "low");
    EXPECT_EQ(Text(1, 0), "?") << "its value is gone";
    EXPECT_EQ(Text(2, 0), "high") << "the case still reads what it read";
    EXPECT_EQ(gAttributeLabel, "high");

    // Two values make no list: the variable turns numeric, its codes stay.
    OnAttributeDelete(nullptr);
    EXPECT_TRUE(Set().nominalLists[0].empty());
    EXPECT_EQ(Column(0), (std::vector<double>{1, kMissingValue, 2, kMissingValue}));
    // The variable is numeric by now, so deleting a value and labelling one are both refused with
    // message 161.
    SinkRecorder rec;
    OnAttributeDelete(nullptr);
    OnAttributeLabel(nullptr);
    EXPECT_EQ(ShownMessageNumbers(rec), (std::vector<int>{161, 161}));
}

TEST_F(NominalEditor, RenamingTheVariableRenamesItInTheSet)
{
    Make(2, 2);
    Open(2);
    EXPECT_EQ(gAttributeName, "V2");
    // The new name must reach the set and the matrix header, not just the editor's field.
    gAttributeName = "weight";
    gPatternsModified = 0;
    OnAttributeName(nullptr);
    EXPECT_EQ(Set().names[1], "weight");
    EXPECT_STREQ(PatMatrixColumnName(&gPatternMatrixModel, 1), "weight");
    EXPECT_EQ(gPatternsModified, 1);
}

}  // namespace
