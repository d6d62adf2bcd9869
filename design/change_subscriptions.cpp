#include "design/change_subscriptions.h"

#include "design/input_mask_view.h"
#include "design/kry_wizard.h"
#include "engine/hooks.h"
#include "gui/registry_settings.h"

namespace {

// A freshly loaded table is where a new user most needs the designer.
void LaunchDesignerOnOpen()
{
    if (gOpenLaunchWizard) KryLaunch();
}

constexpr ChangeSubscription kSubscriptions[] = {
    {EngineChange::InputMask, GaClearMaskMatrix},
    {EngineChange::PatternsOpened, LaunchDesignerOnOpen},
};

} // namespace

void DesignSubscribeChanges() { SubscribeChanges(kSubscriptions); }
