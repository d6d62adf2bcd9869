/*
 * Hands a matrix, line graph, scatter plot, bar chart or response surface over to the statistics
 * package. Each public sender checks its view, then passes Send a Sender with the view's two file
 * writers and its macro builder. Send finds or launches the package, writes either a temporary
 * text or a data file, then writes the macro to a temporary file of its own and runs it; a matrix
 * on route 1 ends once its data file is open. Writers and builders share no layout description, so
 * a change to the column order of one must be made in the other. Both read the view from its
 * export global while Send runs.
 */
#include "views/qva_send_views.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/core/temp_files.h"
#include "engine/core/text_lines.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "files/qva_handover.h"
#include "platform/services/temp_files.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/matrix_model.h"
#include "views/qva_view_files.h"
#include "views/surface_grid.h"
#include "views/views_settings.h"

void (*gSurfaceTitleFunction)(std::string&) = nullptr;
std::string (*gSurfaceAxisNameFunction)(int axis) = nullptr;
// Stays above kStartValues, which is constructed from its value: the statics of one file are set
// up from top to bottom.
ChoiceStorage gQuantiveraExport;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(ViewsStartValues(), gQuantiveraExport.value);

namespace {

constexpr std::size_t kNameLength = 40;
// Stands for kMissingValue in the matrix text. MatrixMacro repeats the number as a literal and
// blanks the cells equal to it, so the two must change together, or missing cells would show as
// numbers.
constexpr const char* kMissingText = "-9999.99";

std::string Number(const char* format, double x)
{
    // Ample for the formats used here: the l in %lg changes nothing, and with its six significant
    // digits the longest finite result looks like -1.79769e+308, 13 characters.
    char text[64];
    std::snprintf(text, sizeof text, format, x);
    return text;
}
std::string Count(long long n) { return std::to_string(n); }
// Strips before it wraps, so a quote inside the text cannot end the macro's string early: Driver's
// age becomes 'Drivers age'.
std::string Quoted(const std::string& text) { return "'" + MacroQuotable(text) + "'"; }
std::string Cut(const std::string& text) { return text.substr(0, kNameLength); }

// A path goes into a macro only as it stands.
bool QuotablePath(const std::string& path) { return !path.empty() && MacroQuotable(path) == path; }

// Restores the cursor on every way out of a sender.
struct WaitCursor {
    WaitCursor() { gEngineHooks.waitCursor(1); }
    ~WaitCursor() { gEngineHooks.waitCursor(0); }
    // A copy's destructor would call waitCursor(0) once more than waitCursor(1) was called.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A text file written through the current output file; every write and the
// close are checked. 1, or 0 after message 144.
int WriteTextFile(const std::string& path, const std::function<void()>& write)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        ShowFileNotWritten(path, std::strerror(errno));
        return 0;
    }
    // write() is given no file; its output goes to gOutputFile, which is swapped for just that
    // long. It is put back before the close, so that it is not left pointing to a closed stream.
    std::FILE* previous = gOutputFile;
    gOutputFile = file;
    write();
    gOutputFile = previous;
    // Asked before fclose, after which the stream may not be touched. errno is saved here too,
    // because fclose may change it.
    const bool failed = std::ferror(file) != 0;
    const int writeError = failed ? errno : 0;
    // fclose stands first in the condition so that it runs even after a failed write. It also
    // flushes what is still buffered, so a full disk may show up only here.
    if (std::fclose(file) != 0 || failed) {
        ShowFileNotWritten(path, std::strerror(failed ? writeError : errno));
        return 0;
    }
    return 1;
}

// The title a view gives itself, or the one of views without one.
template <class Model>
std::string ViewTitle(Model* model)
{
    std::string title;
    if (model->title) model->title(model, title);
    else title = MsgText(458);
    return title;
}

// The plot's first series: on route 0 the arrays read from the text, on
// route 1 the open file's variables.
std::string NewGraphCall(const std::string& kind, const std::string& title, const std::string& first,
                         const std::string& second, const std::string& count, int route)
{
    // The count goes in unquoted, as a number or as the macro's NCases. On route 0 the script must
    // have filled epoch and ycol by now, so callers put their MatrixGetColumn lines before this
    // call.
    return "handle:=NewGraph( " + kind + ", " + Quoted(title) + ",\n" + Quoted(first) + ", " + Quoted(second) + ", " +
           count + (route == 0 ? ", epoch, ycol );\n" : ", v1, v2 );\n");
}

