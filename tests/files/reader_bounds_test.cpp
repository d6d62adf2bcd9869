// Counts in a file that the file cannot really describe: each reader refuses
// them before it sizes anything from them, so a small damaged file never
// claims gigabytes. The heap probe refuses any allocation beyond a budget
// far above what the refused files need, so a reader that sized its arrays
// from such a count would meet a refused allocation.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "engine/pattern_set.h"
#include "files/codegen_template.h"
#include "files/pattern_file_path.h"
#include "files/text_network_file.h"
#include "files/text_pattern_file.h"
#include "tests/engine/alloc_probe.h"
#include "tests/engine/io_test_support.h"

namespace {

using iotest::ScratchFolder;
using iotest::ShownNumbers;
using iotest::WriteFile;

constexpr std::size_t kBudget = 64u << 20;

// A text network of many small layers: each layer costs a connection record
// for every layer, so their count must be bounded, not just their bytes.
TEST(ReaderBounds, TextNetworkOfTwelveThousandLayers)
{
    ScratchFolder folder;
    constexpr int layers = 12000;
    std::string text = "# Sorvex v1.0 Network\n\ntype Linear\nerror_fn \"Sum-squared\"\nno_layers " +
                       std::to_string(layers) + "\n";
    for (int l = 1; l <= layers; ++l)
        text += "\nlayer " + std::to_string(l) + "\nno_units 1\nwidth 1\nact_fn \"Linear\"\npsp_fn \"Linear\"\n0\n";
    WriteFile(folder / "many.net", text);
    ShownNumbers shown;
    allocprobe::Probe probe(allocprobe::Budget{kBudget});
    EXPECT_EQ(NetLoadText(folder / "many.net"), nullptr);
    EXPECT_EQ(probe.Refused(), 0);
    EXPECT_EQ(shown.numbers, std::vector<int>{116});
}

// A pattern file that promises a million cases of one variable in a
// megabyte: every case needs its own line, so it cannot hold them.
TEST(ReaderBounds, TextPatternFilePromisingMoreCasesThanItsLines)
{
    ScratchFolder folder;
    std::string text = "# Sorvex v1.0 Patterns\n\nno_attributes 1\nno_patterns 1000000\nattributes\ni  x\n";
    text += std::string(1000000, '?') + "\n";
    WriteFile(folder / "many.pat", text);
    gPatternFilePath = folder / "many.pat";
    ShownNumbers shown;
    PatternSet set;
    {
        allocprobe::Probe probe(allocprobe::Budget{kBudget / 4});
        EXPECT_EQ(PatLoadTextFile(set), 0);
        EXPECT_EQ(probe.Refused(), 0);
    }
    EXPECT_EQ(shown.numbers, std::vector<int>{78});
}

// A C-source template of four bytes whose count is 2^31 - 1.
TEST(ReaderBounds, CodeTemplateCountBeyondItsFile)
{
    ScratchFolder folder;
    const std::int32_t count = INT32_MAX;
    WriteFile(folder / "t.bin", std::string(reinterpret_cast<const char*>(&count), sizeof count));
    allocprobe::Probe probe(allocprobe::Budget{kBudget});
    EXPECT_EQ(CodegenLoadTemplates(folder / "t.bin"), 0);
    EXPECT_EQ(probe.Refused(), 0);
}

} // namespace
