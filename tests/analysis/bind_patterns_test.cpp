// The pattern set's roles chosen by the network's variable names.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/analysis_services.h"
#include "tests/support/pass_through.h"

namespace {

class BindPatterns : public ::testing::Test {
protected:
    void TearDown() override
    {
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
    }
    // A set whose variables are named as given, every one an input.
    static void UseSet(const std::vector<std::string>& names)
    {
        auto set = std::make_unique<PatternSet>();
        set->variables = static_cast<int>(names.size());
        set->names = names;
        set->inputFlags.assign(names.size(), 1);
        set->outputFlags.assign(names.size(), 0);
        set->nominalLists.assign(names.size(), {});
        set->variableInfo.resize(names.size());
        set->inputs = set->variables;
        gCurrentPatternSet = std::move(set);
    }
};

TEST_F(BindPatterns, RolesFollowTheNetworksNamesInOrder)
{
    gCurrentNetwork = passthrough::MakeNet({0, 0});  // inputs P1 P2, outputs Y1 Y2
    struct Case {
        std::vector<std::string> names;
        std::vector<int> inputs, outputs;
    };
    const Case cases[] = {
        {{"X", "P1", "Y1", "P2", "Y2"}, {0, 1, 0, 1, 0}, {0, 0, 1, 0, 1}},
        // An output name missing: the set keeps its inputs and has no outputs.
        {{"P1", "P2", "Y1"}, {1, 1, 0}, {0, 0, 0}},
        // An input name missing: nothing changes.
        {{"P1", "Y1", "Y2"}, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        UseSet(c.names);
        BindPatternsToNet();
        EXPECT_EQ(gCurrentPatternSet->inputFlags, c.inputs);
        EXPECT_EQ(gCurrentPatternSet->outputFlags, c.outputs);
    }
}

}  // namespace
