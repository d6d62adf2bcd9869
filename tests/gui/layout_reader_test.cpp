#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/option_lists.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/training/training_params.h"
#include "gui/binding_table.h"
#include "gui/layout_reader.h"
#include "gui/parameter_values.h"
#include "gui/shell_globals.h"
#include "tests/support/sink_recorder.h"

namespace {

class LayoutFile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        LoadOptionLists();
        gInteractive = 1;
        gSectionLineNumber = 0;
        path = testing::TempDir() + "layout_reader_test_" + std::to_string(getpid()) + ".lay";
    }
    void TearDown() override
    {
        KagFreeAllParameters();
        std::remove(path.c_str());
        gEpochs = 100;
        gStartEta = gEndEta = 0.1;
    }
    // Reads the text as a GUI-definition file; the warnings are in `shown`.
    int Load(const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
        SinkRecorder rec;
        const int result = KagLoadLayoutFrom(path);
        shown = rec.shown;
        return result;
    }
    // The records the file made: the built-in windows' records follow them.
    static std::size_t FileRecords()
    {
        static const std::set<std::string> builtins = {
            "close",      "zzz_about",      "webpage_clipboard", "webpage_address",  "webpage_descrip",
            "longvar_ok", "longvar_cancel", "longvar_options",   "longvar_suppress", "longvar_message"};
        std::size_t n = 0;
        for (const auto& r : gKagParameters) n += !(r->binding && builtins.count(r->binding->name));
        return n;
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> n;
        for (const auto& m : shown) n.push_back(m.number);
        return n;
    }
    std::string path;
    std::vector<ShownMessage> shown;
};

const char kHeader[] = "# Sorvex v2.1 layout\n";

TEST_F(LayoutFile, TwoSectionsAreReadAndASectionOfAnotherKindIsSkipped)
{
    const std::string text = std::string("define epochs\n") +  // before the first header: not read
                             kHeader + "define epochs\n menu :Train\n prompt \"&Epochs\"\n left 20\nenddefine\n" +
                             "# Sorvex v1.0 configuration\ndefine start_eta\nenddefine\n" +
                             "# Sorvex v2.0 screen\ndefine end_eta\n bottom 40\n right_anchor 0.5\nenddefine\n";
    EXPECT_EQ(Load(text), 1);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(FileRecords(), 2u);
    const KagParameter& epochs = *gKagParameters[0];
    EXPECT_STREQ(epochs.binding->name, "epochs");
    EXPECT_EQ(epochs.location, ":Train");
    EXPECT_EQ(epochs.left, 20);
    EXPECT_EQ(epochs.hotKey, 'e');
    EXPECT_EQ(epochs.helpTopic, -1);  // defaults
    EXPECT_EQ(epochs.actionMessage, -1);
    EXPECT_DOUBLE_EQ(epochs.increment, 1.0);
    EXPECT_STREQ(gKagParameters[1]->binding->name, "end_eta");
    EXPECT_EQ(gKagParameters[1]->bottom, 40);
    EXPECT_DOUBLE_EQ(gKagParameters[1]->rightAnchor, 0.5);
    EXPECT_EQ(KagFindParameter("start_eta"), nullptr);
    // Lines counted: 6 of the first section (with the header that ends it) and 4 of the second.
    EXPECT_EQ(gSectionLineNumber, 10);
}

TEST_F(LayoutFile, PromptsLocationsStylesAndValues)
{
    const std::string text =
        std::string(kHeader) +
        "define start_eta\n prompt \"&Open &File\"\n menu \"&Edit/Cut\\Copy\"\n style bold\n"
        " value 0.25\n tip \"two words\" ignored\n description\nenddefine\n"
        "define end_eta\n prompt \"\"\n style read_only\n window_type 2\n increment 0.01\nenddefine\n"
        "define epochs\n prompt \"Save && &Quit\"\nenddefine\n";
    EXPECT_EQ(Load(text), 1);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(FileRecords(), 3u);
    const KagParameter& a = *gKagParameters[0];
    EXPECT_EQ(a.prompt, "&Open &File");
    EXPECT_EQ(a.hotKey, 'f');                  // the last mark
    EXPECT_EQ(a.location, "&Edit/Cut\\Copy");  // the menu builder reads the backslash as a "/" of the name
    EXPECT_EQ(a.style, kStyleNone);            // an unknown style word is taken silently
    EXPECT_EQ(a.tip, "two words");
    EXPECT_EQ(a.description, "");
    EXPECT_DOUBLE_EQ(gStartEta, 0.25);
    EXPECT_DOUBLE_EQ(gEndEta, 0.25);  // the value ran the parameter's handler
    const KagParameter& b = *gKagParameters[1];
    EXPECT_EQ(b.prompt, "");
    EXPECT_EQ(b.hotKey, 0);
    EXPECT_EQ(b.style, kStyleReadOnly);
    EXPECT_EQ(b.windowType, kWindowModalPopup);
    EXPECT_DOUBLE_EQ(b.increment, 0.01);
    EXPECT_EQ(gKagParameters[2]->hotKey, 'q');  // "&&" is a plain ampersand
}

