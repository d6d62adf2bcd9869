#pragma once
// The long-variable-name panel the statistics-package import and export show
// before they shorten names or drop value labels. While no window exists the
// panel's question goes to the message sink as an OK/Cancel question, with
// the panel's caption and its four lines.

// Storage of the switch "badnom_display": 1 = the import and export show the panel.
extern int gBadNomDisplay;

// 1 when the user goes on (OK), 0 when cancelled. The lines are messages
// 2012-2015, 2016-2019, 2020-2023 and 2024-2027.
int LongVarAskImport();
int LongVarAskImport2();
int LongVarAskExport();
int LongVarAskExport2();
