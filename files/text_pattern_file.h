#pragma once
// The text pattern file: a readable file of a pattern set's variables (role,
// name, nominal values) and its cases (subset, name, values). Both sides
// work on the file named by gPatternFilePath.
#include "engine/cases/pattern_set.h"

// Writes the set to gPatternFilePath. The old file is replaced only once the
// whole new file has been written and closed; until then, and after any
// failure, it stays as it was. Returns 1, or 0 after message 144 (0 without
// a message for a null set).
int PatWriteText(const PatternSet* set);

// Fills the caller's empty set from gPatternFilePath. Returns 1, or 0 after
// one message; the set is then emptied again (nothing half-read is left in
// it). The file is closed in every case.
int PatLoadTextFile(PatternSet& set);

// The body after the header line (current layout, or the older one when it
// starts with "no_inputs"); 1, or 0 after a message.
int PatReadText(PatternSet& set);
// The older layout, entered with its number of inputs already read.
int PatReadTextOld(PatternSet& set, int inputs);
// Takes the case marker in the line buffer (subset letter and name) for case
// c and counts the case in its subset; a line that is no marker stays in the
// buffer as the first line of the case's values.
void PatReadCaseMarker(PatternSet& set, int c);