// A value line sets its parameter once the file is read whole, so that a
// handler finds every record; a command has no value to set and its line is
// refused rather than run at start-up.
TEST_F(LayoutFile, ValuesAreSetAfterTheFileAndCommandsAreNeverRun)
{
    const std::string text = std::string(kHeader) +
                             "define file_exit\n prompt \"E&xit\"\n value 1\n menu \"&File/E&xit\"\nenddefine\n"
                             "define start_eta\n value 0.5\nenddefine\n"
                             "define end_eta\n prompt \"End\"\nenddefine\n";
    EXPECT_EQ(Load(text), 1);
    EXPECT_EQ(Numbers(), std::vector<int>{404});
    EXPECT_EQ(FileRecords(), 3u);
    ASSERT_TRUE(KagFindParameter("file_exit"));
    EXPECT_EQ(KagFindParameter("file_exit")->location, "&File/E&xit");
    EXPECT_DOUBLE_EQ(gStartEta, 0.5);
    EXPECT_DOUBLE_EQ(gEndEta, 0.5);  // the handler ran
}

// Places, sizes and anchors no window can have are refused with their line,
// the record keeping its default; the limits themselves are taken.
TEST_F(LayoutFile, PlacesAndSizesBeyondTheLimitsAreRefused)
{
    const std::string text = std::string(kHeader) +
                             "define epochs\n left 2147483647\n width -2147483648\n height 99999\n"
                             " right_anchor 1e300\n top 20000\n bottom -20000\n left_anchor 10\nenddefine\n";
    EXPECT_EQ(Load(text), 1);
    EXPECT_EQ(Numbers(), (std::vector<int>{404, 404, 404, 404}));
    ASSERT_EQ(FileRecords(), 1u);
    const KagParameter& r = *gKagParameters[0];
    const KagParameter fresh;
    EXPECT_EQ(r.left, fresh.left);
    EXPECT_EQ(r.width, fresh.width);
    EXPECT_EQ(r.height, fresh.height);
    EXPECT_EQ(r.rightAnchor, fresh.rightAnchor);
    EXPECT_EQ(r.top, 20000);
    EXPECT_EQ(r.bottom, -20000);
    EXPECT_EQ(r.leftAnchor, 10.0);
}

TEST_F(LayoutFile, UnknownNamesAndKeywordsAreReportedWithTheirLine)
{
    const std::string text = std::string(kHeader) +
                             "define no_such_thing\n left 5\n colour red\nenddefine\n"          // lines 1-4
                             "width 10\n"                                                       // line 5
                             "define\n prompt \"A label\"\n value 3\n shade dark\nenddefine\n"  // 6-10
                             "define epochs\n shade 7\nenddefine\n";                            // 11-13
    EXPECT_EQ(Load(text), 1);
    EXPECT_EQ(Numbers(), (std::vector<int>{405, 406, 402, 403, 404}));
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_NE(shown[0].text.find("line 1:"), std::string::npos);
    EXPECT_NE(shown[0].text.find("no_such_thing"), std::string::npos);
    EXPECT_NE(shown[1].text.find("line 5:"), std::string::npos);
    EXPECT_NE(shown[3].text.find("line 9:"), std::string::npos);
    EXPECT_NE(shown[3].text.find("shade"), std::string::npos);
    EXPECT_NE(shown[4].text.find("line 12:"), std::string::npos);
    EXPECT_NE(shown[4].text.find("the value 7"), std::string::npos);
    EXPECT_NE(shown[4].text.find("epochs"), std::string::npos);
    // The skipped block made no record; the label did, and is never found by name.
    ASSERT_EQ(FileRecords(), 2u);
    EXPECT_EQ(gKagParameters[0]->binding, nullptr);
    EXPECT_EQ(gKagParameters[0]->prompt, "A label");
    EXPECT_EQ(KagFindParameter("epochs"), gKagParameters[1].get());
}

