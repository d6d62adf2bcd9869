// The commands that write a network out of the workbench (File > Export ONNX
// Model..., File > Generate C Source...) as a user meets them: a name that
// exists is replaced only when the user says yes to "replace it?", else the
// old file stays and nothing is written; a new name is written without a
// question. The ONNX dialog's second filter writes the single-precision
// model, and without a pattern set the dialog proposes the network's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <onnx/onnx_pb.h>

#include "documents/network_commands.h"
#include "engine/core/messages.h"
#include "engine/network/network.h"
#include "files/text_network_file.h"
#include "gui/kag_parameter.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/window.h"
#include "tests/support/diabetes_network.h"
#include "tests/support/io_test_support.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// Each test runs in its own workbench, started on a scratch folder. Dialogs are answered by
// callbacks queued with answer_modal, so a test queues its answers before it chooses the menu item
// that brings the dialogs up.
class ExportReplace : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-export-replace-", folder), 0); }
    void TearDown() override
    {
        // The current network and pattern set are globals that outlive the fixture object, so they
        // are emptied here; otherwise the next test would start with this one's documents.
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        StopTestWorkbench(folder);
    }

    // Types the name into the save dialog, choosing its filter first (from 1).
    void AnswerSaveDialog(const fs::path& target, int filter = 1, std::string* proposed = nullptr)
    {
        // a key goes to the window with the focus when it is taken: one step per answer
        for (int k = 1; k < filter; ++k)
            pt::answer_modal(
                [](plat::Window dlg) { pt::key(plat::dialog_item(dlg, plat::file_dialog_types), plat::key::down); });
        // Captured by value because the callback runs only when the dialog comes up, after this
        // function has returned and its parameters are gone. The string behind proposed belongs to
        // the caller and must live until then.
        pt::answer_modal([=](plat::Window dlg) {
            plat::Window name = plat::dialog_item(dlg, plat::file_dialog_name);
            // Read before the typing below overwrites the name the dialog came up with.
            if (proposed) *proposed = plat::get_window_text(name);
            // The range 0 to -1 selects the whole text, so the typed path replaces the proposed
            // name instead of being added to it.
            plat::edit::set_selection(name, 0, -1);
            pt::type_text(name, target.string());
            pt::key(name, plat::key::enter);
        });
    }

    fs::path folder;
};

struct Command {
    const char* menu;
    const char* extension;
    std::function<void()> start;  // the menu choice and whatever leads on to the dialog
};

// Both commands end in the same kind of save dialog, so one loop can put them through the same
// cases; only the way to the dialog differs.
std::vector<Command> Commands()
{
    return {
        {"File > Export ONNX Model...", ".onnx", [] { ASSERT_TRUE(ChooseMenuItem("&File/&Export ONNX Model...")); }},
        {"File > Generate C Source...", ".c",
         [] {
             // This command does not lead straight to the save dialog: its parameter codegen_file
             // has a control that must be clicked first. The control is checked before the click,
             // since a missing one would be a null pointer here.
             ASSERT_TRUE(ChooseMenuItem("&File/&Generate C Source..."));
             KagParameter* write = KagFindParameter("codegen_file");
             ASSERT_TRUE(write && plat::is_window(write->control));
             pt::click(write->control, {5, 5});
         }},
    };
}

TEST_F(ExportReplace, AsksBeforeReplacingAFileAndKeepsItOnNo)
{
    OpenDiabetesWithPerceptron(folder);
    // A fatal failure inside the helper returns only from the helper, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    struct Case {
        bool exists;
        int answer;  // to "replace it?"
    };
    // For a new name no question comes up, so its two answers must give the same result: the file
    // is written either way.
    const Case cases[] = {
        {true, plat::answer_ok}, {true, plat::answer_cancel}, {false, plat::answer_ok}, {false, plat::answer_cancel}};
    for (const Command& command : Commands()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command.menu) + (c.exists ? ", the name exists" : ", a new name") +
                         (c.answer == plat::answer_ok ? ", yes" : ", no"));
            const fs::path target = folder / (std::string("out") + command.extension);
            // The case before leaves its file behind, written or kept; without this a "new name"
            // would already exist from the second case on.
            fs::remove(target);
            const std::string old = "an old file";
            if (c.exists) std::ofstream(target) << old;
            // Counts what lies in the folder. The first count is taken after the old file is made,
            // so an equal count after a "no" shows that no second file was left beside it.
            const auto entries = [&] {
                return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
            };
            const auto before = entries();
            AnswerSaveDialog(target);
            std::vector<std::string> asked;
            // Queued after the save dialog's answer, as answers are taken in the order the boxes
            // appear, and only where a question is due: an unused one would fail the check that
            // none are left.
            if (c.exists)
                pt::answer_modal([&asked, answer = c.answer](plat::Window box) {
                    asked.push_back(pt::message_box_text(box));
                    pt::click(pt::message_box_button(box, answer), {5, 5});
                });
            command.start();
            DriveWorkbench();
            EXPECT_EQ(pt::modal_answers_left(), 0);
            // Fatal, because asked[0] is read below and must exist when the name did.
            ASSERT_EQ(asked.size(), c.exists ? 1u : 0u);
            if (c.exists) {
                EXPECT_NE(asked[0].find(MsgText(437)), std::string::npos) << asked[0];
            }
            ASSERT_TRUE(fs::exists(target));
            // Only an existing file with a "no" is kept. The case {false, answer_cancel} belongs
            // to the other branch: nobody was asked, so the file must be there with new content.
            if (c.exists && c.answer != plat::answer_ok) {
                EXPECT_EQ(iotest::ReadFile(target.string()), old) << "the old file is kept";
                EXPECT_EQ(entries(), before) << "and nothing else is written";
            } else {
                EXPECT_NE(iotest::ReadFile(target.string()), old) << "the file is written";
            }
        }
    }
}

