/*
 * Proposes trial values for one design parameter and takes back the error each trial gave. The
 * caller creates a search, asks it for a value, trains with that value and passes the error to the
 * matching update. The slot and line searches remember only their last proposal and credit the
 * error to it, so the update has to come before the next proposal or that trial is lost. The value
 * list just walks through its array.
 */
#include "design/kry_search_objects.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/random.h"

std::unique_ptr<KrySlotSearch> KrySlotSearchCreate(double lower, double width, int slots, int integer,
                                                   double initialScore, double pressure, double rate)
{
    try {
        auto search = std::make_unique<KrySlotSearch>();
        search->lower = lower;
        search->width = width;
        search->slots = std::max(slots, 1);
        search->visits.assign(search->slots, 0);
        // The first update spreads its error over all slots, so this score only matters for draws
        // made before it.
        search->scores.assign(search->slots, initialScore);
        search->integer = integer;
        search->pressure = pressure;
        search->rate = rate;
        search->value = lower;
        return search;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void KrySlotSearchFree(std::unique_ptr<KrySlotSearch>& search) { search.reset(); }

double KrySlotSearchDraw(KrySlotSearch* s)
{
    const int n = s->slots;
    const auto [lo, hi] = std::minmax_element(s->scores.begin(), s->scores.end());
    const double min = *lo, max = *hi;
    double sum = 0.0;
    for (double score : s->scores) sum += score;
    const double p = s->pressure;
    // Roulette wheel: the best slot's weight is p (max - min), the worst's
    // max - min.
    const double u = RandomUniform();
    // Rounding can leave the running total just below u; the last slot then stands.
    int chosen = n - 1;
    double running = 0.0;
    // Nearly equal scores bring the denominator towards 0, so every slot gets the same share
    // instead.
    const bool flat = max - min < 1e-9;
    // The sum of all slot weights, which makes the shares add up to 1. Scores 1 and 3 with
    // pressure 2 weigh 4 and 2 out of 6, so the better slot has two chances in three.
    const double denominator = n * p * max - n * min + (1.0 - p) * sum;
    for (int i = 0; i < n; ++i) {
        running += flat ? 1.0 / n : ((1.0 - p) * s->scores[i] + p * max - min) / denominator;
        if (u < running) {
            chosen = i;
            break;
        }
    }
    const double offset = s->integer ? RandomIndex(static_cast<int>(s->width)) : RandomUniform() * s->width;
    s->value = s->lower + chosen * s->width + offset;
    return s->value;
}

void KrySlotSearchUpdate(KrySlotSearch* s, double error)
{
    const int n = s->slots;
    int i = static_cast<int>((s->value - s->lower) / s->width);
    i = std::clamp(i, 0, n - 1);
    const int visits = ++s->visits[i];
    // Equal weights while (1 - r) x visits <= 1, then the newest error gets r.
    const double alpha = (1.0 - s->rate) * visits <= 1.0 ? 1.0 / visits : s->rate;
    s->scores[i] = (1.0 - alpha) * s->scores[i] + alpha * error;
    // Unvisited slots take the score of the nearer visited one (the right on a tie).
    int j = i - 1;
    while (j >= 0 && s->visits[j] == 0) --j;
    // Slots 0 and 4 visited, 4 just updated: slot 1 takes slot 0's score, while 2 (a tie) and 3
    // take slot 4's.
    for (int k = j + 1; k < i; ++k) s->scores[k] = (j >= 0 && k - j < i - k) ? s->scores[j] : s->scores[i];
    j = i + 1;
    while (j < n && s->visits[j] == 0) ++j;
    for (int k = i + 1; k < j; ++k) s->scores[k] = (j >= n || k - i < j - k) ? s->scores[i] : s->scores[j];
}

std::unique_ptr<KryLineSearch> KryLineSearchCreate(int integer, double start, double minimumStep)
{
    try {
        auto search = std::make_unique<KryLineSearch>();
        search->integer = integer;
        // The bracket starts collapsed on one point with no error known; the outer points have to
        // be placed before it can be narrowed.
        search->value = search->end = search->a = search->b = search->c = start;
        search->minimumStep = minimumStep;
        return search;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void KryLineSearchFree(std::unique_ptr<KryLineSearch>& search) { search.reset(); }

double KryLineSearchSplit(double p, double q, int integer, double minimumStep, double end)
{
    double x = p + (q - p) * 0.29289;
    // From 4 to 12 the point 6.34 becomes 6. From 4 to 5 it rounds back to 4, and 5 is already the
    // far end, so no whole number is left to try.
    if (integer) {
        x = std::trunc(x + 0.5);
        if (x == p) {
            x = p + 1.0;
            if (x == q) return end;
        }
    }
    // With a minimum step of 0.1, a real-valued side shorter than about 0.341 ends the search.
    if (x - p < minimumStep) return end;
    return x;
}

double KryLineSearchNext(KryLineSearch* s)
{
    // Splits the wider side, the left one when both are equal.
    if (s->b - s->a < s->c - s->b) s->value = KryLineSearchSplit(s->b, s->c, s->integer, s->minimumStep, s->end);
    else s->value = KryLineSearchSplit(s->a, s->b, s->integer, s->minimumStep, s->end);
    return s->value;
}

void KryLineSearchUpdate(KryLineSearch* s, double e)
{
    // The first three errors belong to b, a and c in that order, whatever value holds, so the
    // trials must be run in that order.
    if (!s->hasB) {
        s->eb = e, s->hasB = 1;
        return;
    }
    if (!s->hasA) {
        s->ea = e, s->hasA = 1;
        return;
    }
    if (!s->hasC) {
        s->ec = e, s->hasC = 1;
        return;
    }
    const double x = s->value;
    // Ties move the middle point to the new point.
    if (x >= s->b) {
        // While the middle is worse than c, the bracket moves right whatever the trial gave.
        // Otherwise, with 4, 8, 16 and a trial at 10, a lower error gives 8, 10, 16 and a higher
        // one 4, 8, 10.
        if (s->eb > s->ec || e <= s->eb) {
            s->a = s->b, s->ea = s->eb;
            s->b = x, s->eb = e;
        } else {
            s->c = x, s->ec = e;
        }
    } else {
        if (s->eb > s->ea || e <= s->eb) {
            s->c = s->b, s->ec = s->eb;
            s->b = x, s->eb = e;
        } else {
            s->a = x, s->ea = e;
        }
    }
}

std::unique_ptr<KryValueList> KryValueListCreate(const double* list)
{
    try {
        auto object = std::make_unique<KryValueList>();
        object->list = list;
        object->current = list ? list[0] : -1.0;
        return object;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void KryValueListFree(std::unique_ptr<KryValueList>& list) { list.reset(); }

double KryValueListNext(KryValueList* l)
{
    // The position stays on the end mark, so further calls keep returning -1.0.
    if (!l->list || l->list[l->position] == -1.0) return -1.0;
    l->current = l->list[l->position++];
    return l->current;
}

void KryValueListUpdate(KryValueList*, double) {}
