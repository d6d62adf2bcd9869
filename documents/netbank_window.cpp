/*
 * Presents the current network set as a matrix, one row per index entry, and carries out the
 * commands of its header menus. The matrix view hands the callbacks a flat cell number; they split
 * it into row and column by the layout's width and read the value straight from the arrays of
 * gCurrentNetbank, so no copy of the set is kept here. Menu commands take their rows or column
 * from the view's selection globals, change the set, then refresh the display. The verbosity
 * setting decides which fields the columns mean, so the model's column count must change together
 * with it.
 */
#include "documents/netbank_window.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "documents/document_views.h"
#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "engine/core/hooks.h"
#include "engine/core/report.h"
#include "engine/network/net_editing.h"
#include "engine/network/net_types.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "files/document_texts.h"
#include "files/netbank_rank.h"
#include "gui/kag_parameter.h"
#include "views/control_records.h"
#include "views/matrix_clipboard.h"
#include "views/matrix_view.h"

namespace {

// Column numbers of the verbose layout.
enum VerboseColumn {
    // The order is the layout itself: cell numbers are split into these values and the sort key is
    // built from them. Type has to stay at 0 in both layouts, as IsTypeColumn tests for that
    // alone.
    kVType = 0,
    kVInputs,
    kVHidden1,
    kVHidden2,
    kVTrainingError,
    kVVerificationError,
    kVTestError,
    kVTrainingPerformance,
    kVVerificationPerformance,
    kVTestPerformance,
    kVSerial,
    kVDescription,
    kVNote
};
// Column numbers of the brief layout.
enum BriefColumn { kBType = 0, kBError, kBInputs, kBHidden1, kBPerformance };

bool Verbose() { return gNetbankVerbosity.value != 0; }
int LayoutColumns() { return Verbose() ? kNetbankVerboseColumnCount : kNetbankBriefColumnCount; }

// Rows count from 0 here, while set.current counts from 1 and uses 0 for no entry.
NetbankIndex* SetOfRow(int row)
{
    NetbankIndex* set = gCurrentNetbank.get();
    return set && row >= 0 && row < set->count ? set : nullptr;
}

bool IsTypeColumn(int column) { return column == 0; }  // in both layouts
// The same number means different fields in the two layouts: column 2 is the first hidden layer in
// the verbose one but the inputs in the brief one.
bool IsHiddenColumn(int column) { return Verbose() ? column == kVHidden1 || column == kVHidden2 : column == kBHidden1; }

double BriefValue(const NetbankIndex& set, int r, int column)
{
    switch (column) {
    case kBType: return set.type[r];
    // The verification error is preferred, and the training error stands in when there is none: 0
    // and 0.12 show 0.12. The performance column below chooses in the same way.
    case kBError: return set.verificationError[r] > 0.0 ? set.verificationError[r] : set.trainingError[r];
    case kBInputs: return set.inputs[r];
    case kBHidden1: return set.hidden1[r];
    case kBPerformance: return set.performance2[r] > 0.0 ? set.performance2[r] : set.performance1[r];
    default: return 0.0;
    }
}

double VerboseValue(const NetbankIndex& set, int r, int column)
{
    switch (column) {
    case kVType: return set.type[r];
    case kVInputs: return set.inputs[r];
    case kVHidden1: return set.hidden1[r];
    case kVHidden2: return set.hidden2[r];
    case kVTrainingError: return set.trainingError[r];
    case kVVerificationError: return set.verificationError[r];
    case kVTestError: return set.testError[r];
    case kVTrainingPerformance: return set.performance1[r];
    case kVVerificationPerformance: return set.performance2[r];
    case kVTestPerformance: return set.performance3[r];
    case kVSerial: return set.serial[r];
    default: return 0.0;  // the texts and anything beyond the layout
    }
}

// The whole rows selected on the row headers, clipped to the set: false when
// none is selected or the set has no such rows.
bool SelectedRows(int& first, int& last)
{
    const NetbankIndex* set = gCurrentNetbank.get();
    if (!set || gMatrixRowSelEnd < 0 || gMatrixRowSelEnd >= set->count) return false;
    // Without an anchor the selection is the end row alone. An anchor past the set is clipped:
    // with 5 entries, anchor 7 and end 2 give rows 2 to 4.
    const int anchor = gMatrixRowSelAnchor >= 0 ? gMatrixRowSelAnchor : gMatrixRowSelEnd;
    first = std::clamp(std::min(anchor, gMatrixRowSelEnd), 0, set->count - 1);
    last = std::clamp(std::max(anchor, gMatrixRowSelEnd), 0, set->count - 1);
    return true;
}

int SetLocked(int locked)
{
    int first = 0, last = 0;
    if (!SelectedRows(first, last)) return 0;
    NetbankIndex& set = *gCurrentNetbank;
    for (int r = first; r <= last; ++r) set.locked[r] = locked;
    // The flags are kept in the set's file, so a change must not be lost at exit.
    gNetbankModified = 1;
    NetbankRefreshDisplay();
    return 1;
}

int SortByColumn(int ascending)
{
    NetbankIndex* set = gCurrentNetbank.get();
    if (!set || gMatrixColSelEnd < 0 || gMatrixColSelEnd >= LayoutColumns()) return 0;
    KagParameter* control = KagFindParameter("netbank_matrix");
    // A pending edit belongs to a row position, so it is committed before the sort moves another
    // network into that row.
    MatrixCommitEdit(control);
    const int anchorColumn = gMatrixSelAnchorColumn, anchorRow = gMatrixSelAnchorRow;
    const int endColumn = gMatrixSelEndColumn, endRow = gMatrixSelEndRow;
    // Adding 100 tells the layouts apart for the sort: column 4 is key 4 in the brief layout and
    // 104 in the verbose one.
    NetbankSort(*set, ascending, Verbose() ? 100 + gMatrixColSelEnd : gMatrixColSelEnd);
    MatrixLayoutChanged(MatrixModelOf(control));
    // The selection returns to the same cell positions; it does not follow the networks that were
    // sorted away from them.
    MatrixSetSelection(control, anchorColumn, anchorRow, endColumn, endRow);
    NetbankRefreshDisplay();
    KagRefreshAllControls();
    return 1;
}

}  // namespace

