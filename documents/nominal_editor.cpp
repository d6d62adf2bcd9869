/*
 * Edits one variable's name and nominal value list in place, through global pointers into arrays
 * owned by the pattern set, the network or another caller. An opener sets the context,
 * AttributeEditorLoad fills the window's fields from it, and the field handlers write back and
 * then call the context's apply or refresh callback. Because the owning document can be replaced
 * while the window is open, the handlers first compare the pointers with the current document's
 * arrays and repoint them when they differ. Cases store a nominal value as its 1-based position in
 * the list, so changes to the list must be matched in the cases.
 */
#include "documents/nominal_editor.h"

#include <algorithm>
#include <new>

#include "documents/documents_settings.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/network.h"
#include "gui/kag_parameter.h"
#include "views/control_records.h"
#include "views/matrix_model.h"

AttributeOwner gAttributeOwner = AttributeOwner::None;
std::vector<std::string>* gAttributeNames = nullptr;
std::vector<std::vector<std::string>>* gAttributeLists = nullptr;
int gAttributeVariableCount = 0;
void (*gAttributeApply)() = nullptr;
void (*gAttributeRefresh)() = nullptr;

int gAttributeNo = 1;
std::string gAttributeName;
int gAttributeValue = 0;
std::string gAttributeLabel;
int gAttributeNoNoms = 0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(DocumentsStartValues(), gAttributeLabel, gAttributeName, gAttributeNo,
                                      gAttributeNoNoms, gAttributeValue);

namespace {

// Whether the context's arrays are those of the document that owns them.
bool ContextAlive()
{
    // Only addresses are compared and the stored pointers are never followed, so the test works
    // even after their document was freed. With no current document, the context counts as alive
    // only if both pointers are null. For the other owners there is nothing to compare with, and
    // the context is taken as it is.
    switch (gAttributeOwner) {
    case AttributeOwner::PatternSet: {
        const PatternSet* set = gCurrentPatternSet.get();
        if (!set) return !gAttributeNames && !gAttributeLists;
        return gAttributeNames == &set->names && gAttributeLists == &set->nominalLists;
    }
    case AttributeOwner::Network: {
        const Network* net = gCurrentNetwork.get();
        if (!net) return !gAttributeNames && !gAttributeLists;
        return gAttributeNames == &net->io.names && gAttributeLists == &net->io.nominalValues;
    }
    default: return true;
    }
}

// The context over the owner's current document; without one it holds no
// arrays but keeps its owner, so the next document opened is followed.
void Repoint()
{
    PatternSet* set = gCurrentPatternSet.get();
    Network* net = gCurrentNetwork.get();
    if (gAttributeOwner == AttributeOwner::PatternSet && set) {
        gAttributeNames = &set->names;
        gAttributeLists = &set->nominalLists;
        gAttributeVariableCount = set->variables;
    } else if (gAttributeOwner == AttributeOwner::Network && net) {
        gAttributeNames = &net->io.names;
        gAttributeLists = &net->io.nominalValues;
        gAttributeVariableCount = net->io.Variables();
    } else {
        gAttributeNames = nullptr;
        gAttributeLists = nullptr;
        gAttributeVariableCount = 0;
    }
}

// A field handler's first step: false (and the fields loaded afresh) when
// the document the context pointed into has gone unannounced.
bool ContextReady()
{
    if (ContextAlive()) return true;
    // The value just entered was meant for the old document, so it is dropped: the fields are
    // reloaded and the handler that called returns without editing.
    Repoint();
    AttributeEditorLoad(nullptr);
    return false;
}

// The list of the variable edited, or null when the context has none.
std::vector<std::string>* List()
{
    // The number is checked against the variable count and against the lists actually present, as
    // the two are held separately. Variable 3 uses list index 2.
    if (!gAttributeLists || gAttributeNo < 1 || gAttributeNo > gAttributeVariableCount ||
        gAttributeNo > static_cast<int>(gAttributeLists->size()))
        return nullptr;
    return &(*gAttributeLists)[gAttributeNo - 1];
}

void Apply()
{
    if (gAttributeApply) gAttributeApply();
}

// Decided by address and not by owner, so it holds only while the context really points into the
// set that is current now.
bool EditsCurrentSet() { return gCurrentPatternSet && gAttributeLists == &gCurrentPatternSet->nominalLists; }

// The values of the set's cases that named value k (from 1) of the list and
// those after it: the deleted value's cases become missing and later values
// move down one, so every case keeps the text it showed.
void RenumberAfterDeleting(int variable, int k)
{
    PatternSet& set = *gCurrentPatternSet;
    for (int c = 0; c < set.cases; ++c) {
        double& x = set.rows[c][variable];
        // The missing marker is skipped first so that it is never renumbered. After deleting value
        // 2, codes 1, 2, 3 become 1, missing, 2; a fraction above k is left alone.
        if (x == kMissingValue) continue;
        if (x == k) x = kMissingValue;
        else if (x > k && x == static_cast<int>(x)) x -= 1.0;
    }
}

int OpenForCurrentSet()
{
    PatternSet* set = gCurrentPatternSet.get();
    if (!set) {
        ShowErrorMessage(MsgText(2));
        return 0;
    }
    // The context has to be in place before the load, which reads the variable's name and list
    // through it.
    AttributeEditorSetContext(AttributeOwner::PatternSet, &set->names, &set->nominalLists, set->variables,
                              AttributeEditorApply, AttributeEditorRefresh);
    AttributeEditorLoad(nullptr);
    KagOpenWindowByName(":Attribute Type");
    return 1;
}

}  // namespace

