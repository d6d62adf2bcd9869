#pragma once
// The long-variable-name panel ":Long Var", which the statistics-package
// import and export show before they shorten names or drop value labels: a
// modal pop-up with up to six lines, OK, Cancel and a box that switches the
// panel off for the rest of the run. While no frame exists the question goes
// to the message sink as an OK/Cancel question with the panel's caption.
#include "engine/core/hooks.h"
#include "gui/kag_parameter.h"

// Storage of the panel's box "longvar_suppress": 1 = do not show it again.
extern int gLongVarSuppress;

// Shows the panel with the lines (each may be null) and waits for its
// answer in a nested message loop: 1 for OK, 0 for Cancel or the close box.
// *showAgain becomes 0 when the box was ticked.
int LongVarAsk(const char* const lines[6], int* showAgain, int helpTopic, int optionsButton, int messageWidth);

// 1 when the user goes on (OK), 0 when cancelled. The lines are messages
// 2012-2015, 2016-2019, 2020-2023 and 2024-2027.
// The panel with messages first to first + 3 as its lines (the engine's
// long-name question, engine/core/hooks.h).
int LongVarAskMessages(int first);
int LongVarAskImport();
int LongVarAskImport2();
int LongVarAskExport();
int LongVarAskExport2();

// Handlers of the panel's records.
int OnLongvarOk(KaParameter* row);
int OnLongvarCancel(KaParameter* row);
// Paints the lines into the canvas of "longvar_message".
int OnLongvarMessage(KaParameter* row);