TEST_F(ExportReplace, TheSecondFilterWritesTheSinglePrecisionModel)
{
    OpenDiabetesWithPerceptron(folder);
    if (HasFatalFailure()) return;
    // Filter 1 needs no key step and filter 2 one step down. Each has its own file name,
    // model1.onnx and model2.onnx, so no replace question gets in between.
    for (const int filter : {1, 2}) {
        SCOPED_TRACE(filter);
        const fs::path target = folder / ("model" + std::to_string(filter) + ".onnx");
        AnswerSaveDialog(target, filter);
        ASSERT_TRUE(ChooseMenuItem("&File/&Export ONNX Model..."));
        DriveWorkbench();
        EXPECT_EQ(pt::modal_answers_left(), 0);
        onnx::ModelProto model;
        std::ifstream in(target, std::ios::binary);
        ASSERT_TRUE(model.ParseFromIstream(&in));
        // The element type of the graph's first input tells the two models apart: DOUBLE from
        // filter 1, FLOAT from filter 2.
        EXPECT_EQ(model.graph().input(0).type().tensor_type().elem_type(),
                  filter == 2 ? onnx::TensorProto::FLOAT : onnx::TensorProto::DOUBLE);
    }
}

TEST_F(ExportReplace, WithoutAPatternSetTheDialogProposesTheNetworksName)
{
    OpenDiabetesWithPerceptron(folder);
    if (HasFatalFailure()) return;
    const fs::path net = folder / "opened.net";
    // Saved while it is still at hand, so that it can be opened again below when no pattern set is
    // loaded.
    ASSERT_EQ(NetSaveTextFile(*gCurrentNetwork, net.string()), 1);
    ASSERT_TRUE(ChooseMenuItem("&File/C&lose Pattern Set"));
    DriveWorkbench();
    ASSERT_FALSE(gCurrentPatternSet);
    pt::answer_modal([&](plat::Window dlg) {
        plat::Window name = plat::dialog_item(dlg, plat::file_dialog_name);
        plat::edit::set_selection(name, 0, -1);
        pt::type_text(name, net.string());
        pt::key(name, plat::key::enter);
    });
    ASSERT_TRUE(ChooseMenuItem("&File/&Open Network..."));
    DriveWorkbench();
    ASSERT_TRUE(gCurrentNetwork);
    struct Case {
        bool named;  // the network has a name of its own (its file's, once saved under it)
        std::string proposed;
    };
    // A network without a name is proposed as "network" and its number in the set: "network1" for
    // entry 1, plain "network" when the current number is 0.
    const std::string number = gNetbankCurrent > 0 ? std::to_string(gNetbankCurrent) : "";
    for (const Case& c : {Case{true, "kidney"}, Case{false, "network" + number}}) {
        SCOPED_TRACE(c.proposed);
        // Saving under a name also names the network, without folder or extension: kidney.net
        // gives "kidney". The second case then clears that name to reach the fallback.
        if (c.named) ASSERT_EQ(NetworkSaveFileNamed((folder / "kidney.net").string()), 1);
        else SetNetworkBaseName("");
        std::string proposed;
        pt::answer_modal([&proposed](plat::Window dlg) {
            // The name is read and the dialog cancelled, so nothing is exported and the first case
            // leaves no file for the second to meet.
            proposed = plat::get_window_text(plat::dialog_item(dlg, plat::file_dialog_name));
            pt::click(plat::dialog_item(dlg, plat::file_dialog_cancel), {5, 5});
        });
        ASSERT_TRUE(ChooseMenuItem("&File/&Export ONNX Model..."));
        DriveWorkbench();
        EXPECT_EQ(pt::modal_answers_left(), 0);
        EXPECT_EQ(proposed, c.proposed);
    }
}

}  // namespace
