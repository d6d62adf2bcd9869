#include "gui/startup.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "engine/core/engine_settings.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/option_lists.h"
#include "engine/core/program_folder.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/core/temp_files.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"
#include "files/document_folders.h"
#include "files/files_settings.h"
#include "files/netbank_file.h"
#include "files/netbank_work_file.h"
#include "files/netbank_index.h"
#include "gui/anchored_layout.h"
#include "gui/control_factory.h"
#include "gui/custom_controls.h"
#include "gui/engine_hooks.h"
#include "gui/event_road.h"
#include "gui/frame_icon.h"
#include "gui/gui_settings.h"
#include "gui/help_calls.h"
#include "gui/help_commands.h"
#include "gui/layout_reader.h"
#include "gui/mdi_calls.h"
#include "gui/menu_tree.h"
#include "gui/out_of_memory_report.h"
#include "gui/refresh_notice.h"
#include "gui/registry_settings.h"
#include "gui/resources.h"
#include "gui/shell_globals.h"
#include "gui/status_bar.h"
#include "gui/view_factory.h"
#include "gui/view_host_install.h"
#include "gui/window_classes.h"
#include "gui/window_list.h"
#include "gui/window_positions.h"
#include "platform/dialogs/help_window.h"
#include "platform/fonts.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/memory_report.h"
#include "platform/screen.h"
#include "platform/services/atomic_file.h"
#include "platform/services/dde.h"
#include "platform/services/environment.h"
#include "platform/services/program_location.h"
#include "platform/services/registry.h"
#include "platform/services/session_end.h"
#include "platform/services/temp_files.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/graph_model.h"
#include "views/matrix_clipboard.h"
#include "views/scatter_view.h"
#include "views/shell_window.h"
#include "views/text_viewer.h"
#include "views/view_classes.h"
#include "views/views_settings.h"

std::string gKryTempNetbankFile;
KagStartupSteps gStartupSteps;

namespace {

constexpr int kMdiClientId = 3244;
constexpr int kMsgSettingsStoreRefused = 4203;
constexpr int kMsgSettingsNotStored = 4212;
// How long the end waits for a settings store another program holds.
constexpr int kEndSettingsWaitMs = 3000;
int gShuttingDown = 0;
int gExitCode = kExitNormal;

// A signal handler may neither allocate nor touch windows: the texts of the
// two fault messages are copied into fixed buffers once the message file is
// read, and the handler only writes one of them to standard error (write is
// async-signal-safe) before the program ends with the message's number.
struct FaultText {
    char text[512];
    std::size_t length;
};
FaultText gFaultTexts[2] = {};  // messages 128 and 129

extern "C" void OnFaultSignal(int signal)
{
    const bool memory = signal == SIGSEGV;
    const FaultText& fault = gFaultTexts[memory ? 1 : 0];
    if (fault.length > 0) {
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, fault.text, fault.length);
    }
    _exit(memory ? 129 : 128);
}

// The designers' set has a prefix of its own: a crash leaves nothing of it to recover.
constexpr const char* kDesignerFilePrefix = "BND";

// A unique empty work file of the session in the temporary folder; empty when it cannot be made.
std::string MakeWorkFile(const char* prefix)
{
    std::string path;
    return plat::make_temp_file(prefix, path) ? path : std::string();
}

// Set by the ends that ask nothing (the session's end, the display lost).
int gEndingUnasked = 0;

// At an end that asks nothing, the working file of a set with networks not
// saved stays for the next start to offer, as after a crash.
void RemoveTempFiles()
{
    const bool keepSet = gEndingUnasked && gStartupSteps.holdsUnsavedNetworks && gStartupSteps.holdsUnsavedNetworks();
    for (std::string* f : {&gNetbankWorkFile, &gKryTempNetbankFile}) {
        if (!f->empty() && !(keepSet && f == &gNetbankWorkFile)) std::remove(f->c_str());
        f->clear();
    }
}


int RegisterOne(const char* name, plat::WindowProc proc)
{
    plat::WindowClass wc;
    wc.name = name;
    wc.procedure = proc;
    wc.background = plat::stock_brush(plat::StockObject::light_grey);
    if (plat::register_class(wc)) return 1;
    ShowErrorMessage("Failed to register WINDOW class");
    return 0;
}

