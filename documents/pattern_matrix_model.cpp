/*
 * Serves the matrix control with the cells, names, colours and menus of the current pattern set,
 * cases as rows and variables as columns. A cell index runs along the rows, so dividing it by the
 * number of variables gives the case and the remainder the variable. The callbacks look the set up
 * anew at each call, while the model record keeps its own row and column counts, which the
 * insertions write back. Cell texts go out through PatFormatCell and return through
 * ParseNominalValue; a nominal value is held as the 1-based position of its text in the variable's
 * list.
 */
#include "documents/pattern_matrix_model.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "documents/case_var_editors.h"
#include "documents/document_views.h"
#include "documents/nominal_editor.h"
#include "documents/pattern_commands.h"
#include "documents/pattern_edit_commands.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_ops.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/core/string_helpers.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "files/delimited_text.h"
#include "files/document_texts.h"
#include "files/variable_names.h"
#include "gui/kag_parameter.h"
#include "views/control_records.h"
#include "views/matrix_clipboard.h"
#include "views/matrix_input.h"
#include "views/view_settings.h"

namespace {

PatternSet* Set() { return gCurrentPatternSet.get(); }

// The case and variable of a cell index, false outside the set.
bool CellOf(int index, int& c, int& v)
{
    const PatternSet* set = Set();
    if (!set || set->variables <= 0 || index < 0) return false;
    // With 5 variables, index 13 is case 2 and variable 3. The test above also keeps this division
    // from meeting a zero.
    c = index / set->variables;
    v = index % set->variables;
    // c and v are already written when an index past the last case gives false, so use them only
    // after true.
    return c < set->cases;
}

bool ValidVariable(int v) { return Set() && v >= 0 && v < Set()->variables; }
bool ValidCase(int c) { return Set() && c >= 0 && c < Set()->cases; }

// "%02d" of a 0-based position, in a buffer that lives until the next call.
const char* Numbered(int position)
{
    static char text[16];
    // Two digits are the least, not the limit: position 0 gives 01 and 99 gives 100.
    std::snprintf(text, sizeof text, "%02d", position + 1);
    return text;
}

// What every change of the set's data does to what was derived from it.
void DataChanged()
{
    gPatternsModified = 1;
    NotifyChanged(EngineChange::ResultsStale);
}

// A cell's text in a pasted block: up to the next tab or line end.
const char* CellEnd(const char* p)
{
    while (*p && *p != '\t' && *p != '\r' && *p != '\n') ++p;
    // Points at the stopping character itself, so the caller can tell a tab from a line end; an
    // empty cell gives back p.
    return p;
}

// Without a further newline the result is the closing zero, which ends the caller's loop. The \r
// of a \r\n pair is passed over with the rest of the line.
const char* NextLine(const char* p)
{
    while (*p && *p != '\n') ++p;
    return *p ? p + 1 : p;
}

}  // namespace

void PatFormatCell(int c, int v, std::string& text)
{
    text.clear();
    const PatternSet* set = Set();
    if (!set || !ValidCase(c) || !ValidVariable(v)) return;
    const double x = set->Value(c, v);
    // The label comes first: a value that has one reaches neither the missing test nor the number
    // form.
    if (const std::string* label = PatNominalText(*set, v, x)) {
        text = *label;
    } else if (x == kMissingValue) {
        // One character, not a copied literal: GCC 12 warns wrongly of an
        // overlapping copy when the literal is copied here.
        text.assign(1, '?');
    } else {
        text = FormatShortNumber(x);
        text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    }
}

double ParseNominalValue(const std::vector<std::string>* list, const char* text)
{
    if (!text) text = "";
    // Without a list the text is read as a plain matrix cell, and message 348 below is not
    // reached.
    if (!list || list->empty()) return MatrixParseCell(nullptr, 0, text);
    if (*text == '\0' || std::strcmp(text, "?") == 0) return kMissingValue;
    // Texts win over positions: with the list 3, 1, 2 a typed 1 matches the second text and gives
    // 2, not 1.
    for (std::size_t k = 0; k < list->size(); ++k)
        if (SameTextIgnoringCase((*list)[k], text)) return static_cast<double>(k + 1);
    const std::size_t n = std::strlen(text);
    // Nine digits stay below 2147483647, so strtol cannot overflow even a 32-bit long. A sign, a
    // blank or a decimal point makes the text an unknown one.
    if (n <= 9 && std::all_of(text, text + n, [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); })) {
        const long value = std::strtol(text, nullptr, 10);
        if (value >= 1 && value <= static_cast<long>(list->size())) return static_cast<double>(value);
    }
    ShowInfoMessage(MsgText(348));
    return kMissingValue;
}

