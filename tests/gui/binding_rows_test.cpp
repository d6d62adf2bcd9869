// The program's binding table row by row: every parameter with its type code
// and the predicate that enables its menu item or tool button, and no row
// beyond them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/binding_table.h"
#include "engine/core/report.h"
#include "engine/training/second_order_trainers.h"
#include "gui/binding_table.h"
#include "gui/enable_predicates.h"
#include "gui/parameter_values.h"
#include "tests/gui/binding_rows.h"
#include "tests/support/sink_recorder.h"

namespace {

TEST(BindingRows, EveryParameterHasItsRowOfItsTypeAndNoOtherRowIsThere)
{
    // The names by type, each row once ("shuffle" twice); the marker aside.
    std::multimap<std::string, int> expected;
    for (const auto& group : kBindingRowsByType)
        for (const std::string& name : BindingRowNames(group.names)) expected.emplace(name, group.type);
    std::multimap<std::string, int> actual;
    int markers = 0;
    for (KaParameter* row = gKaParameterTable; row->name; ++row) {
        if (row->type == kKaMarker) {
            ++markers;
            continue;
        }
        actual.emplace(row->name, row->type);
    }
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(expected.size() + 1, 479u);
    for (const auto& [name, type] : expected) {
        SCOPED_TRACE(name);
        KaParameter* row = KaFindBinding(name.c_str(), gKaParameterTable);
        ASSERT_NE(row, nullptr) << "no row";
        EXPECT_EQ(row->type, type);
        EXPECT_EQ(actual.count(name), expected.count(name));
    }
    for (const auto& [name, type] : actual)
        EXPECT_EQ(expected.count(name), 1u + (name == "shuffle")) << name << " is extra";
    EXPECT_EQ(actual.size(), expected.size());
}

TEST(BindingRows, EachRowCarriesThePredicateItsCommandIsEnabledBy)
{
    std::map<std::string, KaEnablePredicate> expected;
    for (const auto& group : kEnablePredicateRows)
        for (const std::string& name : BindingRowNames(group.names)) {
            EXPECT_EQ(expected.count(name), 0u) << name << " named by two predicates";
            expected[name] = group.predicate;
        }
    for (const auto& [name, predicate] : expected)
        EXPECT_NE(KaFindBinding(name.c_str(), gKaParameterTable), nullptr) << name;
    for (KaParameter* row = gKaParameterTable; row->name; ++row) {
        const auto it = expected.find(row->name);
        const KaEnablePredicate want = it == expected.end() ? nullptr : it->second;
        EXPECT_EQ(row->enabled, want) << row->name << (want ? " lacks its predicate" : " has a predicate of its own");
    }
}

// The counts, sizes and numbers the user types are range-checked like every
// other integer: a text below the range stores 0 and says so. (Their
// handlers are left out; the check belongs to the type.)
TEST(BindingRows, TheCountAndNumberFieldsRefuseTextsOutOfRange)
{
    const char* names[] = {"netbank_currnetwork", "netbank_replaceno",   "netbank_maxnetworks",
                           "case_edit_no",        "case_edit_from",      "case_edit_to",
                           "case_edit_insert",    "case_edit_extras",    "var_edit_from",
                           "var_edit_to",         "var_edit_insert",     "var_edit_extras",
                           "attribute_no",        "attribute_value",     "pattern_no_inputs",
                           "pattern_no_outputs",  "pattern_no_training", "pattern_no_verification",
                           "pattern_no_test",     "norm_inputs",         "norm_outputs",
                           "norm_steps",          "norm_lookahead"};
    gInteractive = 1;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        KaParameter* row = KaFindBinding(name, gKaParameterTable);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->storage, nullptr);
        int& value = *static_cast<int*>(row->storage);
        const int kept = value;
        KaParameter bare{row->name, row->storage, nullptr, row->type, nullptr};
        SinkRecorder rec;
        KaSetParameterFromText(&bare, "-2147483647");
        EXPECT_EQ(value, 0);
        ASSERT_EQ(rec.shown.size(), 1u);
        EXPECT_EQ(rec.shown[0].text, "Maximum range exceeded: treating as zero");
        KaSetParameterFromText(&bare, "-2147483646");
        EXPECT_EQ(value, -2147483646);
        value = kept;
    }
}

TEST(BindingRows, TheQuasiNewtonToleranceIsARealStartingAtOneThousandth)
{
    KaParameter* row = KaFindBinding("newton_tolerance", gKaParameterTable);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->storage, &gNewtonTolerance);
    EXPECT_DOUBLE_EQ(gNewtonTolerance, 0.001);
    EXPECT_STREQ(KaParameterValueText(row), "0.001");
    KaSetParameterFromText(row, "0.02");
    EXPECT_DOUBLE_EQ(gNewtonTolerance, 0.02);
    gNewtonTolerance = 0.001;
}

}  // namespace
