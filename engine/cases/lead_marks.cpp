/*
 * Keeps one mark per case inside the pattern set and takes a vector whose length differs from the
 * case count as no marks at all.
 */
#include "engine/cases/lead_marks.h"

#include <new>
#include <utility>

LeadMarks* LeadMarksOf(PatternSet& set)
{
    if (static_cast<int>(set.leadMarks.size()) != set.cases) return nullptr;
    return &set.leadMarks;
}

void LeadMarksClear(PatternSet& set) { LeadMarks().swap(set.leadMarks); }

void LeadMarksSet(PatternSet& set, int c)
{
    // Marks that do not fit are replaced by zeros, so none lands on a wrong case.
    if (!LeadMarksOf(set)) set.leadMarks.assign(static_cast<std::size_t>(set.cases), 0);
    set.leadMarks[c] = 1;
}

void LeadMarksInsert(PatternSet& set, int position, int n)
{
    // Fit is judged by the old case count, so this must run before set.cases grows.
    LeadMarks* marks = LeadMarksOf(set);
    if (!marks) return;
    try {
        marks->insert(marks->begin() + position, n, 0);
    } catch (const std::bad_alloc&) {
        LeadMarksClear(set);  // the cases move on regardless; only the memory of the lead is lost
    }
}

void LeadMarksErase(PatternSet& set, int position, int n)
{
    if (LeadMarks* marks = LeadMarksOf(set)) marks->erase(marks->begin() + position, marks->begin() + position + n);
}

LeadMarks LeadMarksPermuted(PatternSet& set, const std::vector<int>& order, bool codesMove)
{
    const LeadMarks* marks = LeadMarksOf(set);
    if (!marks || !codesMove) return marks ? *marks : LeadMarks();
    LeadMarks moved(order.size());
    // With order {2, 0, 1}, marks {1, 0, 0} become {0, 1, 0}: old case 0 now stands at position 1.
    for (std::size_t i = 0; i < order.size(); ++i) moved[i] = (*marks)[order[i]];
    return moved;
}

void LeadMarksReplace(PatternSet& set, LeadMarks marks)
{
    if (!LeadMarksOf(set)) return;
    set.leadMarks = std::move(marks);
}