// The pointer leads into the set's own row, so writing through it changes the set without any
// notice; PatMatrixAfterEdit gives that. Do not keep it across an insertion or a change of set.
double* PatMatrixCell(MatrixModel*, int index)
{
    int c = 0, v = 0;
    if (!CellOf(index, c, v)) return nullptr;
    return &Set()->rows[c][v];
}

// A column without a name, or outside the set, shows its number. That number sits in the buffer of
// Numbered, shared with the row names, so use the result before asking for another name.
const char* PatMatrixColumnName(MatrixModel*, int column)
{
    if (ValidVariable(column) && !Set()->names[column].empty()) return Set()->names[column].c_str();
    return Numbered(column);
}

std::string* PatMatrixColumnNameSlot(MatrixModel*, int column)
{
    return ValidVariable(column) ? &Set()->names[column] : nullptr;
}

const char* PatMatrixRowName(MatrixModel*, int row)
{
    if (gShowCaseNames && ValidCase(row) && !Set()->caseNames[row].empty()) return Set()->caseNames[row].c_str();
    return Numbered(row);
}

// Unlike PatMatrixRowName this does not look at gShowCaseNames: the slot is there even while the
// rows show numbers.
std::string* PatMatrixRowNameSlot(MatrixModel*, int row) { return ValidCase(row) ? &Set()->caseNames[row] : nullptr; }

int PatMatrixRowMark(MatrixModel*, int row)
{
    // A row is marked when its subset differs from that of the row above: codes 1, 1, 2 mark only
    // the third row. Row 0 has no row above, and testing that first keeps row - 1 in range.
    return row >= 1 && ValidCase(row) && Set()->subsetCodes[row - 1] != Set()->subsetCodes[row] ? 1 : 0;
}

int PatMatrixColumnSeparator(MatrixModel*, int column)
{
    if (column < 1 || !ValidVariable(column)) return 0;
    const PatternSet& s = *Set();
    // Both flags count, so an input column beside one that is input and output is separated too.
    return s.inputFlags[column - 1] != s.inputFlags[column] || s.outputFlags[column - 1] != s.outputFlags[column] ? 1
                                                                                                                  : 0;
}

int PatMatrixCellStyle(int row, int column, int)
{
    const PatternSet* set = Set();
    if (!set) return 0;
    // A negative row stands for the column headers and a negative column for the row headers. With
    // both negative ValidVariable fails and the style is 0.
    if (row < 0) {
        if (!ValidVariable(column)) return 0;
        const bool in = set->inputFlags[column] != 0, out = set->outputFlags[column] != 0;
        if (in && out) return 11;
        if (in) return 0;
        if (out) return 6;
        return 2;
    }
    if (!ValidCase(row)) return 0;
    const int subset = set->subsetCodes[row];
    // Answered before the test for ignored cases, so the row header keeps its subset's colour
    // where the cells get style 3.
    if (column < 0) return SubsetColour(subset);
    if (!ValidVariable(column)) return 0;
    const bool unused = !set->inputFlags[column] && !set->outputFlags[column];
    if (unused || subset == kSubsetIgnored) return 3;
    return SubsetColour(subset);
}

void PatMatrixFormatCell(MatrixModel*, int index, std::string& text)
{
    int c = 0, v = 0;
    if (!CellOf(index, c, v)) {
        text.clear();
        return;
    }
    PatFormatCell(c, v, text);
}

double PatMatrixParseCell(MatrixModel* model, int index, const char* text)
{
    return ParseNominalValue(PatMatrixNominalList(model, index), text);
}

// Only the variable part of the index matters, so an index past the last case still finds its
// list. Null makes PatMatrixParseCell read the text as a number.
const std::vector<std::string>* PatMatrixNominalList(MatrixModel*, int index)
{
    const PatternSet* set = Set();
    if (!set || set->variables <= 0 || index < 0) return nullptr;
    const int v = index % set->variables;
    return set->IsNominal(v) ? &set->nominalLists[v] : nullptr;
}

// Lists a variable's nominal texts for k from 0 upwards, null marking the end. The value is k + 1,
// the same number ParseNominalValue gives for that text.
const char* PatMatrixLabelEnum(int column, int k, double* value)
{
    if (!ValidVariable(column) || k < 0 || k >= Set()->NominalCount(column)) return nullptr;
    if (value) *value = k + 1;
    return Set()->nominalLists[column][k].c_str();
}

