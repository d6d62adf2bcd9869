#pragma once
// The real workbench started for one test on a headless screen from the data
// files beside the test program (the build puts them there, as beside the
// workbench), with a program folder and registry of its own, so that what one
// test leaves at exit (window places, settings) never reaches another.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "documents/netbank_manage.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "files/netbank_index.h"
#include "gui/binding_table.h"
#include "gui/event_road.h"
#include "gui/kag_parameter.h"
#include "gui/menu_tree.h"
#include "gui/parameter_values.h"
#include "gui/registry_settings.h"
#include "gui/startup.h"
#include "gui/window_positions.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "views/matrix_model.h"
#include "views/matrix_view.h"

// Input goes through the workbench's own loop (Enter, Tab, hot keys, Ctrl
// keys), then whatever painting is left.
inline void DriveWorkbench()
{
    KagRunUntilIdle();
    plat::testing::run_until_idle();
}

// Chooses a menu item as the user would: the command its id carries. False
// when the menu path is not there.
inline bool ChooseMenuItem(const std::string& path)
{
    KagMenuNode* node = KagMenuFind(path);
    if (!node) return false;
    plat::post_message(gMainWindow, plat::msg::command, plat::make_param(unsigned(node->id), 0), 0);
    DriveWorkbench();
    return true;
}

// The record of a parameter in one window (a command may be shown in
// several); null when that window has none.
inline KagParameter* FindRecordIn(const char* name, const std::string& location)
{
    for (const auto& r : gKagParameters)
        if (r->binding && r->binding->name && std::string(r->binding->name) == name && r->location == location)
            return r.get();
    return nullptr;
}

// A field typed as the user would: the text is stored and the handler runs.
inline void TypeIntoField(const char* name, const char* text)
{
    KaParameter* row = KagBindingByName(name);
    ASSERT_NE(row, nullptr) << name;
    KaSetParameterFromText(row, text);
    KagRefreshAllControls();
    DriveWorkbench();
}

// A field's control typed key by key as the user types it, after selecting
// what it held, then Enter.
inline void TypeIntoControl(const char* field, const char* text)
{
    KagParameter* record = KagFindParameter(field);
    ASSERT_TRUE(record && plat::is_window(record->control)) << field;
    plat::set_focus(record->control);
    plat::edit::select_all(record->control);
    plat::testing::type_text(record->control, text);
    plat::testing::key(record->control, plat::key::enter);
    DriveWorkbench();
}

// A closed drop-down list opened with a click, as a user opens it: its list
// window (null when none opened).
inline plat::Window ClickComboOpen(plat::Window combo)
{
    plat::testing::click(combo, {5, 5});
    DriveWorkbench();
    const plat::Window list = plat::combo::list_window(combo);
    return plat::is_window(list) ? list : plat::Window{};
}

// A click on the row of an item in a drop-down list's open list.
inline void ClickOpenListItem(plat::Window combo, plat::Window list, int item)
{
    const int count = plat::combo::count(combo);
    ASSERT_GT(count, item);
    const int rowHeight = plat::get_client_rect(list).height() / count;
    plat::testing::click(list, {10, item * rowHeight + rowHeight / 2});
    DriveWorkbench();
}

// What a matrix stores when a cell's edit is committed: the parsed text
// through the model's own cell, the model's notice, then a repaint.
inline void TypeIntoMatrixCell(KagParameter* matrix, int index, const char* text)
{
    MatrixModel* model = MatrixModelOf(matrix);
    ASSERT_TRUE(model && model->cell && MatrixViewOf(matrix));
    double* cell = model->cell(model, index);
    ASSERT_NE(cell, nullptr);
    *cell = (model->parseCell ? model->parseCell : MatrixParseCell)(model, index, text);
    if (model->afterCellEdit) model->afterCellEdit(matrix);
    MatrixRefresh(matrix);
    DriveWorkbench();
}

// Types a file name into the file dialog the next command shows.
inline void AnswerFileDialog(const std::filesystem::path& file)
{
    plat::testing::answer_modal([file](plat::Window dlg) {
        plat::Window name = plat::dialog_item(dlg, plat::file_dialog_name);
        plat::edit::set_selection(name, 0, -1);
        plat::testing::type_text(name, file.string());
        plat::testing::key(name, plat::key::enter);
    });
}

// Opens a pattern file from the File menu by typing its name into the open dialog.
inline void OpenPatternThroughDialog(const std::filesystem::path& file)
{
    AnswerFileDialog(file);
    ASSERT_TRUE(ChooseMenuItem("&File/O&pen Pattern Set..."));
    ASSERT_EQ(plat::testing::modal_answers_left(), 0);
}

