/*
 * Runs the system file dialogs for opening and saving documents. ShowDialog copies the request
 * into the dialog, and only a confirmed choice is copied back, so after a cancel the caller's
 * filter and name stand as they were.
 */
#include "files/document_dialog.h"

#include "gui/kag_parameter.h"
#include "platform/dialogs/file_dialog.h"

namespace {

int ShowDialog(DocumentDialog& d, bool save)
{
    plat::FileDialog dialog;
    if (const KagParameter* record = KagFindParameter(d.parameter)) dialog.title = record->windowCaption;
    if (d.filters) dialog.filters = plat::parse_filter_list(*d.filters);
    dialog.filter_index = d.filterIndex;
    dialog.default_extension = d.defaultExtension;
    dialog.file_name = d.fileName;
    // A save may name a new file, but its folder must exist.
    dialog.flags = plat::file_path_must_exist | (save ? 0u : plat::file_must_exist);
    const bool chosen = save ? plat::save_file_dialog(dialog) : plat::open_file_dialog(dialog);
    KagRefreshAllControls();
    if (!chosen) return 0;
    d.filterIndex = dialog.filter_index;
    d.fileName = dialog.file_name;
    return 1;
}

}  // namespace

int ShowDocumentOpenDialog(DocumentDialog& d) { return ShowDialog(d, false); }
int ShowDocumentSaveDialog(DocumentDialog& d) { return ShowDialog(d, true); }

std::string NameWithoutExtension(const std::string& name)
{
    // "data.txt" gives "data"; ".txt" gives an empty name.
    return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}
