/*
 * Tests the help file format first and then the calls that show its topics. Parsing turns text
 * into numbered topics and picks the contents and help-on-help topics, refusing the whole text
 * when a rule is broken. A help call reads the named file, chooses a topic for the command and
 * hands it to the connected viewer. Which file and topic are open is state shared by the process,
 * so the fixture connects its viewer before each test and disconnects it afterwards.
 */
#include "platform/services/help.h"
#include "tests/platform/services/test_support.h"

#include <gtest/gtest.h>

using plat::HelpCommand;
using plat_test::ScratchFolder;

namespace {

// The contents topic is deliberately not the first one, so that honouring @contents can be told
// apart from falling back to the first topic. The sample also mixes in a CRLF line, a title left
// out and blank lines at the ends of topics.
const std::string kHelpText =
    "# Sorvex v1.0 help\n"
    "# topics of a test\n"
    "\n"
    "@contents 5\n"
    "@helponhelp 2\n"
    "@topic 2 Using help\n"
    "Press F1 on a control.\r\n"
    "@topic 5 Contents\n"
    "First line\n"
    "@@topic is text here\n"
    "# and so is this\n"
    "\n"
    "@topic 88\n"
    "Glossary text\n"
    "\n"
    "\n";

TEST(HelpFile, TopicsAreReadWithTheirTexts)
{
    plat::HelpFile file;
    ASSERT_TRUE(plat::help_parse(kHelpText, file));
    ASSERT_EQ(file.topics.size(), 3u);
    const plat::HelpTopic* contents = plat::help_find_topic(file, 5);
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->title, "Contents");
    // A doubled @ at the start of a line stands for one, a # line is a comment only before the
    // first topic, and the blank line at the end is dropped.
    EXPECT_EQ(contents->text, "First line\n@topic is text here\n# and so is this");
    EXPECT_EQ(plat::help_find_topic(file, 2)->text, "Press F1 on a control.");
    EXPECT_EQ(plat::help_find_topic(file, 88)->title, "");
    EXPECT_EQ(plat::help_find_topic(file, 88)->text, "Glossary text");
    EXPECT_EQ(plat::help_find_topic(file, 3), nullptr);
    EXPECT_EQ(plat::help_contents_topic(file).number, 5);
    EXPECT_EQ(plat::help_on_help_topic(file).number, 2);

    // Parsing into the same object must replace the three earlier topics, or the fallback would
    // not give 7.
    ASSERT_TRUE(plat::help_parse("# Sorvex v1.0 help\n@topic 7 Only\ntext\n", file));
    EXPECT_EQ(plat::help_contents_topic(file).number, 7);  // without @contents: the first topic
    EXPECT_EQ(plat::help_on_help_topic(file).number, 7);
}

TEST(HelpFile, BrokenFilesAreRefused)
{
    const std::vector<std::string> broken = {
        "",
        "@topic 1 No header\n",
        "# Sorvex v1.0 layout\n@topic 1 x\n",
        "# Sorvex v1.0 help\n",  // no topic
        "# Sorvex v1.0 help\ntext before a topic\n@topic 1 x\n",
        "# Sorvex v1.0 help\n@topic x Bad number\n",
        "# Sorvex v1.0 help\n@topic -1 Negative\n",
        "# Sorvex v1.0 help\n@topic 1 a\n@topic 1 again\n",
        "# Sorvex v1.0 help\n@contents 9\n@topic 1 a\n",  // names a missing topic
        "# Sorvex v1.0 help\n@helponhelp 9\n@topic 1 a\n",
        "# Sorvex v1.0 help\n@topic 1 a\n@title typo\n",  // unknown directive
    };
    for (const std::string& text : broken) {
        plat::HelpFile file;
        // The text is printed on failure to tell which case was accepted.
        EXPECT_FALSE(plat::help_parse(text, file)) << text;
    }
}

class HelpCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat_test::write_file(path, kHelpText);
        // The callbacks write to this fixture's members, so TearDown has to disconnect them before
        // the fixture is destroyed.
        plat::help_connect_viewer(
            {[this](const plat::HelpTopic& topic) { shown.push_back(topic.number); }, [this] { ++closed; }});
    }
    void TearDown() override { plat::help_disconnect_viewer(); }

    ScratchFolder folder;
    // Built from the folder, so it must stay declared after it: members are initialised in order
    // of declaration.
    std::string path = folder / "qnn.hlp";
    std::vector<long> shown;
    int closed = 0;
};

TEST_F(HelpCallTest, ShowsTheTopicOfEachCommand)
{
    EXPECT_TRUE(plat::help_call(path, HelpCommand::Contents));
    EXPECT_TRUE(plat::help_call(path, HelpCommand::Context, 88));
    EXPECT_TRUE(plat::help_call(path, HelpCommand::HelpOnHelp));
    EXPECT_TRUE(plat::help_call(path, HelpCommand::Context, 4711));  // unknown topic: the contents
    EXPECT_EQ(shown, (std::vector<long>{5, 88, 2, 5}));
    EXPECT_TRUE(plat::help_state().open);
    EXPECT_EQ(plat::help_state().file, path);
    EXPECT_EQ(plat::help_state().topic, 5);
}

TEST_F(HelpCallTest, QuitClosesOnlyTheViewerOfItsFile)
{
    EXPECT_TRUE(plat::help_call(path, HelpCommand::Quit));  // nothing open: nothing to do
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(plat::help_call(path, HelpCommand::Context, 2));
    // Quitting another file succeeds but leaves this viewer open, as the unchanged count shows.
    EXPECT_TRUE(plat::help_call(folder / "other.hlp", HelpCommand::Quit));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(plat::help_call(path, HelpCommand::Quit));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(plat::help_state().open);
}

TEST_F(HelpCallTest, HelpCannotStartWithoutItsFileOrAViewer)
{
    EXPECT_FALSE(plat::help_call(folder / "missing.hlp", HelpCommand::Contents));
    plat_test::write_file(folder / "broken.hlp", "not a help file\n");
    EXPECT_FALSE(plat::help_call(folder / "broken.hlp", HelpCommand::Context, 1));
    plat::help_disconnect_viewer();
    // The file is good this time, so the missing viewer alone makes the call fail.
    EXPECT_FALSE(plat::help_call(path, HelpCommand::Contents));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(plat::help_state().open);
}

}  // namespace

namespace {

TEST(HelpFile, TheShippedHelpFileIsReadable)
{
    plat::HelpFile file;
    ASSERT_TRUE(plat::help_read_file(std::string(SORVEX_SOURCE_DIR) + "/resources/qnn.hlp", file));
    EXPECT_EQ(plat::help_contents_topic(file).title, "Contents");
    EXPECT_NE(plat::help_find_topic(file, 88), nullptr);  // the Help menu's glossary
    EXPECT_NE(plat::help_on_help_topic(file).number, plat::help_contents_topic(file).number);
}

}  // namespace