// Builds a three-layer perceptron of the current pattern set with that many
// hidden units.
inline void BuildPerceptronOfSet(int hidden)
{
    ASSERT_TRUE(gCurrentPatternSet);
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = hidden;
    ASSERT_EQ(NewNetworkBuild(), 1);
    ASSERT_TRUE(gCurrentNetwork);
}

// Opens the iris flowers (copied into the folder) through the File menu and
// builds a three-layer perceptron of them with that many hidden units.
inline void OpenIrisWithPerceptron(const std::filesystem::path& folder, int hidden)
{
    const std::filesystem::path patterns = folder / "iris.pat";
    std::filesystem::copy_file(std::filesystem::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", patterns);
    OpenPatternThroughDialog(patterns);
    BuildPerceptronOfSet(hidden);
}

// Makes the folder named by the stem and the process and makes it the
// program folder of the next start, with a registry of its own. With
// defaultPlaces the shipped default places are the stored ones, as at every
// start after the first.
inline void PrepareTestProgramFolder(const char* stem, std::filesystem::path& folder, bool defaultPlaces = false)
{
    namespace fs = std::filesystem;
    folder = fs::temp_directory_path() / (std::string(stem) + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* f : {"qnn.msg", "qnn.lay", "QNNDEF.POS", "qnn.hlp", "ctemplate.bin"})
        fs::copy_file(fs::path(SORVEX_PROGRAM_DIR) / f, folder / f);
    fs::copy(fs::path(SORVEX_PROGRAM_DIR) / "icons", folder / "icons", fs::copy_options::recursive);
    if (defaultPlaces) fs::copy_file(fs::path(SORVEX_PROGRAM_DIR) / "QNNDEF.POS", folder / "QNN.POS");
    setenv("SORVEX_REGISTRY", (folder / "registry").c_str(), 1);
    RegWriteString("Software\\Sorvex\\IniDir4", folder.c_str(), plat::RegistryRoot::ClassesRoot);
    // Start-up would otherwise ask for a pattern file, as it does a new user.
    RegWriteString("Software\\Sorvex\\StartupOpen", "off", plat::RegistryRoot::ClassesRoot);
    // Nor does a loaded pattern set start the designer: tests that want it turn it on.
    RegWriteString("Software\\Sorvex\\OpenLaunchWizard", "off", plat::RegistryRoot::ClassesRoot);
    // A program starts without documents and window places, whatever an
    // earlier test of the process left.
    gCurrentNetwork.reset();
    gCurrentPatternSet.reset();
    gCurrentNetbank.reset();
    gNetworkModified = gNetbankModified = gPatternsModified = 0;
    gWindowPlaces.clear();
}

// Prepares the folder as above, starts the workbench from it and answers
// what start-up answers (0 when the frame is up). On a fresh headless screen
// of that size, or (headless false) on the screen SORVEX_SCREEN names.
inline int StartTestWorkbench(const char* stem, std::filesystem::path& folder, bool headless = true,
                              plat::Size screen = {1024, 768}, bool defaultPlaces = false)
{
    PrepareTestProgramFolder(stem, folder, defaultPlaces);
    if (headless) plat::testing::reset(screen);
    const int code = KagStartUp("");
    DriveWorkbench();
    return code;
}

// Ends the workbench and removes its folder.
inline void StopTestWorkbench(const std::filesystem::path& folder)
{
    gCurrentNetwork.reset();
    ShutdownApplication();
    DriveWorkbench();
    // The program ends here; the next test of the same process must not meet
    // its windows (a status bar still there takes the status texts that the
    // test's sink expects).
    if (plat::is_window(gMainWindow)) plat::destroy_window(gMainWindow);
    plat::testing::run_until_idle();
    // The next test of the same program starts without a screen: the long
    // operations then take their input from the test's queue, not from it.
    plat::close_screen();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// A test on the workbench started for it alone; at its end the documents go
// unsaved and the workbench stops.
class WorkbenchTest : public ::testing::Test {
protected:
    explicit WorkbenchTest(const char* stem) : stem_(stem) {}
    void SetUp() override { ASSERT_EQ(StartTestWorkbench(stem_, folder), 0); }
    void TearDown() override
    {
        gCurrentNetbank.reset();
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        StopTestWorkbench(folder);
    }
    std::filesystem::path folder;

private:
    const char* stem_;
};

// A test on the workbench started with the iris flowers open and a
// perceptron of that many hidden units built from them.
class IrisWorkbenchTest : public WorkbenchTest {
protected:
    explicit IrisWorkbenchTest(const char* stem, int hidden = 4) : WorkbenchTest(stem), hidden_(hidden) {}
    void SetUp() override
    {
        WorkbenchTest::SetUp();
        if (HasFatalFailure()) return;
        OpenIrisWithPerceptron(folder, hidden_);
    }

private:
    int hidden_;
};
