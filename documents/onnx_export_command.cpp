#include "documents/onnx_export_command.h"

#include <string>

#include "documents/document_dialog.h"
#include "documents/netbank_manage.h"
#include "documents/pattern_commands.h"
#include "engine/core/messages.h"
#include "engine/network/network.h"
#include "files/onnx_export.h"
#include "gui/kag_parameter.h"
#include "platform/dialogs/file_dialog.h"

namespace {

// The dialog's filter list, "ONNX model (*.onnx)|*.onnx|".
constexpr int kMsgOnnxFilters = 4388;

// The chosen name, with ".onnx" when the file's own name (its folders aside)
// has no extension.
std::string WithExtension(const std::string& chosen)
{
    const std::string title = plat::file_title_of(chosen);
    if (!title.empty() && title.find('.') >= title.size() - 1) return chosen + ".onnx";
    return chosen;
}

}  // namespace

int OnnxExportFile(KaParameter*)
{
    const std::string filters = MsgText(kMsgOnnxFilters);
    DocumentDialog d;
    d.parameter = "file_export_onnx";
    d.filters = &filters;
    d.filterIndex = 1;
    d.kind = kDocCode;
    d.defaultExtension = "onnx";
    d.fileName = gPatternBaseName + std::to_string(gNetbankCurrent);
    if (!ShowDocumentSaveDialog(d)) return 0;
    OnnxExportNetwork(gCurrentNetwork.get(), WithExtension(d.fileName));
    KagRefreshAllControls();
    return 0;
}
