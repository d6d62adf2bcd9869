/*
 * Tests how parameter rows turn text into stored values and back. The fixture points gBindingTable
 * at a small table whose rows refer to variables in this file, and the tests find rows by name,
 * set them from text and then look at the storage, the text read back, the messages shown and the
 * handler calls. The program's table is put back after each test. The last test walks that program
 * table directly and checks the rules its rows must keep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/binding_table.h"
#include "engine/core/choice_storage.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "gui/binding_table.h"
#include "gui/parameter_values.h"
#include "tests/support/sink_recorder.h"

namespace {

// Counts handler runs across the rows of the test table; SetUp clears it, so each case can expect
// an exact number.
int gHandlerCalls = 0;
int CountCall(KaParameter*)
{
    ++gHandlerCalls;
    return 0;
}

// Storage behind the rows below. It is shared by the cases, so SetUp has to restore each value
// that a case can change.
int gInt = 0;
int gLong = 0;
double gReal = 0.0;
std::string gText;
int gSwitch = 0;
const std::vector<std::string> kChoiceLabels{"Direct", "Data file"};
ChoiceStorage gChoice{0, &kChoiceLabels};
// A choice with a null label list, for the path where there is nothing to choose from.
ChoiceStorage gChoiceWithoutOptions{0, nullptr};
int gListIndex = 0;
// Starts at -1, which is no valid index, so a callback that did not run can be told from one that
// chose item 0.
int gListSelected = -1;
const std::vector<std::string> kListNames{"Uniform", "Gaussian"};
void SelectList(int index) { gListSelected = index; }
// Unlike a choice, a list keeps its index outside itself, through a pointer, and also has a
// function that is told the new index.
ListStorage gList{&gListIndex, &kListNames, SelectList};

// Each row gives name, storage, handler, type and enable predicate. The row with a null name ends
// the table, so new rows must go before it. The name "twice" appears with two different storages
// to show which row a lookup returns.
KaParameter gTestTable[] = {
    {"marker", nullptr, nullptr, kKaMarker, nullptr},
    {"an_int", &gInt, CountCall, kKaInteger, nullptr},
    {"a_long", &gLong, CountCall, kKaIntegerNoRange, nullptr},
    {"a_real", &gReal, CountCall, kKaDouble, nullptr},
    {"a_string", &gText, CountCall, kKaString, nullptr},
    {"a_switch", &gSwitch, CountCall, kKaSwitch, nullptr},
    {"a_choice", &gChoice, CountCall, kKaChoice, nullptr},
    {"a_bare_choice", &gChoiceWithoutOptions, CountCall, kKaChoice, nullptr},
    {"a_list", &gList, CountCall, kKaList, nullptr},
    {"a_button", nullptr, CountCall, kKaButton, nullptr},
    {"twice", &gInt, nullptr, kKaInteger, nullptr},
    {"twice", &gLong, nullptr, kKaInteger, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

class ParameterValues : public testing::Test {
protected:
    // Also called by hand inside a test, once per case, so it must be repeatable and set the full
    // starting state.
    void SetUp() override
    {
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        gInteractive = 1;
        gBindingTable = gTestTable;
        gInt = 7;
        gLong = 7;
        gReal = 0.5;
        gText = "old";
        gSwitch = 0;
        gChoice.value = 0;
        gListIndex = 0;
        gListSelected = -1;
        gHandlerCalls = 0;
    }
    // Without this, later lookups by name in the same process would search the test table and miss
    // the program's rows.
    void TearDown() override { gBindingTable = gKaParameterTable; }
};

// One text given to one row, with the value text and the message expected afterwards. For a
// refused text the value shown is the one from SetUp, or zero for numbers out of range.
struct Conversion {
    const char* name;
    const char* text;
    const char* shownAfter;  // the value as text once set
    MessageKind kind;        // what was shown (Status for nothing when `message` is empty)
    const char* message;     // "" for none
};

TEST_F(ParameterValues, TextsToStoredValuesMessagesAndHandlerCalls)
{
    // Numbers are read from the start of the text and the rest is dropped: "12abc" gives 12, and
    // "abc" gives 0 without a message. A ranged integer accepts -2147483646 but turns -2147483647
    // into 0 with a message, while the type without a range takes -2147483648. Reals are shown
    // with four significant digits, so 1234.5678 reads back as 1235.
    const Conversion cases[] = {
        {"an_int", "12abc", "12", MessageKind::Status, ""},
        {"an_int", "abc", "0", MessageKind::Status, ""},
        {"an_int", "  -35", "-35", MessageKind::Status, ""},
        {"an_int", "-2147483647", "0", MessageKind::Status, "Maximum range exceeded: treating as zero"},
        {"an_int", "-2147483646", "-2147483646", MessageKind::Status, ""},
        {"an_int", "99999999999", "0", MessageKind::Status, "Maximum range exceeded: treating as zero"},
        {"a_long", "-2147483648", "-2147483648", MessageKind::Status, ""},
        {"a_real", "2.5", "2.5", MessageKind::Status, ""},
        {"a_real", "1234.5678", "1235", MessageKind::Status, ""},
        {"a_real", "0.1", "0.1", MessageKind::Status, ""},
        {"a_real", "1e-7x", "1e-07", MessageKind::Status, ""},
        {"a_real", "nan", "0", MessageKind::Status, ""},
        {"a_real", "1e999", "0", MessageKind::Status, "Maximum range exceeded: treating as zero"},
        {"a_string", "", "", MessageKind::Status, ""},
        {"a_string", "a label", "a label", MessageKind::Status, ""},
        {"a_switch", "YES", "on", MessageKind::Status, ""},
        {"a_switch", "True", "on", MessageKind::Status, ""},
        {"a_switch", "Off", "off", MessageKind::Status, ""},
        {"a_switch", "1", "off", MessageKind::Status, "Switch [a_switch] given value [1]; use \"on\" or \"off\""},
        {"a_choice", "Data file", "Data file", MessageKind::Status, ""},
        {"a_choice", "data file", "Direct", MessageKind::Status,
         "Choice [a_choice] given invalid value [data file] (ignored)"},
        {"a_bare_choice", "x", "", MessageKind::Status,
         "Choice [a_bare_choice] has no available options; ignoring attempt to set"},
        {"a_list", "Gaussian", "Gaussian", MessageKind::Status, ""},
        {"a_list", "gaussian", "Uniform", MessageKind::Warning,
         "Action [a_list]: unrecognised option [gaussian] ignored"},
        {"a_button", "anything", "", MessageKind::Status, ""},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " <- \"" + c.text + "\"");
        // The cases share storage, so each one starts afresh; otherwise "data file" would be
        // refused while the choice still stood at the earlier "Data file", and "Direct" would not
        // be shown.
        SetUp();
        SinkRecorder rec;
        KaParameter* row = KagBindingByName(c.name);
        ASSERT_NE(row, nullptr);
        KaSetParameterFromText(row, c.text);
        EXPECT_STREQ(KaParameterValueText(row), c.shownAfter);
        EXPECT_EQ(gHandlerCalls, 1);  // the handler runs also after a refused text, and for commands
        // An empty expected text means that nothing may be shown, and the kind in that case is not
        // looked at.
        if (*c.message) {
            ASSERT_EQ(rec.shown.size(), 1u);
            EXPECT_EQ(rec.shown[0].kind, c.kind);
            EXPECT_EQ(rec.shown[0].text, c.message);
        } else {
            EXPECT_TRUE(rec.shown.empty());
        }
    }
    // Choosing a list option hands its index to the owner.
    SetUp();
    // Repeated outside the loop because the table compares texts only; here the stored index and
    // the index passed to the callback are both checked.
    KaSetParameterFromText(KagBindingByName("a_list"), "Gaussian");
    EXPECT_EQ(gListIndex, 1);
    EXPECT_EQ(gListSelected, 1);
}

TEST_F(ParameterValues, LookupsOptionsAndListingLines)
{
    EXPECT_EQ(KagBindingByName("twice")->storage, &gInt);  // the first of two rows
    EXPECT_EQ(KagBindingByName("Twice"), nullptr);         // names compare exactly
    EXPECT_EQ(KagBindingByName("marker"), nullptr);        // the separator is never found
    // Searching without a table finds nothing instead of failing.
    EXPECT_EQ(KaFindBinding("an_int", nullptr), nullptr);

    KaParameter* choice = KagBindingByName("a_choice");
    EXPECT_EQ(KagOptionIndex(choice, "Data file"), 1);
    // A caller must compare the result with the option count before using it as an index, since 2
    // is one past the last option here.
    EXPECT_EQ(KagOptionIndex(choice, "Neither"), 2);  // the number of options
    EXPECT_EQ(KagOptionCount(choice), 2);
    EXPECT_STREQ(KagOptionText(choice, 1), "Data file");
    // Rows without options give a null text and a count of 0, so the text may not be used
    // unchecked.
    EXPECT_EQ(KagOptionText(KagBindingByName("an_int"), 0), nullptr);
    EXPECT_EQ(KagOptionCount(KagBindingByName("an_int")), 0);
    // Written directly to the variable, without a setter, to show that the row reads its current
    // index through the pointer.
    gListIndex = 1;
    EXPECT_STREQ(KagGetOptionName(KagBindingByName("a_list")), "Gaussian");
    EXPECT_EQ(KagCurrentOptionIndex(KagBindingByName("a_list")), 1);

    gText.clear();
    // Names are padded on the left so that they end in the same column, and an empty string adds
    // nothing after the name.
    EXPECT_STREQ(KaParameterLine(KagBindingByName("a_string")), "                      a_string\n");
    EXPECT_STREQ(KaParameterLine(KagBindingByName("an_int")), "                        an_int  7\n");
    EXPECT_STREQ(KaParameterLine(KagBindingByName("a_switch")), "                      a_switch off\n");
    gReal = 1234.5678;
    // The listing shows six significant digits (1234.57), two more than the field text of the same
    // value (1235).
    EXPECT_STREQ(KaParameterLine(KagBindingByName("a_real")), "                        a_real  1234.57\n");
    EXPECT_STREQ(KaParameterLine(KagBindingByName("a_button")), "");
}

TEST_F(ParameterValues, AFieldStoresOnlyWhatTheUserChanged)
{
    KagParameter record;
    record.binding = KagBindingByName("a_real");
    // A value that the four-digit field text cannot hold, so storing that text back would be
    // visible as a loss.
    gReal = 1234.5678;
    EXPECT_EQ(KagShowValueText(&record), "1235");
    // Leaving the field or pressing Enter without an edit stores nothing: the
    // shortened text is not stored back over the exact value.
    EXPECT_EQ(KagCommitFieldText(&record, "1235"), 0);
    // Had the unedited text been stored, this would read 1235 and the handler would have run.
    EXPECT_DOUBLE_EQ(gReal, 1234.5678);
    EXPECT_EQ(gHandlerCalls, 0);
    EXPECT_EQ(KagCommitFieldText(&record, "1236"), 1);
    EXPECT_DOUBLE_EQ(gReal, 1236.0);
    EXPECT_EQ(gHandlerCalls, 1);

    // A text longer than a field holds is refused whole, with a message.
    SinkRecorder rec;
    KagShowValueText(&record);
    EXPECT_EQ(KagCommitFieldText(&record, std::string(100, '7')), 0);
    EXPECT_DOUBLE_EQ(gReal, 1236.0);
    EXPECT_EQ(rec.Numbers(), std::vector<int>{409});
    // The longest text accepted is 99 characters. As a number it is about 7.8e98, still within a
    // double, so it is not refused for its size.
    EXPECT_EQ(KagCommitFieldText(&record, std::string(99, '7')), 1);
}

TEST(BindingTable, EveryRowIsUniqueBoundAndTyped)
{
    // Only "shuffle" is bound twice (the back-propagation and Kohonen windows).
    std::vector<std::string> seen;
    // Walks the program's table itself, not gBindingTable, up to the row with the null name.
    for (KaParameter* row = gKaParameterTable; row->name; ++row) {
        SCOPED_TRACE(row->name);
        // Relies on the type constants being in order: types from kKaInteger to kKaIntegerNoRange
        // hold a value and need storage. A new value type has to be numbered inside this range to
        // be checked.
        const bool value = row->type >= kKaInteger && row->type <= kKaIntegerNoRange;
        if (value) {
            EXPECT_NE(row->storage, nullptr);
        }
        // Separators are the one kind of menu item that runs nothing.
        if ((row->type == kKaToolButton || row->type == kKaMenuCommand) && std::string(row->name) != "menu_separator") {
            EXPECT_NE(row->handler, nullptr);
        }
        if (std::string(row->name) != "shuffle") {
            // Lookup returns the first row with a name, so a second row of the same name could not
            // be reached that way.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), row->name), 0);
        }
        // Added after the count, so a row does not count itself as a duplicate.
        seen.push_back(row->name);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "shuffle"), 2);
}

}  // namespace
