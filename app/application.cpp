#include "app/application.h"

#include "analysis/analysis_services.h"
#include "analysis/analysis_settings.h"
#include "analysis/change_subscriptions.h"
#include "analysis/newnet_dialog.h"
#include "analysis/prepost_editor.h"
#include "analysis/view_titles.h"
#include "app/binding_table.h"
#include "app/given_files.h"
#include "app/option_lists.h"
#include "design/change_subscriptions.h"
#include "design/design_settings.h"
#include "design/kry_wizard.h"
#include "documents/change_subscriptions.h"
#include "documents/documents_settings.h"
#include "documents/netbank_manage.h"
#include "documents/netbank_recovery.h"
#include "documents/network_commands.h"
#include "documents/pattern_commands.h"
#include "documents/pattern_edit_commands.h"
#include "documents/pattern_matrix_model.h"
#include "engine/core/engine_settings.h"
#include "files/files_settings.h"
#include "files/netbank_index.h"
#include "gui/engine_hooks.h"
#include "gui/gui_settings.h"
#include "gui/registry_settings.h"
#include "gui/startup.h"
#include "gui/view_host_install.h"
#include "gui/window_open_actions.h"
#include "views/change_subscriptions.h"
#include "views/views_settings.h"

namespace {

constexpr WindowOpenAction kWindowOpenActions[] = {
    {"&File/New Ne&twork...", NewnetDialogOpened},
    {nullptr, nullptr},
};

// Every layer's answers to the change notices, lowest layer first, so what a
// layer derives is in step before the layers above read it.
void SubscribeAllChanges()
{
    ViewsSubscribeChanges();
    DocumentsSubscribeChanges();
    AnalysisSubscribeChanges();
    DesignSubscribeChanges();
}

// The layers above the GUI, lowest first; the GUI resets its own and those below.
void ResetUpperSettings()
{
    DocumentsResetSettings();
    AnalysisResetSettings();
    DesignResetSettings();
}

void LoadTexts()
{
    LoadOptionLists();
    KryLoadOptionTexts();
}

void InstallUpperMenus()
{
    PatternEditMenusInstall();
    PrepostMenusInstall();
}

// The session's first documents: an empty network set (the working file is
// there by now), the new-network design, the files the command line names,
// then the set a crashed session left when the user recovers it (after the
// files, whose questions would otherwise offer to drop it), and, when no file
// was named, the data set the settings ask to open at start.
void StartSession()
{
    NetbankReset();
    NewnetSpecInit();
    const int given = OpenGivenFiles();
    OfferNetworkSetRecovery();
    if (!given && gStartupOpenDataset) FileOpenPattern(nullptr);
}

int HoldsUnsavedNetworks() { return gNetbankModified && gCurrentNetbank && gCurrentNetbank->count > 0 ? 1 : 0; }

void FreeUpperLayers()
{
    KryFreeWizard();
    NewnetSpecFree();
}

}  // namespace

void SorvexInstallApplication()
{
    // The GUI's hooks are in before the first window, so every test of a
    // window sees what the program shows.
    KagInstallEngineHooks();
    SubscribeAllChanges();
    KagInstallViewHost();
    gBindingTable = gKaParameterTable;
    InstallChartTitles();
    gWindowOpenActions = kWindowOpenActions;
    gStartupSteps.resetSettings = ResetUpperSettings;
    gStartupSteps.loadTexts = LoadTexts;
    gStartupSteps.installMenus = InstallUpperMenus;
    gStartupSteps.sessionStart = StartSession;
    gStartupSteps.freeAll = FreeUpperLayers;
    gStartupSteps.confirmExit = ConfirmExitSaves;
    gStartupSteps.holdsUnsavedNetworks = HoldsUnsavedNetworks;
}

void SorvexResetSettings()
{
    EngineResetSettings();
    FilesResetSettings();
    ViewsResetSettings();
    GuiResetSettings();
    ResetUpperSettings();
}