void AttributeEditorSetContext(AttributeOwner owner, std::vector<std::string>* names,
                               std::vector<std::vector<std::string>>* lists, int count, void (*apply)(),
                               void (*refresh)())
{
    gAttributeOwner = owner;
    gAttributeNames = names;
    gAttributeLists = lists;
    gAttributeVariableCount = count;
    gAttributeApply = apply;
    gAttributeRefresh = refresh;
}

void AttributeEditorFollowDocuments()
{
    // Arrays of a Caller do not belong to either document, so replacing one must not redirect
    // them.
    if (gAttributeOwner != AttributeOwner::PatternSet && gAttributeOwner != AttributeOwner::Network) return;
    Repoint();
    AttributeEditorLoad(nullptr);
}

int AttributeEditorLoad(KaParameter*)
{
    if (!ContextAlive()) Repoint();
    // With no variables the number still becomes 1, not 0; List then returns null because 1
    // exceeds the count, and the fields are emptied.
    gAttributeNo = std::clamp(gAttributeNo, 1, std::max(gAttributeVariableCount, 1));
    const std::vector<std::string>* list = List();
    if (list && !list->empty()) {
        gAttributeValue = 1;
        gAttributeLabel = list->front();
    } else {
        gAttributeValue = 0;
        gAttributeLabel.clear();
    }
    const bool named = gAttributeNames && gAttributeNo <= static_cast<int>(gAttributeNames->size()) &&
                       gAttributeNo <= gAttributeVariableCount;
    gAttributeName = named ? (*gAttributeNames)[gAttributeNo - 1] : std::string();
    gAttributeNoNoms = list ? static_cast<int>(list->size()) : 0;
    return 0;
}

int OnAttributeValue(KaParameter*)
{
    if (!ContextReady()) return 0;
    std::vector<std::string>* list = List();
    if (!list) return 0;
    gAttributeValue = std::max(gAttributeValue, 1);
    try {
        // Entering a number past the end lengthens the list: 5 on a list of 3 adds "v4" and "v5".
        // A smaller number only selects. On a numeric variable 1 creates two values, because a
        // list of two is the shortest kept; OnAttributeDelete turns it back to numeric.
        const int wanted = list->empty() ? (gAttributeValue == 1 ? 2 : gAttributeValue)
                                         : std::max(gAttributeValue, static_cast<int>(list->size()));
        // The growth happens in a copy, so running out of memory leaves the variable's list as it
        // was.
        std::vector<std::string> grown = *list;
        for (int k = static_cast<int>(grown.size()) + 1; k <= wanted; ++k) grown.push_back("v" + std::to_string(k));
        *list = std::move(grown);
    } catch (const std::bad_alloc&) {
        ShowErrorMessage(MsgText(20));
        return 0;
    }
    gAttributeNoNoms = static_cast<int>(list->size());
    gAttributeValue = std::min(gAttributeValue, gAttributeNoNoms);
    gAttributeLabel = (*list)[gAttributeValue - 1];
    Apply();
    return 0;
}

