// Saving the pattern set as a data file on the headless screen: a save that
// would change value texts asks first, in a box that says how many and how
// the first ones will read; and the question about renumbered labels comes
// only for the set that was read from that very file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/message_table.h"
#include "engine/training/training_params.h"
#include "files/pattern_file_path.h"
#include "files/qva_patterns.h"
#include "gui/window_list.h"
#include "platform/dialogs/message_box.h"
#include "platform/statpkg/qva_data_file.h"
#include "tests/support/io_test_support.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// Queues answers for up to n modal windows: the long-variable-name panel
// gets its OK or Cancel button (and is counted), the question whether to
// save the network set beside gets No, a question whether to replace a file
// OK, and any other box `otherAnswer`, its text kept in `others`.
struct ModalAnswers {
    bool panelOk = false;
    int otherAnswer = plat::answer_ok;
    int panels = 0;
    std::vector<std::string> others;
    void Queue(int n)
    {
        for (int i = 0; i < n; ++i)
            pt::answer_modal([this](plat::Window modal) {
                if (modal == KagWindowHandleByName(":Long Var")) {
                    ++panels;
                    KagParameter* button = KagFindParameter(panelOk ? "longvar_ok" : "longvar_cancel");
                    ASSERT_TRUE(button && plat::is_window(button->control));
                    pt::click(button->control, {5, 5});
                    return;
                }
                const std::string text = pt::message_box_text(modal);
                int answer = otherAnswer;
                if (text.find(MsgText(441)) != std::string::npos) answer = plat::answer_no;
                else if (text.find(MsgText(437)) != std::string::npos) answer = plat::answer_ok;
                else others.push_back(text);
                pt::click(pt::message_box_button(modal, answer), {5, 5});
            });
    }
};

class DataFileSave : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-data-file-save-", folder), 0); }
    void TearDown() override
    {
        gCurrentPatternSet.reset();
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        StopTestWorkbench(folder);
    }
    void OpenCopy(const char* example)
    {
        const fs::path copy = folder / example;
        fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples" / example, copy);
        OpenPatternThroughDialog(copy);
        ASSERT_TRUE(gCurrentPatternSet);
    }
    fs::path folder;
    // Answers live as long as the workbench: one not taken by a command may
    // still be taken by a box at its end.
    ModalAnswers modals;
};

// The iris species "versicolor" and "virginica" do not fit in 8 characters:
// the save says so before it writes, and Cancel writes nothing.
TEST_F(DataFileSave, ChangedValueTextsAreAskedAboutBeforeTheFileIsWritten)
{
    OpenCopy("iris.pat");
    const fs::path target = folder / "iris.qva";
    const struct {
        int answer;
        bool written;
    } answers[] = {{plat::answer_cancel, false}, {plat::answer_ok, true}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        modals.others.clear();
        modals.otherAnswer = a.answer;
        AnswerFileDialog(target);
        // The set beside, then the question (no file is there to replace).
        modals.Queue(2);
        ASSERT_TRUE(ChooseMenuItem("&File/Save Pattern Set A&s..."));
        EXPECT_EQ(pt::modal_answers_left(), 0);
        ASSERT_EQ(modals.others.size(), 1u);
        const std::string& asked = modals.others[0];
        EXPECT_NE(asked.find("2 value texts"), std::string::npos) << asked;
        EXPECT_NE(asked.find("'versicolor' will be 'versicol'"), std::string::npos) << asked;
        EXPECT_NE(asked.find("'virginica' will be 'virginic'"), std::string::npos) << asked;
        EXPECT_EQ(fs::exists(target), a.written);
        EXPECT_EQ(gPatternsModified, 0);
    }
    PatternSet back;
    gPatternFilePath = target.string();
    ASSERT_EQ(QvaImportPatterns(back), 1);
    EXPECT_EQ(back.nominalLists[4], (std::vector<std::string>{"setosa", "versicol", "virginic"}));
}

// A data file whose label values are 2 and 5: the import renumbers them.
void WriteRenumberedFile(const fs::path& file)
{
    const QvaHandle h = QvaCreateFile(1, 2, file.string());
    ASSERT_NE(h, 0);
    QvaAddLabel(h, 1, 2, "a", "");
    QvaAddLabel(h, 1, 5, "b", "");
    QvaSetData(h, 1, 1, 2);
    QvaSetData(h, 1, 2, 5);
    ASSERT_EQ(QvaCloseFile(h), 1);
}

struct Origin {
    const char* name;
    bool fromThatFile;  // the set being saved was read from the target
};

void PrintTo(const Origin& o, std::ostream* os) { *os << o.name; }

class RenumberedOrigin : public DataFileSave, public testing::WithParamInterface<Origin> {};

// The data file is read (its labels renumbered), then the set saved over it
// is that set, a set read from another file, or a new set: only the first
// is asked about the renumbered labels (Cancel keeps the file as it was),
// and the others are simply saved.
TEST_P(RenumberedOrigin, OnlyTheSetReadFromTheFileIsAskedAbout)
{
    const Origin& o = GetParam();
    const fs::path target = folder / "labels.qva";
    WriteRenumberedFile(target);
    gBadNomDisplay = 1;
    modals.panelOk = true;
    AnswerFileDialog(target);
    modals.Queue(1);
    ASSERT_TRUE(ChooseMenuItem("&File/O&pen Pattern Set..."));
    ASSERT_EQ(modals.panels, 1) << "the import told of the renumbered labels";
    ASSERT_EQ(gQvaLabelsRenumbered, 1);
    if (std::string(o.name) == "AnotherFile") {
        OpenCopy("sine.pat");
    } else if (std::string(o.name) == "NewSet") {
        // What the Create button of the New Pattern Set window does.
        gPatternsModified = 0;
        gPatternNewInputs = 2;
        gPatternNewOutputs = 1;
        ASSERT_EQ(PatCreateNew(), 1);
        DriveWorkbench();
        ASSERT_TRUE(gCurrentPatternSet);
        ASSERT_TRUE(gPatternFileName.empty()) << "a new set";
    }
    const std::string before = iotest::ReadFile(target);
    modals.panelOk = false;
    modals.panels = 0;
    AnswerFileDialog(target);
    modals.Queue(2 + (o.fromThatFile ? 1 : 0));
    ASSERT_TRUE(ChooseMenuItem("&File/Save Pattern Set A&s..."));
    EXPECT_EQ(modals.panels, o.fromThatFile ? 1 : 0);
    EXPECT_TRUE(modals.others.empty());
    EXPECT_EQ(iotest::ReadFile(target) == before, o.fromThatFile) << "written unless Cancel kept it";
}

INSTANTIATE_TEST_SUITE_P(ThreeOrigins, RenumberedOrigin,
                         testing::Values(Origin{"ThatFile", true}, Origin{"AnotherFile", false}, Origin{"NewSet", false}),
                         [](const testing::TestParamInfo<Origin>& info) { return std::string(info.param.name); });

}  // namespace
