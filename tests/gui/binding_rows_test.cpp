// The program's binding table row by row: every parameter with its type code
// and the predicate that enables its menu item or tool button, and no row
// beyond them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/binding_table.h"
#include "engine/core/choice_storage.h"
#include "engine/core/report.h"
#include "engine/training/second_order_trainers.h"
#include "gui/binding_table.h"
#include "gui/enable_predicates.h"
#include "gui/parameter_values.h"
#include "tests/gui/binding_rows.h"
#include "tests/support/sink_recorder.h"

namespace {

// Compares the two sides in both directions: the first loop over the names finds rows that are
// missing or of the wrong type, the second finds rows that nobody listed. Multimaps are used
// because a plain map would fold the two shuffle rows into one.
TEST(BindingRows, EveryParameterHasItsRowOfItsTypeAndNoOtherRowIsThere)
{
    // The names by type, each row once ("shuffle" twice); the marker aside.
    std::multimap<std::string, int> expected;
    for (const auto& group : kBindingRowsByType)
        for (const std::string& name : BindingRowNames(group.names)) expected.emplace(name, group.type);
    std::multimap<std::string, int> actual;
    int markers = 0;
    // The table has no stored length; a row with a null name ends it.
    for (KaParameter* row = gKaParameterTable; row->name; ++row) {
        // The marker is counted apart because the expected lists have no group for its type, and
        // it would otherwise show up as an extra row.
        if (row->type == kKaMarker) {
            ++markers;
            continue;
        }
        actual.emplace(row->name, row->type);
    }
    EXPECT_EQ(markers, 1);
    // Pins the size of the lists themselves, so a row dropped from both the program and the lists
    // is still noticed. The one added is the marker.
    EXPECT_EQ(expected.size() + 1, 483u);
    for (const auto& [name, type] : expected) {
        SCOPED_TRACE(name);
        KaParameter* row = KaFindBinding(name.c_str(), gKaParameterTable);
        // Has to stop the test, since the next line reads through the pointer.
        ASSERT_NE(row, nullptr) << "no row";
        EXPECT_EQ(row->type, type);
        // Catches a row entered twice or too seldom, which the lookup by name cannot show.
        EXPECT_EQ(actual.count(name), expected.count(name));
    }
    // The comparison adds 1 for shuffle and 0 for other names, so 2 and 1 are wanted; an unlisted
    // row has a count of 0 and fails.
    for (const auto& [name, type] : actual)
        EXPECT_EQ(expected.count(name), 1u + (name == "shuffle")) << name << " is extra";
    EXPECT_EQ(actual.size(), expected.size());
}

// Holds for rows in both groups: a listed row must carry exactly its predicate, and an unlisted
// one must carry none.
TEST(BindingRows, EachRowCarriesThePredicateItsCommandIsEnabledBy)
{
    std::map<std::string, KaEnablePredicate> expected;
    for (const auto& group : kEnablePredicateRows)
        for (const std::string& name : BindingRowNames(group.names)) {
            // Checked before the assignment, which would silently replace the earlier predicate
            // with the later one.
            EXPECT_EQ(expected.count(name), 0u) << name << " named by two predicates";
            expected[name] = group.predicate;
        }
    // The loop below starts from the program's rows, so a misspelt name in the lists would never
    // be looked up there.
    for (const auto& [name, predicate] : expected)
        EXPECT_NE(KaFindBinding(name.c_str(), gKaParameterTable), nullptr) << name;
    // The marker row is not skipped here and is held to the same rule.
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
        // A reference to the program's own variable, so what the setter stores through the row is
        // seen here directly.
        int& value = *static_cast<int*>(row->storage);
        // The variable outlives this test, so its value is put back at the end of the pass.
        const int kept = value;
        KaParameter bare{row->name, row->storage, nullptr, row->type, nullptr};
        // A new recorder for each name, so the count of one message below belongs to this name
        // alone.
        SinkRecorder rec;
        // This number still fits a 32-bit int, so it is the type's range that refuses it and not
        // the size of the variable.
        KaSetParameterFromText(&bare, "-2147483647");
        EXPECT_EQ(value, 0);
        ASSERT_EQ(rec.shown.size(), 1u);
        EXPECT_EQ(rec.shown[0].text, "Maximum range exceeded: treating as zero");
        // One higher is stored unchanged, which places the lower edge of the range exactly between
        // the two texts.
        KaSetParameterFromText(&bare, "-2147483646");
        EXPECT_EQ(value, -2147483646);
        value = kept;
    }
}

