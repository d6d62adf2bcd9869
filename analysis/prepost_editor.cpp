// The pre/post-processing editor: both variable matrices and the fields of
// the current network's variable counts and time-series settings.
#include "analysis/prepost_editor.h"
#include "analysis/analysis_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/change_marks.h"
#include "analysis/view_refresh.h"
#include "documents/nominal_editor.h"
#include "engine/cases/pattern_ops.h"
#include "engine/core/display_names.h"
#include "engine/core/hooks.h"
#include "engine/core/report.h"
#include "engine/core/string_helpers.h"
#include "engine/core/text_helpers.h"
#include "engine/network/lag_bounds.h"
#include "engine/network/net_design.h"
#include "engine/network/net_editing.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "gui/kag_parameter.h"

// The editor's fields. They hold what the user typed until a handler applies it, and
// NormFieldsFromNetwork puts the network's own values back. Without a network they read 0, 0, 1
// and 0.
int gNormInputs = 0;
int gNormOutputs = 0;
int gNormSteps = 1;
int gNormLookahead = 0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gNormInputs, gNormLookahead, gNormOutputs, gNormSteps);

namespace {

// These column counts must match the pointer arrays in the cell functions below, which are indexed
// by column.
constexpr int kNormColumns = 6;
constexpr int kPrepostColumns = 4;
constexpr int kOutputColour = 6;  // blue

double gMissingCell = kMissingValue;

// Gives cells without a stored value a common address. The value is set back each time, so
// anything written there does not show up in another cell.
double* Missing()
{
    gMissingCell = kMissingValue;
    return &gMissingCell;
}

std::string gTitle;

// Keeps the text alive after the caller returns; the pointer is good until the next call.
const char* Title(std::string text)
{
    gTitle = std::move(text);
    return gTitle.c_str();
}

// The input-variable count the matrix's rows are split at.
int MatrixInputs(const MatrixModel* model)
{
    // The design's matrix is known by its address; any other model is taken to show the current
    // network. With no network the split is at 0.
    if (model == &gNewnetPrepostMatrix) return gNewnetInputs;
    return gCurrentNetwork ? gCurrentNetwork->io.inputs : 0;
}

// Gives the length of the list that Names returns for the same cell, as the upper limit for a
// typed index.
int NameCount(const MatrixModel* model, int index, int column)
{
    // The row is the index divided by the columns; the minimum of 1 keeps a matrix without columns
    // from dividing by zero.
    const bool input = index / std::max(model->columns, 1) < MatrixInputs(model);
    if (column == 0)
        return static_cast<int>(input ? gInputConversionDisplayNames.size() : gOutputConversionDisplayNames.size());
    return static_cast<int>(gMissingPolicyDisplayNames.size());
}

const std::vector<std::string>& Names(const MatrixModel* model, int index, int column)
{
    const bool input = index / std::max(model->columns, 1) < MatrixInputs(model);
    if (column == 0) return input ? gInputConversionDisplayNames : gOutputConversionDisplayNames;
    return gMissingPolicyDisplayNames;
}

// A number that takes up the whole text.
bool WholeNumber(const char* text, double* value)
{
    // Spaces after the number are accepted and other text is not: "3.5 " is read and "3.5x" is
    // refused. `value` is written only on success.
    if (!text || !*text) return false;
    const char* end = nullptr;
    double v = 0.0;
    if (ReadDecimal(text, &end, v) != kDecimalRead) return false;
    while (*end == ' ') ++end;
    if (*end) return false;
    *value = v;
    return true;
}

// The conversions a row may take, by its value names and the kind of network.
const std::vector<std::string>* ConversionChoices(bool output, int nominals, bool kohonen, bool probabilistic)
{
    // The network type goes before the value names: an output of a Kohonen or probabilistic
    // network gets its own list however many names it has. Otherwise no names, two names, and any
    // other number each lead to a different list.
    if (output && kohonen) return &gConversionChoiceLists[3];
    if (output && probabilistic) return &gConversionChoiceLists[4];
    if (nominals == 0) return &gConversionChoiceLists[0];
    return nominals == 2 ? &gConversionChoiceLists[1] : &gConversionChoiceLists[2];
}

std::string Unnamed(int row, int inputs)
{
    char text[32];
    // Inputs and outputs are numbered from 1 separately: with 3 inputs, row 1 is "i2" and row 4 is
    // "o2".
    if (row < inputs) std::snprintf(text, sizeof text, "i%d", row + 1);
    else std::snprintf(text, sizeof text, "o%d", row - inputs + 1);
    return text;
}

// A true result also means that there is a current network, and callers dereference it on the
// strength of that.
bool NormRow(int row) { return gCurrentNetwork && row >= 0 && row < gCurrentNetwork->io.Variables(); }

// Without a network the matrix shrinks to nothing. Callers that redraw later themselves pass
// false.
void SizeNormMatrix(bool refresh)
{
    const Network* net = gCurrentNetwork.get();
    gNormFactorsMatrix.columns = net ? kNormColumns : 0;
    gNormFactorsMatrix.rows = net ? net->io.Variables() : 0;
    if (refresh) RefreshMatrixNamed("norm_factors_matrix");
}

// What follows every change of the network's variables or window.
void AfterStructureChange()
{
    // The fields and the matrix size are read again from the network before anyone is notified, so
    // windows that redraw in response find them up to date.
    NormFieldsFromNetwork();
    SizeNormMatrix(true);
    MarkNetworkChanged();
    // The network is reshaped: every window that shows it follows (the
    // network window's layer fields, the display, the run matrices).
    NotifyChanged(EngineChange::NetworkReplaced);
    KagRefreshAllControls();
}

// Inputs (outputs false) or outputs to `value` by appending after the last
// or deleting from the end of their kind.
void SetVariableCount(int value, bool outputs)
{
    // With no network there is nothing to resize, so the field returns to 0 and the user is told.
    if (!gCurrentNetwork) {
        (outputs ? gNormOutputs : gNormInputs) = 0;
        ShowErrorMsg(1);
        return;
    }
    const IoRecord& io = gCurrentNetwork->io;
    // A network keeps at least one input and one output; the field goes back to the network's own
    // count.
    if (value < 1) {
        NormFieldsFromNetwork();
        ShowErrorMsg(outputs ? 168 : 167);
        return;
    }
    const int current = outputs ? io.outputs : io.inputs;
    // The inputs come first in the record, so they end at io.inputs and the outputs end at the
    // total.
    const int end = outputs ? io.Variables() : io.inputs;
    const int delta = value - current;
    if (delta == 0) {
        // The network's own count retyped: the training algorithm still ends,
        // but the network, its mark and its figures stay as they were.
        NetInsertInputs(end, 0);
        NormFieldsFromNetwork();
        SizeNormMatrix(true);
        KagRefreshAllControls();
        return;
    }
    ResetRunResults();
    // From 4 inputs to 2, delta is -2 and the deletion starts at 2; from 4 to 6, two are inserted
    // at 4.
    NetInsertInputs(delta < 0 ? end + delta : end, delta);
    // The fields are read back from the network here, so they show the count it really has and not
    // the one typed.
    AfterStructureChange();
}

}  // namespace

