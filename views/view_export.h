#pragma once
// What leaves a view: the clipboard copies of the charts and canvases (text,
// bitmap and enhanced metafile), the pictures drawn by the views' own
// painters, the save-as dialogs with their writers, and the text exports.
// The view being exported is the one its frame placed in the export global
// (gExportGraphModel, gExportScatterModel, gExportBarModel,
// gExportMatrixControl) and gLastClickedRecord.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/handles.h"
#include "views/view_frame.h"

struct GraphModel;
struct GraphSeries;
struct ScatterModel;
struct BarChartModel;
struct MatrixModel;
struct KagParameter;

// The files the last text export of each kind was written to (set by the
// save-as dialogs just before the writer runs).
extern std::string gGraphTextFileName;
extern std::string gScatterTextFileName;
extern std::string gBarChartTextFileName;
extern std::string gMatrixTextFileName;

// ---- texts ----

// Sizes of the clipboard text's block by the charts' formulas, in bytes.
double GraphTextSize(const GraphModel* model);
double ScatterTextSize(const ScatterModel* model);
double BarChartTextSize(const BarChartModel* model);
// The clipboard texts: tab-separated, lines ended by CR LF (the bar chart
// without its x column: LF alone).
std::string GraphToText(const GraphModel* model);
// A series' name as its text heads its columns: with a note of how many
// points each of its points is the mean of, once they were merged.
std::string GraphSeriesTitle(const GraphSeries& series);
std::string ScatterToText(const ScatterModel* model);
std::string BarChartToText(BarChartModel* model);
// The text files' contents, with "\n" line ends; the file keeps them as
// CR LF.
std::string GraphWriteText(const GraphModel* model);
std::string ScatterWriteText(const ScatterModel* model);
std::string BarChartWriteText(BarChartModel* model);
std::string MatrixWriteText(MatrixModel* model);

// 1 when the chart has a series; otherwise message 130 (graph) or 132
// (scatter) and 0.
int GraphHasExportData();
int ScatterHasExportData();

// Write the export global's view as a text file named by its file-name
// global: atomically, every write and the close checked; message 43 after
// success, message 144 (the old file unchanged) otherwise. 1 or 0.
int SaveGraphDataCommand(int unused);
int SaveScatterDataCommand(int unused);
int SaveBarChartDataCommand(int unused);
int SaveMatrixDataCommand(int unused);
// What the exports of other views (the response surface's) build on: whether
// a text starts with a header line, one number in a printf format of one
// double, and the text that build() makes saved to the path as the views'
// own text files are (out of memory while building is message 20).
bool ExportHeaderLine();
std::string ExportNumber(const char* format, double value);
int SaveBuiltText(const std::string& path, const std::function<std::string()>& build);
// The kinds of file the views' save dialog offers, by filter index; the
// picture types in the order of the picture kinds (PictureKindOf).
enum SaveType {
    kDataFile = 1,
    kPlainText = 2,
    kWindowsMetafile = 3,
    kEnhancedMetafile = 4,
    kPngPicture = 5,
    kSvgPicture = 6
};
// The file types a view offers: the first two (data file and text), or all
// of them where the view draws a picture.
enum SaveOffer { kDataOnly = kPlainText, kDataAndPictures = kSvgPicture };
// The picture kind of a picture type (0 Windows metafile, 1 enhanced, 2 PNG,
// 3 SVG), or -1 for the data types.
int PictureKindOf(int type);
// The type a chosen name asks for: the offered type whose extension the
// name ends with (in any case), else the chosen filter's.
int SaveTypeOfName(const std::string& path, SaveOffer offered, int filterIndex);
// Shows the views' save dialog, owned by the window holding the frame, with
// the file types the view offers; the chosen path and its type (a typed
// known extension decides, else the filter), or false after the cancel
// message in the status line.
bool AskSaveName(plat::Window frame, int titleMessage, int cancelMessage, SaveOffer offered, std::string& path,
                 int& index);

// ---- pictures ----

// The frame of an enhanced metafile of w x h pixels, in hundredths of a
// millimetre, for a reference device of that size in millimetres and pixels
// (multiplied first, divided last).
plat::Rect EnhMetafileFrame(int width, int height, int horzSize, int vertSize, int horzRes, int vertRes);

