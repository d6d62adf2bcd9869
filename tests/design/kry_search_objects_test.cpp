/*
 * Checks three sources of trial values for a parameter search. The slot search draws at random,
 * favouring slots with low scores; the line search narrows a bracket a, b, c around the lowest
 * error; the value list plays back a fixed table. They share one cycle: a draw or next call
 * proposes a value, and an update feeds back its error. Tests often set the value or the bracket
 * directly in place of a proposal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "design/kry_search_objects.h"
#include "engine/core/random.h"

namespace {

TEST(SlotSearch, EqualScoresDrawEverySlotAlikeAndIntegerSlotsDrawWholeNumbers)
{
    auto search = KrySlotSearchCreate(2.0, 1.0, 5, 1, 0.0, 5.0, 0.8);
    ASSERT_NE(search, nullptr);
    SeedRandomFrom(11);
    std::vector<int> counts(5, 0);
    for (int i = 0; i < 5000; ++i) {
        const double v = KrySlotSearchDraw(search.get());
        ASSERT_EQ(v, std::trunc(v));
        ASSERT_GE(v, 2.0);
        ASSERT_LE(v, 6.0);
        ++counts[static_cast<int>(v) - 2];
    }
    // Each slot expects 5000 / 5 = 1000 draws with a standard deviation of about 28, so 120 allows
    // for chance but not for a slot favoured by rounding.
    for (int c : counts) EXPECT_NEAR(c, 1000, 120);

    auto real = KrySlotSearchCreate(0.0, 1.0, 10, 0, 0.0, 5.0, 0.8);
    bool fractional = false;
    for (int i = 0; i < 100; ++i) {
        const double v = KrySlotSearchDraw(real.get());
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 10.0);
        fractional = fractional || v != std::trunc(v);
    }
    EXPECT_TRUE(fractional);
}

TEST(SlotSearch, TheBestSlotIsFiveTimesAsLikelyAsTheWorst)
{
    auto search = KrySlotSearchCreate(0.0, 1.0, 2, 1, 1.0, 5.0, 0.8);
    // Scores are errors, so slot 0 is the best. Odds of 5 to 1 give it 5/6 of the 6000 draws:
    // 5000.
    search->scores = {0.0, 1.0};
    SeedRandomFrom(3);
    int best = 0;
    for (int i = 0; i < 6000; ++i) best += KrySlotSearchDraw(search.get()) == 0.0 ? 1 : 0;
    EXPECT_NEAR(best, 5000, 150);
}

TEST(SlotSearch, UpdatesAverageFiveErrorsThenWeightTheNewestAndFillUnvisitedNeighbours)
{
    auto search = KrySlotSearchCreate(0.0, 1.0, 7, 1, 0.0, 5.0, 0.8);
    search->value = 3.0;
    for (double e : {1.0, 2.0, 3.0, 4.0, 5.0}) KrySlotSearchUpdate(search.get(), e);
    EXPECT_DOUBLE_EQ(search->scores[3], 3.0);
    KrySlotSearchUpdate(search.get(), 10.0);  // sixth visit: weight 0.8
    EXPECT_DOUBLE_EQ(search->scores[3], 0.2 * 3.0 + 0.8 * 10.0);
    // Nothing else visited: every slot carries slot 3's score.
    for (double s : search->scores) EXPECT_DOUBLE_EQ(s, search->scores[3]);
    // 0.5 counts for slot 0, whose first visit scores 1.0. Unvisited slots are then filled again
    // from the nearest visited one, so slot 2 keeps slot 3's 8.6.
    search->value = 0.5;
    KrySlotSearchUpdate(search.get(), 1.0);
    // Slots 1 and 2 lie between 0 and 3: 1 is nearer 0, 2 nearer 3.
    EXPECT_DOUBLE_EQ(search->scores[1], 1.0);
    EXPECT_DOUBLE_EQ(search->scores[2], 8.6);
    search->value = 6.0;
    KrySlotSearchUpdate(search.get(), 2.0);
    // Slot 4 is nearer 3, slot 5 nearer 6.
    EXPECT_DOUBLE_EQ(search->scores[4], 8.6);
    EXPECT_DOUBLE_EQ(search->scores[5], 2.0);
    // A value outside the slots is recorded in the nearest end slot.
    search->value = 99.0;
    KrySlotSearchUpdate(search.get(), 4.0);
    EXPECT_EQ(search->visits[6], 2);
}

struct SplitCase {
    double p, q;
    int integer;
    double minimumStep;
    double expected;
};

// A whole-number split is p + (q - p) x 0.29289 rounded to nearest, moved to p + 1 if it lands on
// p, and refused if that reaches q. From 10 to 13: trunc(10 + 0.87867 + 0.5) = 11.
TEST(LineSearch, SplitsLieNearTheirLeftEndAndEndWhenTooSmall)
{
    const std::vector<SplitCase> cases = {
        {4.0, 5.0, 1, 0.1, -1.0},  // rounds to 4, becomes 5 = q
        {5.0, 10.0, 1, 0.1, 6.0},  // trunc(5 + 1.46445 + 0.5)
        {10.0, 11.0, 1, 0.1, -1.0},   {10.0, 13.0, 1, 0.1, 11.0}, {0.5, 0.75, 0, 0.002, 0.5 + 0.25 * 0.29289},
        {0.5, 0.505, 0, 0.002, -1.0},  // step 0.00146 below the minimum
    };
    for (const SplitCase& c : cases)
        EXPECT_DOUBLE_EQ(KryLineSearchSplit(c.p, c.q, c.integer, c.minimumStep, -1.0), c.expected)
            << c.p << " .. " << c.q;
}

TEST(LineSearch, NextSplitsTheWiderSideAndEndsOnAnExhaustedBracket)
{
    auto search = KryLineSearchCreate(1, -1.0, 0.1);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->end, -1.0);
    search->a = 5, search->b = 10, search->c = 11;
    // The left gap is 5 and the right 1, so the split starts from a. In the last case the right
    // gap of 4 is wider and it starts from b: trunc(5 + 1.17156 + 0.5) = 6.
    EXPECT_DOUBLE_EQ(KryLineSearchNext(search.get()), 6.0);
    search->a = 4, search->b = 5, search->c = 6;
    EXPECT_DOUBLE_EQ(KryLineSearchNext(search.get()), -1.0);
    search->a = 4, search->b = 5, search->c = 9;
    EXPECT_DOUBLE_EQ(KryLineSearchNext(search.get()), 6.0);
}

TEST(LineSearch, UpdatesFillTheBracketThenMoveItWithZeroAsARealError)
{
    auto s = KryLineSearchCreate(1, -1.0, 0.1);
    s->a = 5, s->b = 10, s->c = 11;
    // The first three errors go to b, a and c in that order. The has flags tell which are still
    // missing, so an error of 0 counts as measured.
    KryLineSearchUpdate(s.get(), 0.0);  // b's error is exactly 0
    EXPECT_TRUE(s->hasB);
    KryLineSearchUpdate(s.get(), 0.5);
    KryLineSearchUpdate(s.get(), 0.7);
    EXPECT_TRUE(s->hasA && s->hasC);
    EXPECT_DOUBLE_EQ(s->eb, 0.0);
    EXPECT_DOUBLE_EQ(s->ea, 0.5);
    EXPECT_DOUBLE_EQ(s->ec, 0.7);
    // A worse point left of b narrows from the left.
    s->value = 6.0;
    KryLineSearchUpdate(s.get(), 0.3);
    EXPECT_EQ(s->a, 6.0);
    EXPECT_EQ(s->b, 10.0);
    // An equal point right of b becomes the middle.
    s->value = 10.5;
    KryLineSearchUpdate(s.get(), 0.0);
    EXPECT_EQ(s->a, 10.0);
    EXPECT_EQ(s->b, 10.5);
    EXPECT_EQ(s->c, 11.0);
    // A worse point right of b narrows from the right.
    s->a = 6, s->b = 8, s->c = 11;
    s->value = 9.0;
    KryLineSearchUpdate(s.get(), 0.4);
    EXPECT_EQ(s->c, 9.0);
    EXPECT_EQ(s->b, 8.0);
}

TEST(LineSearch, RealSearchEndsOnceTheStepFallsBelowItsMinimum)
{
    auto s = KryLineSearchCreate(0, -1.0, 0.002);
    s->a = 0.25, s->b = 0.5, s->c = 0.75;
    s->hasA = s->hasB = s->hasC = 1;
    s->ea = 1.3, s->eb = 1.05, s->ec = 1.2;  // the errors of 1 + |x - 0.55|
    int trials = 0;
    for (double x = KryLineSearchNext(s.get()); x != -1.0; x = KryLineSearchNext(s.get())) {
        ASSERT_LT(++trials, 100);
        EXPECT_GT(x, s->a);
        EXPECT_LT(x, s->c);
        KryLineSearchUpdate(s.get(), 1.0 + std::abs(x - 0.55));  // lowest near 0.55
    }
    // The search ends once the wider side times 0.29289 is under 0.002, so both sides are then
    // below 0.0069. The lowest point stays inside the bracket, which puts b within 0.01 of it.
    EXPECT_NEAR(s->b, 0.55, 0.01);
    EXPECT_GT(trials, 3);
}

TEST(ValueList, HandsOutItsValuesThenMinusOneForEver)
{
    // The 5 appears twice and is handed out twice. -1.0 marks the end, so it cannot be a value.
    static const double kDecayList[] = {3, 5, 4, 6, 2, 0, 7, 5, 8, 9, -1.0};
    auto list = KryValueListCreate(kDecayList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->current, 3.0);
    for (int i = 0; i < 10; ++i) {
        KryValueListUpdate(list.get(), 1.0);
        EXPECT_EQ(KryValueListNext(list.get()), kDecayList[i]);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(KryValueListNext(list.get()), -1.0);
    EXPECT_EQ(list->current, 9.0);
    KryValueListFree(list);
    EXPECT_EQ(list, nullptr);
}

}  // namespace