void NormFieldsFromNetwork()
{
    const Network* net = gCurrentNetwork.get();
    gNormInputs = net ? net->io.inputs : 0;
    gNormOutputs = net ? net->io.outputs : 0;
    gNormSteps = net ? net->io.steps : 1;
    gNormLookahead = net ? net->io.lookahead : 0;
}

// Brings the fields and the matrix size in line with the network; the redraw is left out while
// gSuppressRedraw is set.
void NormEditorFollowNetwork()
{
    NormFieldsFromNetwork();
    SizeNormMatrix(!gSuppressRedraw);
}

void PrepostMenusInstall()
{
    // The first entry of each row menu opens the variable type editor. An empty menu is left
    // alone.
    if (!gNormFactorsRowMenu.empty()) gNormFactorsRowMenu[0].action = NormEditVariableType;
    if (!gNewnetPrepostRowMenu.empty()) gNewnetPrepostRowMenu[0].action = NewnetEditVariableType;
}

// ---- shared cell text, parsing and labels ----

void PrepostMatrixFormatCell(MatrixModel* model, int index, std::string& text)
{
    // The value comes through the model's own cell function, which lets the design's matrix and
    // the network's share this formatter.
    const double* v = model && model->cell ? model->cell(model, index) : nullptr;
    if (!v || model->columns <= 0) {
        text.clear();
        return;
    }
    const int column = index % model->columns;
    // Columns 0 and 1 hold an index into a name list, the conversion and the missing-value policy.
    // The columns after them hold plain numbers.
    if (column > 1) {
        text = FormatShortNumber(*v);
        return;
    }
    if (*v == kMissingValue) {
        text.assign(1, '?');
        return;
    }
    const std::vector<std::string>& names = Names(model, index, column);
    const double k = std::trunc(*v);
    // An index outside the list gives an empty text.
    text = k >= 0 && k < static_cast<double>(names.size()) ? names[static_cast<std::size_t>(k)] : std::string();
}

