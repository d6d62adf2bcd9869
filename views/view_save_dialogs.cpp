// The save-as dialogs of the views and the actions of their tool buttons:
// each offers the file types its view writes, and the chosen one picks the
// writer (the statistics package's data file, plain text, or the view's
// picture as a Windows or enhanced metafile for a view that draws one).
#include "platform/dialogs/file_dialog.h"

#include <cctype>
#include <cstddef>

#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "files/document_folders.h"
#include "platform/window.h"
#include "views/bar_chart.h"
#include "views/canvas_view.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/graph_view.h"
#include "views/matrix_model.h"
#include "views/matrix_view.h"
#include "views/qva_send_views.h"
#include "views/qva_view_files.h"
#include "views/scatter_view.h"
#include "views/shell_window.h"
#include "views/view_export.h"
#include "views/view_host.h"
#include "views/view_settings.h"

namespace {

// The window a view's dialog belongs to: the one holding the view's frame.
plat::Window OwnerOf(plat::Window frame)
{
    // Falls back in steps: the frame's parent, then the frame itself, then the main window when
    // there is no frame.
    const plat::Window parent = plat::get_parent(frame);
    return parent ? parent : frame ? frame : gMainWindow;
}

// Runs the writer with the kind's file-name global set to the chosen file.
template <class Write>
int WriteAs(std::string& global, const std::string& path, Write write)
{
    // The writers take no path argument, so the global has to be set before the call. It keeps the
    // chosen name afterwards.
    global = path;
    return write();
}

}  // namespace

// Returns true with path and index set, or false after the cancel message with both left as they
// were. The index is the type to write, which the typed extension can make differ from the filter
// picked.
bool AskSaveName(plat::Window frame, int titleMessage, int cancelMessage, SaveOffer offered, std::string& path,
                 int& index)
{
    plat::FileDialog d;
    d.owner = OwnerOf(frame);
    d.title = MsgText(titleMessage);
    d.filters = plat::parse_filter_list(gSaveFilters);
    // The offer doubles as a count: only its first filters are kept, which relies on the filter
    // list being in the order of the type numbers.
    if (d.filters.size() > static_cast<std::size_t>(offered)) d.filters.resize(static_cast<std::size_t>(offered));
    d.filter_index = 1;
    d.default_extension = SaveFilterExtension(1);
    d.initial_folder = DocumentStartFolder(kDocViews);
    // a save names a new file as readily as an old one
    d.flags = plat::file_path_must_exist;
    const bool chosen = plat::save_file_dialog(d);
    // Runs after a cancel as well as after a choice, and before any message is shown.
    gViewHost.refreshControls();
    if (!chosen || d.file_name.empty()) {
        ShowInfoMsg(cancelMessage);
        return false;
    }
    path = d.file_name;
    index = SaveTypeOfName(path, offered, d.filter_index);
    RememberDocumentFolder(kDocViews, path);
    return true;
}

const char* SaveFilterExtension(int index)
{
    switch (index) {
    case kDataFile: return "QVA";
    case kPlainText: return "TXT";
    case kWindowsMetafile: return "WMF";
    case kEnhancedMetafile: return "EMF";
    case kPngPicture: return "PNG";
    case kSvgPicture: return "SVG";
    default: return "";
    }
}

// Maps a type to the kind SavePictureOf expects: kWindowsMetafile gives 0 and the following types
// count up from there, so their order must match the kinds. Data and text give -1.
int PictureKindOf(int type) { return type >= kWindowsMetafile && type <= kSvgPicture ? type - kWindowsMetafile : -1; }

// A known extension in the name wins over the filter. Without one, or with one outside the offer,
// the filter decides.
int SaveTypeOfName(const std::string& path, SaveOffer offered, int filterIndex)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: in "run.d/plot" the dot is at 3 and the
    // slash at 5, so the name has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return filterIndex;
    std::string ext = path.substr(dot + 1);
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (int type = kDataFile; type <= offered; ++type)
        if (ext == SaveFilterExtension(type)) return type;
    return filterIndex;
}

