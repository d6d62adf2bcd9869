/*
 * Fills the engine's hook record with the GUI's functions, so that engine code can report, ask and
 * draw through pointers.
 */
#include "gui/engine_hooks.h"

#include "engine/core/hooks.h"
#include "gui/kag_boxes.h"
#include "gui/kag_parameter.h"
#include "gui/live_training.h"
#include "gui/long_var_panel.h"
#include "gui/shell_globals.h"
#include "gui/status_bar.h"

void KagInstallEngineHooks()
{
    // A reference, not a copy: the assignments must reach the global record. Members not assigned
    // here keep what they had.
    EngineHooks& hooks = gEngineHooks;
    hooks.status = KagStatusMessage;
    hooks.errorBox = KagErrorBox;
    hooks.warningBox = KagWarningBox;
    hooks.stopBox = KagStopBox;
    hooks.informationBox = KagInformationBox;
    hooks.fatalBox = KagFatalBox;
    hooks.askYesNoCancel = AskYesNoCancel;
    hooks.askOkCancel = AskOkCancel;
    hooks.askLongNames = LongVarAskMessages;
    hooks.progressClear = StatusBarPaintEmpty;
    hooks.progressDraw = DrawProgressBlocks;
    hooks.readoutDraw = StatusBarDrawReadout;
    hooks.waitCursor = SetWaitCursor;
    hooks.epochReport = KagEpochReport;
}
