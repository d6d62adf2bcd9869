/*
 * Asks for a path and writes the current network there as C or C++ source; the name is passed on
 * and the code generated only after both the dialog and the replace question were agreed to.
 */
#include "documents/codegen_command.h"

#include <string>

#include "documents/document_dialog.h"
#include "documents/netbank_manage.h"
#include "documents/pattern_commands.h"
#include "files/codegen.h"
#include "gui/kag_parameter.h"
#include "views/control_records.h"

namespace {

// The list the dialog offers; the last character separates the entries.
const std::string kCodeFilters = "C Source file (*.c)|*.c|C++ Source file (*.cpp)|*.cpp|";

}  // namespace

int CodegenFile(KaParameter*)
{
    KagCloseCommand();
    DocumentDialog d;
    d.parameter = "codegen_file";
    d.filters = &kCodeFilters;
    d.filterIndex = 1;
    d.kind = kDocCode;
    d.defaultExtension = "c";
    // Base name "iris" with entry 3 proposes "iris3".
    d.fileName = gPatternBaseName + std::to_string(gNetbankCurrent);
    if (!ShowDocumentSaveDialog(d) || !ConfirmReplace(d)) return 0;
    CodegenSetFileName(d.fileName);
    GenerateNetworkCode();
    KagRefreshAllControls();
    return 0;
}
