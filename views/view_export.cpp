// The text exports of the views: the clipboard texts of the charts and the
// text files of the charts and the matrix.
#include "views/view_export.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <new>

#include "engine/core/message_format.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "platform/services/atomic_file.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/matrix_model.h"
#include "views/qva_send_views.h"
#include "views/view_settings.h"

// The save commands below write to these paths; while one is empty, SaveText writes nothing and
// reports the file as not written.
std::string gGraphTextFileName;
std::string gScatterTextFileName;
std::string gBarChartTextFileName;
std::string gMatrixTextFileName;
ViewExportActions gMatrixExports = kMatrixExportActions;
ViewExportActions gGraphExports = kGraphExportActions;
ViewExportActions gBarChartExports = kBarChartExportActions;
ViewExportActions gScatterExports = kScatterExportActions;
ViewExportActions gCanvasExports = kCanvasExportActions;

namespace {

// 0 (automatic) and 1 both mean yes.
bool RowNames() { return gClipboardRowExport.value != 2; }
bool HeaderLine() { return gClipboardColumnExport.value != 2; }

// The format must take exactly one double. snprintf cuts the result to 63 characters, so a wide
// format loses its end instead of overrunning the buffer.
std::string Format(const char* format, double a)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

// Five significant digits for each value: 1234567 and 0.5 give "1.2346e+06", a tab and "0.5".
std::string Pair(double x, double y)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.5g\t%.5g", x, y);
    return text;
}

// Replaces the last tab of the text (its line) by the line end.
void EndLine(std::string& text, const char* end)
{
    // Only one tab goes. When the last series has no point in this row, its two tabs shrink to
    // one, which still leaves both of its columns in place.
    if (!text.empty() && text.back() == '\t') text.pop_back();
    text += end;
}

// The longest series sets the number of rows; 0 when there are no series. The model must not be
// null.
template <class Model>
int MostPoints(const Model* model)
{
    int n = 0;
    for (const auto& s : model->series) n = std::max(n, s->count);
    return n;
}

template <class Series>
bool HasPoint(const Series& s, int i)
{
    // Checks the arrays as well as count, so a count larger than the stored values cannot lead to
    // a read past their end.
    return i < s.count && std::size_t(i) < s.x.size() && std::size_t(i) < s.y.size();
}

// The file's text with each line feed stored as carriage return and line feed.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    // Room for one added carriage return per 16 characters; with shorter lines the string just
    // grows further.
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Expects bare line feeds: a "\r\n" already in the text would become "\r\r\n". The
        // builders for files therefore end their lines with "\n", those for the clipboard mostly
        // with "\r\n".
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Writes a text export; the old file stays whole unless the new one is.
int SaveText(const std::string& path, const std::string& text)
{
    if (path.empty() || !plat::write_file_atomically(path, WithCrLf(text), 0644)) {
        ShowFileNotWritten(path);
        return 0;
    }
    ShowInfoMsg(43);
    return 1;
}

// Takes the builder rather than a finished text, so that running out of memory while building is
// caught here too and ends in error message 20 and a 0. Other exceptions pass through.
template <class Build>
int SaveTextOf(const std::string& path, Build build)
{
    try {
        return SaveText(path, build());
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return 0;
    }
}

}  // namespace

bool ExportHeaderLine() { return HeaderLine(); }

std::string ExportNumber(const char* format, double value) { return Format(format, value); }

// For exports built elsewhere: build runs inside the out-of-memory guard and should end its lines
// with "\n" alone, as SaveText adds the carriage returns.
int SaveBuiltText(const std::string& path, const std::function<std::string()>& build)
{
    return SaveTextOf(path, build);
}

// The note after the name of a series whose points were merged.
constexpr int kMsgMergedPoints = 4460;

std::string GraphSeriesTitle(const GraphSeries& series)
{
    if (series.pointsPerValue <= 1) return series.name;
    return series.name + MsgFormat(kMsgMergedPoints, {static_cast<long>(series.pointsPerValue)});
}

