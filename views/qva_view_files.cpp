/*
 * Writes each data view as a data file of variables and cases, and supplies the file-name dialog
 * and the matrix names and cells that the macro route uses as well. Each writer takes its view
 * from a global, works out the shape, and opens a DataFileWriter, which reports its own failure.
 * It then sets names and missing codes, fills in the cells and ends with Close. A writer that
 * returns before Close leaves the abandoning of the file to the destructor. Variables and cases
 * count from 1, while the models count from 0. The macros name variables by position, so their
 * order matters outside this code too.
 */
#include "views/qva_view_files.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "files/document_folders.h"
#include "files/document_texts.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/services/text_utf8.h"
#include "platform/statpkg/qva_data_file.h"
#include "views/chart_models.h"
#include "views/control_records.h"
#include "views/graph_model.h"
#include "views/matrix_model.h"
#include "views/surface_grid.h"
#include "views/view_host.h"

namespace {

// Applied to variable names and value labels. Case names are passed on uncut, with their length
// set separately.
constexpr std::size_t kShortName = 8;
constexpr const char* kSurfaceHeader = "Neural Network Response Surface";

// Names are cut on a letter boundary, never inside a UTF-8 letter.
std::string Cut(const std::string& text, std::size_t length) { return std::string(plat::utf8_prefix(text, length)); }

// A data file being written: created for the shape, written at Close. A
// file that cannot be created, or whose shape the library cannot hold,
// shows message 144.
class DataFileWriter {
public:
    DataFileWriter(const std::string& path, long long variables, long long cases) : path_(path)
    {
        // The shape comes in as long long so that it can be checked before it is narrowed. A graph
        // of 20000 series needs 40000 variables, more than the 32767 of INT16_MAX, and is refused;
        // so is a shape with no variables.
        const bool fits = variables >= 1 && variables <= INT16_MAX && cases >= 0 && cases <= INT32_MAX;
        if (fits)
            handle_ = QvaCreateFile(static_cast<std::int16_t>(variables), static_cast<std::int32_t>(cases), path);
        // A shape the file cannot hold is a file too large for its format.
        if (!handle_) fits ? ShowFileNotWritten(path_) : ShowFileNotWritten(path_, std::strerror(EFBIG));
    }
    ~DataFileWriter()
    {
        // Reached with a live handle when a writer leaves without calling Close; the unfinished
        // file is then given up.
        if (handle_) QvaAbandonFile(handle_);
    }
    // Two objects with one handle would both close or abandon it.
    DataFileWriter(const DataFileWriter&) = delete;
    DataFileWriter& operator=(const DataFileWriter&) = delete;

    explicit operator bool() const { return handle_ != 0; }
    QvaHandle handle() const { return handle_; }
    void Variable(int v, const std::string& name, bool missingCode)
    {
        QvaSetVarName(handle_, static_cast<std::int16_t>(v), Cut(name, kShortName));
        if (missingCode) QvaSetVarMD(handle_, static_cast<std::int16_t>(v), kMissingValue);
    }
    void Value(int v, long long c, double x)
    {
        // The casts lose nothing as long as v and c stay within the shape the constructor checked.
        QvaSetData(handle_, static_cast<std::int16_t>(v), static_cast<std::int32_t>(c), x);
    }
    // The file is complete only when the library wrote it whole.
    int Close()
    {
        // The handle is given up before the close, so the destructor does not abandon it a second
        // time, whether or not the close succeeds.
        const QvaHandle h = handle_;
        handle_ = 0;
        if (QvaCloseFile(h)) return 1;
        ShowFileNotWritten(path_);
        return 0;
    }

private:
    std::string path_;
    QvaHandle handle_ = 0;
};

// A new name of the current folder: the prefix, four hexadecimal digits and
// the data files' extension.
std::string ProposedName(const char* prefix)
{
    std::error_code ec;
    // Starting from the process number makes two running programs likely to propose different
    // names. Process 70000 gives 70000 & 0xFFFF = 4464, hexadecimal 1170, and so "mat1170.QVA".
    const unsigned start = static_cast<unsigned>(::getpid()) & 0xFFFF;
    for (unsigned i = 0; i < 0x10000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%.3s%04X.QVA", prefix, (start + i) & 0xFFFF);
        // With ec given, exists returns false on an error instead of throwing, so a name that
        // cannot be looked up is taken as free.
        if (!std::filesystem::exists(name, ec)) return name;
    }
    // Reached only when all 65536 numbers are taken; this name is not checked.
    return std::string(prefix) + ".QVA";
}

}  // namespace

