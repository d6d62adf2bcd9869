#pragma once
// Which cases of the current pattern set the time-series lead ignored itself,
// so that a later lead returns those, and only those, to training. The marks
// follow the cases through insertions, deletions and reorders; they belong
// to one set and are dropped when another set is marked or they no longer
// fit the set's cases.
#include <vector>

#include "engine/pattern_set.h"

using LeadMarks = std::vector<char>;

// Keeps the marks in step with an insertion or a deletion of cases.
void LeadMarksInsert(const PatternSet& set, int position, int n);
void LeadMarksErase(const PatternSet& set, int position, int n);
// The marks after a reorder (order[i] = old case of position i); with
// codesMove false they stay with the positions. Throws std::bad_alloc.
LeadMarks LeadMarksPermuted(const PatternSet& set, const std::vector<int>& order, bool codesMove);
void LeadMarksReplace(const PatternSet& set, LeadMarks marks);
// Calls back(c) for every marked case that is still ignored, then forgets
// every mark.
template <class F>
void LeadMarksRestore(const PatternSet& set, F&& back);
// Marks case c as ignored by the lead (of this set from now on).
void LeadMarksSet(const PatternSet& set, int c);

// The marks of the set, or null when none belong to it.
LeadMarks* LeadMarksOf(const PatternSet& set);
void LeadMarksClear();

template <class F>
void LeadMarksRestore(const PatternSet& set, F&& back)
{
    if (LeadMarks* marks = LeadMarksOf(set)) {
        for (int c = 0; c < set.cases; ++c)
            if ((*marks)[c] && set.subsetCodes[c] == kSubsetIgnored) back(c);
    }
    LeadMarksClear();
}

// The pattern-window side of the operations: refreshes the matrix bound to
// "pattern_matrix", first giving its model `columns` columns unless that is
// negative; and copies the subset counts into the count fields.
void PatRefreshPatternMatrix(int columns);
void PatCopyCountFields(const PatternSet& set);