// The reverse of PrepostMatrixFormatCell. Text that can't be read becomes 1 in a number column and
// 0, the first entry, in a name column.
double PrepostMatrixParseCell(MatrixModel* model, int index, const char* text)
{
    const int column = model && model->columns > 0 ? index % model->columns : 2;
    double number = 0.0;
    if (column > 1) return WholeNumber(text, &number) ? number : 1.0;
    const std::vector<std::string>& names = Names(model, index, column);
    // Names are tried before numbers, so a number is taken as an index only when it isn't itself
    // the name of an entry.
    for (std::size_t k = 0; text && k < names.size(); ++k)
        if (names[k] == text) return static_cast<double>(k);
    // An index may be typed in place of a name and its fraction is dropped: 2.7 selects entry 2.
    // It has to be below the length of the list.
    if (WholeNumber(text, &number) && number >= 0 && number < NameCount(model, index, column))
        return std::floor(number);
    return 0.0;
}

// Lists the entries of a name column one at a time and returns null past the end. No row is
// passed, so column 0 goes by the output conversions.
const char* NewnetPrepostMatrixLabelList(int column, int k, double* value)
{
    const std::vector<std::string>* names = column == 0   ? &gOutputConversionDisplayNames
                                            : column == 1 ? &gMissingPolicyDisplayNames
                                                          : nullptr;
    if (!names || k < 0 || k >= static_cast<int>(names->size())) return nullptr;
    *value = k;
    return (*names)[static_cast<std::size_t>(k)].c_str();
}

// ---- over the design ----

double* NewnetPrepostMatrixCell(MatrixModel*, int index)
{
    std::vector<double>* arrays[kPrepostColumns] = {&gNewnetVarConversion, &gNewnetVarSetting1, &gNewnetVarSetting2,
                                                    &gNewnetVarSetting3};
    if (index < 0) return Missing();
    const std::size_t row = static_cast<std::size_t>(index / kPrepostColumns);
    std::vector<double>& a = *arrays[index % kPrepostColumns];
    // Rows from gNewnetVarCount on count as missing even if a list happens to be longer.
    return row < a.size() && static_cast<int>(row) < gNewnetVarCount ? &a[row] : Missing();
}

const char* NewnetPrepostMatrixRowName(MatrixModel*, int row)
{
    if (row < 0 || row >= gNewnetVarCount || row >= static_cast<int>(gNewnetVarNames.size())) return nullptr;
    const std::string& name = gNewnetVarNames[static_cast<std::size_t>(row)];
    // A variable without a name is shown by its position, such as "i1", without storing that in
    // the design.
    return name.empty() ? Title(Unnamed(row, gNewnetInputs)) : name.c_str();
}

