// The case editor after the cases were put in another order on the headless
// screen: the names beside its numbers are those of the cases now there, so
// that a delete acts on the case the editor names.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "documents/case_var_editors.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;

// Cases A to D of one variable: A verification, B and C training, D test.
std::unique_ptr<PatternSet> FourNamedCases()
{
    auto set = std::make_unique<PatternSet>();
    set->variables = 1;
    set->cases = 4;
    if (PatAllocArrays(*set) == 0) return nullptr;
    const int codes[] = {kSubsetVerification, kSubsetTraining, kSubsetTraining, kSubsetTest};
    for (int c = 0; c < 4; ++c) {
        set->rows[c][0] = c + 1;
        set->caseNames[c] = std::string(1, char('A' + c));
        set->subsetCodes[c] = codes[c];
    }
    set->training = 2;
    set->verification = 1;
    set->test = 1;
    set->names[0] = "X";
    return set;
}

class CaseEditorRegroupScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-case-regroup-", folder), 0); }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        gPatternsModified = 0;
        StopTestWorkbench(folder);
    }
    static std::string Shown(const char* field)
    {
        KagParameter* r = KagFindParameter(field);
        return r && plat::is_window(r->control) ? plat::get_window_text(r->control) : std::string("(no field)");
    }
    fs::path folder;
};

TEST_F(CaseEditorRegroupScreen, GroupingTheCasesBringsTheEditorsNamesBackInStep)
{
    gCurrentPatternSet = FourNamedCases();
    ASSERT_NE(gCurrentPatternSet, nullptr);
    NotifyChanged(EngineChange::PatternSetReplaced);
    ASSERT_TRUE(ChooseMenuItem("&Patterns/Case &Editor..."));
    TypeIntoControl("case_edit_from", "1");
    TypeIntoControl("case_edit_to", "1");
    ASSERT_EQ(Shown("case_edit_from_name"), "A");

    KagParameter* regroup = KagFindParameter("shuffle_group");
    ASSERT_NE(regroup, nullptr);
    ASSERT_TRUE(ChooseMenuItem(regroup->location)) << regroup->location;
    const PatternSet& set = *gCurrentPatternSet;
    ASSERT_EQ(set.caseNames[0], "B") << "the training cases come first";
    EXPECT_EQ(gCaseEditFromName, "B");
    EXPECT_EQ(gCaseEditToName, "B");
    EXPECT_EQ(Shown("case_edit_from_name"), "B") << "the editor names the case now at its number";

    KagParameter* remove = KagFindParameter("case_edit_delete");
    ASSERT_TRUE(remove && plat::is_window(remove->control));
    plat::testing::click(remove->control, {5, 5});
    DriveWorkbench();
    ASSERT_EQ(gCurrentPatternSet->cases, 3);
    for (int c = 0; c < 3; ++c) EXPECT_NE(gCurrentPatternSet->caseNames[c], "B") << "the named case went";
    EXPECT_EQ(Shown("case_edit_from_name"), gCurrentPatternSet->caseNames[0]);
    gPatternsModified = 0;
}

}  // namespace
