#include "app/application.h"

#include "analysis/analysis_services.h"
#include "analysis/change_subscriptions.h"
#include "analysis/newnet_dialog.h"
#include "analysis/prepost_editor.h"
#include "analysis/view_titles.h"
#include "app/binding_table.h"
#include "app/option_lists.h"
#include "design/change_subscriptions.h"
#include "design/kry_wizard.h"
#include "gui/engine_hooks.h"
#include "gui/startup.h"
#include "gui/view_host_install.h"
#include "gui/window_open_actions.h"

namespace {

constexpr WindowOpenAction kWindowOpenActions[] = {
    {"&File/New Ne&twork...", NewnetDialogOpened},
    {nullptr, nullptr},
};

void LoadTexts()
{
    LoadOptionLists();
    KryLoadOptionTexts();
}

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
    AnalysisSubscribeChanges();
    DesignSubscribeChanges();
    KagInstallViewHost();
    gBindingTable = gKaParameterTable;
    InstallChartTitles();
    gWindowOpenActions = kWindowOpenActions;
    gStartupSteps.loadTexts = LoadTexts;
    gStartupSteps.installMenus = PrepostMenusInstall;
    gStartupSteps.sessionStart = NewnetSpecInit;
    gStartupSteps.freeAll = FreeUpperLayers;
}