// Gives access to the stored name for editing, so an unnamed variable shows up here as an empty
// string and not as "i1".
std::string* NewnetPrepostMatrixRowNameSlot(MatrixModel*, int row)
{
    return row >= 0 && row < gNewnetVarCount && row < static_cast<int>(gNewnetVarNames.size())
               ? &gNewnetVarNames[static_cast<std::size_t>(row)]
               : nullptr;
}

// The line is drawn above the first output.
int NewnetPrepostMatrixMarkTest(MatrixModel*, int row) { return row == gNewnetInputs ? 1 : 0; }

int NewnetPrepostMatrixColour(int row, int, int) { return row >= gNewnetInputs ? kOutputColour : 0; }

const std::vector<std::string>* NewnetPrepostMatrixCellLabels(MatrixModel*, int index)
{
    if (index < 0) return nullptr;
    const int row = index / kPrepostColumns, column = index % kPrepostColumns;
    if (column == 1) return &gMissingPolicyDisplayNames;
    if (column != 0 || row >= static_cast<int>(gNewnetVarNominals.size())) return nullptr;
    const int nominals = static_cast<int>(gNewnetVarNominals[static_cast<std::size_t>(row)].size());
    // A row's choices depend on its side of the input boundary, its number of value names and the
    // design type. Columns after the second have no choices and return null above.
    return ConversionChoices(row >= gNewnetInputs, nominals, gNewnetType == kDesignKohonen,
                             gNewnetType == kDesignProbabilistic);
}

// A changed conversion can change how many units the variable takes, so the unit counts and the
// layer table are refreshed with it.
void NewnetPrepostMatrixAfterEdit(KagParameter*)
{
    gNetworkModified = 1;
    NetDesignUnitCounts();
    RefreshMatrixNamed("no_layers_matrix");
}

namespace {

template <class T>
void InsertRows(std::vector<T>& v, int at, int count, const T& value)
{
    v.insert(v.begin() + at, static_cast<std::size_t>(count), value);
}

template <class T>
void EraseRows(std::vector<T>& v, int at, int count)
{
    v.erase(v.begin() + at, v.begin() + at + count);
}

// The design's six variable lists, edited together.
struct DesignLists {
    // Copies that are edited in place of the design. If an allocation fails they are dropped and
    // the design stays whole.
    std::vector<std::string> names = gNewnetVarNames;
    std::vector<std::vector<std::string>> nominals = gNewnetVarNominals;
    std::vector<double> conversion = gNewnetVarConversion, s1 = gNewnetVarSetting1, s2 = gNewnetVarSetting2,
                        s3 = gNewnetVarSetting3;
    void Install()
    {
        gNewnetVarNames.swap(names);
        gNewnetVarNominals.swap(nominals);
        gNewnetVarConversion.swap(conversion);
        gNewnetVarSetting1.swap(s1);
        gNewnetVarSetting2.swap(s2);
        gNewnetVarSetting3.swap(s3);
    }
};

}  // namespace

