#include "app/application.h"

#include "analysis/analysis_services.h"
#include "analysis/newnet_dialog.h"
#include "analysis/prepost_editor.h"
#include "analysis/view_titles.h"
#include "app/binding_table.h"
#include "design/kry_wizard.h"
#include "gui/startup.h"
#include "gui/window_open_actions.h"

namespace {

constexpr WindowOpenAction kWindowOpenActions[] = {
    {"&File/New Ne&twork...", NewnetDialogOpened},
    {nullptr, nullptr},
};

void FreeUpperLayers()
{
    KryFreeWizard();
    NewnetSpecFree();
}

}  // namespace

void SorvexInstallApplication()
{
    gBindingTable = gKaParameterTable;
    InstallChartTitles();
    gWindowOpenActions = kWindowOpenActions;
    gStartupSteps.loadTexts = KryLoadOptionTexts;
    gStartupSteps.installMenus = PrepostMenusInstall;
    gStartupSteps.sessionStart = NewnetSpecInit;
    gStartupSteps.freeAll = FreeUpperLayers;
}
