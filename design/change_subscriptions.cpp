#include "design/change_subscriptions.h"

#include "design/input_mask_view.h"
#include "design/kry_wizard.h"
#include "engine/core/hooks.h"
#include "gui/registry_settings.h"

namespace {

// A freshly loaded table is where a new user most needs the designer.
void LaunchDesignerOnOpen()
{
    if (gOpenLaunchWizard) KryLaunch();
}

// The input-selection mask no longer fits once the results it was chosen
// by are gone (left alone while a search runs with redraws suppressed). The
// wizard proposes the kind of problem of the set it is used on: a time
// series chosen for one set is not carried to the next.
constexpr ChangeSubscription kSubscriptions[] = {
    {EngineChange::ResultsStale, GaClearMaskMatrix, ChangeAnswer::Redraw},
    {EngineChange::PatternSetReplaced, KryTsFollowPatternSet},
    {EngineChange::PatternsOpened, LaunchDesignerOnOpen},
};

}  // namespace

void DesignSubscribeChanges() { SubscribeChanges(kSubscriptions); }