TEST(BindingRows, TheQuasiNewtonToleranceIsARealStartingAtOneThousandth)
{
    KaParameter* row = KaFindBinding("newton_tolerance", gKaParameterTable);
    ASSERT_NE(row, nullptr);
    // The row must point at the trainer's own variable; a copy with the same value would pass the
    // checks on the number but leave training unaffected.
    EXPECT_EQ(row->storage, &gNewtonTolerance);
    EXPECT_DOUBLE_EQ(gNewtonTolerance, 0.001);
    // Compares the text the user sees, so trailing zeros or an exponent would fail although the
    // number is right.
    EXPECT_STREQ(KaParameterValueText(row), "0.001");
    KaSetParameterFromText(row, "0.02");
    EXPECT_DOUBLE_EQ(gNewtonTolerance, 0.02);
    // Puts the starting value back, because the variable is global and later tests may read it.
    gNewtonTolerance = 0.001;
}


// What each row holds before the registry and the new-network defaults are
// applied: the values below, and for every other row 0, off, option 0 or no
// text.
TEST(BindingRows, EveryValueStartsAtItsInitialValue)
{
    // Only values other than 0 are listed. A row not found here is expected to hold 0, as
    // kry_hours is beside the 30 of kry_minutes.
    const std::map<std::string, int> integers = {
        {"newnet_steps", 1}, {"newnet_no_layers", 3}, {"training_graph_interval", 1}, {"pattern_new_inputs", 1},
        {"net_layer", 1}, {"runone_pattern", 1}, {"time_series_length", 10}, {"time_series_variable", 1},
        {"topo_pattern_no", 1}, {"topo_unit_no", 1}, {"norm_steps", 1}, {"knearest_neighbours", 10},
        {"cluster_x", 1}, {"cluster_y", 2}, {"ga_population", 100}, {"ga_generations", 100},
        {"and_iterations", 100}, {"response_layer", 1}, {"response_output", 1}, {"reponse_x", 1},
        {"response_y", 2}, {"response_xsteps", 10}, {"response_ysteps", 10}, {"attribute_no", 1},
        {"case_edit_no", 1}, {"case_edit_from", 1}, {"case_edit_to", 1}, {"case_edit_insert", 1},
        {"case_edit_extras", 1}, {"var_edit_from", 1}, {"var_edit_to", 1}, {"var_edit_insert", 1},
        {"var_edit_extras", 1}, {"kry_minutes", 30}, {"kry_maximum_networks", 10}, {"class_knearest_k", 1},
        {"epochs", 100},
    };
    const std::map<std::string, double> reals = {
        {"start_eta", 0.1}, {"end_eta", 0.1}, {"start_momentum", 0.3}, {"end_momentum", 0.3},
        {"start_neighbourhood", 1}, {"end_neighbourhood", 1}, {"lvq_epsilon", 0.35}, {"lvq_beta", 0.25},
        {"class_accept", 0.95}, {"class_reject", 0.05}, {"net_activations_barmax", 1}, {"net_randomise_min", -1},
        {"net_randomise_max", 1}, {"quickprop_accel", 2}, {"dbd_increment", 0.1}, {"dbd_decay", 0.8},
        {"dbd_smoothing", 0.5}, {"newton_tolerance", 0.001}, {"levenberg_ratio", 10}, {"weigend_scale", 1},
        {"weigend_fanout", 0.05}, {"deviation", 1}, {"probabilistic_smoothing", 0.3}, {"ga_mutation_rate", 1},
        {"ga_crossover_rate", 0.3}, {"ga_replacement_rate", 1}, {"ga_sampling_rate", 1}, {"reponse_xmax", 1},
        {"reponse_ymax", 1}, {"kry_accept_2", 0.95}, {"kry_reject_2", 0.05}, {"kry_reject_n", 1},
        {"roc_loss", 1}, {"sensitivity_threshold", 1.05},
        {"roc_threshold", -1},  // no threshold chosen yet
    };
    const std::vector<std::string> choicesAtOne = BindingRowNames("kry_verify kry_search_type kry_winners");
    const std::vector<std::string> switchesOn = BindingRowNames(
        "shuffle att_unit_match cross_verification best_remember best_netbank netbank_informwhenfull ga_elitism "
        "startup_open_dataset open_dataset_launch_wizard longvar_display badnom_display kry_feature_select "
        "kry_ignore_missing kry_mlp3 kry_rbf kry_netsize kry_runall kry_stats roc_train roc_verify roc_test "
        "import_wiz_cols export_wiz_rows export_wiz_cols codegen_harness");
    const auto among = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Must come before the loop, since earlier tests in the same process may have changed the
    // variables.
    SorvexResetSettings();
    int checked = 0;
    for (KaParameter* row = gKaParameterTable; row->name; ++row) {
        SCOPED_TRACE(row->name);
        const std::string name = row->name;
        // Rows without storage hold no value to compare, and they are left out of the count as
        // well.
        if (!row->storage) continue;
        switch (row->type) {
        case kKaInteger:
        case kKaIntegerNoRange: {
            const auto it = integers.find(name);
            EXPECT_EQ(*static_cast<const int*>(row->storage), it == integers.end() ? 0 : it->second);
            break;
        }
        case kKaDouble: {
            const auto it = reals.find(name);
            // An exact comparison, so the variable must hold the very double that the literal in
            // the map gives, not one a rounding step away.
            EXPECT_EQ(*static_cast<const double*>(row->storage), it == reals.end() ? 0.0 : it->second);
            break;
        }
        case kKaSwitch: EXPECT_EQ(*static_cast<const int*>(row->storage), among(switchesOn, row->name) ? 1 : 0); break;
        case kKaChoice:
            EXPECT_EQ(static_cast<const ChoiceStorage*>(row->storage)->value, among(choicesAtOne, row->name) ? 1 : 0);
            break;
        // The index is itself a pointer, so the selected position is read through two steps: the
        // storage, then the int it points to.
        case kKaList: EXPECT_EQ(*static_cast<const ListStorage*>(row->storage)->index, 0); break;
        case kKaString: {
            // The web address is the system's own from start-up on; the
            // import's missing mark is the one its wizard sets on opening.
            const std::string& text = *static_cast<const std::string*>(row->storage);
            if (name == "webpage_address") EXPECT_FALSE(text.empty());
            else EXPECT_EQ(text, name == "import_wiz_missing" ? "?" : "");
            break;
        }
        // Goes on to the next row of the table, past the count below, so types without a value
        // checked here do not add to it.
        default: continue;
        }
        ++checked;
    }
    // Keeps the test from passing with little compared, for instance if many rows lost their
    // storage. It is a lower bound, so new rows need no change here.
    EXPECT_GE(checked, 200);
    // A key that matches no row would never be looked up in the loop above, so each one is checked
    // to exist.
    for (const auto& [name, value] : integers) EXPECT_NE(KaFindBinding(name.c_str(), gKaParameterTable), nullptr) << name;
    for (const auto& [name, value] : reals) EXPECT_NE(KaFindBinding(name.c_str(), gKaParameterTable), nullptr) << name;
}

}  // namespace