// Route 0's opening: the arrays declared, the text read into dmat, and the
// text deleted (after the display that needs it, for the datasheet).
std::string ReadLine(const std::string& data) { return "MatrixRead(" + Quoted(data) + ", dmat);\n"; }
std::string DeleteLine(const std::string& data) { return "DeleteFile( " + Quoted(data) + " );\n"; }
std::string ReadData(const std::string& dims, const std::string& data)
{
    return dims + ReadLine(data) + DeleteLine(data);
}

// The axis range a graph is scaled to: from 0 when anchored there, else
// widened by 2.5% on either side.
void AxisRange(double& low, double& high, int fromZero)
{
    // When anchored, the high end stays as it is and gets no margin. Otherwise a range of 10 to 50
    // has a margin of 0.025 * 40 = 1 and becomes 9 to 51; a range of a single value gets no margin
    // at all.
    if (fromZero) {
        low = 0.0;
        return;
    }
    const double margin = 0.025 * (high - low);
    low -= margin;
    high += margin;
}

using TempWriter = int (*)(const std::string& path);
using DataFileWriter = int (*)(const std::string& path);
using MacroBuilder = std::function<std::string(int route, const std::string& data)>;

// What Send needs to know about one kind of view. The two writers are plain function pointers, so
// a lambda given for them cannot capture, and the view has to reach them through its export
// global.
struct Sender {
    const char* prefix;
    // Shown on route 1 when QvaAskDataFileName comes back empty.
    int noNameMessage;
    TempWriter writeTemp;
    DataFileWriter writeDataFile;
    MacroBuilder macro;  // none: route 1 needs no macro
    // Send goes by this flag and does not look at whether macro is set.
    bool macroOnRouteOne = true;
};

// A new temporary file for the hand-over, removed when the workbench ends.
bool HandOverFile(std::string& path)
{
    if (!MakeTempFileName(path, "txt") || !QuotablePath(path)) {
        // No such file could be made in the temporary folder, or its name
        // cannot be quoted in a macro.
        // The temporary folder's fault reads "FOLDER: REASON".
        const std::string& fault = plat::temp_file_fault();
        // Splits at the last ": ", since a folder's name may hold one itself: "/data/tmp:
        // Permission denied" gives the name /data/tmp and the reason Permission denied. A fault
        // without a colon is shown whole with the text of EIO, and a path that cannot be quoted
        // with the text of EINVAL.
        const std::size_t colon = fault.rfind(": ");
        const bool folderFault = path.empty() && colon != std::string::npos;
        const std::string named = path.empty() ? (folderFault ? fault.substr(0, colon) : fault) : path;
        const std::string reason = folderFault     ? fault.substr(colon + 2)
                                   : path.empty() ? std::string(std::strerror(EIO))
                                                  : std::string(std::strerror(EINVAL));
        // A file with the refused name may already have been made, so it is deleted. Emptying path
        // then keeps that name out of the macro.
        if (!path.empty()) std::remove(path.c_str());
        path.clear();
        ShowFileNotWritten(named, reason);
        return false;
    }
    QvaRememberHandOverFile(path);
    return true;
}

// Runs one hand-over from start to end. A step that fails ends it, except for the temporary data
// text. The package is looked for first, so without it no file is made and no name is asked for.
void Send(const Sender& s)
{
    const QvaWindow window = QvaFindOrLaunch();
    if (!window) return;
    // Any value but 1 counts as the direct route, so the macro builders get only 0 or 1 from here.
    const int route = gQuantiveraExport.value == 1 ? 1 : 0;
    // Stays empty on route 1, where the builders do not use it, and on route 0 when no temporary
    // file could be had.
    std::string data;
    if (route == 0) {
        // A text that cannot be written is reported; the macro still follows.
        if (HandOverFile(data)) s.writeTemp(data);
    } else {
        const std::string path = QvaAskDataFileName(s.prefix);
        if (path.empty()) {
            ShowInfoMsg(s.noNameMessage);
            return;
        }
        if (!s.writeDataFile(path)) return;
        // Must come before the macro, whose text names v1, v2 and NCases of the open file.
        QvaOpenInPackage(window, path);
        if (!s.macroOnRouteOne) return;
    }
    std::string macroPath;
    if (!HandOverFile(macroPath)) return;
    const std::string script = s.macro(route, data);
    // A script that could not be written whole is not run.
    if (!WriteTextFile(macroPath, [&] { WriteCurrentOutput(script); })) return;
    QvaRunMacro(window, macroPath);
}

}  // namespace