// An estimate from the counts alone, without building the text; the lengths of the names are not
// looked at. Two series with at most 10 points give 30 * 3 * 10 + 100 = 1000; a null model gives
// 100.
double GraphTextSize(const GraphModel* model)
{
    const double series = model ? double(model->series.size()) : 0.0;
    return 30.0 * (series + 1) * (model ? MostPoints(model) : 0) + 100;
}

// Counts one row more than the longest series has points: two series with at most 10 points give
// 22 * 3 * 11 + 100 = 826.
double ScatterTextSize(const ScatterModel* model)
{
    const double series = model ? double(model->series.size()) : 0.0;
    return 22.0 * (series + 1) * ((model ? MostPoints(model) : 0) + 1) + 100;
}

double BarChartTextSize(const BarChartModel* model) { return 22.0 * (model ? std::max(0, model->count) : 0) + 100; }

std::string GraphToText(const GraphModel* model)
{
    std::string t;
    if (!model) return t;
    if (HeaderLine()) {
        if (RowNames()) t += gGraphTextCornerTitle + "\t";
        for (const auto& s : model->series) {
            const std::string name = GraphSeriesTitle(*s);
            t += "X" + name + "\tY" + name + "\t";
        }
        EndLine(t, "\r\n");
    }
    const int n = MostPoints(model);
    // A series that has run out of points still fills its two columns, so later series stay under
    // their titles. With 3 points in the first series and 1 in the second, the second row is x, y
    // and two empty cells.
    for (int i = 0; i < n; ++i) {
        for (const auto& s : model->series)
            t += HasPoint(*s, i) ? Pair(s->x[std::size_t(i)], s->y[std::size_t(i)]) + "\t" : std::string("\t\t");
        EndLine(t, "\r\n");
    }
    return t;
}

std::string ScatterToText(const ScatterModel* model)
{
    std::string t;
    if (!model) return t;
    if (HeaderLine()) {
        // A series without a name still has its two columns below: its
        // header keeps them, so that every title stands over its values.
        for (const auto& s : model->series) t += s->name + " (x)\t" + s->name + " (y)\t";
        EndLine(t, "\r\n");
    }
    const int n = MostPoints(model);
    for (int i = 0; i < n; ++i) {
        for (const auto& s : model->series)
            t += HasPoint(*s, i) ? Pair(s->x[std::size_t(i)], s->y[std::size_t(i)]) + "\t" : std::string("\t\t");
        EndLine(t, "\r\n");
    }
    return t;
}

namespace {

double BarValue(BarChartModel* model, int i)
{
    // The model's value function takes precedence over the stored values; without one, a bar
    // beyond the stored values counts as 0.
    if (model->value) return model->value(model, i);
    return std::size_t(i) < model->values.size() ? model->values[std::size_t(i)] : 0.0;
}

std::string BarLines(BarChartModel* model, const char* rowEnd, const char* valueEnd)
{
    std::string t;
    if (!model) return t;
    for (int i = 0; i < model->count; ++i) {
        const double v = BarValue(model, i);
        // The label is the bar's x position: with firstX 10 and xStep 0.5, bar 3 is labelled 11.5.
        // Labelled lines end with rowEnd, lone values with valueEnd.
        if (RowNames()) t += Format("%g", i * model->xStep + model->firstX) + "\t" + Format("%g", v) + rowEnd;
        else t += Format("%g", v) + valueEnd;
    }
    return t;
}

}  // namespace

std::string BarChartToText(BarChartModel* model) { return BarLines(model, "\r\n", "\n"); }

std::string GraphWriteText(const GraphModel* model)
{
    std::string t;
    if (!model) return t;
    if (HeaderLine()) {
        for (std::size_t k = 0; k < model->series.size(); ++k) {
            const std::string name = GraphSeriesTitle(*model->series[k]);
            t += (k ? "\t" : "") + name + ",X\t" + name + ",Y";
        }
        t += "\n";
    }
    const int n = MostPoints(model);
    for (int i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < model->series.size(); ++k) {
            const GraphSeries& s = *model->series[k];
            // Tabs go between the series here, not after each, so no EndLine is needed. A missing
            // point adds just the one tab that parts its two empty cells.
            if (k) t += "\t";
            if (HasPoint(s, i)) t += Pair(s.x[std::size_t(i)], s.y[std::size_t(i)]);
            else t += "\t";
        }
        t += "\n";
    }
    return t;
}

