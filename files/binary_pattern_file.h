#pragma once
// The binary pattern file: a pattern set with every value kept exactly (a
// header block of counts, the case rows, the roles, subsets, names and
// nominal values). The header text and the variables' exchange records are
// not stored.
#include <string>

#include "engine/cases/pattern_set.h"

// Writes the set to fileName. The old file is replaced only once every item
// has been written and the file closed; after any failure it stays as it
// was. Returns 1, or 0 without a message (also for a null set); the calling
// command reports.
int PatWriteBinary(const PatternSet* set, const std::string& fileName);

// Fills the caller's empty set from the file named by gPatternFilePath.
// Returns 1, or 0 after message 143 (cannot open), 44 (not a binary pattern
// file), 333 (short or damaged: counts that the file cannot hold, roles,
// subsets or header counts that disagree) or 20; the set is then emptied
// again, so nothing half-read is left in it.
int PatReadBinary(PatternSet& set);