int PatMatrixInsertRows(KagParameter*, int at, int n)
{
    if (!Set()) return 0;
    const int ok = PatInsertCases(at, n);
    PatIgnoreTimeSeriesLead();
    // The subset counts are copied before the result is tested, so they follow the set even when
    // the insertion was refused.
    gPatternNoTraining = Set()->training;
    gPatternNoVerification = Set()->verification;
    gPatternNoTest = Set()->test;
    if (!ok) return 0;
    MatrixLayoutChanged(&gPatternMatrixModel);
    gPatternMatrixModel.rows = Set()->cases;
    KagRefreshAllControls();
    return 1;
}

int PatMatrixInsertColumns(KagParameter*, int at, int n)
{
    if (!Set()) return 0;
    const int ok = PatInsertVariables(at, n);
    if (ok) MatrixLayoutChanged(&gPatternMatrixModel);
    // The words must be in the nominal lists before the block's cells are parsed, or they could
    // not be turned into their numbers.
    if (ok && n >= 1 && gClipboardText) PatMatrixPasteNominals(at, n);
    gPatternNoInputs = Set()->inputs;
    gPatternNoOutputs = Set()->outputs;
    gPatternMatrixModel.columns = Set()->variables;
    KagRefreshAllControls();
    return ok;
}

void PatMatrixPasteNominals(int first, int n)
{
    PatternSet* set = Set();
    if (!set || !gClipboardText || n <= 0 || first < 0 || first + n > set->variables) return;
    const bool namesLine = gClipboardColumnImport.value != 2;
    const bool rowNames = gClipboardRowImport.value == 1;
    const char* p = gClipboardText;
    if (namesLine) p = NextLine(p);
    while (*p) {
        // Steps over the row name and its tab. A line with nothing else leaves p at the line end,
        // where the loop below finds one empty cell and stops.
        if (rowNames) p = CellEnd(p), p = *p == '\t' ? p + 1 : p;
        for (int k = 0; k < n; ++k) {
            const char* end = CellEnd(p);
            // Only a cell starting with an ASCII letter is a word: with first 4 and n 2, a line of
            // red and 3.5 adds red to variable 4 and nothing to variable 5. The cast keeps isalpha
            // from getting a negative char.
            if (end > p && std::isalpha(static_cast<unsigned char>(*p)) && static_cast<unsigned char>(*p) < 128)
                PatAddNominalLabel(*set, first + k, std::string(p, end));
            p = end;
            if (*p != '\t') break;
            ++p;
        }
        p = NextLine(p);
    }
}

void PatMatrixAfterEdit(KagParameter*)
{
    DataChanged();
    gEpochCount = 0;
}

int PatCountNameMismatches()
{
    const PatternSet* set = Set();
    const Network* net = gCurrentNetwork.get();
    if (!gAttUnitMatch || !set || !net) return -1;
    // A set without outputs can still be compared, by its inputs alone.
    const bool matches = NetMatchesPatterns() || (set->outputs == 0 && NetInputsMatchPatterns());
    if (!matches) return -1;
    const IoRecord& io = net->io;
    int mismatches = 0, position = -1;
    // Compares one side, inputs or outputs, and adds to the shared count. k counts flagged
    // variables, not columns: with the middle one of three columns unused, k = 1 is the third
    // column.
    const auto compare = [&](const std::vector<int>& flags, int count, int offset) {
        for (int k = 0; k < count; ++k) {
            const int column = PatFlaggedColumn(flags, k);
            if (column < 0) return;
            const std::string& ours = set->names[column];
            const std::string& theirs = io.names[offset + k];
            if (ours != theirs) {
                ++mismatches;
                position = offset + k;
            }
        }
    };
    compare(set->inputFlags, std::min(set->inputs, io.inputs), 0);
    compare(set->outputFlags, std::min(set->outputs, io.outputs), io.inputs);
    // position holds the last difference found, so it identifies the pair only when there was
    // exactly one.
    return mismatches == 1 ? position : -1;
}