std::string ScatterWriteText(const ScatterModel* model)
{
    std::string t;
    if (!model) return t;
    if (HeaderLine()) {
        for (const auto& s : model->series) t += s->name + ":x\t" + s->name + ":y\t";
        t += "\n";
    }
    const int n = MostPoints(model);
    for (int i = 0; i < n; ++i) {
        // Each pair brings its own closing tab, and the last one stays before the line feed, in
        // the header as well as in the rows.
        for (const auto& s : model->series)
            t += HasPoint(*s, i) ? Pair(s->x[std::size_t(i)], s->y[std::size_t(i)]) + "\t" : std::string("\t\t");
        t += "\n";
    }
    return t;
}

std::string BarChartWriteText(BarChartModel* model) { return BarLines(model, "\n", "\n"); }

namespace {

// An editable-name function decides alone: when it returns null the name is empty, and the plain
// function is not asked.
std::string SlotName(MatrixModel* m, std::string* (*editable)(MatrixModel*, int),
                     const char* (*plain)(MatrixModel*, int), int i)
{
    if (editable) {
        const std::string* s = editable(m, i);
        return s ? *s : std::string();
    }
    const char* s = plain ? plain(m, i) : nullptr;
    return s ? s : "";
}

// The cell as the matrix's copy carries it: a model without a text function
// of its own shows "?" for the missing value, and numbers keep every digit.
std::string CellText(MatrixModel* m, int index)
{
    std::string text;
    MatrixCarriedCellText(m, index, text);
    return text;
}

}  // namespace

std::string MatrixWriteText(MatrixModel* model)
{
    std::string t;
    if (!model) return t;
    const int columns = model->columns, rows = model->rows;
    if (HeaderLine()) {
        // An empty corner cell, so that the column names stand over the values and not over the
        // row names.
        if (RowNames()) t += "\t";
        for (int c = 0; c < columns; ++c) {
            if (c) t += "\t";
            t += SlotName(model, model->editableColumnName, model->columnName, c);
        }
        t += "\n";
    }
    for (int r = 0; r < rows; ++r) {
        if (RowNames()) t += SlotName(model, model->editableRowName, model->rowName, r) + "\t";
        // Cells are numbered row by row: with 3 columns, row 2 and column 1 is cell 7. The last
        // cell of a row brings the line feed.
        for (int c = 0; c < columns; ++c) t += CellText(model, r * columns + c) + (c + 1 < columns ? "\t" : "\n");
    }
    return t;
}

// Asks only for a series, not for points: a graph whose series are all empty still passes. On a 0
// the user has already been told.
int GraphHasExportData()
{
    if (gExportGraphModel && !gExportGraphModel->series.empty()) return 1;
    ShowErrorMsg(130);
    return 0;
}

int ScatterHasExportData()
{
    if (gExportScatterModel && !gExportScatterModel->series.empty()) return 1;
    ShowErrorMsg(132);
    return 0;
}

// Does not check for data itself: with a null model the builder returns an empty text, and that is
// what gets saved. The model is read when the builder runs; the argument is not used.
int SaveGraphDataCommand(int)
{
    return SaveTextOf(gGraphTextFileName, [] { return GraphWriteText(gExportGraphModel); });
}

int SaveScatterDataCommand(int)
{
    return SaveTextOf(gScatterTextFileName, [] { return ScatterWriteText(gExportScatterModel); });
}

int SaveBarChartDataCommand(int)
{
    return SaveTextOf(gBarChartTextFileName, [] { return BarChartWriteText(gExportBarModel); });
}

// Returns 1 once the file is written; on a 0 the message has already been shown.
int SaveMatrixDataCommand(int)
{
    return SaveTextOf(gMatrixTextFileName, [] { return MatrixWriteText(gExportMatrixControl); });
}
