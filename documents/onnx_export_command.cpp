#include "documents/onnx_export_command.h"

#include <string>

#include "documents/document_dialog.h"
#include "documents/netbank_manage.h"
#include "documents/pattern_commands.h"
#include "engine/core/messages.h"
#include "engine/network/network.h"
#include "files/onnx_export.h"
#include "gui/kag_parameter.h"

namespace {

// The dialog's filter list, "ONNX model (*.onnx)|*.onnx|".
constexpr int kMsgOnnxFilters = 4388;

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
    // the dialog gives a name typed without an extension the filter's ".onnx"
    OnnxExportNetwork(gCurrentNetwork.get(), d.fileName);
    KagRefreshAllControls();
    return 0;
}