int OnAttributeLabel(KaParameter*)
{
    if (!ContextReady()) return 0;
    std::vector<std::string>* list = List();
    // A numeric variable has no value to label, so it gets message 161 here.
    if (!list || list->empty() || gAttributeValue < 1 || gAttributeValue > static_cast<int>(list->size())) {
        ShowErrorMessage(MsgText(161));
        return 0;
    }
    (*list)[gAttributeValue - 1] = gAttributeLabel;
    Apply();
    return 0;
}

int OnAttributeName(KaParameter*)
{
    if (!ContextReady()) return 0;
    if (!gAttributeNames || gAttributeNo < 1 || gAttributeNo > static_cast<int>(gAttributeNames->size())) return 0;
    (*gAttributeNames)[gAttributeNo - 1] = gAttributeName;
    MatrixRefresh(gMatrixFocusControl);
    // A new name leaves the codes in the cases valid, so the refresh callback is called and not
    // the apply one, which checks every case.
    if (gAttributeRefresh) gAttributeRefresh();
    return 0;
}

int OnAttributeDelete(KaParameter*)
{
    if (!ContextReady()) return 0;
    std::vector<std::string>* list = List();
    if (!list || list->empty()) {
        ShowErrorMessage(MsgText(161));
        return 0;
    }
    if (list->size() == 2) {
        // Two values make no list: the variable turns numeric and its
        // cases keep their codes as numbers.
        list->clear();
        gAttributeNoNoms = gAttributeValue = 0;
        gAttributeLabel.clear();
        Apply();
        return 0;
    }
    const int k = std::clamp(gAttributeValue, 1, static_cast<int>(list->size()));
    list->erase(list->begin() + (k - 1));
    // This must come before Apply. After deleting value 1 of 3, a case with code 3 has to become 2
    // first; AttributeEditorApply would otherwise find 3 above the new count and mark it missing.
    if (EditsCurrentSet()) RenumberAfterDeleting(gAttributeNo - 1, k);
    gAttributeNoNoms = static_cast<int>(list->size());
    // The selection stays at the same position, now the following value; deleting value 3 of 3
    // selects 2.
    gAttributeValue = std::min(k, gAttributeNoNoms);
    gAttributeLabel = (*list)[gAttributeValue - 1];
    Apply();
    ProgressSweep();
    return 0;
}

int PatMenuEditNominal(const MatrixMenu&)
{
    // Selection columns count from 0 and variables from 1, so column 4 opens variable 5. If
    // neither end of the selection is set, the variable edited last is kept.
    const int clicked = gMatrixColSelAnchor >= 0 ? gMatrixColSelAnchor : gMatrixColSelEnd;
    if (clicked >= 0) gAttributeNo = clicked + 1;
    return OpenForCurrentSet();
}

int OnVarEditNamenom(KaParameter*)
{
    OpenForCurrentSet();
    return 0;
}

void AttributeEditorApply()
{
    gPatternsModified = 1;
    NotifyChanged(EngineChange::ResultsStale);
    PatternSet* set = gCurrentPatternSet.get();
    const int v = gAttributeNo - 1;
    if (set && v >= 0 && v < set->variables) {
        const int n = set->NominalCount(v);
        // A count of 0 means a numeric variable, whose cases keep their numbers.
        if (n > 0) {
            for (int c = 0; c < set->cases; ++c) {
                double& x = set->rows[c][v];
                // With 3 values, 3 stays while 0, 2.5 and 4 become missing. The range is tested
                // before the cast, since converting a double too large for int is undefined; the
                // negated form also catches NaN.
                if (!(x >= 1 && x <= n && x == static_cast<int>(x))) x = kMissingValue;
            }
        }
    }
    NotifyChanged(EngineChange::Cases);
}

void AttributeEditorRefresh()
{
    // A renamed variable is a change of the set that must be saved.
    gPatternsModified = 1;
    NotifyChanged(EngineChange::Cases);
}

void AttributeEditorFollowSet()
{
    if (!EditsCurrentSet()) return;
    // The lists pointer was just found to match, so only the count and the names need renewing
    // before the fields are reloaded.
    gAttributeVariableCount = gCurrentPatternSet->variables;
    gAttributeNames = &gCurrentPatternSet->names;
    AttributeEditorLoad(nullptr);
}