// Fails before the message file is loaded show a fixed text.
void StartupError(const char* text) { ShowErrorMessage(text); }

// A start that ends on one of the program's own files says why on standard
// error too: started from a script or a desktop entry, nobody may see its box.
// While a step reads such a file, the texts of its error boxes are kept.
class RefusalEcho {
public:
    RefusalEcho() : saved_(gEngineHooks.errorBox)
    {
        texts().clear();
        savedBox() = saved_;
        gEngineHooks.errorBox = Keep;
    }
    ~RefusalEcho() { gEngineHooks.errorBox = saved_; }
    RefusalEcho(const RefusalEcho&) = delete;
    RefusalEcho& operator=(const RefusalEcho&) = delete;
    // The step failed: the start ends, and the texts go to standard error.
    static void Write()
    {
        for (const std::string& text : texts()) std::fprintf(stderr, "sorvex: %s\n", text.c_str());
        std::fflush(stderr);
    }

private:
    static std::vector<std::string>& texts()
    {
        static std::vector<std::string> kept;
        return kept;
    }
    static void (*&savedBox())(const char*)
    {
        static void (*box)(const char*) = nullptr;
        return box;
    }
    static void Keep(const char* text)
    {
        texts().emplace_back(text ? text : "");
        if (savedBox()) savedBox()(text);
    }
    void (*saved_)(const char*);
};

// The settings whose writes did not get through (another program held the
// store) are tried once more, for a few seconds at most; those still not
// stored are named on standard error, as no box can be answered at the end.
void SaveKeptSettings(int waitMs = kEndSettingsWaitMs)
{
    const std::vector<std::string> left = plat::registry_write_pending(waitMs);
    if (left.empty()) return;
    std::string keys;
    for (const std::string& key : left) keys += (keys.empty() ? "" : ", ") + key;
    const std::string text = MsgFormat(kMsgSettingsNotStored, {plat::registry_store_path(), keys});
    std::fprintf(stderr, "sorvex: %s\n", text.c_str());
    std::fflush(stderr);
}

// What saves killed part way left (a hidden partial file beside the target)
// goes from the folders the program writes at start: its own folder (the
// window places), the settings' folder, the start-up folder and the home of
// the file dialogs.
void SweepKilledSaves(const std::string& documentHome)
{
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string();
    const std::string settings = std::filesystem::path(plat::registry_store_path()).parent_path().string();
    std::vector<std::string> folders;
    for (const std::string& folder : {gProgramDir, settings, here, documentHome})
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    for (const std::string& folder : folders) plat::sweep_killed_saves(folder);
}

void FreeEverything()
{
    // The series go before the records of the views that hold them.
    for (const char* graph : {"time_series_graph", "training_graph"})
        if (KagParameter* control = KagFindParameter(graph)) GraphClearSeries(control);
    if (KagParameter* scatter = KagFindParameter("pattern_scatter")) ScatterFreeAllSeries(scatter);
    RemoveTempFiles();
    // The algorithm's working state goes through its own clean-up.
    if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
    NetFree(gCurrentNetwork);
    NetFree(gBestNetwork);
    PatFree(gCurrentPatternSet);
    NetbankIndexFree(gCurrentNetbank);
    if (gStartupSteps.freeAll) gStartupSteps.freeAll();
    MatrixBlockFreeAll();  // it points at a record freed next
    KagFreeAllParameters();
    KagMenuFreeAll();
    KagFreeWindowList();
    MsgFreeFile();
    gAccelerators.clear();
}

}  // namespace

std::vector<std::string> KagSplitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> words{"sorvex"};
    if (commandLine.empty()) return words;
    std::string word;
    for (char c : commandLine) {
        if (c == ' ') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    words.push_back(word);
    return words;
}

