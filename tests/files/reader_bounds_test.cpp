// Counts in a file that the file cannot really describe: each reader refuses
// them before it sizes anything from them, so a small damaged file never
// claims gigabytes. The heap probe refuses any allocation beyond a budget
// far above what the refused files need, so a reader that sized its arrays
// from such a count would meet a refused allocation.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/cases/pattern_set.h"
#include "files/codegen_template.h"
#include "files/delimited_text.h"
#include "files/pattern_file_path.h"
#include "files/text_network_file.h"
#include "files/text_pattern_file.h"
#include "tests/support/alloc_probe.h"
#include "tests/support/io_test_support.h"

namespace {

using iotest::ReadFile;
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
    std::string text =
        "# Sorvex v1.0 Network\n\ntype Linear\nerror_fn \"Sum-squared\"\nno_layers " + std::to_string(layers) + "\n";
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

// One line of 17 MB: far beyond any line of a real file. Each text reader
// refuses it with the message that says why, without holding the line.
TEST(ReaderBounds, ALineLongerThanTheBoundIsRefusedAtOnce)
{
    ScratchFolder folder;
    const std::string line(17u << 20, '7');
    struct Case {
        const char* name;
        std::string head;
        std::function<int(const std::string&)> read;
    };
    const Case cases[] = {
        {"text network", "# Sorvex v1.0 Network\n\ntype ", [](const std::string& p) { return NetLoadText(p) ? 1 : 0; }},
        {"text patterns", "# Sorvex v1.0 Patterns\n\nno_attributes ",
         [](const std::string& p) {
             gPatternFilePath = p;
             PatternSet set;
             return PatLoadTextFile(set);
         }},
        {"delimited import", "a,b\n1,",
         [](const std::string& p) {
             gPatternFilePath = p;
             gTextImportChoices = {};
             PatternSet set;
             return PatImportTextFile(set, ',');
         }},
    };
    for (const Case& c : cases) {
        WriteFile(folder / "long", c.head + line + "\n1\n");
        ShownNumbers shown;
        int result = -1;
        long refused = -1;
        {
            // The delimited reader holds up to the bound of one cell before it refuses.
            allocprobe::Probe probe(allocprobe::Budget{kBudget});
            result = c.read(folder / "long");
            refused = probe.Refused();
        }
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(refused, 0) << c.name;
        EXPECT_EQ(shown.numbers, std::vector<int>{4180}) << c.name;
    }
}

// A time window or a grid width no pattern set or layer can hold: the
// window is refused, a width beyond the layer's units is read as its units.
TEST(ReaderBounds, LookaheadStepsAndWidthsBeyondWhatANetworkHolds)
{
    ScratchFolder folder;
    const std::string sample =
        ReadFile(std::string(SORVEX_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_text_network_file/linear.net");
    ASSERT_NE(sample.find("lookahead 0\n"), std::string::npos);
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = sample;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {with("lookahead 0\n", "lookahead 2147483647\n"), {166}},
        {with("lookahead 0\n", "lookahead 536870912\n"), {166}},
        {with("steps 1\n", "steps 2147483647\n"), {165}},
        {with("lookahead 0\n", "lookahead 536870911\n"), {}},
    };
    for (const Case& c : cases) {
        WriteFile(folder / "n.net", c.text);
        ShownNumbers shown;
        const std::unique_ptr<Network> net = NetLoadText(folder / "n.net");
        EXPECT_EQ(net != nullptr, c.shown.empty()) << c.text.substr(c.text.find("steps"), 40);
        EXPECT_EQ(shown.numbers, c.shown);
    }
    WriteFile(folder / "wide.net", with("width 1\n", "width 2147483647\n"));
    const std::unique_ptr<Network> wide = NetLoadText(folder / "wide.net");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->layers[0].width, 4);
}

}  // namespace
