// The one way back to the start: after any changes, every value the binding
// table names (numbers, switches, texts, choices, lists) is what the program
// starts with once each layer has put its settings back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/binding_table.h"
#include "engine/core/choice_storage.h"
#include "gui/binding_table.h"

namespace {

// The value of one row as text, so that rows of every type compare alike.
std::string ValueOf(const KaParameter& row)
{
    switch (row.type) {
    case kKaInteger:
    case kKaIntegerNoRange:
    case kKaSwitch: return std::to_string(*static_cast<const int*>(row.storage));
    case kKaDouble: return std::to_string(*static_cast<const double*>(row.storage));
    case kKaString: return *static_cast<const std::string*>(row.storage);
    case kKaChoice: return std::to_string(static_cast<const ChoiceStorage*>(row.storage)->value);
    case kKaList: return std::to_string(*static_cast<const ListStorage*>(row.storage)->index);
    default: return {};
    }
}

// Something no start-up value is.
void Disturb(KaParameter& row)
{
    switch (row.type) {
    case kKaInteger:
    case kKaIntegerNoRange:
    case kKaSwitch: *static_cast<int*>(row.storage) += 7; break;
    case kKaDouble: *static_cast<double*>(row.storage) += 0.5; break;
    case kKaString: *static_cast<std::string*>(row.storage) += " changed"; break;
    case kKaChoice: static_cast<ChoiceStorage*>(row.storage)->value += 1; break;
    case kKaList: *static_cast<ListStorage*>(row.storage)->index += 1; break;
    default: break;
    }
}

bool HoldsAValue(const KaParameter& row)
{
    if (!row.storage) return false;
    switch (row.type) {
    case kKaInteger:
    case kKaIntegerNoRange:
    case kKaSwitch:
    case kKaDouble:
    case kKaString:
    case kKaChoice:
    case kKaList: return true;
    default: return false;
    }
}

TEST(SettingsReset, EveryValueOfTheBindingTableComesBackToItsStartUpValue)
{
    SorvexResetSettings();
    std::vector<std::string> start;
    int values = 0;
    for (KaParameter* row = gKaParameterTable; row->name; ++row) {
        start.push_back(ValueOf(*row));
        if (HoldsAValue(*row)) ++values;
    }
    ASSERT_GT(values, 200);
    for (KaParameter* row = gKaParameterTable; row->name; ++row)
        if (HoldsAValue(*row)) Disturb(*row);
    SorvexResetSettings();
    std::size_t i = 0;
    for (KaParameter* row = gKaParameterTable; row->name; ++row, ++i) EXPECT_EQ(ValueOf(*row), start[i]) << row->name;
}

}  // namespace
