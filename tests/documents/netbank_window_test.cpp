/*
 * Calls the matrix and menu functions of the network set's window directly and compares cells,
 * serial numbers, flags and recorded messages. The fixture fills a small set; a test then writes a
 * selection into the gMatrix globals and calls a menu function, which takes its rows or column
 * from there. Verbosity and selection outlive a test, so both are put back before and after each
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/document_views.h"
#include "documents/netbank_window.h"
#include "engine/network/net_types.h"
#include "files/document_texts.h"
#include "tests/support/netbank_fixture.h"
#include "tests/support/sink_recorder.h"

namespace {

// The set's window over a set of three networks: 2-3-1 without a
// verification error, 3-4-1 with one, and a two-layer 2-1 network.
struct NetbankWindow : NetbankFixture {
    void SetUp() override
    {
        NetbankFixture::SetUp();
        gNetbankVerbosity.value = 0;
        OnNetbankVerbosity(nullptr);
        // The arguments are inputs, hidden units, training error and verification error; the
        // single output is implied. A verification error of 0.0 counts as having none.
        Add(2, 3, 0.30, 0.0);
        Add(3, 4, 0.20, 0.25);
        // A two-layer network has no hidden layers.
        gCurrentNetwork =
            binsample::BuildSample(kDesignMlp, designtest::Numeric(2), designtest::Numeric(1, "Y"), {2, 1});
        ASSERT_TRUE(gCurrentNetwork);
        // The new entry takes its errors from these globals, so they are set before the network is
        // added.
        gTrainingError = 0.10;
        gVerificationError = 0.15;
        ASSERT_EQ(NetbankAddNetwork(Set(), work, nullptr, 0), 1);
        const double training[] = {0.6, 0.7, 0.8}, verification[] = {0.0, 0.75, 0.5};
        for (int i = 0; i < 3; ++i) {
            Set().performance1[i] = training[i];
            Set().performance2[i] = verification[i];
        }
        ClearSelection();
    }
    void TearDown() override
    {
        gNetbankVerbosity.value = 0;
        OnNetbankVerbosity(nullptr);
        ClearSelection();
        NetbankFixture::TearDown();
    }
    static void ClearSelection()
    {
        // -1 stands for no selection: the row commands and the sort commands then return 0.
        gMatrixRowSelAnchor = gMatrixRowSelEnd = gMatrixColSelAnchor = gMatrixColSelEnd = -1;
    }
    static void SelectRows(int anchor, int end)
    {
        gMatrixRowSelAnchor = anchor;
        gMatrixRowSelEnd = end;
    }
    // Cells are addressed by one flat index, so the same row and column give another index once
    // the verbosity changes the column count. With 13 columns, row 1, column 4 is 1 * 13 + 4 = 17.
    static std::string Text(int row, int column)
    {
        std::string text;
        NetbankMatrixFormat(&gNetbankMatrixModel, row * gNetbankMatrixModel.columns + column, text);
        return text;
    }
    static double Value(int row, int column)
    {
        return *NetbankMatrixCell(&gNetbankMatrixModel, row * gNetbankMatrixModel.columns + column);
    }
    std::vector<int> Serials() const
    {
        // The arrays run on past the entries in use, so only the first count serials are compared.
        return {gCurrentNetbank->serial.begin(), gCurrentNetbank->serial.begin() + gCurrentNetbank->count};
    }
};

TEST_F(NetbankWindow, BriefLayoutShowsTheVerificationFiguresWhenThereAreAny)
{
    ASSERT_EQ(gNetbankMatrixModel.columns, kNetbankBriefColumnCount);
    struct Row {
        double error, inputs, performance;
        const char* hidden;
    };
    // Row 0 has no verification error and shows its training figures, 0.30 and 0.6. Row 1 shows
    // 0.25 and 0.75 in place of 0.20 and 0.7, and row 2 likewise 0.15 and 0.5.
    const Row rows[] = {{0.30, 2, 0.6, "3"}, {0.25, 3, 0.75, "4"}, {0.15, 2, 0.5, "-"}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Value(r, 1), rows[r].error) << r;
        EXPECT_EQ(Value(r, 2), rows[r].inputs) << r;
        EXPECT_EQ(Value(r, 4), rows[r].performance) << r;
        EXPECT_EQ(Text(r, 3), rows[r].hidden) << r;
        EXPECT_EQ(Text(r, 0), NetTypeDisplayName(Set().type[r])) << r;
    }
    EXPECT_EQ(Text(3, 0), "") << "no row beyond the set";
}

TEST_F(NetbankWindow, VerboseLayoutHasEveryFigureAndTheTexts)
{
    gNetbankVerbosity.value = 1;
    OnNetbankVerbosity(nullptr);
    ASSERT_EQ(gNetbankMatrixModel.columns, kNetbankVerboseColumnCount);
    ASSERT_EQ(gNetbankMatrixModel.columnLabels, &gNetbankVerboseColumns);
    EXPECT_EQ(Value(1, 4), 0.20);
    EXPECT_EQ(Value(1, 5), 0.25);
    EXPECT_EQ(Value(1, 10), Set().serial[1]);
    EXPECT_EQ(Text(2, 2), "-");
    EXPECT_EQ(Text(2, 3), "-");
    EXPECT_EQ(Value(0, 12), 0.0) << "text columns have no value";
    EXPECT_EQ(NetbankColumnKind(&gNetbankMatrixModel, 11), 2);
    EXPECT_EQ(NetbankColumnKind(&gNetbankMatrixModel, 12), 3);
    EXPECT_EQ(NetbankColumnKind(&gNetbankMatrixModel, 4), 1);

    // Numbers cannot be typed over; the note takes the text and marks the set.
    gNetbankModified = 0;
    // The parser returns the value the cell is to hold: a numeric cell answers with its old 0.20,
    // whatever was typed. A text column has no value and answers 0.0, its text going straight into
    // the note.
    EXPECT_EQ(NetbankMatrixParse(&gNetbankMatrixModel, 1 * 13 + 4, "0.5"), 0.20);
    EXPECT_EQ(Set().trainingError[1], 0.20);
    EXPECT_EQ(NetbankMatrixParse(&gNetbankMatrixModel, 1 * 13 + 12, "keep this one"), 0.0);
    EXPECT_EQ(Set().note[1], "keep this one");
    EXPECT_EQ(Text(1, 12), "keep this one");
    EXPECT_EQ(gNetbankModified, 1);
}

TEST_F(NetbankWindow, RowNamesMarkTheCurrentNetworkAndLockedRowsAreColoured)
{
    EXPECT_STREQ(NetbankMatrixRowName(&gNetbankMatrixModel, 2), "03 *");
    EXPECT_STREQ(NetbankMatrixRowName(&gNetbankMatrixModel, 0), "01");
    EXPECT_STREQ(NetbankMatrixRowName(&gNetbankMatrixModel, 3), "");
    Set().locked[1] = 1;
    // Colour 6 marks a locked row; an unlocked row and row -1, which is no row, both get 0.
    EXPECT_EQ(NetbankMatrixRowColour(1, 0, 0), 6);
    EXPECT_EQ(NetbankMatrixRowColour(0, 0, 0), 0);
    EXPECT_EQ(NetbankMatrixRowColour(-1, 0, 0), 0);
}

TEST_F(NetbankWindow, SortingMovesTheCurrentMarkWithItsNetworkAndKeepsTheSetUnchanged)
{
    gNetbankModified = 0;
    gMatrixColSelAnchor = gMatrixColSelEnd = 1;  // the error column
    ASSERT_EQ(NetbankMenuSortUp(gNetbankColumnMenu), 1);
    // The network without a verification error ranks by its training error
    // after the set's own rule: it comes first.
    EXPECT_EQ(Serials(), (std::vector<int>{1, 3, 2}));
    EXPECT_STREQ(NetbankMatrixRowName(&gNetbankMatrixModel, 1), "02 *");
    ASSERT_EQ(NetbankMenuSortDown(gNetbankColumnMenu), 1);
    EXPECT_EQ(Serials(), (std::vector<int>{2, 3, 1}));
    EXPECT_STREQ(NetbankMatrixRowName(&gNetbankMatrixModel, 1), "02 *");
    // Only the end of the selection moves while the anchor stays on column 1, so the sort goes by
    // the end. Serials 3 and 1 both have 2 inputs and keep the order the last sort left, 2, 3, 1,
    // which gives 3, 1, 2.
    gMatrixColSelEnd = 2;  // inputs
    ASSERT_EQ(NetbankMenuSortUp(gNetbankColumnMenu), 1);
    EXPECT_EQ(Serials(), (std::vector<int>{3, 1, 2}));
    EXPECT_STREQ(NetbankMatrixRowName(&gNetbankMatrixModel, 0), "01 *");
    EXPECT_EQ(gNetbankModified, 0);
    ClearSelection();
    EXPECT_EQ(NetbankMenuSortUp(gNetbankColumnMenu), 0) << "no column chosen";
}

TEST_F(NetbankWindow, DeletingLockedNetworksAsksOnceAndCancelKeepsThem)
{
    Set().locked[0] = Set().locked[1] = 1;
    struct Case {
        int answer;
        std::vector<int> left;
    };
    // The order of the cases matters, as answer 1 leaves the set whole for answer 3 to delete
    // from. The selection runs backwards, from row 1 to row 0, and still covers both locked rows
    // with a single message.
    for (const Case& c : {Case{1, {1, 2, 3}}, Case{3, {3}}}) {
        SinkRecorder rec;
        rec.answer = c.answer;
        SelectRows(1, 0);
        NetbankMenuDelete(gNetbankRowMenu);
        EXPECT_EQ(ShownMessageNumbers(rec), std::vector<int>{463}) << c.answer;
        EXPECT_EQ(Serials(), c.left) << c.answer;
    }
    SinkRecorder rec;
    // Serial 3, never locked, has moved up to row 0, and deleting it empties the set.
    SelectRows(0, 0);
    EXPECT_EQ(NetbankMenuDelete(gNetbankRowMenu), 1);
    EXPECT_TRUE(rec.shown.empty()) << "an unlocked network goes without a question";
    EXPECT_EQ(Set().count, 0);
    EXPECT_EQ(gNetbankMatrixModel.rows, 0);
}

TEST_F(NetbankWindow, LockingMarksTheSetChangedSoTheFlagsAreSaved)
{
    gNetbankModified = 0;
    SelectRows(0, 2);
    ASSERT_EQ(NetbankMenuLock(gNetbankRowMenu), 1);
    // The fourth flag lies past the three entries and shows that locking stops at the end of the
    // selection.
    EXPECT_EQ(std::vector<int>(Set().locked.begin(), Set().locked.begin() + 4), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(gNetbankModified, 1);
    gNetbankModified = 0;
    SelectRows(1, 1);
    ASSERT_EQ(NetbankMenuUnlock(gNetbankRowMenu), 1);
    EXPECT_EQ(Set().locked[1], 0);
    EXPECT_EQ(gNetbankModified, 1);
}

TEST_F(NetbankWindow, EntriesOutsideTheSetAreRefused)
{
    // The range 0 to 3 begins inside the set but ends one row past it. It is refused whole, not
    // cut down to the valid rows, so no flag or entry changes.
    for (const auto& [anchor, end] : std::vector<std::pair<int, int>>{{-1, -1}, {0, 3}, {5, 7}}) {
        SelectRows(anchor, end);
        EXPECT_EQ(NetbankMenuSelect(gNetbankRowMenu), 0) << end;
        EXPECT_EQ(NetbankMenuDelete(gNetbankRowMenu), 0) << end;
        EXPECT_EQ(NetbankMenuLock(gNetbankRowMenu), 0) << end;
        EXPECT_EQ(NetbankMenuLoad(gNetbankRowMenu), 0) << end;
    }
    EXPECT_EQ(Set().count, 3);
    EXPECT_EQ(std::vector<int>(Set().locked.begin(), Set().locked.begin() + 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(NetbankWindow, SelectAndAppendReadTheNetworksOfTheirRows)
{
    SelectRows(2, 0);
    ASSERT_EQ(NetbankMenuSelect(gNetbankRowMenu), 1);
    // current counts from 1, so row 0, the end of the selection, becomes 1.
    EXPECT_EQ(Set().current, 1) << "the clicked end of the selection";
    ASSERT_NE(gCurrentNetwork, nullptr);
    EXPECT_EQ(gCurrentNetwork->layers.size(), 3u);

    // The 2-3-1 network's one output cannot feed the 2 inputs of entry 3.
    SinkRecorder rec;
    SelectRows(2, 2);
    EXPECT_EQ(NetbankMenuLoad(gNetbankRowMenu), 0);
    EXPECT_EQ(ShownMessageNumbers(rec), std::vector<int>{50});
    EXPECT_EQ(gCurrentNetwork->layers.size(), 3u) << "the current network stays as it was";

    Add(1, 2, 0.05, 0.0);  // 1-2-1, entry 4, now current
    SelectRows(3, 3);
    rec.shown.clear();
    // Adding 1-2-1 made it the current network, so a 2-3-1 network is put back for the entry to be
    // appended to.
    gCurrentNetwork =
        binsample::BuildSample(kDesignMlp, designtest::Numeric(2), designtest::Numeric(1, "Y"), {2, 3, 1});
    ASSERT_EQ(NetbankMenuLoad(gNetbankRowMenu), 1);
    // The one output of the first network and the one input of the second become a single layer: 3
    // + 3 - 1 = 5, or 2-3-1-2-1.
    EXPECT_EQ(gCurrentNetwork->layers.size(), 5u) << "2-3-1 followed by 1-2-1";
    EXPECT_EQ(gNetworkModified, 1);
    // With no current network there is nothing to append to, and the command returns 0 with
    // message 1.
    gCurrentNetwork.reset();
    EXPECT_EQ(NetbankMenuLoad(gNetbankRowMenu), 0);
    EXPECT_EQ(ShownMessageNumbers(rec).back(), 1);
}

}  // namespace
