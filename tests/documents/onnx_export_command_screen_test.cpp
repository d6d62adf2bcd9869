// File > Export ONNX Model... as a user meets it: the save dialog proposes
// the name the C source gets, a name typed without an extension gets
// ".onnx", and the model is written there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/analysis_services.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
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

// A fixture of the whole workbench on a scratch folder, which also receives the exported model.
class OnnxExportCommand : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartTestWorkbench("sorvex-onnx-command-", folder), 0); }
    void TearDown() override
    {
        // The network and the set are globals that outlast the test, so they are dropped while the
        // workbench still runs.
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        StopTestWorkbench(folder);
    }
    fs::path folder;
};

TEST_F(OnnxExportCommand, WritesTheModelWhereTheDialogSays)
{
    OpenDiabetesWithPerceptron(folder);
    // A fatal assertion in the helper ends only the helper, so the test has to stop itself.
    if (HasFatalFailure()) return;

    std::string proposed;
    const fs::path target = folder / "progression";
    // The answer is queued before the menu item is chosen, because the modal dialog would
    // otherwise wait for input that the test can no longer send.
    pt::answer_modal([&](plat::Window dlg) {
        plat::Window name = plat::dialog_item(dlg, plat::file_dialog_name);
        proposed = plat::get_window_text(name);
        // The whole proposal is selected so that the typed path replaces it.
        plat::edit::set_selection(name, 0, -1);
        pt::type_text(name, target.string());
        pt::key(name, plat::key::enter);
    });
    ASSERT_TRUE(ChooseMenuItem("&File/&Export ONNX Model..."));
    DriveWorkbench();
    // An answer still queued would mean that no dialog came up.
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(proposed, "diabetes0") << "the pattern set's name and the set's current entry";
    const fs::path written = folder / "progression.onnx";
    ASSERT_TRUE(fs::exists(written));
    std::ifstream in(written, std::ios::binary);
    // The buffer starts as zeros, so a model shorter than 64 bytes fails the search below.
    std::string head(64, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_NE(head.find("sorvex"), std::string::npos) << "the producer's name near the model's start";
}

}  // namespace
