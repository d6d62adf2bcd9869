// The response surface as a text file, and the titles of the response
// surface and the response graph.
#include <cstdio>
#include <string>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "engine/messages.h"
#include "engine/net_types.h"
#include "engine/network.h"
#include "engine/report.h"
#include "files/document_texts.h"
#include "files/netbank_manage.h"
#include "files/pattern_commands.h"
#include "files/qva_send_views.h"
#include "files/qva_view_files.h"
#include "gui/kag_parameter.h"
#include "platform/dialogs/file_dialog.h"
#include "views/graph_model.h"
#include "views/view_export.h"
#include "views/view_settings.h"

namespace {

constexpr int kMsgSurfaceNoNetwork = 455;
constexpr int kMsgSurfaceOfVariable = 456;
constexpr int kMsgSurfaceOfUnit = 457;
constexpr int kMsgResponseGraphTitle = 449;
constexpr int kMsgSaveSurfaceTitle = 372;
constexpr int kMsgSaveSurfaceCancelled = 373;

// The result refers to one of two globals, so it follows later changes to them; take a copy if the
// old name must survive.
const std::string& PatternName() { return gPatternBaseName.empty() ? gUntitledText : gPatternBaseName; }

} // namespace

// Mode "w+" empties an existing file at once. A null path is reported like a failed open, with
// message 144.
void SurfaceWriteText(const char* path)
{
    std::FILE* file = path ? std::fopen(path, "w+") : nullptr;
    if (!file) {
        ShowErrorMsg(144);
        return;
    }
    bool written = true;
    // After the first failed write the && skips all later ones, so a failure is reported once, at
    // the end.
    auto put = [&](const std::string& text) { written = written && std::fputs(text.c_str(), file) >= 0; };
    if (gClipboardColumnExport.value < 2)
        put(SurfaceAxisName(0) + "\t" + SurfaceAxisName(1) + "\t" + SurfaceAxisName(2) + "\n");
    if (ResponseSurfaceHeld()) {
        char line[160];
        // x runs fastest: with 3 rows and 2 columns the lines go x0 y0, x1 y0, x2 y0, then x0 y1
        // and so on.
        for (int j = 0; j < gResponseSurfaceColumns; ++j)
            for (int i = 0; i < gResponseSurfaceRows; ++i) {
                // %lg keeps six significant digits, so 1234567 is written as 1.23457e+06.
                std::snprintf(line, sizeof line, "%lg\t%lg\t%lg\n", ResponseSurfaceX(i), ResponseSurfaceY(j),
                              gResponseSurface[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
                put(line);
            }
    }
    // fclose stands first in the test so that the file is closed even after a failed write;
    // buffered text may also fail only here.
    if (std::fclose(file) != 0 || !written) ShowErrorMsg(144);
}

void FormatResponseSurfaceTitle(std::string& text)
{
    const Network* net = gCurrentNetwork.get();
    if (!net) {
        text = MsgText(kMsgSurfaceNoNetwork);
        return;
    }
    const char* type = NetTypeDisplayName(gCurrentNetworkType);
    if (gResponseType.value == 0) {
        // Output names follow the input names, and gResponseOutput counts from 1: with 4 inputs,
        // output 2 has index 5. An index outside the list gives an empty name, hence "VAR2" below.
        const int v = net->io.inputs + gResponseOutput - 1;
        std::string name = v >= 0 && v < static_cast<int>(net->io.names.size()) ? net->io.names[static_cast<std::size_t>(v)] : "";
        if (name.empty()) name = "VAR" + std::to_string(gResponseOutput);
        text = MsgFormat(kMsgSurfaceOfVariable, {name.c_str(), gNetbankCurrent, type});
    } else {
        text = MsgFormat(kMsgSurfaceOfUnit, {gResponseLayer, gResponseOutput, gNetbankCurrent, type});
    }
}

void FormatResponseGraphTitle(GraphModel*, std::string& text)
{
    text = MsgFormat(kMsgResponseGraphTitle, {PatternName().c_str(), gNetbankCurrent, NetTypeDisplayName(gCurrentNetworkType)});
}

int SurfaceSaveAs()
{
    if (!ResponseSurfaceHeld()) return ShowErrorMsg(187), 0;
    plat::FileDialog dialog;
    dialog.title = MsgText(kMsgSaveSurfaceTitle);
    // The statistics package's data file first, then plain text.
    dialog.filters = plat::parse_filter_list(gQvaFileFilter);
    // Counted before the text filter is appended, because the count separates the two formats
    // below.
    const std::size_t dataFilters = dialog.filters.size();
    for (const plat::FileFilter& f : plat::parse_filter_list(gSaveFilters))
        if (f.patterns == "*.txt") dialog.filters.push_back(f);
    dialog.filter_index = 1;
    dialog.default_extension = "QVA";
    dialog.flags = plat::file_path_must_exist;
    const bool chosen = plat::save_file_dialog(dialog);
    // Runs before the result is tested, so a cancelled dialog refreshes the controls too.
    KagRefreshAllControls();
    if (!chosen) return ShowInfoMsg(kMsgSaveSurfaceCancelled), 0;
    // The chosen filter decides the format, not the typed extension. filter_index counts from 1:
    // with 2 data filters, 1 and 2 write the data file and 3 writes text.
    if (dialog.filter_index >= 1 && static_cast<std::size_t>(dialog.filter_index) <= dataFilters)
        return QvaWriteSurfaceFile(dialog.file_name);
    SurfaceWriteText(dialog.file_name.c_str());
    return 1;
}