// A damaged file shows its first few faults one by one and the rest in one
// box; the next file starts counting afresh.
TEST_F(LayoutFile, AFileFullOfFaultsShowsTheFirstFewAndOneBoxForTheRest)
{
    std::string text(kHeader);
    for (int i = 0; i < 25; ++i) text += "width 10\n";
    text += "define epochs\n value 260\nenddefine\n";
    EXPECT_EQ(Load(text), 1);
    ASSERT_EQ(shown.size(), 11u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(shown[i].number, 406) << i;
    EXPECT_EQ(shown[10].number, 4200);
    EXPECT_NE(shown[10].text.find("15 more"), std::string::npos) << shown[10].text;
    EXPECT_NE(shown[10].text.find("layout file"), std::string::npos) << shown[10].text;  // the box cuts a long name
    EXPECT_EQ(gEpochs, 260) << "the good lines after the faults are still read";

    EXPECT_EQ(Load(std::string(kHeader) + "width 1\nwidth 2\n"), 1);
    EXPECT_EQ(Numbers(), (std::vector<int>{406, 406}));
}

TEST_F(LayoutFile, CrLfLinesReadAsLfAndLongLinesStayWhole)
{
    const std::string tip(300, 't');
    const std::string text = "# Sorvex v2.1 layout\r\ndefine epochs\r\n prompt \"&Epochs\"\r\n menu :Train\r\n tip \"" +
                             tip + "\"\r\n value 250\r\nenddefine\r\n";
    EXPECT_EQ(Load(text), 1);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(FileRecords(), 1u);
    EXPECT_EQ(gKagParameters[0]->location, ":Train");  // no carriage return kept
    EXPECT_EQ(gKagParameters[0]->tip, tip);            // the whole line, not the first 99 characters
    EXPECT_EQ(gEpochs, 250);
}

TEST_F(LayoutFile, AMissingFileIsSilentAndABlockLeftOpenEndsWithTheFile)
{
    SinkRecorder rec;
    EXPECT_EQ(KagLoadLayoutFrom(testing::TempDir() + "no_such_layout.lay"), 0);
    EXPECT_TRUE(rec.shown.empty());
    EXPECT_EQ(Load(std::string(kHeader) + "define epochs\n left 3\n"), 1);
    ASSERT_EQ(FileRecords(), 1u);
    EXPECT_EQ(Load(std::string(kHeader) + "width 1\n"), 1);
    EXPECT_EQ(Numbers(), std::vector<int>{406});  // the parser starts closed on every load
}

// A table without the About panel's row (a tool's or a test's own, or none)
// leaves that panel out; the Close button beside it keeps its own size.
TEST_F(LayoutFile, ABuiltInWindowTheTableLacksIsLeftOutAndTheOthersKeepTheirPlaces)
{
    KaParameter table[] = {{"close", nullptr, nullptr, kKaButton, nullptr}, {nullptr, nullptr, nullptr, 0, nullptr}};
    KaParameter* const saved = gBindingTable;
    for (KaParameter* t : {table, static_cast<KaParameter*>(nullptr)}) {
        gBindingTable = t;
        EXPECT_EQ(Load(std::string(kHeader) + "define\n left 3\nenddefine\n"), 1);
        EXPECT_EQ(gKagParameters.size(), t ? 2u : 1u);
        for (const auto& record : gKagParameters)
            EXPECT_EQ(record->right, 0) << (record->binding ? record->binding->name : "the file's record");
    }
    gBindingTable = saved;
}

TEST_F(LayoutFile, TheShippedDefinitionReadsWithoutAWarning)
{
    gProgramDir = SourceFile("layout");
    // the shipped file by its own name, whatever an earlier start's "config" named
    gLayoutFileName = "qnn.lay";
    SinkRecorder rec;
    EXPECT_EQ(KagLoadLayout(), 1);
    gProgramDir.clear();
    for (const auto& m : rec.shown) ADD_FAILURE() << m.text;
    ASSERT_NE(KagFindParameter("backprop_train"), nullptr);
    EXPECT_EQ(KagFindParameter("backprop_train")->location, "&Train/&Back Propagation...");
    EXPECT_EQ(KagFindParameter("tool_bp")->location, "");
    // Within one window no two prompts claim the same hot key.
    std::map<std::string, std::string> keys;
    for (const auto& record : gKagParameters) {
        if (!record->hotKey || record->location.empty()) continue;
        const std::string key = record->location + " " + record->hotKey;
        EXPECT_EQ(keys.count(key), 0u) << record->prompt << " and " << keys[key];
        keys[key] = record->prompt;
    }
    // Every tool button's prompt is the menu path of a window that exists.
    for (const auto& record : gKagParameters) {
        if (!record->binding || record->binding->type != kKaToolButton) continue;
        SCOPED_TRACE(record->binding->name);
        EXPECT_NE(KagFirstRecordOfWindow(record->prompt.c_str()), nullptr);
    }
}

}  // namespace
