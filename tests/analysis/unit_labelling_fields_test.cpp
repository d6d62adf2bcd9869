/*
 * Types text into the bound fields of the unit labelling commands and checks what each one stores:
 * a value beyond a limit lands on that limit, one inside the range is kept.
 */
#include <gtest/gtest.h>

#include "engine/training/radial_labelling.h"
#include "gui/binding_table.h"
#include "gui/parameter_values.h"

namespace {

// What the labelling commands read stays in their range, whatever is typed.
TEST(UnitLabellingFields, KeepTheirValuesInRange)
{
    struct Case {
        const char* field;
        const char* typed;
        double kept;
    };
    const Case cases[] = {
        {"class_knearest_k", "0", 1},        {"class_knearest_k", "7", 7},      {"class_knearest_l", "-3", 0},
        {"class_knearest_l", "2", 2},        {"class_winfreq_lprop", "1.5", 1}, {"class_winfreq_lprop", "-0.2", 0},
        {"class_winfreq_lprop", "0.4", 0.4},
    };
    for (const Case& c : cases) {
        KaParameter* row = KagBindingByName(c.field);
        ASSERT_NE(row, nullptr) << c.field;
        KaSetParameterFromText(row, c.typed);
        // The storage pointer carries no type, so the row's own type decides how it is read; an
        // int widens to double for the shared comparison.
        const double stored =
            row->type == kKaDouble ? *static_cast<double*>(row->storage) : *static_cast<int*>(row->storage);
        EXPECT_EQ(stored, c.kept) << c.field << " " << c.typed;
    }
    // These globals outlive the test, so they are put back by hand.
    gClassKnearestK = 1, gClassKnearestL = 0, gClassWinfreqLprop = 0.0;
}

}  // namespace