std::string MatrixExportColumnName(MatrixModel* model, int column)
{
    if (model->columnName) {
        // A model with a name function is bound by it: a null name gives an empty one and does not
        // fall back to the label or the number.
        const char* name = model->columnName(model, column);
        return name ? name : "";
    }
    // The list of labels may be shorter than the matrix. Columns past its end get their number
    // counted from 1, so column 0 would be "01".
    if (model->columnLabels && column < static_cast<int>(model->columnLabels->size()))
        return (*model->columnLabels)[static_cast<std::size_t>(column)];
    char number[16];
    std::snprintf(number, sizeof number, "%02d", column + 1);
    return number;
}

std::string MatrixExportRowName(MatrixModel* model, int row)
{
    if (model->editableRowName) {
        const std::string* name = model->editableRowName(model, row);
        return name ? *name : "";
    }
    if (model->rowName) {
        const char* name = model->rowName(model, row);
        return name ? name : "";
    }
    return {};
}

double MatrixExportCell(MatrixModel* model, int index)
{
    const double* cell = model->cell ? model->cell(model, index) : nullptr;
    return cell ? *cell : kMissingValue;
}

std::string QvaAskDataFileName(const char* prefix)
{
    plat::FileDialog dialog;
    dialog.title = MsgText(377);
    dialog.filters = plat::parse_filter_list(gQvaFileFilter);
    dialog.filter_index = 1;
    dialog.default_extension = "QVA";
    dialog.file_name = ProposedName(prefix);
    dialog.initial_folder = DocumentStartFolder(kDocViews);
    dialog.flags = plat::file_path_must_exist;
    const bool chosen = plat::save_file_dialog(dialog);
    // Done before the answer is looked at, so the controls are redrawn after a cancelled dialog
    // too.
    gViewHost.refreshControls();
    if (!chosen) return {};
    RememberDocumentFolder(kDocViews, dialog.file_name);
    return dialog.file_name;
}

int QvaWriteMatrixFile(const std::string& path)
{
    MatrixModel* model = gExportMatrixControl;
    // No message here: without a matrix the caller just gets 0.
    if (!model) return 0;
    const int columns = model->columns, rows = model->rows;
    DataFileWriter file(path, columns, rows);
    if (!file) return 0;
    for (int c = 0; c < columns; ++c) {
        file.Variable(c + 1, MatrixExportColumnName(model, c), true);
        // valueLabel is called with k counting up until it returns null, the same way MatrixMacro
        // reads the labels.
        if (!model->valueLabel) continue;
        double value = 0.0;
        for (int k = 0; const char* text = model->valueLabel(c, k, &value); ++k)
            QvaAddLabel(file.handle(), static_cast<std::int16_t>(c + 1), value, Cut(text, kShortName), "");
    }
    std::size_t longest = 0;
    for (int r = 0; r < rows; ++r) longest = std::max(longest, MatrixExportRowName(model, r).size());
    if (longest > 0) {
        // The longest name sets the room for case names, held to what 16 bits can carry. When no
        // row is named, neither the length nor any name is set.
        QvaSetCaseNameLength(file.handle(), static_cast<std::int16_t>(std::min<std::size_t>(longest, INT16_MAX)));
        for (int r = 0; r < rows; ++r) {
            const std::string name = MatrixExportRowName(model, r);
            if (!name.empty()) QvaSetCaseName(file.handle(), r + 1, name);
        }
    }
    // Filled variable by variable, though the model numbers its cells by row: with 3 columns, c =
    // 1 and r = 1 read index 1 * 3 + 1 = 4 into variable 2, case 2.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) file.Value(c + 1, r + 1, MatrixExportCell(model, r * columns + c));
    return file.Close();
}

