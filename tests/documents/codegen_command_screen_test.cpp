/*
 * Drives the menu command that writes the current network as C source, from the menu to the
 * finished file on the headless screen. The test opens a pattern set with a network, then the
 * command's window, and clicks its write button. The file dialog is modal, so its answer is queued
 * before that click, and what the dialog proposed is kept in a local for the checks after it
 * closes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/analysis_services.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "files/codegen.h"
#include "files/pattern_file_path.h"
#include "gui/kag_parameter.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/window.h"
#include "tests/support/diabetes_network.h"
#include "tests/support/test_workbench.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class CodegenCommand : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-codegen-command-", folder), 0); }
    void TearDown() override
    {
        // The open documents are globals, so they would outlive this test and reach the next one
        // in the process.
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        StopTestWorkbench(folder);
    }
    fs::path folder;
};

TEST_F(CodegenCommand, WritesTheNetworkWhereTheDialogSays)
{
    OpenDiabetesWithPerceptron(folder);
    // A fatal assertion in a helper returns only from the helper, so the test has to stop itself.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ChooseMenuItem("&File/&Generate C Source..."));
    KagParameter* write = KagFindParameter("codegen_file");
    ASSERT_TRUE(write && plat::is_window(write->control));
    ASSERT_TRUE(plat::is_enabled(write->control));

    std::string proposed;
    const fs::path target = folder / "progression";
    pt::answer_modal([&](plat::Window dlg) {
        plat::Window name = plat::dialog_item(dlg, plat::file_dialog_name);
        proposed = plat::get_window_text(name);
        // 0 to -1 selects the whole text, so the typed path replaces the proposed name instead of
        // joining it.
        plat::edit::set_selection(name, 0, -1);
        pt::type_text(name, target.string());
        pt::key(name, plat::key::enter);
    });
    pt::click(write->control, {5, 5});
    DriveWorkbench();
    // None left means the dialog did open and took the answer.
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(proposed, "diabetes0") << "the pattern set's name and the set's current entry";
    EXPECT_FALSE(plat::is_window(write->control)) << "the window closes before the dialog";
    // The name was typed without an extension: "progression" becomes progression.c.
    const fs::path written = folder / "progression.c";
    ASSERT_TRUE(fs::exists(written));
    std::ifstream in(written);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("progression"), std::string::npos) << "names begin with the file's own name";
    EXPECT_EQ(gCodegenBaseName, "progression");
}

}  // namespace