// The result points to one static value that the next call overwrites, so callers must read it at
// once. Writing through it does not reach the set.
double* NetbankMatrixCell(MatrixModel* model, int index)
{
    static double value;
    value = 0.0;
    // The model's own width comes first, so that the number is split as the view composed it: cell
    // 17 is row 3, column 2 with 5 columns, but row 1, column 4 with 13.
    const int columns = model && model->columns > 0 ? model->columns : LayoutColumns();
    const int r = index / columns, c = index % columns;
    // The sign is tested on the index because division rounds towards zero: -3 / 5 is row 0, which
    // SetOfRow would accept.
    if (const NetbankIndex* set = index >= 0 ? SetOfRow(r) : nullptr)
        value = Verbose() ? VerboseValue(*set, r, c) : BriefValue(*set, r, c);
    return &value;
}

void NetbankMatrixFormat(MatrixModel* model, int index, std::string& text)
{
    text.clear();
    const int columns = model && model->columns > 0 ? model->columns : LayoutColumns();
    const int r = index / columns, c = index % columns;
    const NetbankIndex* set = index >= 0 ? SetOfRow(r) : nullptr;
    if (!set) return;
    if (IsTypeColumn(c)) {
        text = NetTypeDisplayName(set->type[r]);
    } else if (Verbose() && c == kVDescription) {
        text = set->description[r];
    } else if (Verbose() && c == kVNote) {
        text = set->note[r];
    } else if (IsHiddenColumn(c) && *NetbankMatrixCell(model, index) == 0.0) {
        // A hidden layer of zero units shows a dash instead of a number.
        text = "-";
    } else {
        MatrixFormatCell(model, index, text);
    }
}

// Text cells are stored in the set here, as a side effect; the 0.0 returned for them is the same
// value VerboseValue gives those columns. A null text empties the cell.
double NetbankMatrixParse(MatrixModel* model, int index, const char* text)
{
    const int columns = model && model->columns > 0 ? model->columns : LayoutColumns();
    const int r = index / columns, c = index % columns;
    NetbankIndex* set = index >= 0 ? SetOfRow(r) : nullptr;
    if (set && Verbose() && (c == kVDescription || c == kVNote)) {
        (c == kVDescription ? set->description : set->note)[r] = text ? text : "";
        gNetbankModified = 1;
        return 0.0;
    }
    return *NetbankMatrixCell(model, index);
}

// The name lives in a static buffer that the next call overwrites. Row 2 reads "03", or "03 *"
// when set.current is 3; a row outside the set has an empty name.
const char* NetbankMatrixRowName(MatrixModel*, int row)
{
    static char name[24];
    name[0] = '\0';
    if (const NetbankIndex* set = SetOfRow(row))
        std::snprintf(name, sizeof name, "%02d%s", row + 1, row + 1 == set->current ? " *" : "");
    return name;
}

int NetbankMatrixRowColour(int row, int, int)
{
    const NetbankIndex* set = SetOfRow(row);
    return SubsetColour(set && set->locked[row] ? kSubsetTest : kSubsetTraining);
}

// No test of the layout is needed: the description and note are columns 11 and 12, which the brief
// layout does not reach.
int NetbankColumnKind(MatrixModel*, int column)
{
    if (column == kVDescription) return 2;
    if (column == kVNote) return 3;
    return 1;
}

