#pragma once
// Rankings over a network set's index: the replacement heuristics of the
// "least useful" when-full policy, the best, oldest and worst entries, and
// the sort by a column of the set's window. They read only the index; a
// verification error of exactly 0 means the network has none, and its
// training error then stands for it.
#include <vector>

#include "files/netbank_index.h"

// One candidate of the replacement heuristics.
struct NetbankCandidate {
    double complexity = 0.0;  // inputs x 1000 + hidden 1 + hidden 2
    double error = 0.0;       // verification error, or training error without one
    int entry = 0;            // the new network in the work slot has index count
    int dominated = 0;        // a simpler or equal record has a lower error
    int dominating = 0;       // this record dominates another
};

// The entry to replace among the count + 1 entries (the work slot, filled by
// the caller, is the new network: index count), or -1 when none can be
// chosen (every entry locked) or after message 20.
int NetbankChooseReplacement(const NetbankIndex& set);
// The best entry (locked ones too), -1 for an empty set.
int NetbankFindBest(const NetbankIndex& set);
// The unlocked entry with the smallest serial, and the unlocked entry with
// the highest error; -1 when every entry is locked.
int NetbankFindOldest(const NetbankIndex& set);
int NetbankFindWorst(const NetbankIndex& set);

// Reorders the entries by the key of a column code (brief layout 0-4,
// verbose 100-110; other codes compare equal), ascending or descending; the
// current mark moves with its network. The set is not marked changed.
// Message 20 and no change when memory runs out.
void NetbankSort(NetbankIndex& set, int ascending, int column);

// The steps of the heuristics and the sort.
// Keeps in the mask (count + 1 flags) only the candidates of the most common
// type among the unlocked entries; 0 after message 20.
int NetbankKeepCommonType(const NetbankIndex& set, std::vector<int>& mask);
// When a candidate has no verification error, drops those that have one.
void NetbankPreferVerified(const NetbankIndex& set, std::vector<int>& mask);
// Complexity, then error, ascending.
bool NetbankCompareComplexity(const NetbankCandidate& a, const NetbankCandidate& b);
// The entry of the record to replace among the sorted records, -1 for none.
int NetbankPickCandidate(std::vector<NetbankCandidate>& records);
// The order of entries a and b by the column's key: negative, 0 or positive.
int NetbankCompareEntries(const NetbankIndex& set, int a, int b, int column);