int QvaWriteGraphFile(const std::string& path)
{
    const GraphModel* model = gExportGraphModel;
    if (!model) return 0;
    const long long series = static_cast<long long>(model->series.size());
    int longest = 0;
    for (const auto& s : model->series) longest = std::max(longest, s->count);
    // A graph without series asks for 0 variables, which the writer refuses with its message.
    DataFileWriter file(path, 2 * series, longest);
    if (!file) return 0;
    QvaSetFileHeader(file.handle(), model->fileHeader);
    int v = 1;
    for (const auto& s : model->series) {
        // Gives each series an X and then a Y variable, in the order GraphMacro counts on. The
        // letter is part of the 8 characters kept: "Validation" becomes "XValidat" and "YValidat".
        for (const char* axis : {"X", "Y"}) {
            file.Variable(v, axis + s->name, true);
            const std::vector<double>& values = *axis == 'X' ? s->x : s->y;
            // Runs to the longest series, so that a shorter one is filled up with the missing
            // value.
            for (int i = 0; i < longest; ++i)
                file.Value(v, i + 1, i < s->count ? values[static_cast<std::size_t>(i)] : kMissingValue);
            ++v;
        }
    }
    return file.Close();
}

int QvaWriteScatterFile(const std::string& path)
{
    const ScatterModel* model = gExportScatterModel;
    if (!model) return 0;
    long long points = 0;
    for (const auto& s : model->series) points += s->count;
    // One x variable is shared by all series, and the series' points follow one another as cases.
    // Series of 3 and 2 points make 3 variables and 5 cases; case 4 is the second series' first
    // point, with its x in variable 1, missing in 2 and its y in 3.
    DataFileWriter file(path, static_cast<long long>(model->series.size()) + 1, points);
    if (!file) return 0;
    QvaSetFileHeader(file.handle(), model->name);
    // Every variable carries the missing value as its code and every cell of
    // another series holds it: a cell left unwritten would be 0, and with 0
    // as the code a point at x = 0 or y = 0 would read back as missing.
    file.Variable(1, Cut(model->xLabelFn ? model->xLabelFn() : "", 40), true);
    // Narrowed to int only after the writer has accepted the count.
    const int variables = static_cast<int>(model->series.size()) + 1;
    long long t = 1;
    int v = 2;
    for (const auto& s : model->series) {
        file.Variable(v, s->name, true);
        for (int i = 0; i < s->count; ++i, ++t) {
            file.Value(1, t, s->x[static_cast<std::size_t>(i)]);
            for (int other = 2; other <= variables; ++other)
                file.Value(other, t, other == v ? s->y[static_cast<std::size_t>(i)] : kMissingValue);
        }
        ++v;
    }
    return file.Close();
}

int QvaWriteBarChartFile(const std::string& path)
{
    BarChartModel* model = gExportBarModel;
    if (!model) return 0;
    DataFileWriter file(path, 2, model->count);
    if (!file) return 0;
    QvaSetFileHeader(file.handle(), model->fileHeader);
    // The missing value as code, so that a bar at 0 reads back as 0.
    file.Variable(1, "X", true);
    file.Variable(2, "Y", true);
    for (int i = 0; i < model->count; ++i) {
        const double value = model->value ? model->value(model, i) : model->values[static_cast<std::size_t>(i)];
        // The same formula as in BarChartWriteTempData, so a bar stands at the same x on both
        // routes.
        file.Value(1, i + 1, i * model->xStep + model->firstX);
        file.Value(2, i + 1, value);
    }
    return file.Close();
}

int QvaWriteSurfaceFile(const std::string& path)
{
    // The grid's own size and ranges, whatever the fields say now.
    if (!ResponseSurfaceHeld()) {
        ShowErrorMsg(187);
        return 0;
    }
    // The rows are the x positions and the columns the y positions, as in the grid's two indexes.
    const int xs = gResponseSurfaceRows, ys = gResponseSurfaceColumns;
    DataFileWriter file(path, 3, static_cast<long long>(xs) * ys);
    if (!file) return 0;
    QvaSetFileHeader(file.handle(), kSurfaceHeader);
    // The missing value as code, so that a point at 0 reads back as 0.
    for (int v = 1; v <= 3; ++v) file.Variable(v, std::string(1, static_cast<char>('W' + v)), true);
    // Runs on through both loops, so the case is j * xs + i + 1: with 4 x positions, j = 2 and i =
    // 1 give case 10.
    long long c = 1;
    for (int j = 0; j < ys; ++j)
        for (int i = 0; i < xs; ++i, ++c) {
            file.Value(1, c, ResponseSurfaceX(i));
            file.Value(2, c, ResponseSurfaceY(j));
            file.Value(3, c, gResponseSurface[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
        }
    return file.Close();
}
