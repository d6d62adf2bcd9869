/*
 * Builds the platform's file dialog from a DocumentDialog, shows it and writes the choice back
 * into the same struct. Opening and saving share ShowDialog, which differs between them in the
 * start folder, the must-exist flag and the extra filter of every kind. ConfirmReplace is a
 * separate step that the caller runs after a save dialog, on the path it left in fileName.
 */
#include "documents/document_dialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "gui/kag_parameter.h"
#include "platform/dialogs/file_dialog.h"
#include "views/control_records.h"

namespace {

std::vector<std::string> SplitPatterns(const std::string& patterns)
{
    std::vector<std::string> out;
    std::string one;
    // The added ";" closes the last pattern; blanks and empty parts drop out, so "*.c; *.h;" gives
    // "*.c" and "*.h".
    for (char c : patterns + ";") {
        if (c != ';') {
            if (c != ' ') one += c;
            continue;
        }
        if (!one.empty()) out.push_back(one);
        one.clear();
    }
    return out;
}

// Every pattern of the filters once, in order, joined by ";".
std::string JoinedPatterns(const std::vector<plat::FileFilter>& filters)
{
    std::vector<std::string> all;
    for (const plat::FileFilter& f : filters)
        for (const std::string& p : SplitPatterns(f.patterns))
            if (std::find(all.begin(), all.end(), p) == all.end()) all.push_back(p);
    std::string joined;
    for (const std::string& p : all) joined += (joined.empty() ? "" : ";") + p;
    return joined;
}

int ShowDialog(DocumentDialog& d, bool save)
{
    plat::FileDialog dialog;
    if (const KagParameter* record = KagFindParameter(d.parameter)) dialog.title = record->windowCaption;
    if (d.filters) dialog.filters = plat::parse_filter_list(*d.filters);
    const bool allKinds = !save && d.allKindsMessage && d.filters;
    if (allKinds)
        dialog.filters.insert(dialog.filters.begin(), {AllKindsFilterText(MsgText(d.allKindsMessage), *d.filters),
                                                       JoinedPatterns(dialog.filters)});
    // The inserted first filter moves the others up by one: the caller's 0 becomes 1 here, and the
    // way back below subtracts it again.
    dialog.filter_index = allKinds ? d.filterIndex + 1 : d.filterIndex;
    dialog.default_extension = d.defaultExtension;
    dialog.initial_folder = save ? DocumentSaveStartFolder(d.kind) : DocumentStartFolder(d.kind);
    dialog.file_name = d.fileName;
    dialog.flags = plat::file_path_must_exist | (save ? 0u : plat::file_must_exist);
    const bool chosen = save ? plat::save_file_dialog(dialog) : plat::open_file_dialog(dialog);
    KagRefreshAllControls();
    // A cancelled dialog leaves the caller's index and name untouched and remembers no folder.
    if (!chosen) return 0;
    d.filterIndex = allKinds ? dialog.filter_index - 1 : dialog.filter_index;
    d.fileName = dialog.file_name;
    RememberDocumentFolder(d.kind, d.fileName);
    return 1;
}

}  // namespace

int ShowDocumentOpenDialog(DocumentDialog& d) { return ShowDialog(d, false); }
int ShowDocumentSaveDialog(DocumentDialog& d) { return ShowDialog(d, true); }

std::string NameWithoutExtension(const std::string& name)
{
    // Counts characters and does not look for a point: "iris.net" gives "iris", while "ab.c", with
    // exactly 4, gives an empty proposal.
    return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

std::string AllKindsFilterText(const std::string& description, const std::string& filterList)
{
    return description + " (" + JoinedPatterns(plat::parse_filter_list(filterList)) + ")";
}

bool ConfirmReplace(const DocumentDialog& d)
{
    struct stat info {};
    // A failing stat is taken as no such file, so no question is asked.
    if (::stat(d.fileName.c_str(), &info) != 0) return true;
    const KagParameter* record = KagFindParameter(d.parameter);
    const std::string caption = record ? record->windowCaption : std::string();
    return gEngineHooks.askOkCancel(caption.c_str(), MsgText(437)) == 3;
}
