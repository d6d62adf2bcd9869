#include "documents/change_subscriptions.h"

#include "documents/case_var_editors.h"
#include "documents/document_views.h"
#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "documents/nominal_editor.h"
#include "documents/pattern_matrix_model.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "views/control_records.h"
#include "views/matrix_clipboard.h"
#include "views/matrix_model.h"

namespace {

void RefreshPatterns() { PatRefreshPatternMatrix(-1); }

void ShapePatternMatrix()
{
    const PatternSet* set = gCurrentPatternSet.get();
    gPatternMatrixModel.columns = set ? set->variables : 0;
    gPatternMatrixModel.rows = set ? set->cases : 0;
    gPatternMatrixModel.rowLabels = gPatternMatrixModel.columnLabels = nullptr;
    // Another set: an undo copy of the old one's cells must not land in it.
    MatrixLayoutChanged(&gPatternMatrixModel);
}

void RefreshNetworkSet()
{
    gNetbankMatrixModel.rows = gNetbankNoNetworks;
    MatrixRefresh(KagFindParameter("netbank_matrix"));
}

// Another set (new, opened or closed): the case and variable editors show
// numbers and names within it.
void ClampEditorFields()
{
    CaseEditClampFields();
    VarEditClampFields();
}

void RefreshPatternVariables() { PatRefreshPatternMatrix(gCurrentPatternSet ? gCurrentPatternSet->variables : -1); }

constexpr ChangeAnswer kRedraw = ChangeAnswer::Redraw;

// The pattern matrix's shape is kept in step even while nothing is redrawn,
// so a later repaint never reads past the set.
constexpr ChangeSubscription kSubscriptions[] = {
    {EngineChange::PatternSetReplaced, ShapePatternMatrix},
    {EngineChange::PatternSetReplaced, RefreshPatterns, kRedraw},
    {EngineChange::PatternVariables, RefreshPatternVariables},
    {EngineChange::Cases, RefreshPatterns, kRedraw},
    // Cases moved (a regrouping): the case editor names the case now at its number.
    {EngineChange::Cases, CaseEditClampFields},
    {EngineChange::PatternSetReplaced, ClampEditorFields},
    {EngineChange::NetworkSet, RefreshNetworkSet},
    // An entry added or chosen: the network windows name it by its number.
    {EngineChange::NetworkSet, UpdateWindowTitles},
    // The value editor never keeps arrays of a set or a network that went.
    {EngineChange::PatternSetReplaced, AttributeEditorFollowDocuments},
    {EngineChange::NetworkReplaced, AttributeEditorFollowDocuments},
};

}  // namespace

void DocumentsSubscribeChanges() { SubscribeChanges(kSubscriptions); }
