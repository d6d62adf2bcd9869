#pragma once
// Which cases of a pattern set the time-series lead ignored itself, so that a
// later lead returns those, and only those, to training. The marks live in
// the set's own record and follow its cases through insertions, deletions
// and reorders; marks that no longer fit the set's cases count as none.
#include <vector>

#include "engine/cases/pattern_set.h"

using LeadMarks = std::vector<char>;

// Keeps the marks in step with an insertion or a deletion of cases.
void LeadMarksInsert(PatternSet& set, int position, int n);
void LeadMarksErase(PatternSet& set, int position, int n);
// The marks after a reorder (order[i] = old case of position i); with
// codesMove false they stay with the positions. Throws std::bad_alloc.
LeadMarks LeadMarksPermuted(PatternSet& set, const std::vector<int>& order, bool codesMove);
void LeadMarksReplace(PatternSet& set, LeadMarks marks);
// Calls back(c) for every marked case that is still ignored, then forgets
// every mark of the set.
template <class F>
void LeadMarksRestore(PatternSet& set, F&& back);
// Marks case c as ignored by the lead.
void LeadMarksSet(PatternSet& set, int c);

// The marks of the set, or null when it has none that fit its cases.
LeadMarks* LeadMarksOf(PatternSet& set);
void LeadMarksClear(PatternSet& set);

template <class F>
void LeadMarksRestore(PatternSet& set, F&& back)
{
    if (LeadMarks* marks = LeadMarksOf(set)) {
        for (int c = 0; c < set.cases; ++c)
            if ((*marks)[c] && set.subsetCodes[c] == kSubsetIgnored) back(c);
    }
    LeadMarksClear(set);
}

// Copies the subset counts into the count fields.
void PatCopyCountFields(const PatternSet& set);