// Without a matrix to export it returns 0 before any dialog opens. Any type other than the data
// file is written as text, since no pictures are offered.
int MatrixSaveAs()
{
    MatrixModel* model = gExportMatrixControl;
    if (!model) return 0;
    std::string path;
    int index = 0;
    if (!AskSaveName(MatrixFrameWindow(gMatrixFocusControl), 383, 384, kDataOnly, path, index)) return 0;
    if (index == kDataFile) return QvaWriteMatrixFile(path);
    return WriteAs(gMatrixTextFileName, path, [] { return SaveMatrixDataCommand(0); });
}

int GraphSaveAs()
{
    // Taken before the dialog opens, so the picture drawn is of the record the dialog was opened
    // for, even if the global changes meanwhile.
    KagParameter* control = gLastClickedRecord;
    std::string path;
    int index = 0;
    if (!AskSaveName(GraphFrameWindow(control), 386, 349, kDataAndPictures, path, index)) return 0;
    if (index == kDataFile) return QvaWriteGraphFile(path);
    // Pictures are sorted out before the text writer, which is the fallback for whatever type
    // remains.
    if (PictureKindOf(index) >= 0) return GraphSaveMetafile(control, path, PictureKindOf(index));
    return WriteAs(gGraphTextFileName, path, [] { return SaveGraphDataCommand(0); });
}

int BarChartSaveAs()
{
    std::string path;
    int index = 0;
    KagParameter* control = gLastClickedRecord;
    if (!AskSaveName(BarChartFrameWindow(control), 368, 369, kDataAndPictures, path, index)) return 0;
    if (index == kDataFile) return QvaWriteBarChartFile(path);
    if (PictureKindOf(index) >= 0) return BarChartSaveMetafile(control, path, PictureKindOf(index));
    return WriteAs(gBarChartTextFileName, path, [] { return SaveBarChartDataCommand(0); });
}

// Differs from the graph and bar chart in its dialog's owner, which is found from the main window
// instead of a frame of its own.
int ScatterSaveAs()
{
    std::string path;
    int index = 0;
    KagParameter* control = gLastClickedRecord;
    if (!AskSaveName(gMainWindow, 370, 371, kDataAndPictures, path, index)) return 0;
    if (index == kDataFile) return QvaWriteScatterFile(path);
    if (PictureKindOf(index) >= 0) return ScatterSaveMetafile(control, path, PictureKindOf(index));
    return WriteAs(gScatterTextFileName, path, [] { return SaveScatterDataCommand(0); });
}

void MatrixSaveAction(KagParameter*) { MatrixSaveAs(); }
void MatrixSendAction(KagParameter*) { SendMatrixToPackage(gExportMatrixControl); }

void GraphCopyAction(KagParameter* record) { GraphCopyToClipboard(record); }
// Tests for data first, so no dialog opens when there is nothing to export; sending makes the same
// test.
void GraphSaveAction(KagParameter*)
{
    if (GraphHasExportData()) GraphSaveAs();
}
void GraphSendAction(KagParameter*)
{
    if (GraphHasExportData()) SendGraphToPackage();
}

void BarChartCopyAction(KagParameter* record) { BarChartCopyToClipboard(record); }
void BarChartSaveAction(KagParameter*) { BarChartSaveAs(); }
void BarChartSendAction(KagParameter*) { SendBarChartToPackage(); }

void ScatterCopyAction(KagParameter* record) { ScatterCopyToClipboard(record); }
void ScatterSaveAction(KagParameter*)
{
    if (ScatterHasExportData()) ScatterSaveAs();
}
void ScatterSendAction(KagParameter*)
{
    if (ScatterHasExportData()) SendScatterToPackage();
}
void CanvasCopyAction(KagParameter* record) { CanvasCopyToClipboard(record); }
