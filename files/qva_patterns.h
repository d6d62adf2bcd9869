#pragma once
// Pattern sets as the statistics package's data files: the subsets in an
// extra first variable "NNSET", the roles as a prefix of the long names, the
// nominal values as value labels, and the package's per-variable attributes
// kept in the set's VariableInfo so that they are written back unchanged.
#include <string>

#include "engine/cases/pattern_set.h"

// What the last import met: values without a label (the variable was kept
// numeric) and label values that were renumbered 1..n. The export asks
// before writing such a set back over the file it came from.
extern int gQvaUnlabelledValues;
extern int gQvaLabelsRenumbered;
// The data file the last import read ("" before any, and once the current
// pattern set is one not read from that file: the document commands clear it).
extern std::string gQvaImportedPath;

// Fills the caller's empty set from the data file gPatternFilePath. Returns
// 1, 0 after a message (143 unreadable, 183 damaged or a read failed, 20 out
// of memory), or the answer of the long-variable-name panel when values
// were left unlabelled or renumbered and "badnom_display" is on.
int QvaImportPatterns(PatternSet& set);

// Writes gCurrentPatternSet to the data file gPatternFilePath. Returns 1; 0
// when the user declined or after a message (217 cannot be created, 144 the
// file could not be written, the old one kept).
int QvaExportPatterns();
