/*
 * Ranks the entries of a set: it picks the one to give up, finds the best, oldest and worst, and
 * sorts. NetbankChooseReplacement marks what is unlocked, narrows the marks with
 * NetbankKeepCommonType and NetbankPreferVerified, sorts the rest by complexity and lets
 * NetbankPickCandidate decide. Throughout, a verification error of exactly 0 means that the
 * network has none, so it is not taken for a perfect result.
 */
#include "files/netbank_rank.h"

#include <algorithm>
#include <array>
#include <new>
#include <numeric>

#include "engine/core/report.h"
#include "engine/network/net_types.h"

namespace {

// Five inputs with 8 and 3 hidden units give 5011, so one input outweighs the hidden units as long
// as they stay below 1000 in all.
double ComplexityOf(const NetbankIndex& set, int i) { return set.inputs[i] * 1000.0 + set.hidden1[i] + set.hidden2[i]; }

// The error an entry is judged by: its verification error, or its training
// error when it has none.
double JudgedError(const NetbankIndex& set, int i)
{
    return set.verificationError[i] != 0.0 ? set.verificationError[i] : set.trainingError[i];
}

bool Dominates(const NetbankCandidate& a, const NetbankCandidate& b)
{
    return a.error < b.error || (a.error == b.error && a.complexity < b.complexity);
}

// m = 1 or 2: the one, or of two the one with the higher error (the simpler
// on a tie).
int PickOfFew(const std::vector<NetbankCandidate>& r)
{
    if (r.size() == 1) return r[0].entry;
    return r[1].error <= r[0].error ? r[0].entry : r[1].entry;
}

// The key of an entry for the verification columns: the first value, unless
// neither entry has one; then the fallback values decide.
int CompareWithFallback(const std::vector<double>& primary, const std::vector<double>& fallback, int a, int b)
{
    const std::vector<double>& key = primary[a] == 0.0 && primary[b] == 0.0 ? fallback : primary;
    return key[a] < key[b] ? -1 : key[b] < key[a] ? 1 : 0;
}

template <class T>
int CompareValues(const std::vector<T>& key, int a, int b)
{
    return key[a] < key[b] ? -1 : key[b] < key[a] ? 1 : 0;
}

// New entry k becomes old entry order[k].
template <class T>
void Permute(std::vector<T>& field, const std::vector<int>& order)
{
    // An order of 2, 0, 1 turns a, b, c into c, a, b. Each index may occur only once, since its
    // value is moved out; slots past the order's length stay as they are.
    std::vector<T> moved;
    moved.reserve(order.size());
    for (int i : order) moved.push_back(std::move(field[i]));
    std::move(moved.begin(), moved.end(), field.begin());
}

}  // namespace

// Counts by type what is unlocked, index count included, and clears the mask of types that are not
// the most frequent. Types sharing the highest count all stay: with types 1, 1, 2, 2, 3, only the
// last is cleared. Needs a mask of count + 1 elements.
int NetbankKeepCommonType(const NetbankIndex& set, std::vector<int>& mask)
{
    std::array<int, kNetTypeCount> perType{};
    for (int i = 0; i <= set.count; ++i)
        if (!set.locked[i] && set.type[i] >= 0 && set.type[i] < kNetTypeCount) ++perType[set.type[i]];
    const int most = *std::max_element(perType.begin(), perType.end());
    for (int i = 0; i <= set.count; ++i) {
        const int t = set.type[i];
        if (mask[i] && (t < 0 || t >= kNetTypeCount || perType[t] != most)) mask[i] = 0;
    }
    return 1;
}

// The mask marks what may be given up, so entries with a verification error are spared as long as
// a marked entry lacks one.
void NetbankPreferVerified(const NetbankIndex& set, std::vector<int>& mask)
{
    bool anyUnverified = false;
    for (int i = 0; i <= set.count; ++i)
        if (mask[i] && set.verificationError[i] == 0.0) anyUnverified = true;
    if (!anyUnverified) return;
    for (int i = 0; i <= set.count; ++i)
        if (set.verificationError[i] > 0.0) mask[i] = 0;
}

// Error as the second key puts exact duplicates side by side, where NetbankPickCandidate looks for
// them.
bool NetbankCompareComplexity(const NetbankCandidate& a, const NetbankCandidate& b)
{
    if (a.complexity != b.complexity) return a.complexity < b.complexity;
    return a.error < b.error;
}

int NetbankPickCandidate(std::vector<NetbankCandidate>& r)
{
    if (r.empty()) return -1;
    if (r.size() <= 2) return PickOfFew(r);
    bool marked = false;
    // Each record is tested only against later ones. For errors 0.5, 0.3, 0.4, 0.6 in rising
    // complexity, the first three dominate the last and the third is also dominated, so only the
    // last is kept.
    for (std::size_t k = 0; k < r.size(); ++k)
        for (std::size_t j = k + 1; j < r.size(); ++j)
            if (Dominates(r[k], r[j])) {
                r[k].dominating = 1;
                r[j].dominated = 1;
                marked = true;
            }
    if (marked)
        r.erase(
            std::remove_if(r.begin(), r.end(), [](const NetbankCandidate& c) { return !c.dominated || c.dominating; }),
            r.end());
    // At least one record is left: dominance leads only to later records, so the chain must end at
    // one that dominates none.
    const std::size_t m = r.size();
    // Exact duplicates: the first of them goes.
    for (std::size_t k = 0; k + 1 < m; ++k)
        if (r[k].complexity == r[k + 1].complexity && r[k].error == r[k + 1].error) return r[k].entry;
    if (m <= 2) return PickOfFew(r);
    // The record whose error gains least over the next simpler-to-complex
    // step; the last record is never chosen.
    std::size_t chosen = 0;
    double best = 0.0;
    for (std::size_t k = 0; k + 1 < m; ++k) {
        const double divisor = r[k + 1].complexity > 0.0 ? r[k + 1].complexity : 1.0;
        const double score = (r[k].error - r[k + 1].error) / divisor - r[k].complexity;
        // The first score is taken as it is, since the scores can all be negative and would then
        // lose to the starting 0.
        if (k == 0 || score > best) {
            best = score;
            chosen = k;
        }
    }
    return r[chosen].entry;
}

