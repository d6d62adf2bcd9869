// Two refusals on the headless screen whose boxes must name what is really
// missing: a network without a network set to keep it in, and a network
// whose nominal output counts its values otherwise than the pattern set.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/message_table.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "files/netbank_index.h"
#include "files/pattern_file_path.h"
#include "tests/support/test_workbench.h"

namespace {

namespace pt = plat::testing;

struct Refusal {
    const char* name;
    std::function<void()> arrange;  // from iris with a 4-6-3 perceptron
    const char* window;
    const char* button;
    int message;
    const char* names;  // what the box must speak of
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class RefusalWording : public WorkbenchTest, public testing::WithParamInterface<Refusal> {
protected:
    RefusalWording() : WorkbenchTest("sorvex-refusal-wording-") {}
};

TEST_P(RefusalWording, TheBoxNamesWhatIsMissing)
{
    const Refusal& r = GetParam();
    OpenIrisWithPerceptron(folder, 6);
    r.arrange();
    ASSERT_TRUE(ChooseMenuItem(r.window));
    KagParameter* button = FindRecordIn(r.button, r.window);
    ASSERT_TRUE(button && plat::is_window(button->control)) << r.button;
    std::string shown;
    pt::answer_modal([&shown](plat::Window box) {
        shown = pt::message_box_text(box);
        pt::key(box, plat::key::enter);
    });
    pt::click(button->control, {5, 5});
    DriveWorkbench();
    EXPECT_EQ(pt::modal_answers_left(), 0) << "a box was shown";
    EXPECT_NE(shown.find(MsgText(r.message)), std::string::npos) << shown;
    EXPECT_NE(shown.find(r.names), std::string::npos) << shown;
}

// Close Network closes the network set too; the network made afterwards
// has no set to be added to.
void NetworkWithoutASet()
{
    gNetworkModified = gNetbankModified = 0;
    ASSERT_TRUE(ChooseMenuItem("&File/&Close Network"));
    ASSERT_FALSE(gCurrentNetbank);
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 6;
    ASSERT_EQ(NewNetworkBuild(), 1);
    ASSERT_TRUE(gCurrentNetwork);
}

// The species gain a fourth value in the pattern set: the same variables,
// and the network's output knows three.
void OneMoreNominalValue()
{
    gCurrentPatternSet->nominalLists[4].push_back("hybrid");
    gPatternsModified = 1;
}

INSTANTIATE_TEST_SUITE_P(
    TwoRefusals, RefusalWording,
    testing::Values(Refusal{"NoNetworkSet", NetworkWithoutASet, "&Train/Network &Set...", "netbank_addnet", 1,
                            "network set"},
                    Refusal{"NominalValues", OneMoreNominalValue, "&Statistics/&Sensitivity...", "sensitivity_update",
                            6, "number of values"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