// Inserts rows for a positive count and deletes them for a negative one, then updates the counts
// and redraws. It returns 0 in either case, since it does its own refreshing.
int NewnetPrepostMatrixInsertRows(KagParameter*, int at, int count)
{
    const int total = gNewnetInputs + gNewnetOutputs;
    if (count == 0 || at < 0 || at > total || gNewnetVarNames.size() < static_cast<std::size_t>(total)) return 0;
    // The lists are edited by position, so each of them must cover the current variables;
    // otherwise the request is ignored.
    const std::size_t lists[] = {gNewnetVarNominals.size(), gNewnetVarConversion.size(), gNewnetVarSetting1.size(),
                                 gNewnetVarSetting2.size(), gNewnetVarSetting3.size()};
    for (std::size_t n : lists)
        if (n < static_cast<std::size_t>(total)) return 0;
    if (count < 0) {
        // A deletion is cut off at the last row: with 7 variables, deleting 4 from row 5 removes
        // 2.
        const int d = std::min(-count, total - at);
        if (d <= 0) return 0;
        // Only a range that starts at row 0 can take out every input. That is refused with message
        // 205, and a range that takes out every output with 206, so one of each kind remains.
        if (at == 0 && d >= gNewnetInputs) return ShowErrorMsg(205), 0;
        if (at <= gNewnetInputs && at + d >= total) return ShowErrorMsg(206), 0;
        // Counts the deleted rows on the input side: with 3 inputs, deleting 2 rows at 2 removes
        // one input and one output. A range that starts among the outputs would come out negative
        // and is raised to 0.
        const int inputsGone = std::max(0, std::min(at + d, gNewnetInputs) - at);
        try {
            DesignLists l;
            EraseRows(l.names, at, d);
            EraseRows(l.nominals, at, d);
            EraseRows(l.conversion, at, d);
            EraseRows(l.s1, at, d);
            EraseRows(l.s2, at, d);
            EraseRows(l.s3, at, d);
            l.Install();
        } catch (const std::bad_alloc&) {
            return ShowFatalMsg(20), 0;
        }
        gNewnetInputs -= inputsGone;
        gNewnetOutputs -= d - inputsGone;
    } else {
        // A row inserted exactly at the boundary becomes the last input; only positions beyond the
        // first output add outputs.
        const bool outputs = at > gNewnetInputs;
        try {
            DesignLists l;
            InsertRows(l.names, at, count, std::string());
            InsertRows(l.nominals, at, count, std::vector<std::string>());
            InsertRows(l.conversion, at, count, 0.0);
            InsertRows(l.s1, at, count, 0.0);
            InsertRows(l.s2, at, count, 0.0);
            InsertRows(l.s3, at, count, 1.0);
            l.Install();
        } catch (const std::bad_alloc&) {
            return ShowFatalMsg(20), 0;
        } catch (const std::length_error&) {
            // A count above what a vector can ever hold throws this instead of bad_alloc; it is
            // reported the same way.
            return ShowFatalMsg(20), 0;
        }
        (outputs ? gNewnetOutputs : gNewnetInputs) += count;
    }
    // The total and the matrix rows are set before the refresh below, which draws from them.
    gNewnetVarCount = gNewnetInputs + gNewnetOutputs;
    gNewnetPrepostMatrix.columns = kPrepostColumns;
    gNewnetPrepostMatrix.rows = gNewnetVarCount;
    RefreshMatrixNamed("newnet_prepost_matrix");
    NetDesignUnitCounts();
    RefreshMatrixNamed("no_layers_matrix");
    KagRefreshAllControls();
    return 0;
}

int NewnetEditVariableType(const MatrixMenu&)
{
    // The editor gets pointers to the design's own lists and the functions to call back, so this
    // has to come before the load.
    AttributeEditorSetContext(AttributeOwner::Caller, &gNewnetVarNames, &gNewnetVarNominals, gNewnetVarCount,
                              NewnetApplyVariableType, NewnetVariableTypeDone);
    // The row of the selection's anchor is used, or its end when there is no anchor. With no valid
    // row the editor opens on variable 1; gAttributeNo counts from 1.
    const int row = gMatrixRowSelAnchor >= 0 ? gMatrixRowSelAnchor : gMatrixRowSelEnd;
    gAttributeNo = row >= 0 && row < gNewnetVarCount ? row + 1 : 1;
    AttributeEditorLoad(nullptr);
    KagOpenWindowByName(":Attribute Type");
    return 1;
}