// Index count takes part beside the entries: in a full set it is the work slot, so the new
// candidate itself can be the one chosen. Returns -1 when nothing is left to choose or memory runs
// out.
int NetbankChooseReplacement(const NetbankIndex& set)
{
    try {
        std::vector<int> mask(static_cast<std::size_t>(set.count) + 1);
        for (int i = 0; i <= set.count; ++i) mask[i] = set.locked[i] ? 0 : 1;
        NetbankKeepCommonType(set, mask);
        NetbankPreferVerified(set, mask);
        std::vector<NetbankCandidate> records;
        for (int i = 0; i <= set.count; ++i)
            if (mask[i]) records.push_back({ComplexityOf(set, i), JudgedError(set, i), i, 0, 0});
        std::stable_sort(records.begin(), records.end(), NetbankCompareComplexity);
        return NetbankPickCandidate(records);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return -1;
    }
}

int NetbankFindBest(const NetbankIndex& set)
{
    if (set.count < 1) return -1;
    int best = set.count - 1;
    for (int i = set.count - 2; i >= 0; --i) {
        const double verify = set.verificationError[i];
        const double bestVerify = set.verificationError[best];
        // A verification error beats any training error: 0.4 verified wins over 0.1 trained only.
        // Walking backwards with strict comparisons leaves a tie to the later entry.
        if (verify != 0.0) {
            if (bestVerify == 0.0 || verify < bestVerify) best = i;
        } else if (bestVerify == 0.0 && set.trainingError[i] != 0.0 && set.trainingError[i] < set.trainingError[best]) {
            best = i;
        }
    }
    return best;
}

int NetbankFindOldest(const NetbankIndex& set)
{
    int oldest = -1;
    for (int i = 0; i < set.count; ++i)
        if (!set.locked[i] && (oldest < 0 || set.serial[i] < set.serial[oldest])) oldest = i;
    return oldest;
}

int NetbankFindWorst(const NetbankIndex& set)
{
    int worst = -1;
    for (int i = 0; i < set.count; ++i) {
        if (set.locked[i]) continue;
        if (worst < 0) {
            worst = i;
            continue;
        }
        const double verify = set.verificationError[i];
        const double worstVerify = set.verificationError[worst];
        // Once the worst so far has a verification error, entries without one can no longer
        // replace it.
        if (verify != 0.0) {
            if (worstVerify == 0.0 || worstVerify < verify) worst = i;
        } else if (worstVerify == 0.0 && set.trainingError[i] != 0.0 &&
                   set.trainingError[i] > set.trainingError[worst]) {
            worst = i;
        }
    }
    return worst;
}

// Columns are numbered from 0 and from 100, and some fields answer to both. Only 1 and 4 fall back
// to training values. A number not listed makes all entries equal, which keeps their order under
// the stable sort.
int NetbankCompareEntries(const NetbankIndex& set, int a, int b, int column)
{
    switch (column) {
    case 0:
    case 100: return CompareValues(set.type, a, b);
    case 1: return CompareWithFallback(set.verificationError, set.trainingError, a, b);
    case 2:
    case 101: return CompareValues(set.inputs, a, b);
    case 3:
    case 102: return CompareValues(set.hidden1, a, b);
    case 4: return CompareWithFallback(set.performance2, set.performance1, a, b);
    case 103: return CompareValues(set.hidden2, a, b);
    case 104: return CompareValues(set.trainingError, a, b);
    case 105: return CompareValues(set.verificationError, a, b);
    case 106: return CompareValues(set.testError, a, b);
    case 107: return CompareValues(set.performance1, a, b);
    case 108: return CompareValues(set.performance2, a, b);
    case 109: return CompareValues(set.performance3, a, b);
    case 110: return CompareValues(set.serial, a, b);
    default: return 0;
    }
}

void NetbankSort(NetbankIndex& set, int ascending, int column)
{
    if (set.count < 2) return;
    try {
        NetbankIndex sorted = set;
        std::vector<int> order(static_cast<std::size_t>(set.count));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = NetbankCompareEntries(set, a, b, column);
            // Descending flips the test instead of reversing the list, so equal entries keep their
            // order both ways.
            return ascending ? c < 0 : c > 0;
        });
        // The current entry follows its network: with current 1 and the order 2, 0, 1, old entry 0
        // lands second and current becomes 2.
        if (set.current >= 1)
            sorted.current =
                static_cast<int>(std::find(order.begin(), order.end(), set.current - 1) - order.begin()) + 1;
        for (std::vector<int>* f :
             {&sorted.type, &sorted.inputs, &sorted.hidden1, &sorted.hidden2, &sorted.serial, &sorted.locked})
            Permute(*f, order);
        for (std::vector<double>* f : {&sorted.trainingError, &sorted.verificationError, &sorted.testError,
                                       &sorted.performance1, &sorted.performance2, &sorted.performance3})
            Permute(*f, order);
        Permute(sorted.note, order);
        Permute(sorted.description, order);
        // Only the offsets move, not the records in the working file, so afterwards the records
        // need not lie in entry order.
        Permute(sorted.startOffset, order);
        Permute(sorted.endOffset, order);
        set = std::move(sorted);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    }
}