namespace {

// A rename may cut a name to the 8 capitals another variable already has
// ("mean texture" twice is MEAN_TEX twice); the renamed variable then takes
// a number within the same 8 characters, as the import numbers such names.
// Renamed are the column whose name is being typed, else the whole columns
// a paste named. A shorter name is the user's own and stays as typed.
void KeepRenamedNamesApart()
{
    PatternSet* set = Set();
    if (!set) return;
    int first = gMatrixColumnNameEdit, last = gMatrixColumnNameEdit;
    // No single name is being typed, so the selected columns are taken; the anchor may lie to the
    // right of the end.
    if (first < 0 && gMatrixColSelAnchor >= 0 && gMatrixColSelEnd >= 0) {
        first = std::min(gMatrixColSelAnchor, gMatrixColSelEnd);
        last = std::max(gMatrixColSelAnchor, gMatrixColSelEnd);
    }
    if (first < 0) return;
    std::vector<std::string>& names = set->names;
    const auto taken = [&names](const std::string& name, int except) {
        for (int v = 0; v < static_cast<int>(names.size()); ++v)
            if (v != except && names[v] == name) return true;
        return false;
    };
    // Names change in place from left to right, and taken sees each change. If two selected
    // columns are both MEAN_TEX, the left one is renamed and the right one, now alone with the
    // name, keeps it.
    for (int k = first; k <= last && k < static_cast<int>(names.size()); ++k) {
        if (names[k].size() < kMatrixNameLimit || !taken(names[k], k)) continue;
        int next = 1;
        names[k] = NameApart(names[k], names[k], kMatrixNameLimit, [&](const std::string& c) { return taken(c, k); }, next);
    }
}

void PatMatrixColumnsChanged(KagParameter* control)
{
    // Must come before the notice, so that whoever reacts to it reads the final names.
    KeepRenamedNamesApart();
    NotifyPatternSetChanged(control);
}

}  // namespace

MatrixModel PatternMatrixModel()
{
    MatrixModel m;
    m.insertRows = PatMatrixInsertRows;
    m.insertColumns = PatMatrixInsertColumns;
    m.cell = PatMatrixCell;
    m.columnName = PatMatrixColumnName;
    m.editableColumnName = PatMatrixColumnNameSlot;
    m.rowName = PatMatrixRowName;
    m.editableRowName = PatMatrixRowNameSlot;
    m.rowSeparator = PatMatrixRowMark;
    m.columnSeparator = PatMatrixColumnSeparator;
    m.editable = 1;
    m.afterCellEdit = PatMatrixAfterEdit;
    m.afterRowsChanged = NotifyPatternsEdited;
    m.afterColumnsChanged = PatMatrixColumnsChanged;
    // Only the addresses of the menus are taken, so it does not matter that they are constructed
    // after gPatternMatrixModel, further down.
    m.rowHeaderMenu = &gPatternRowMenu;
    m.columnHeaderMenu = &gPatternColumnMenu;
    m.colour = PatMatrixCellStyle;
    m.formatCell = PatMatrixFormatCell;
    m.parseCell = PatMatrixParseCell;
    m.cellChoices = PatMatrixNominalList;
    m.valueLabel = PatMatrixLabelEnum;
    return m;
}

void PatRefreshPatternMatrix(int columns)
{
    if (columns >= 0) gPatternMatrixModel.columns = columns;
    // The matrix picks the focused cell's edit up again when it repaints.
    MatrixRefresh(KagFindParameter("pattern_matrix"));
}

MatrixModel gPatternMatrixModel = PatternMatrixModel();
// The two sizes match the action tables in PatternEditMenusInstall; an action beyond them would be
// left out there.
MatrixMenu gPatternColumnMenu(7);
MatrixMenu gPatternRowMenu(5);

namespace {

// The role items of the column menu change the set's variables: after them
// the set's change notice, as after the variable editor's role buttons, so
// the editor's fields follow the set.
template <int (*roleItem)(const MatrixMenu&)>
int AfterRoleItem(const MatrixMenu& items)
{
    // The role function is a template argument because a menu action is a plain function pointer
    // and cannot carry it along. The notice follows whatever the function returns.
    const int result = roleItem(items);
    NotifyPatternSetChanged(nullptr);
    return result;
}

}  // namespace

void PatternEditMenusInstall()
{
    // In the order of the item texts of the two header menus.
    int (*const column[])(const MatrixMenu&) = {AfterRoleItem<PatMenuSetInput>,  AfterRoleItem<PatMenuSetOutput>,
                                                AfterRoleItem<PatMenuSetUnused>, AfterRoleItem<PatMenuSetInputOutput>,
                                                PatMenuSortAscending,            PatMenuSortDescending,
                                                PatMenuEditNominal};
    int (*const row[])(const MatrixMenu&) = {PatMenuCasesTrain, PatMenuCasesVerify, PatMenuCasesTest,
                                             PatMenuCasesIgnore, PatMenuShowCaseNames};
    // Stops at the shorter of table and menu, so neither is read past its end.
    for (std::size_t i = 0; i < std::size(column) && i < gPatternColumnMenu.size(); ++i)
        gPatternColumnMenu[i].action = column[i];
    for (std::size_t i = 0; i < std::size(row) && i < gPatternRowMenu.size(); ++i) gPatternRowMenu[i].action = row[i];
}