// Handed to the type editor as its callback. It makes the variable's conversion fit the number of
// value names it now has, then recounts the units.
void NewnetApplyVariableType()
{
    const int v = gAttributeNo - 1;
    if (v < 0 || v >= gNewnetVarCount || v >= static_cast<int>(gNewnetVarConversion.size()) ||
        v >= static_cast<int>(gNewnetVarNominals.size()))
        return;
    const bool input = v < gNewnetInputs;
    const int n = static_cast<int>(gNewnetVarNominals[static_cast<std::size_t>(v)].size());
    double& conversion = gNewnetVarConversion[static_cast<std::size_t>(v)];
    const int current = static_cast<int>(conversion);
    if (n == 0) {
        // Without value names these two conversions have nothing to encode, so a numeric one takes
        // their place; conversions that are numeric already are kept.
        if (current == kConvOneOfN || current == kConvTwoState) {
            const bool plain = gNewnetType == kDesignMlp || gNewnetType == kDesignLinear;
            // Inputs get minimax in any design. Outputs get it in multilayer and linear designs,
            // and the mean and deviation conversion in the others.
            conversion = plain || input ? kConvMinimax : kConvMeanSd;
        }
    } else if (n == 2) {
        // Two names mean a two-state conversion, except for an output of a Kohonen or
        // probabilistic design, which takes the conversion of that type.
        conversion = gNewnetType == kDesignKohonen         ? (input ? kConvTwoState : kConvKohonen)
                     : gNewnetType == kDesignProbabilistic ? (input ? kConvTwoState : kConvOneOfN)
                                                           : kConvTwoState;
    } else if (n > 2) {
        // With a single value name none of the branches applies and the conversion stays as it is.
        conversion = kConvOneOfN;
    }
    NetDesignUnitCounts();
    RefreshMatrixNamed("no_layers_matrix");
    RefreshMatrixNamed("newnet_prepost_matrix");
}

void NewnetVariableTypeDone() { RefreshMatrixNamed("newnet_prepost_matrix"); }

// ---- over the current network ----

double* NormFactorsMatrixCell(MatrixModel*, int index)
{
    if (index < 0 || !NormRow(index / kNormColumns)) return Missing();
    IoRecord& io = gCurrentNetwork->io;
    // In column order. The first four match the design's matrix, which lets both share the
    // formatter and the parser; shift and scale are added here.
    std::vector<double>* arrays[kNormColumns] = {&io.conversion, &io.missingPolicy, &io.parameter1,
                                                 &io.parameter2, &io.shift,         &io.scale};
    std::vector<double>& a = *arrays[index % kNormColumns];
    const std::size_t row = static_cast<std::size_t>(index / kNormColumns);
    return row < a.size() ? &a[row] : Missing();
}

const char* NetVariableName(MatrixModel*, int row)
{
    if (!NormRow(row)) return nullptr;
    const IoRecord& io = gCurrentNetwork->io;
    // Relies on the record holding one name per variable, as NormRow checks only the variable
    // count.
    const std::string& name = io.names[static_cast<std::size_t>(row)];
    return name.empty() ? Title(Unnamed(row, io.inputs)) : name.c_str();
}

std::string* NormFactorsMatrixRowNameSlot(MatrixModel*, int row)
{
    return NormRow(row) ? &gCurrentNetwork->io.names[static_cast<std::size_t>(row)] : nullptr;
}

int NormFactorsMatrixMarkTest(MatrixModel*, int row)
{
    return gCurrentNetwork && row == gCurrentNetwork->io.inputs ? 1 : 0;
}

int NormFactorsMatrixColour(int row, int, int)
{
    return gCurrentNetwork && row >= gCurrentNetwork->io.inputs ? kOutputColour : 0;
}

const std::vector<std::string>* NormFactorsMatrixCellLabels(MatrixModel*, int index)
{
    if (index < 0 || !NormRow(index / kNormColumns)) return nullptr;
    const int row = index / kNormColumns, column = index % kNormColumns;
    if (column == 1) return &gMissingPolicyDisplayNames;
    if (column != 0) return nullptr;
    const Network& net = *gCurrentNetwork;
    // The same rules as in the design's matrix, with the type and the value names taken from the
    // network.
    return ConversionChoices(row >= net.io.inputs, net.io.NominalCount(row), net.type == kNetKohonen,
                             net.type == kNetProbabilistic);
}

int NormFactorsMatrixInsertRows(KagParameter*, int at, int count)
{
    ResetRunResults();
    // A zero result means that the variables were not changed, so the fields and windows are left
    // alone.
    if (NetInsertInputs(at, count)) AfterStructureChange();
    return 0;
}