void NetbankMatrixAfterEdit(KagParameter*) { gNetbankModified = 1; }

int NetbankMenuSelect(const MatrixMenu&)
{
    int first = 0, last = 0;
    if (!SelectedRows(first, last)) return 0;
    // Of several selected rows, the one at the selection's end is taken, passed as a number
    // counted from 1.
    const int ok = NetbankSelectNetwork(gMatrixRowSelEnd + 1);
    KagRefreshAllControls();
    return ok;
}

int NetbankMenuDelete(const MatrixMenu&)
{
    int first = 0, last = 0;
    if (!SelectedRows(first, last)) return 0;
    NetbankIndex& set = *gCurrentNetbank;
    // One locked entry in the range is enough to ask, and any answer but 3 keeps the whole range,
    // unlocked entries included.
    const bool anyLocked =
        std::any_of(set.locked.begin() + first, set.locked.begin() + last + 1, [](int locked) { return locked != 0; });
    if (anyLocked) {
        // The caption is copied before the question's text is looked up.
        const std::string caption = MsgText(462);
        if (gEngineHooks.askOkCancel(caption.c_str(), MsgText(463)) != 3) return 0;
    }
    NetbankDeleteRange(set, first, last);
    NetbankRefreshDisplay();
    KagRefreshAllControls();
    return 1;
}

// Appends the stored network to the current one instead of replacing it, which is why a current
// network is required.
int NetbankMenuLoad(const MatrixMenu&)
{
    int first = 0, last = 0;
    if (!SelectedRows(first, last)) return 0;
    if (!gCurrentNetwork) {
        ShowErrorMsg(1);
        return 0;
    }
    try {
        // NetbankReadEntry counts entries from 0, unlike NetbankSelectNetwork, so the row is
        // passed unchanged.
        std::unique_ptr<Network> net = NetbankReadEntry(*gCurrentNetbank, gMatrixRowSelEnd);
        if (!net || !NetAppend(std::move(net))) return 0;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
    KagRefreshAllControls();
    ResetAfterNetworkLoad();
    NetbankRefreshDisplay();
    // The joined network is not in the set yet; this flag makes ConfirmSaveNetwork ask before it
    // is given up.
    gNetworkModified = 1;
    ShowInfoMsg(43);
    return 1;
}

int NetbankMenuLock(const MatrixMenu&) { return SetLocked(1); }
int NetbankMenuUnlock(const MatrixMenu&) { return SetLocked(0); }
int NetbankMenuSortUp(const MatrixMenu&) { return SortByColumn(1); }
int NetbankMenuSortDown(const MatrixMenu&) { return SortByColumn(0); }

int OnNetbankVerbosity(KaParameter*)
{
    // Count and labels switch together: with the old width, cell numbers would be split wrongly
    // for the fields Verbose() now selects.
    gNetbankMatrixModel.columns = LayoutColumns();
    gNetbankMatrixModel.columnLabels = Verbose() ? &gNetbankVerboseColumns : &gNetbankBriefColumns;
    KagParameter* control = KagFindParameter("netbank_matrix");
    // A view scrolled to column 9 would otherwise start beyond the 5 columns of the brief layout.
    if (MatrixView* view = control ? MatrixViewOf(control) : nullptr) view->firstColumn = 0;
    MatrixRefresh(control);
    return 0;
}

int NetbankOptionsCommand(KaParameter*)
{
    KagOpenWindowByName(":Network Set Options");
    return 0;
}

MatrixModel NetbankMatrixModel()
{
    MatrixModel m;
    m.columns = kNetbankBriefColumnCount;
    m.cell = NetbankMatrixCell;
    m.columnName = MatrixColumnLabel;
    m.rowName = NetbankMatrixRowName;
    m.editable = 1;
    m.afterCellEdit = NetbankMatrixAfterEdit;
    m.rowHeaderMenu = &gNetbankRowMenu;
    m.columnHeaderMenu = &gNetbankColumnMenu;
    m.colour = NetbankMatrixRowColour;
    m.formatCell = NetbankMatrixFormat;
    m.parseCell = NetbankMatrixParse;
    m.columnWidth = NetbankColumnKind;
    return m;
}

// Built before the two menus below, so NetbankMatrixModel may take their addresses but must not
// read their items.
MatrixModel gNetbankMatrixModel = NetbankMatrixModel();
// In the order of the item texts of the header menus.
MatrixMenu gNetbankRowMenu{{"", NetbankMenuSelect},
                           {"", NetbankMenuDelete},
                           {"", NetbankMenuLoad},
                           {"", NetbankMenuLock},
                           {"", NetbankMenuUnlock}};
MatrixMenu gNetbankColumnMenu{{"", NetbankMenuSortUp}, {"", NetbankMenuSortDown}};
