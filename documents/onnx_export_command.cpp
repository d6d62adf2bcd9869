#include "documents/onnx_export_command.h"

#include <string>

#include "documents/document_dialog.h"
#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/network/network.h"
#include "files/onnx_export.h"
#include "gui/kag_parameter.h"

namespace {

// The dialog's filter list: the exact model, then the single-precision one.
constexpr int kMsgOnnxFilters = 4388;

// The name the dialog proposes: the pattern set's and the set's entry, as
// the C source's; without a pattern set, the network's own name, else
// "network" and its entry in the set.
std::string ProposedName()
{
    if (gCurrentPatternSet && !gPatternBaseName.empty()) return gPatternBaseName + std::to_string(gNetbankCurrent);
    if (!gNetworkName.empty()) return gNetworkName;
    return gNetbankCurrent > 0 ? "network" + std::to_string(gNetbankCurrent) : std::string("network");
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
    d.fileName = ProposedName();
    if (!ShowDocumentSaveDialog(d) || !ConfirmReplace(d)) return 0;
    // the dialog gives a name typed without an extension the filter's ".onnx"
    OnnxExportNetwork(gCurrentNetwork.get(), d.fileName,
                      d.filterIndex == 2 ? OnnxPrecision::kSingle : OnnxPrecision::kDouble);
    KagRefreshAllControls();
    return 0;
}