void NormFactorsMatrixAfterEdit(KagParameter*)
{
    gNetworkModified = 1;
    ResetRunResults();
    gEpochCount = 0;
    const int row = gMatrixSelAnchorRow;
    gAttributeNo = NormRow(row) ? row + 1 : 1;
    // The edited cell may be the conversion, which sets how many units the variable takes, so the
    // layer is resized for that row.
    if (NormRow(row)) NetResizeIoLayer(row);
    SizeNormMatrix(false);
    RefreshMatrixNamed("norm_factors_matrix");
}

void NormFactorsMatrixModified(KagParameter*) { gNetworkModified = 1; }

// Needs a current network; the caller checks. The editor receives pointers into that network's
// record, so they last no longer than the network does.
void NormLoadVariableEditor(int attributeNo)
{
    IoRecord& io = gCurrentNetwork->io;
    AttributeEditorSetContext(AttributeOwner::Network, &io.names, &io.nominalValues, io.Variables(),
                              NormApplyVariableType, NormVariableTypeDone);
    gAttributeNo = attributeNo;
    AttributeEditorLoad(nullptr);
}

int NormEditVariableType(const MatrixMenu&)
{
    if (!gCurrentNetwork) {
        ShowErrorMsg(1);
        return 0;
    }
    const int row = gMatrixRowSelAnchor >= 0 ? gMatrixRowSelAnchor : gMatrixRowSelEnd;
    // Falls back to variable 1 when the selected row is not one of the network's variables.
    NormLoadVariableEditor(NormRow(row) ? row + 1 : 1);
    KagOpenWindowByName(":Attribute Type");
    return 1;
}

// The network's counterpart of NewnetApplyVariableType. Here a single value name counts as none,
// and the layer is resized as well.
void NormApplyVariableType()
{
    const int v = gAttributeNo - 1;
    if (!NormRow(v)) return;
    Network& net = *gCurrentNetwork;
    IoRecord& io = net.io;
    const bool output = v >= io.inputs;
    const int n = io.NominalCount(v);
    double& conversion = io.conversion[static_cast<std::size_t>(v)];
    const int current = static_cast<int>(conversion);
    if (n < 2) {
        if (current == kConvOneOfN || current == kConvTwoState) conversion = kConvMinimax;
    } else if (n == 2) {
        // Inputs are two-state whatever the network; for an output the network type decides.
        conversion = !output                         ? kConvTwoState
                     : net.type == kNetKohonen       ? kConvKohonen
                     : net.type == kNetProbabilistic ? kConvOneOfN
                                                     : kConvTwoState;
    } else if (current != kConvOneOfN) {
        // A variable that is one-of-N already is left alone. Otherwise a Kohonen output gets the
        // Kohonen conversion and the rest one-of-N.
        conversion = output && net.type == kNetKohonen ? kConvKohonen : kConvOneOfN;
    }
    MarkNetworkChanged();
    // Comes after the conversion is set, since the number of units to provide follows from it.
    NetResizeIoLayer(v);
    RefreshMatrixNamed("norm_factors_matrix");
}

void NormVariableTypeDone()
{
    if (gCurrentNetwork) gNetworkModified = 1;
    RefreshMatrixNamed("norm_factors_matrix");
}

// ---- the fields ----

int OnNormInputs(KaParameter*)
{
    SetVariableCount(gNormInputs, false);
    return 0;
}

int OnNormOutputs(KaParameter*)
{
    SetVariableCount(gNormOutputs, true);
    return 0;
}