void KagPrepareFaultTexts()
{
    KagPrepareOutOfMemoryText();
    for (int i = 0; i < 2; ++i) {
        const char* message = MsgText(128 + i);
        const std::string text = message ? message : "";
        FaultText& fault = gFaultTexts[i];
        // Room for the line's end; a text longer than the buffer is cut.
        const std::size_t n = std::min(text.size(), sizeof fault.text - 1);
        text.copy(fault.text, n);
        fault.text[n] = '\n';
        fault.length = n + 1;
    }
}

namespace {

void EndWithTheSession()
{
    // Nobody is there to answer a box: what would be one goes to the status line.
    gSuppressErrorBoxes = 1;
    gEndingUnasked = 1;
    ShutdownApplication(kExitNormal);
    // The end comes from within whatever loop was running (a question, a
    // run's pump): nothing of it is returned to.
    std::fflush(nullptr);
    _exit(kExitNormal);
}

}  // namespace

void KagWatchSessionEnd() { plat::on_session_end(EndWithTheSession); }

namespace {

constexpr int kMsgDisplayLost = 4404;
// The end without a display waits this long at most for a settings store another program holds.
constexpr int kDisplayLostSettingsWaitMs = 300;

// The display is gone: no window can be drawn, asked or closed any more.
// What needs no screen is kept (the settings, the removal of the working
// files but that of a set not saved), and the process ends at once.
void EndWithoutTheDisplay()
{
    const char* text = MsgText(kMsgDisplayLost);
    std::fprintf(stderr, "sorvex: %s\n", text ? text : "the connection to the display was lost");
    SaveStartupDirectory();
    SaveKeptSettings(kDisplayLostSettingsWaitMs);
    gEndingUnasked = 1;
    RemoveTempFiles();
    std::fflush(nullptr);
    _exit(kExitDisplayLost);
}

}  // namespace

void KagInstallFaultHandlers()
{
    std::signal(SIGFPE, OnFaultSignal);
    std::signal(SIGSEGV, OnFaultSignal);
}

namespace {

int EndWithLogoff()
{
    if (!KagAskSaveChanges()) return 0;
    ShutdownApplication(kExitNormal);
    return 1;
}

}  // namespace

int KagRegisterClasses()
{
    gFrameEnding = {ExitCommand, EndWithLogoff, KagOnFrameDestroy};
    int all = RegisterOne(kFrameClass, SorvexWndProc);
    all &= RegisterOne(kMdiChildClass, KagChildWndProc);
    all &= KagRegisterCustomControls();
    all &= KagRegisterTextViewerClass();
    all &= KagRegisterViewClasses();
    KagInstallViewPlacers();
    return all;
}

void KagLayoutFrame()
{
    if (!plat::is_window(gMainWindow)) return;
    const plat::Rect client = plat::get_client_rect(gMainWindow);
    KagLayoutWindow(gMainWindow, client.width(), client.height());
}