std::string SurfaceAxisName(int axis)
{
    return gSurfaceAxisNameFunction ? gSurfaceAxisNameFunction(axis) : std::string();
}

std::string MacroQuotable(const std::string& text)
{
    std::string out;
    // The cast matters where char is signed: the bytes of a UTF-8 letter are 128 or more, would
    // compare as negative numbers, and would be dropped along with the control characters.
    for (char c : text)
        if (c != '\'' && static_cast<unsigned char>(c) >= 32 && c != 127) out += c;
    return out;
}

int QvaWriteTempData(MatrixModel* model, const std::string& path)
{
    return WriteTextFile(path, [model] {
        for (int r = 0; r < model->rows; ++r)
            for (int c = 0; c < model->columns; ++c) {
                // Cells are numbered row by row: with 3 columns, r = 1 and c = 2 give index 1 * 3
                // + 2 = 5.
                const double x = MatrixExportCell(model, r * model->columns + c);
                WriteCurrentOutput(x == kMissingValue ? std::string(kMissingText) : Number("%lg", x));
                WriteCurrentOutput(c + 1 < model->columns ? "\t" : "\n");
            }
    });
}

int GraphWriteTempData(const std::string& path)
{
    // Needs the model to be set, which SendGraphToPackage checks before it gets here.
    const GraphModel* model = gExportGraphModel;
    int longest = 0;
    for (const auto& s : model->series) longest = std::max(longest, s->count);
    return WriteTextFile(path, [&] {
        for (int i = 0; i < longest; ++i) {
            std::string line;
            for (std::size_t k = 0; k < model->series.size(); ++k) {
                const GraphSeries& s = *model->series[k];
                // Each series takes two fields, with a tab between one series and the next. A
                // series that has run out adds just its inner tab, which keeps its two fields in
                // place but empty: with series of 3 and 2 points, the third line is x, y and two
                // empty fields.
                if (k > 0) line += '\t';
                if (i < s.count)
                    line += Number("%.5g", s.x[static_cast<std::size_t>(i)]) + "\t" +
                            Number("%.5g", s.y[static_cast<std::size_t>(i)]);
                else line += '\t';
            }
            WriteCurrentOutput(line + "\n");
        }
    });
}

int ScatterWriteTempData(const std::string& path)
{
    const ScatterModel* model = gExportScatterModel;
    int longest = 0;
    for (const auto& s : model->series) longest = std::max(longest, s->count);
    return WriteTextFile(path, [&] {
        for (int i = 0; i < longest; ++i) {
            std::string line;
            // Here each field ends with a tab, the last one of the line too, so a series takes two
            // tabs whether or not it has a point left.
            for (const auto& s : model->series) {
                if (i < s->count)
                    line += Number("%.5g", s->x[static_cast<std::size_t>(i)]) + "\t" +
                            Number("%.5g", s->y[static_cast<std::size_t>(i)]) + "\t";
                else line += "\t\t";
            }
            WriteCurrentOutput(line + "\n");
        }
    });
}

int BarChartWriteTempData(const std::string& path)
{
    BarChartModel* model = gExportBarModel;
    return WriteTextFile(path, [&] {
        for (int i = 0; i < model->count; ++i) {
            // The model's value function goes before its stored values. The position is computed
            // from the index: with firstX 10 and xStep 5, the third bar (i = 2) stands at 2 * 5 +
            // 10 = 20.
            const double value = model->value ? model->value(model, i) : model->values[static_cast<std::size_t>(i)];
            WriteCurrentOutput(Number("%lg", i * model->xStep + model->firstX) + "\t" + Number("%lg", value) + "\n");
        }
    });
}