// An off-screen white bitmap of w x h as gDrawDc; none after message 385.
// PictureEndBitmap frees the context; the bitmap is the caller's.
plat::Bitmap PictureBeginBitmap(int width, int height);
void PictureEndBitmap();
// A Windows metafile or enhanced metafile context as gDrawDc, recording to
// the file (empty: memory). 1, or 0 when it cannot be made. The ends answer
// the metafile's bytes, none when it could not be made or written.
int PictureBeginMetafile(int width, int height, const std::string& path);
std::optional<std::vector<unsigned char>> PictureEndMetafile();
int PictureBeginEnhMetafile(int width, int height, const std::string& path);
std::optional<std::vector<unsigned char>> PictureEndEnhMetafile();
int PictureBeginEnhMetafileFor(int width, int height, const std::string& path);
std::optional<std::vector<unsigned char>> PictureEndEnhMetafileFor();

// The bitmap's pixels onto the open clipboard; false when refused.
bool PutBitmapOnClipboard(plat::Bitmap bitmap);

// One picture of the chart onto the open clipboard (message 71 when it is
// refused, 385 or 213 when it cannot be made). 1 when put.
int GraphCopyBitmap(KagParameter* control);
int GraphCopyEnhMetafile(KagParameter* control);
int BarChartCopyBitmap(KagParameter* control);
int BarChartCopyEnhMetafile(KagParameter* control);
int ScatterCopyBitmap(KagParameter* control);
int ScatterCopyEnhMetafile(KagParameter* control);
// Text, bitmap and enhanced metafile of the chart to the clipboard: message
// 67 (graph), 69 (scatter) or 70 (bar chart) when there is nothing to copy,
// 58 when the text is too large, 20 without memory, 341 when the clipboard
// cannot be opened; a refused format does not stop the others. 1 when the
// clipboard took the text.
int GraphCopyToClipboard(KagParameter* control);
int ScatterCopyToClipboard(KagParameter* control);
int BarChartCopyToClipboard(KagParameter* control);
// Bitmap and enhanced metafile of a canvas drawn by its painter.
int CanvasCopyToClipboard(KagParameter* record);

// A view's picture drawn into a file: kind 0 Windows metafile, 1 enhanced,
// 2 PNG image, 3 SVG document (the painters and picture contexts of the
// clipboard's copies). 1 after message 43, or 0 after message 213.
int GraphSaveMetafile(KagParameter* control, const std::string& path, int kind);
int ScatterSaveMetafile(KagParameter* control, const std::string& path, int kind);
int BarChartSaveMetafile(KagParameter* control, const std::string& path, int kind);
int CanvasSaveMetafile(KagParameter* record, const std::string& path, int kind);

// ---- save-as dialogs ----

// The dialog's filter list from gSaveFilters (index 1 the statistics-package
// data file, 2 plain text, 3 Windows metafile, 4 enhanced metafile), and the
// extension each index gives a typed name.
const char* SaveFilterExtension(int index);
int MatrixSaveAs();
int GraphSaveAs();
int ScatterSaveAs();
int BarChartSaveAs();

// The actions behind the views' tool buttons and Ctrl keys.
void MatrixSaveAction(KagParameter* record);
void MatrixSendAction(KagParameter* record);
void GraphCopyAction(KagParameter* record);
void GraphSaveAction(KagParameter* record);
void GraphSendAction(KagParameter* record);
void BarChartCopyAction(KagParameter* record);
void BarChartSaveAction(KagParameter* record);
void BarChartSendAction(KagParameter* record);
void ScatterCopyAction(KagParameter* record);
void ScatterSaveAction(KagParameter* record);
void ScatterSendAction(KagParameter* record);
void CanvasCopyAction(KagParameter* record);

inline constexpr ViewExportActions kMatrixExportActions{nullptr, MatrixSaveAction, MatrixSendAction};
inline constexpr ViewExportActions kGraphExportActions{GraphCopyAction, GraphSaveAction, GraphSendAction};
inline constexpr ViewExportActions kBarChartExportActions{BarChartCopyAction, BarChartSaveAction, BarChartSendAction};
inline constexpr ViewExportActions kScatterExportActions{ScatterCopyAction, ScatterSaveAction, ScatterSendAction};
inline constexpr ViewExportActions kCanvasExportActions{CanvasCopyAction, nullptr, nullptr};
// The exports of each view kind, set to the defaults above.
extern ViewExportActions gMatrixExports;
extern ViewExportActions gGraphExports;
extern ViewExportActions gBarChartExports;
extern ViewExportActions gScatterExports;
extern ViewExportActions gCanvasExports;
