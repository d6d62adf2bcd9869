/*
 * Keeps one mark per case for a single pattern set, known by its address. The other functions
 * reach the marks through LeadMarksOf, which answers null once the set's case count differs from
 * the number of marks. Insertions and erasures must therefore be reported here before set.cases
 * changes.
 */
#include "engine/lead_marks.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

const PatternSet* gLeadMarkSet = nullptr;
LeadMarks gLeadMarks;

} // namespace

LeadMarks* LeadMarksOf(const PatternSet& set)
{
    if (gLeadMarkSet != &set || static_cast<int>(gLeadMarks.size()) != set.cases) return nullptr;
    return &gLeadMarks;
}

void LeadMarksClear()
{
    gLeadMarkSet = nullptr;
    // The swap frees the memory, which clear() would keep.
    LeadMarks().swap(gLeadMarks);
}

void LeadMarksSet(const PatternSet& set, int c)
{
    if (!LeadMarksOf(set)) {
        LeadMarksClear();
        gLeadMarks.assign(static_cast<std::size_t>(set.cases), 0);
        // Set last: if assign throws, the marks belong to no set.
        gLeadMarkSet = &set;
    }
    gLeadMarks[c] = 1;
}

void LeadMarksInsert(const PatternSet& set, int position, int n)
{
    LeadMarks* marks = LeadMarksOf(set);
    if (!marks) return;
    try {
        marks->insert(marks->begin() + position, n, 0);
    } catch (const std::bad_alloc&) {
        LeadMarksClear();  // the cases move on regardless; only the memory of the lead is lost
    }
}

void LeadMarksErase(const PatternSet& set, int position, int n)
{
    if (LeadMarks* marks = LeadMarksOf(set)) marks->erase(marks->begin() + position, marks->begin() + position + n);
}

LeadMarks LeadMarksPermuted(const PatternSet& set, const std::vector<int>& order, bool codesMove)
{
    const LeadMarks* marks = LeadMarksOf(set);
    if (!marks || !codesMove) return marks ? *marks : LeadMarks();
    LeadMarks moved(order.size());
    // Marks {1,0,0} with order {2,0,1} become {0,1,0}.
    for (std::size_t i = 0; i < order.size(); ++i) moved[i] = (*marks)[order[i]];
    return moved;
}

void LeadMarksReplace(const PatternSet& set, LeadMarks marks)
{
    if (!LeadMarksOf(set)) return;
    gLeadMarks = std::move(marks);
}
