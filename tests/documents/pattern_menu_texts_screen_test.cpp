// The Patterns menu's commands that reorder, regroup or number the cases,
// chosen by their texts on the headless screen: each does what its text says
// to the order of the cases, their subsets and the variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/random.h"
#include "files/pattern_file_path.h"
#include "tests/support/test_workbench.h"

namespace {

struct Snapshot {
    std::vector<std::vector<double>> rows;
    std::vector<int> codes;
    std::vector<std::string> names;
    int training = 0, verification = 0, test = 0;
};

Snapshot Take(const PatternSet& set)
{
    Snapshot s;
    for (int c = 0; c < set.cases; ++c) s.rows.emplace_back(set.rows[c].begin(), set.rows[c].begin() + set.variables);
    s.codes.assign(set.subsetCodes.begin(), set.subsetCodes.begin() + set.cases);
    s.names = set.names;
    s.training = set.training, s.verification = set.verification, s.test = set.test;
    return s;
}

struct MenuCommand {
    const char* name;
    const char* path;
    // What the text promises, checked on the set before and after.
    std::function<void(const Snapshot& before, const Snapshot& after)> check;
};

void PrintTo(const MenuCommand& c, std::ostream* os) { *os << c.name; }

class PatternMenuTexts : public WorkbenchTest, public testing::WithParamInterface<MenuCommand> {
protected:
    PatternMenuTexts() : WorkbenchTest("sorvex-pattern-menu-") {}
    void SetUp() override
    {
        WorkbenchTest::SetUp();
        if (HasFatalFailure()) return;
        SeedRandomFrom(17);
    }
};

TEST_P(PatternMenuTexts, EachCommandDoesWhatItsTextSays)
{
    const MenuCommand& c = GetParam();
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    DriveWorkbench();
    const Snapshot before = Take(*gCurrentPatternSet);
    ASSERT_TRUE(ChooseMenuItem(c.path)) << "the menu offers " << c.path;
    const Snapshot after = Take(*gCurrentPatternSet);
    c.check(before, after);
    EXPECT_EQ(gPatternsModified, 1);
}

void SameCounts(const Snapshot& before, const Snapshot& after)
{
    EXPECT_EQ(after.training, before.training);
    EXPECT_EQ(after.verification, before.verification);
    EXPECT_EQ(after.test, before.test);
}

// The subsets are dealt anew; every case keeps its place and its values.
void SubsetsDealtAnew(const Snapshot& before, const Snapshot& after)
{
    EXPECT_EQ(after.rows, before.rows) << "no case moves";
    EXPECT_EQ(after.names, before.names);
    EXPECT_NE(after.codes, before.codes) << "the subsets are dealt anew";
    SameCounts(before, after);
}

// The same cases, in the order of their subsets.
void GroupedBySubset(const Snapshot& before, const Snapshot& after)
{
    EXPECT_TRUE(std::is_sorted(after.codes.begin(), after.codes.end())) << "training, verification, test, ignored";
    EXPECT_NE(after.rows, before.rows) << "the cases moved";
    std::vector<std::vector<double>> a = after.rows, b = before.rows;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "the same cases";
    EXPECT_EQ(after.names, before.names);
    SameCounts(before, after);
}

// A first variable numbers the cases in their present order; nothing moves.
void IndexVariableAdded(const Snapshot& before, const Snapshot& after)
{
    ASSERT_EQ(after.names.size(), before.names.size() + 1);
    EXPECT_EQ(after.names[0], "NNINDEX");
    ASSERT_EQ(after.rows.size(), before.rows.size());
    for (std::size_t c = 0; c < after.rows.size(); ++c) {
        EXPECT_EQ(after.rows[c][0], double(c + 1)) << "case " << c;
        EXPECT_EQ(std::vector<double>(after.rows[c].begin() + 1, after.rows[c].end()), before.rows[c]) << "case " << c;
    }
    EXPECT_EQ(after.codes, before.codes);
}

INSTANTIATE_TEST_SUITE_P(
    ThreeCommands, PatternMenuTexts,
    testing::Values(MenuCommand{"DealSubsets", "&Patterns/&Deal Subsets Anew", SubsetsDealtAnew},
                    MenuCommand{"GroupBySubset", "&Patterns/Group Cases &by Subset", GroupedBySubset},
                    MenuCommand{"IndexVariable", "&Patterns/Add Case Inde&x Variable", IndexVariableAdded}),
    [](const testing::TestParamInfo<MenuCommand>& info) { return std::string(info.param.name); });

}  // namespace
