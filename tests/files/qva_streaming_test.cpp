// A pattern set saved as a data file and read back from one goes case by
// case between the set and the file: no copy of the values is held beside
// the set, and memory that runs out on the way is reported as such
// (message 20), never as a file that cannot be created or read.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "files/pattern_file_path.h"
#include "files/qva_patterns.h"
#include "platform/statpkg/qva_data_file.h"
#include "tests/support/alloc_probe.h"
#include "tests/support/io_test_support.h"
#include "tests/support/sink_recorder.h"

namespace {

using iotest::ScratchFolder;

constexpr int kVariables = 8;
constexpr int kCases = 100000;  // 6.4 MB of values
constexpr std::size_t kValueBytes = std::size_t{8} * kVariables * kCases;

// A numeric set of the size above, every value its own.
std::unique_ptr<PatternSet> BigSet()
{
    auto set = std::make_unique<PatternSet>();
    set->variables = kVariables;
    set->cases = set->training = kCases;
    set->inputs = kVariables - 1;
    set->outputs = 1;
    EXPECT_EQ(PatAllocArrays(*set), 1);
    for (int c = 0; c < kCases; ++c)
        for (int v = 0; v < kVariables; ++v) set->rows[c][v] = c + v / 10.0;
    return set;
}

TEST(QvaStreaming, ASaveHoldsNoCopyOfTheValues)
{
    ScratchFolder folder;
    gCurrentPatternSet = BigSet();
    gPatternFilePath = folder / "big.qva";
    {
        SinkRecorder sink;
        allocprobe::Probe probe(allocprobe::Budget{1u << 20});
        EXPECT_EQ(QvaExportPatterns(), 1) << QvaLastError();
        EXPECT_EQ(probe.Refused(), 0) << "the save asked for memory the size of the values";
        EXPECT_TRUE(sink.Numbers().empty());
    }
    PatternSet back;
    ASSERT_EQ(QvaImportPatterns(back), 1);
    ASSERT_EQ(back.cases, kCases);
    EXPECT_EQ(back.rows[kCases - 1], gCurrentPatternSet->rows[kCases - 1]);
    EXPECT_EQ(back.rows[0], gCurrentPatternSet->rows[0]);
    gCurrentPatternSet.reset();
}

// The read fills the new set straight from the file: it asks for what the
// set itself takes (about twice its values: rows and case-name slots) and
// little more, never for an image of the file besides.
TEST(QvaStreaming, AReadHoldsNoCopyOfTheFile)
{
    ScratchFolder folder;
    gCurrentPatternSet = BigSet();
    gPatternFilePath = folder / "big.qva";
    ASSERT_EQ(QvaExportPatterns(), 1);
    gCurrentPatternSet.reset();
    PatternSet back;
    {
        allocprobe::Probe probe(allocprobe::Budget{kValueBytes * 5 / 2 + (1u << 20)});
        EXPECT_EQ(QvaImportPatterns(back), 1);
        EXPECT_EQ(probe.Refused(), 0) << "the read asked for memory for a copy of the file";
    }
    ASSERT_EQ(back.cases, kCases);
    EXPECT_EQ(back.rows[kCases / 2][3], kCases / 2 + 0.3);
}

// Every allocation of a save and of a read made to fail in turn: each ends
// in success or in message 20 alone, and a failed save leaves no file.
TEST(QvaStreaming, MemoryThatRunsOutIsReportedAsSuch)
{
    ScratchFolder folder;
    auto small = std::make_unique<PatternSet>();
    small->variables = 3;
    small->cases = small->training = 4;
    small->inputs = 2;
    small->outputs = 1;
    ASSERT_EQ(PatAllocArrays(*small), 1);
    small->names = {"a", "b", "c"};
    small->caseNames[1] = "second";
    const std::string kept = folder / "kept.qva";
    gCurrentPatternSet = std::move(small);
    gPatternFilePath = kept;
    ASSERT_EQ(QvaExportPatterns(), 1);
    const std::string saved = folder / "saved.qva";
    struct Step {
        const char* what;
        std::string path;
        int (*run)();
    };
    const std::vector<Step> steps = {
        {"save", saved, [] { return QvaExportPatterns(); }},
        {"read", kept,
         [] {
             PatternSet set;
             return QvaImportPatterns(set);
         }},
    };
    for (const Step& step : steps) {
        gPatternFilePath = step.path;
        long allocations = 0;
        {
            allocprobe::Probe count;
            ASSERT_EQ(step.run(), 1) << step.what;
            allocations = count.Allocations();
        }
        std::filesystem::remove(saved);
        for (long n = 1; n <= allocations; ++n) {
            SCOPED_TRACE(std::string(step.what) + ", allocation " + std::to_string(n));
            SinkRecorder sink;
            int result = 0;
            {
                allocprobe::Probe probe(allocprobe::FailOnly{n});
                result = step.run();
            }
            if (result == 1) {
                std::filesystem::remove(saved);
                continue;
            }
            EXPECT_EQ(sink.Numbers(), std::vector<int>{20});
            EXPECT_FALSE(std::filesystem::exists(saved));
        }
    }
    gCurrentPatternSet.reset();
}

}  // namespace