int SurfaceWriteTempData(const std::string& path)
{
    // The grid's own size and ranges: the step and range fields may have
    // changed since it was sampled.
    const int xs = ResponseSurfaceHeld() ? gResponseSurfaceRows : 0, ys = gResponseSurfaceColumns;
    // Without a held surface xs is 0, and the text is written empty without touching the grid.
    return WriteTextFile(path, [&] {
        for (int j = 0; xs > 0 && j < ys; ++j)
            for (int i = 0; i < xs; ++i) {
                // The first index is the x position, the second the y position, and x changes
                // fastest: 2 by 3 points come out as (x0,y0), (x1,y0), (x0,y1) and so on.
                // QvaWriteSurfaceFile keeps the same order.
                const double z = gResponseSurface[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
                WriteCurrentOutput(Number("%lg", ResponseSurfaceX(i)) + "\t" + Number("%lg", ResponseSurfaceY(j)) +
                                   "\t" + Number("%lg", z) + "\n");
            }
    });
}

std::string MatrixMacro(MatrixModel* model, const std::string& dataPath)
{
    const std::string rows = Count(model->rows), columns = Count(model->columns);
    std::string m = "Dim dmat(" + rows + "," + columns + ");\n" + ReadLine(dataPath) +
                    "ss := MatrixDisplay(dmat,'NN Datasheet');\n" + DeleteLine(dataPath);
    m += "For I := 1 to " + rows + " do\n" + "For J := 1 to " + columns + " do\n" + "If dmat(I,J) = -9999.99 then\n" +
         "RollgridSetTextValue(ss,I,J,'');\n";
    if (model->valueLabel) {
        // valueLabel is asked with k = 0, 1, 2 and so on until it returns null, and puts the
        // labelled number in value. A label "yes" for 1 in the second column (c = 1) becomes a
        // loop that sets 'yes' in column 2 wherever dmat(I,2) = 1.
        for (int c = 0; c < model->columns; ++c) {
            double value = 0.0;
            for (int k = 0; const char* text = model->valueLabel(c, k, &value); ++k)
                m += "For I := 1 to " + rows + " do\n" + "If dmat(I," + Count(c + 1) + ") = " + Number("%g", value) +
                     " then\n" + "RollgridSetTextValue(ss,I," + Count(c + 1) + "," + Quoted(text) + ");\n";
        }
    }
    // Sheet columns count from 1. The name is cut first and stripped afterwards, so characters
    // that are dropped still count towards the 40.
    for (int c = 0; c < model->columns; ++c)
        m += "RollgridSetColumnName(ss," + Count(c + 1) + ",'" + Count(c + 1) + "'," +
             Quoted(Cut(MatrixExportColumnName(model, c))) + ");\n";
    // Measured on the stripped names, since those are what the script sends. 0 means no row has a
    // name to show, and both the width and the names are then left out.
    std::size_t longest = 0;
    for (int row = 0; row < model->rows; ++row)
        longest = std::max(longest, MacroQuotable(MatrixExportRowName(model, row)).size());
    if (longest > 0) {
        m += "RollgridSetRowNameWidth(ss," + Count(static_cast<long long>(longest)) + ");\n";
        for (int row = 0; row < model->rows; ++row) {
            const std::string name = MatrixExportRowName(model, row);
            if (!name.empty()) m += "RollgridSetRowName(ss," + Count(row + 1) + "," + Quoted(name) + ");\n";
        }
    }
    return m;
}

std::string GraphMacro(int route, const std::string& dataPath)
{
    GraphModel* model = gExportGraphModel;
    const auto& series = model->series;
    const long long count = static_cast<long long>(series.size());
    int longest = 0;
    for (const auto& s : series) longest = std::max(longest, s->count);
    const std::string title = ViewTitle(model);
    std::string m;
    if (route == 0) {
        const std::string n = Count(longest);
        m += ReadData(
            "Dim dmat(" + n + "," + Count(2 * count) + ");\n" + "Dim epoch(" + n + ");\n" + "Dim ycol(" + n + ");\n",
            dataPath);
        m += "MatrixGetColumn( dmat, 1, epoch );MatrixGetColumn( dmat, 2, ycol );\n";
    }
    // series[0] exists because SendGraphToPackage turns away a model without series. On route 0
    // the count is the series' own, so the empty fields below a short series are left out; on
    // route 1 NCases takes them in, and the data file holds the missing value there.
    m += NewGraphCall("LINEPLOT", title, model->xLabel, model->yLabel, route == 0 ? Count(series[0]->count) : "NCases",
                      route);
    m += "GraphSetPlotName(handle,1," + Quoted(series[0]->name) + ",'');\n";
    // Series s, counted from 1, has its x in column 2s-1 and its y in 2s: the third uses 5 and 6,
    // or v5 and v6 of the data file. epoch and ycol are reused for each series on route 0, so the
    // MatrixGetColumn lines must stay ahead of their GraphAddPlot.
    for (long long s = 2; s <= count; ++s) {
        const GraphSeries& g = *series[static_cast<std::size_t>(s - 1)];
        if (route == 0)
            m += "MatrixGetColumn( dmat, " + Count(2 * s - 1) + ", epoch );\n" + "MatrixGetColumn( dmat, " +
                 Count(2 * s) + ", ycol );\n" + "GraphAddPlot( handle, LINEPLOT, " + Quoted(g.name) + ", " +
                 Count(g.count) + ", epoch, ycol );\n";
        else
            m += "GraphAddPlot( handle, LINEPLOT, " + Quoted(g.name) + ", NCases, v" + Count(2 * s - 1) + ", v" +
                 Count(2 * s) + " );\n";
    }
    // The scaling is worked out from the model and not from the columns sent, so both routes get
    // the same axes.
    double xMin, xMax, yMin, yMax;
    GraphGetDataRange(model, &xMin, &xMax, &yMin, &yMax);
    AxisRange(xMin, xMax, model->xFromZero);
    AxisRange(yMin, yMax, model->yFromZero);
    m += "GraphSetScaling(handle,AX_X,SCALING_MANUAL," + Number("%lg", xMin) + "," + Number("%lg", xMax) + "," +
         Number("%lg", GraphXTickStep(model)) + ");\n";
    m += "GraphSetScaling(handle,AX_Y,SCALING_MANUAL," + Number("%lg", yMin) + "," + Number("%lg", yMax) + "," +
         Number("%lg", GraphYTickStep(model)) + ");\n";
    return m;
}

std::string ScatterMacro(int route, const std::string& dataPath)
{
    ScatterModel* model = gExportScatterModel;
    const auto& series = model->series;
    const long long count = static_cast<long long>(series.size());
    long long points = 0;
    for (const auto& s : series) points += s->count;
    const std::string title = ViewTitle(model);
    const std::string xName = model->xLabelFn ? model->xLabelFn() : "";
    const std::string yName = model->yLabelFn ? model->yLabelFn() : "";
    std::string m;
    if (route == 0) {
        const std::string t = Count(points);
        m += ReadData(
            "Dim dmat(" + t + "," + Count(2 * count) + ");\n" + "Dim epoch(" + t + ");\n" + "Dim ycol(" + t + ");\n",
            dataPath);
        m += "MatrixGetColumn( dmat, 1, epoch );MatrixGetColumn( dmat, 2, ycol );\n";
    }
    m += NewGraphCall("SCATTERPLOT", title, yName, xName, route == 0 ? Count(series[0]->count) : "NCases", route);
    m += "GraphSetPlotName(handle,1," + Quoted(series[0]->name) + ",'');\n";
    // The layouts differ by route. The text has an x and a y column for each series, while the
    // data file has one shared x in v1 and a y variable per series: series 2 is in columns 3 and
    // 4, but in v1 and v3.
    for (long long s = 2; s <= count; ++s) {
        const ScatterSeries& g = *series[static_cast<std::size_t>(s - 1)];
        if (route == 0)
            m += "MatrixGetColumn( dmat, " + Count(2 * s - 1) + ", epoch );" + "MatrixGetColumn( dmat, " +
                 Count(2 * s) + ", ycol );" + "GraphAddPlot( handle, SCATTERPLOT, " + Quoted(g.name) + ", " +
                 Count(g.count) + ", epoch, ycol );\n";
        else m += "GraphAddPlot( handle, SCATTERPLOT, " + Quoted(g.name) + ", NCases, v1, v" + Count(s + 1) + " );\n";
    }
    return m;
}

std::string BarChartMacro(int route, const std::string& dataPath)
{
    BarChartModel* model = gExportBarModel;
    const std::string n = Count(model->count);
    const std::string title = ViewTitle(model);
    std::string m;
    if (route == 0) {
        m += ReadData("Dim dmat(" + n + ",2);\n" + "Dim epoch(" + n + ");\n" + "Dim ycol(" + n + ");\n", dataPath);
        m += "MatrixGetColumn( dmat, 1, epoch );MatrixGetColumn( dmat, 2, ycol );";
    }
    // n holds on both routes, because QvaWriteBarChartFile also writes model->count cases.
    m += NewGraphCall("BARPLOT", title, model->xLabel, model->yLabel, n, route);
    // The bar width is what the gap leaves of a step: a gapRatio of 0.2 and an xStep of 5 give 0.8
    // * 5 = 4.
    m += "GraphSetPlot2DLayout(handle, 1, BARPLOT, ?DataLabels, BAR_COLUMNS, " +
         Number("%lg", (1.0 - model->gapRatio) * model->xStep) + ", ?DevLevel,False);\n";
    return m;
}

std::string SurfaceMacro(int route, const std::string& dataPath)
{
    // One factor is widened first, so the product is not computed in int.
    const std::string n = Count(static_cast<long long>(gResponseSurfaceRows) * gResponseSurfaceColumns);
    std::string title;
    if (gSurfaceTitleFunction) gSurfaceTitleFunction(title);
    else title = MsgText(458);
    std::string m;
    if (route == 0) {
        m += ReadData("Dim dmat(" + n + ",3);\n" + "Dim xaxis(" + n + ");\n" + "Dim yaxis(" + n + ");\n" +
                          "Dim zaxis(" + n + ");\n",
                      dataPath);
        m += "MatrixGetColumn( dmat, 1, xaxis );MatrixGetColumn( dmat, 2, yaxis );MatrixGetColumn( dmat, 3, zaxis );";
    }
    m += "handle:=NewSurface( FIT_LEASTSQUARES_3D, UNUSED$, " + Quoted(title) + ",\n" + Quoted(SurfaceAxisName(0)) +
         ", " + Quoted(SurfaceAxisName(1)) + ", " + Quoted(SurfaceAxisName(2)) + ", " + n +
         (route == 0 ? ", xaxis, yaxis, zaxis );\n" : ", v1, v2, v3 );\n");
    return m;
}

void SendMatrixToPackage(MatrixModel* model)
{
    if (!model) return;
    WaitCursor wait;
    // The writers and the macro builder read the matrix from here, so it must be set before Send;
    // it is not put back afterwards.
    gExportMatrixControl = model;
    Send({"mat", 378, [](const std::string& p) { return QvaWriteTempData(gExportMatrixControl, p); },
          QvaWriteMatrixFile, [](int, const std::string& data) { return MatrixMacro(gExportMatrixControl, data); },
          false});
}

void SendGraphToPackage()
{
    // Ends without a message. The test for an empty model is needed because GraphMacro reads
    // series[0].
    if (!gExportGraphModel || gExportGraphModel->series.empty()) return;
    WaitCursor wait;
    Send({"gra", 379, GraphWriteTempData, QvaWriteGraphFile, GraphMacro});
}

void SendScatterToPackage()
{
    if (!gExportScatterModel || gExportScatterModel->series.empty()) return;
    WaitCursor wait;
    Send({"sca", 380, ScatterWriteTempData, QvaWriteScatterFile, ScatterMacro});
}

void SendBarChartToPackage()
{
    if (!gExportBarModel || gExportBarModel->count < 1) return;
    WaitCursor wait;
    Send({"bar", 381, BarChartWriteTempData, QvaWriteBarChartFile, BarChartMacro});
}

void SendSurfaceToPackage()
{
    WaitCursor wait;
    // Tested before Send, so that the package is not launched when there is nothing to show.
    if (!ResponseSurfaceHeld()) {
        ShowErrorMsg(187);
        return;
    }
    Send({"sur", 382, SurfaceWriteTempData, QvaWriteSurfaceFile, SurfaceMacro});
}