namespace {

int StartUpSteps(const std::vector<std::string>& words)
{
    gShuttingDown = 0;
    gEndingUnasked = 0;
    gExitCode = kExitNormal;
    // Every setting at its start-up value, lowest layer first, whatever a
    // session before this one in the process left.
    EngineResetSettings();
    FilesResetSettings();
    ViewsResetSettings();
    GuiResetSettings();
    if (gStartupSteps.resetSettings) gStartupSteps.resetSettings();
    QvaForgetPackageAnswer();
    plat::registry_forget_pending();
    KagInstallViewHost();
    gRefreshControls = KagRefreshAllControls;
    gLayoutFileName = words.size() >= 3 && words[1] == "config" ? words[2] : "qnn.lay";

    if (!plat::screen_is_open() && !plat::open_screen()) return kExitNoScreen;
    plat::on_display_lost(EndWithoutTheDisplay);
    // The frame's parts of an earlier start are gone (a screen opened afresh
    // reuses window ids): laying out the new frame must not move them.
    gStatusBar = gStatusText = gMdiClient = {};
    KagInstallEngineHooks();
    // Taking messages draws frames and menu bars and routes input: memory
    // that cannot be had there ends that step with message 20, as in a command.
    plat::set_out_of_memory_report([] { KagReportOutOfMemory(); });
    // Step order matters: texts before option lists, records before menus.
    const plat::ProgramLocation location = plat::program_location();
    gProgramDirInstalled = location.installed;
    gProgramDir = RegistryProgramDir();
    if (gProgramDir.empty()) gProgramDir = location.folder;

    // What killed sessions left in the temporary folder goes before this one adds its own.
    // A network set a crashed session kept stays to be offered for recovery.
    plat::remove_stale_temp_files(kNetbankWorkFilePrefix, [](const std::string& path) {
        return NetbankWorkFileHoldsNetworks(path) != 0;
    });
    plat::remove_stale_temp_files(kDesignerFilePrefix);
    RemoveStaleTempFiles();
    gNetbankWorkFile = MakeWorkFile(kNetbankWorkFilePrefix);
    if (!gNetbankWorkFile.empty()) gKryTempNetbankFile = MakeWorkFile(kDesignerFilePrefix);
    if (gNetbankWorkFile.empty() || gKryTempNetbankFile.empty()) {
        // The message file is not read yet: the text is the program's own,
        // and it goes to standard error too, as the program files' refusals do.
        const std::string text =
            "Cannot create the temporary files in " + plat::temp_file_fault() + "; program aborting.";
        std::fprintf(stderr, "sorvex: %s\n", text.c_str());
        std::fflush(stderr);
        StartupError(text.c_str());
        RemoveTempFiles();
        return kExitNoTempFiles;
    }
    {
        RefusalEcho echo;
        if (!MsgLoadFile()) {
            RefusalEcho::Write();
            RemoveTempFiles();
            return kExitNoMessageFile;
        }
    }
    KagPrepareFaultTexts();
    // Without a font every window would be an empty box: the start ends,
    // saying why on standard error as well as in its (textless) box.
    if (!plat::fonts_readable()) {
        const std::string text = "Cannot read the font files in the folder of " + plat::font_files().front() +
                                 ", and fontconfig offers no font in their place; program aborting.";
        std::fprintf(stderr, "sorvex: %s\n", text.c_str());
        std::fflush(stderr);
        StartupError(text.c_str());
        RemoveTempFiles();
        return kExitNoFonts;
    }
    // Without the program's own lists the engine's still give the boxes their captions.
    if (gStartupSteps.loadTexts) gStartupSteps.loadTexts();
    else LoadEngineOptionLists();
    if (gStartupSteps.installMenus) gStartupSteps.installMenus();
    // The registry's settings come before the layout, which may set parameters.
    LoadRegistrySettings();
    if (plat::registry_store_refused())
        ShowWarningMsg(kMsgSettingsStoreRefused, {plat::registry_store_path(), plat::kRegistryStoreMegabytes});
    {
        RefusalEcho echo;
        if (KagLoadLayout() < 0) {
            RefusalEcho::Write();
            FreeEverything();
            return kExitNoLayoutFile;
        }
    }
    KagSetPositionFileNames(gProgramDir);
    gWinposRestore = gWinposClear = 0;  // what the commands ask for holds for one run
    KagSetHelpFileName(gProgramDir);
    LoadWindowPositions();
    gCaptureOpenWindowPlaces = KagCaptureOpenWindows;
    CreateSignedPalette();
    RestoreStartupDirectory();
    // Installed, the dialogs start in the user's home, never in the read-only program folder.
    const std::string documentHome = gProgramDirInstalled ? plat::env_value("HOME") : gProgramDir;
    SetDocumentHomeFolder(documentHome);
    SweepKilledSaves(documentHome);

    KagRegisterClasses();
    DrawCreateFonts();
    gCreatingFrame = 1;
    plat::WindowSpec spec;
    spec.class_name = kFrameClass;
    spec.text = GetAppTitle();
    spec.style = plat::style_overlapped_window;
    // Without a position file gMainWindowRect keeps the defaults' own rectangle.
    spec.x = gMainWindowRect.x, spec.y = gMainWindowRect.y;
    spec.width = gMainWindowRect.width, spec.height = gMainWindowRect.height;
    gMainWindow = plat::create_window(spec);
    gCreatingFrame = 0;
    if (!gMainWindow) {
        ShowErrorMsg(160);
        FreeEverything();
        return kExitNoFrame;
    }
    plat::help_window_connect(gMainWindow);
    KagSetFrameIcon(gProgramDir);
    int menus = 0;
    {
        RefusalEcho echo;
        menus = KagCreateMenuBar();
        // A GUI-definition file with more menu items than the menus hold is refused as any other.
        if (!menus && gMenuTableFull) RefusalEcho::Write();
    }
    if (!menus) {
        const int code = gMenuTableFull ? kExitNoLayoutFile : kExitNoFrame;
        plat::destroy_window(gMainWindow);
        FreeEverything();
        return code;
    }
    SetMainWindowTitle(GetAppTitle());
    gAccelerators = KagLoadAccelerators("TestAcc");
    const plat::Rect client = plat::get_client_rect(gMainWindow);
    gMdiClient = MdiCreateClient(gMainWindow, gWindowMenu, 2, 25, client.width() - 2,
                                 client.height() - 27 - gStatusBarHeight, kMdiClientId);
    plat::show_window(gMdiClient, plat::Show::normal);
    plat::show_window(gMainWindow, plat::Show::normal);
    // Without the statistics package its button is gone before the strip is
    // laid out, so that it takes no place there.
    if (KagParameter* module = KagFindParameter("tool_module"); module && !QvaPackageInstalled())
        plat::show_window(module->control, plat::Show::hide);
    KagLayoutFrame();
    // The menu bar moved the client area down: paint the whole frame afresh.
    plat::invalidate(gMainWindow, true);
    for (plat::Window c : plat::child_windows(gMainWindow)) plat::invalidate(c, true);
    for (KagMenuNode* n : {gEditUndoNode, gEditCutNode, gEditCopyNode, gEditPasteNode, gEditClearNode})
        MenuItemSetEnabled(n, 0);
    KagCheckMenuItem(KagFindParameter("kry_detail"), gKryDetailShown);
    KagCheckMenuItem(KagFindParameter("color_units"), gColorUnits);
    // The program holds no conversation, but the client is there as on any start.
    if (!plat::dde_initialize()) ShowErrorMessage("Cannot initialise DDE");
    SeedRandom();
    if (gStartupSteps.sessionStart) gStartupSteps.sessionStart();
    KagRefreshAllControls();
    return 0;
}

}  // namespace