int OnNormSteps(KaParameter*)
{
    if (!gCurrentNetwork) {
        gNormSteps = 1;
        ShowErrorMsg(1);
        return 0;
    }
    Network& net = *gCurrentNetwork;
    // Training ends before the check for an unchanged value, so retyping the same number of steps
    // ends it too.
    TrnEndAlgorithm(&net);
    gNormSteps = std::clamp(gNormSteps, 1, MostSteps(net.io.lookahead));
    if (gNormSteps == net.io.steps) return 0;
    // The input layer holds a set of input units for each step: with 4 of them, going from 2 steps
    // to 5 adds 12 units, and going back removes 12. The product is formed in 64 bits so that it
    // can't overflow before the range check.
    const long long difference = static_cast<long long>(net.io.inputUnits) * (gNormSteps - net.io.steps);
    // The range is tested first, because the difference is narrowed to int for the call.
    if (difference > kMaxLayerUnits || difference < -static_cast<long long>(kMaxLayerUnits) ||
        !NetInsertUnits(0, 0, static_cast<int>(difference))) {
        // The layer is unchanged: so are the steps.
        gNormSteps = net.io.steps;
        ShowFatalMsg(20);
        return 0;
    }
    // Stored only once the layer has its new size, so that the record and the layer agree.
    gCurrentNetwork->io.steps = gNormSteps;
    PatIgnoreTimeSeriesLead();
    AfterStructureChange();
    return 0;
}

int OnNormLookahead(KaParameter*)
{
    if (!gCurrentNetwork) {
        gNormLookahead = 0;
        ShowErrorMsg(1);
        return 0;
    }
    // The lookahead is limited by the steps. Unlike a change of steps it adds no units, so no
    // layer is resized here.
    gNormLookahead = std::clamp(gNormLookahead, 0, MostLookahead(gCurrentNetwork->io.steps));
    if (gNormLookahead == gCurrentNetwork->io.lookahead) return 0;
    gCurrentNetwork->io.lookahead = gNormLookahead;
    PatIgnoreTimeSeriesLead();
    AfterStructureChange();
    return 0;
}

// ---- models ----

MatrixModel NewnetPrepostModel()
{
    // The design always has its four columns, so they are set here; the rows follow
    // gNewnetVarCount whenever the variables change.
    MatrixModel m;
    m.columns = kPrepostColumns;
    m.editable = 1;
    m.insertRows = NewnetPrepostMatrixInsertRows;
    m.cell = NewnetPrepostMatrixCell;
    m.columnName = MatrixColumnLabel;
    m.rowName = NewnetPrepostMatrixRowName;
    m.editableRowName = NewnetPrepostMatrixRowNameSlot;
    m.rowSeparator = NewnetPrepostMatrixMarkTest;
    m.afterCellEdit = NewnetPrepostMatrixAfterEdit;
    m.colour = NewnetPrepostMatrixColour;
    m.formatCell = PrepostMatrixFormatCell;
    m.parseCell = PrepostMatrixParseCell;
    m.cellChoices = NewnetPrepostMatrixCellLabels;
    m.valueLabel = NewnetPrepostMatrixLabelList;
    return m;
}

MatrixModel NormFactorsModel()
{
    // No size is set here: SizeNormMatrix gives the matrix its rows and columns once there is a
    // network to show.
    MatrixModel m;
    m.editable = 1;
    m.insertRows = NormFactorsMatrixInsertRows;
    m.cell = NormFactorsMatrixCell;
    m.columnName = MatrixColumnLabel;
    m.rowName = NetVariableName;
    m.editableRowName = NormFactorsMatrixRowNameSlot;
    m.rowSeparator = NormFactorsMatrixMarkTest;
    m.afterCellEdit = NormFactorsMatrixAfterEdit;
    m.afterRowsChanged = NormFactorsMatrixModified;
    m.colour = NormFactorsMatrixColour;
    m.formatCell = PrepostMatrixFormatCell;
    m.parseCell = PrepostMatrixParseCell;
    m.cellChoices = NormFactorsMatrixCellLabels;
    m.valueLabel = NewnetPrepostMatrixLabelList;
    return m;
}

// MatrixInputs compares against this object's address, so the shared formatter and parser must be
// called with the global itself and not with a copy.
MatrixModel gNewnetPrepostMatrix = NewnetPrepostModel();
MatrixModel gNormFactorsMatrix = NormFactorsModel();
