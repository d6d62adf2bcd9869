#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/pattern_file_path.h"
#include "files/text_network_file.h"
#include "files/text_pattern_file.h"
#include "tests/fuzz/reload_checks.h"
#include "tests/support/text_file_test_support.h"

namespace {

namespace fs = std::filesystem;

// Every input that a fuzz target once failed on: it is read or refused
// without a fault, and what is read saves and reads back alike.
std::vector<fs::path> FoundInputs(const std::string& extension)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(textfile::Fixture("fuzz_found")))
        if (entry.path().extension() == extension) found.push_back(entry.path());
    return found;
}

TEST(FuzzFound, PatternInputs)
{
    iotest::ScratchFolder folder;
    iotest::ShownNumbers shown;
    for (const fs::path& input : FoundInputs(".pat")) {
        gPatternFilePath = input.string();
        PatternSet set;
        if (!PatLoadTextFile(set)) continue;
        gPatternFilePath = folder / "saved.pat";
        // A name the text format cannot carry is refused, never saved altered.
        shown.numbers.clear();
        if (!PatWriteText(&set)) {
            EXPECT_EQ(shown.numbers, std::vector<int>{137}) << input;
            continue;
        }
        PatternSet again;
        ASSERT_EQ(PatLoadTextFile(again), 1) << input;
        EXPECT_TRUE(reload::SameShape(again, set)) << input;
    }
}

TEST(FuzzFound, NetworkInputs)
{
    iotest::ScratchFolder folder;
    iotest::ShownNumbers shown;
    for (const fs::path& input : FoundInputs(".net")) {
        const std::unique_ptr<Network> net = NetLoadText(input.string());
        if (!net) continue;
        shown.numbers.clear();
        if (!NetSaveTextFile(*net, folder / "saved.net")) {
            EXPECT_EQ(shown.numbers, std::vector<int>{137}) << input;
            continue;
        }
        const std::unique_ptr<Network> again = NetLoadText(folder / "saved.net");
        ASSERT_TRUE(again) << input;
        EXPECT_TRUE(reload::SameShape(*again, *net)) << input;
    }
}

}  // namespace