int KagStartUp(const std::string& commandLine) { return KagStartUp(KagSplitCommandLine(commandLine)); }

int KagStartUp(const std::vector<std::string>& words)
{
    // Memory that cannot be had at start-up ends the start with message 20
    // (its number alone before the message file is read), never with an abort.
    try {
        return StartUpSteps(words);
    } catch (const std::bad_alloc&) {
        KagReportOutOfMemory();
        if (plat::is_window(gMainWindow)) plat::destroy_window(gMainWindow);
        gMainWindow = gMdiClient = {};
        FreeEverything();
        return kExitFatal;
    }
}

int KagRun(const std::vector<std::string>& words)
{
    KagInstallFaultHandlers();
    KagWatchSessionEnd();
    if (const int failed = KagStartUp(words)) return failed;
    KagMessageLoop();
    return gExitCode;
}

int KagAskSaveChanges() { return gStartupSteps.confirmExit ? gStartupSteps.confirmExit() : 1; }

int ExitCommand()
{
    if (KagAskSaveChanges()) ShutdownApplication(kExitNormal);
    return 0;
}

void ShutdownApplication(int code)
{
    if (gShuttingDown) return;
    gShuttingDown = 1;
    gExitCode = code;
    if (plat::is_window(gMainWindow)) plat::set_focus(gMainWindow);  // commits a field still being edited
    SaveWindowPositionsAtExit();
    plat::help_call(gHelpFile, plat::HelpCommand::Quit);
    SaveStartupDirectory();
    SaveKeptSettings();
    FreeEverything();
    plat::dde_uninitialize();
    plat::post_quit_message(code);
}

void KagOnFrameDestroy()
{
    // The frame went without the exit command (the screen closed it).
    ShutdownApplication(gExitCode);
    gMainWindow = {};
    gMdiClient = {};
}
