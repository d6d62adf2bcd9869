/*
 * Runs the command that saves the current network as C source. The save dialog supplies the name,
 * CodegenSetFileName derives the output file and name prefix from it, and only then can
 * GenerateNetworkCode write.
 */
#include "files/codegen_command.h"

#include <string>

#include "engine/hooks.h"
#include "engine/parameter_records.h"
#include "files/codegen.h"
#include "files/document_dialog.h"
#include "files/netbank_manage.h"
#include "files/pattern_commands.h"

namespace {

// The list the dialog offers; the last character separates the entries.
const std::string kCodeFilters = "C Source file (*.c)|*.c|C++ Source file (*.cpp)|*.cpp|";

} // namespace

int CodegenFile(KaParameter*)
{
    gEngineHooks.closeCommand();
    DocumentDialog d;
    d.parameter = "codegen_file";
    d.filters = &kCodeFilters;
    d.filterIndex = 1;
    d.kind = kDocCode;
    d.defaultExtension = "c";
    // Pattern base name "iris" with netbank number 3 proposes "iris3".
    d.fileName = gPatternBaseName + std::to_string(gNetbankCurrent);
    if (!ShowDocumentSaveDialog(d)) return 0;
    CodegenSetFileName(d.fileName);
    GenerateNetworkCode();
    gEngineHooks.refreshControls();
    return 0;
}
