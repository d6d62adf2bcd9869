#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/messages.h"
#include "engine/core/program_folder.h"
#include "engine/core/report.h"
#include "engine/core/text_lines.h"
#include "tests/support/alloc_probe.h"
#include "tests/support/sink_recorder.h"

namespace {

std::string Fixture(const char* name) { return std::string(SORVEX_FIXTURES) + "/messages/" + name; }

// A message file of one test, removed when it goes.
struct WrittenMessages {
    std::string path;
    ~WrittenMessages() { std::remove(path.c_str()); }
};

// Writes `count` message lines and then `tail` into a temporary file.
WrittenMessages WriteMessages(int count, const std::string& tail)
{
    const std::string path = testing::TempDir() + "many_" + std::to_string(getpid()) + ".msg";
    std::ofstream out(path);
    for (int i = 1; i <= count; ++i) out << i << " \"text " << i << "\"\n";
    out << tail;
    return {path};
}

TEST(MessageFile, HoldsAtMost1024Messages)
{
    SinkRecorder rec;
    const char* kTooMany = "Internal error: too many messages in Message file. Reinstall or contact vendor.";
    struct Case {
        int count;
        const char* tail;
        int result;
    };
    const Case cases[] = {
        {1024, "", 1},
        {1024, "\n\n# comment\n", 1},  // empty lines and comments after the last are skipped
        {1024, "   \n", 0},            // a blank line once 1024 are held ends the load
        {1025, "", 0},
    };
    for (const Case& c : cases) {
        rec.shown.clear();
        EXPECT_EQ(MsgLoadFileFrom(WriteMessages(c.count, c.tail).path), c.result) << c.count << " + [" << c.tail << "]";
        if (c.result) {
            EXPECT_TRUE(rec.shown.empty());
            EXPECT_EQ(gMessageCount, 1024);
            EXPECT_STREQ(MsgText(1024), "text 1024");
        } else {
            ASSERT_EQ(rec.shown.size(), 1u);
            EXPECT_EQ(rec.shown[0].text, kTooMany);
            EXPECT_STREQ(MsgText(1), "Message 1 (message file not loaded)");
        }
    }
}

TEST(MessageFile, ConversionsFilledOnlyWhenTheCallerMatches)
{
    ASSERT_EQ(MsgLoadFileFrom(Fixture("conversions.msg")), 1);
    EXPECT_EQ(MsgFormat(10, {3, 10}), "Epoch 3 of 10");
    EXPECT_EQ(MsgFormat(11, {"c1", 4}), "Case c1 has 4 values");
    EXPECT_EQ(MsgFormat(11, {4, "c1"}), "Case %s has %d values");  // types swapped
    EXPECT_EQ(MsgFormat(12, {std::string("x")}), "%d cases read");
    // A text shown without arguments is never a format, whatever it holds.
    EXPECT_EQ(MsgFormat(13, {}), "100% sure");
    SinkRecorder rec;
    ShowInfoMsg(12, {"not a number"});
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_EQ(rec.shown[0].text, "%d cases read");
    EXPECT_EQ(rec.shown[0].number, 12);
}

TEST(MessageFile, LoadsFromTheProgramFolderOrTheCurrentFolder)
{
    SinkRecorder rec;
    const std::string saved = gProgramDir;
    gProgramDir = SORVEX_PROGRAM_DIR;
    EXPECT_EQ(MsgLoadFile(), 1);
    gProgramDir = saved;
    EXPECT_TRUE(rec.shown.empty());
}

TEST(MessageFile, TheWorkbenchMessagesLoad)
{
    SinkRecorder rec;
    ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
    EXPECT_TRUE(rec.shown.empty());
    EXPECT_LT(gMessageCount, kMaxMessages);
    for (int n : {1, 2, 4, 6, 17, 20, 43, 73, 128, 338, 339, 340, 4033})
        EXPECT_EQ(std::string(MsgText(n)).find("not found"), std::string::npos) << n;
    // Every number appears once.
    for (std::size_t i = 0; i < gMessages.size(); ++i)
        for (std::size_t j = i + 1; j < gMessages.size(); ++j) EXPECT_NE(gMessages[i].number, gMessages[j].number);
    EXPECT_EQ(MsgFormat(340, {"File/Nothing"}).find("%s"), std::string::npos);
}

}  // namespace

namespace {

int OpenDescriptors()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// Running out of memory at any point of the load closes the file and gives
// the reader's input back.
TEST(MessageFile, ClosedWhenMemoryRunsOut)
{
    // Texts too long to be held inside a string object, so each takes memory.
    const WrittenMessages file = WriteMessages(1,
                                               "2 \"a text long enough to need memory of its own\"\n"
                                               "3 \"and another text long enough to need memory\"\n");
    const std::string& path = file.path;
    SinkRecorder rec;
    rec.shown.reserve(64);  // the recorder itself must not run out
    const int before = OpenDescriptors();
    std::FILE* const input = gInputFile;
    int failures = 0;
    for (long n = 1; n < 400; ++n) {
        int result = 0;
        {
            allocprobe::Probe probe(allocprobe::FailOnly{n});
            result = MsgLoadFileFrom(path);
        }
        if (result == 1) break;
        ++failures;
        EXPECT_EQ(gInputFile, input) << "allocation " << n;
        ASSERT_EQ(OpenDescriptors(), before) << "allocation " << n;
    }
    EXPECT_GT(failures, 2);
    EXPECT_EQ(MsgLoadFileFrom(path), 1);
}

}  // namespace
