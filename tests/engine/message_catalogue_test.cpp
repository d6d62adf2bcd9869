/*
 * Checks looking up texts by number, filling in their conversions, and routing error, info and
 * warning calls to a recorded sink. The loaded messages and the reporting flags are shared by the
 * whole program, so a test that looks up numbers loads the fixture itself instead of relying on an
 * earlier test. SinkRecorder collects what would be shown, and the tests read its entries in
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_sink.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "tests/support/sink_recorder.h"

namespace {

std::string Fixture(const char* name) { return std::string(SORVEX_FIXTURES) + "/messages/" + name; }

TEST(MessageCatalogue, PlaceholdersBeforeAndAfterLoading)
{
    // Another test may have left a catalogue loaded, and the "not loaded" placeholder appears only
    // once it is freed.
    MsgFreeFile();
    EXPECT_STREQ(MsgText(7), "Message 7 (message file not loaded)");
    ASSERT_EQ(MsgLoadFileFrom(Fixture("basic.msg")), 1);
    EXPECT_STREQ(MsgText(9999), "Message 9999 (not found in message file)");
}

TEST(MessageCatalogue, QuotedBareDuplicateAndCommentLines)
{
    ASSERT_EQ(MsgLoadFileFrom(Fixture("basic.msg")), 1);
    EXPECT_STREQ(MsgText(1), "No network is loaded.");
    EXPECT_STREQ(MsgText(2), "two");                   // bare text: first word only
    EXPECT_STREQ(MsgText(3), "runs to the end");       // no closing quote
    EXPECT_STREQ(MsgText(4), "first");                 // a duplicate number finds the first
    EXPECT_STREQ(MsgText(0), "zero");                  // a number word without digits is 0
    EXPECT_STREQ(MsgText(5), "crlf line");             // CR LF reads like LF
    EXPECT_EQ(std::string(MsgText(6)).size(), 1500u);  // an over-long line is kept whole
}

TEST(MessageCatalogue, MissingFileEndsStartUp)
{
    SinkRecorder rec;
    EXPECT_EQ(MsgLoadFileFrom(Fixture("no-such-file.msg")), 0);
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_EQ(rec.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(rec.shown[0].caption, "Error");
    EXPECT_EQ(rec.shown[0].text, "Cannot find Message file, program aborting. Please reinstall.");
}

TEST(MessageFormat, FillsOnlyMatchingConversions)
{
    struct Case {
        const char* text;
        std::vector<MsgArg> args;
        const char* expected;
    };
    // A refused text comes back untouched, so even its %% stays doubled. In the last row 2.25 is
    // exact in binary, and the tie rounds to the even digit, giving 2.2 and not 2.3.
    const Case cases[] = {
        {"Epoch %d of %d", {3, 10}, "Epoch 3 of 10"},
        {"Error %.3lf at %s", {0.12345, "case 4"}, "Error 0.123 at case 4"},
        {"%lg", {1e-7}, "1e-07"},
        {"100%% done after %d", {5}, "100% done after 5"},
        {"no conversions", {1}, "no conversions"},  // too many arguments
        {"%s and %s", {"one"}, "%s and %s"},        // too few arguments
        {"%s", {42}, "%s"},                         // wrong type
        {"%n%d", {1}, "%n%d"},                      // refused conversion
        {"%*d", {4}, "%*d"},                        // star width refused
        {"%d%%", {std::string("x")}, "%d%%"},
        {"%5.1f|%-4d|", {2.25, 7}, "  2.2|7   |"},
    };
    for (const auto& c : cases) {
        std::string got;
        // Each argument count is spelled out because a braced list cannot take its length from a
        // vector at run time. A row with three arguments would fall to the default and be
        // formatted with none.
        switch (c.args.size()) {
        case 1: got = MsgFormatText(c.text, {c.args[0]}); break;
        case 2: got = MsgFormatText(c.text, {c.args[0], c.args[1]}); break;
        default: got = MsgFormatText(c.text, {}); break;
        }
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(Reporting, RoutesByInteractiveAndSuppression)
{
    ASSERT_EQ(MsgLoadFileFrom(Fixture("basic.msg")), 1);
    SinkRecorder rec;
    // Cleared first, so that the 1 checked below must come from the calls in this test.
    gErrorOccurred = 0;
    gInteractive = 0;
    ShowErrorMsg(1);
    ShowInfoMsg(1);
    ShowWarningMsg(1);
    EXPECT_TRUE(rec.shown.empty());
    EXPECT_EQ(gErrorOccurred, 1);  // silent errors still mark the command as failed
    gInteractive = 1;

    ShowErrorMsg(1);
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_EQ(rec.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(rec.shown[0].number, 1);
    EXPECT_EQ(rec.shown[0].text, "No network is loaded.");

    gSuppressErrorBoxes = 1;
    ShowErrorMsg(1);
    // Restored before the ASSERT, which leaves the test on failure and would otherwise keep errors
    // suppressed for later tests.
    gSuppressErrorBoxes = 0;
    ASSERT_EQ(rec.shown.size(), 2u);
    EXPECT_EQ(rec.shown[1].kind, MessageKind::Status);

    ShowInfoMessage("plain text");
    EXPECT_EQ(rec.shown.back().number, 0);
}

}  // namespace
