/*
 * Drives the designer's integer searches with cheap known functions in place of trained networks,
 * so that the minimum, the positions asked for and the number of trials can be checked. The
 * fixture installs Objective and PairObjective in gAndMinimiser, and both log a position before
 * answering. Searches end through shared globals: the stopped flag, the trial counter and the
 * budget in gAndIterations. Tests that run several searches reset the flag, the counter and the
 * log before each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "design/and_int_minimise.h"
#include "engine/core/messages.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/training/training_params.h"
#include "gui/pumps.h"
#include "tests/support/sink_recorder.h"

namespace {

// The objective under test and every position it was asked for.
std::function<double(int)> gFunction;
// Repeated positions are logged again, so the size is the number of evaluations, not of distinct
// positions.
std::vector<int> gProbed;
double Objective(int x)
{
    gProbed.push_back(x);
    return gFunction(x);
}
std::vector<std::pair<int, int>> gPairsProbed;
double PairObjective(int x, int y)
{
    gPairsProbed.emplace_back(x, y);
    // The minimum is 0 at (4, 6); the corner (1, 1), for example, scores 3 + 5 = 8.
    return std::abs(x - 4) + std::abs(y - 6);
}

class IntMinimisers : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        gInteractive = 0;
        // An Esc left in the queue by an earlier test would stop a search after its first
        // evaluation.
        PumpClearInput();
        gAndMinimiser.stopped = 0;
        gAndTrialCounter = 0;
        gAndIterations = 100;
        gProbed.clear();
        gPairsProbed.clear();
        // Both single-value slots get the same function, so the log is complete whichever slot a
        // search calls.
        gAndMinimiser.objective = gAndMinimiser.objectiveOne = Objective;
        gAndMinimiser.objectivePair = PairObjective;
        // A fixed seed gives the annealing tests the same draws on each run.
        SeedRandomFrom(7);
    }
    void TearDown() override
    {
        gInteractive = 1;
        gAndIterations = 100;
        PumpClearInput();
    }
};

struct FromCase {
    const char* name;
    std::function<double(int)> f;
    int upper;
    int budget;
    // 1 when the search ran to its end, 0 when it was stopped.
    int result;  // AndIntMinimiseFrom's return
    int x;       // position found (when result is 1)
    // An upper bound on the evaluations, not the exact number.
    int maxProbes;
};

TEST_F(IntMinimisers, ThreePointStartFindsTheMinimumWithinItsRangeAndBudget)
{
    // In the case with the worst middle, positions 1, 20 and 39 score 1, 5 and 2. No bracket lies
    // around a lower middle, so the search ends within three evaluations and hands back (1 + 39) /
    // 2 = 20, not the better end. The flat case shows the same midpoint rule: (1 + 25) / 2 = 13.
    const std::vector<FromCase> cases = {
        {"unimodal", [](int x) { return (x - 7.0) * (x - 7.0); }, 40, 100, 1, 7, 12},
        {"minimum at the upper end", [](int x) { return -x; }, 30, 100, 1, 30, 12},
        {"minimum at 1", [](int x) { return x; }, 30, 100, 1, 1, 12},
        {"middle worse than both ends", [](int x) { return x == 20 ? 5.0 : 1.0 + (x == 1 ? 0.0 : 1.0); }, 39, 100, 1,
         20, 3},
        {"flat: ties shrink toward the middle", [](int) { return 2.0; }, 25, 100, 1, 13, 12},
        {"two positions end without re-probing", [](int x) { return x == 2 ? 0.5 : 1.0; }, 2, 100, 1, 2, 2},
        {"one position", [](int) { return 3.0; }, 1, 100, 1, 1, 1},
        {"budget used up while refining", [](int x) { return (x - 300.0) * (x - 300.0); }, 1000, 4, 0, 0, 5},
    };
    for (const FromCase& c : cases) {
        SCOPED_TRACE(c.name);
        gFunction = c.f;
        gProbed.clear();
        gAndMinimiser.stopped = 0;
        gAndTrialCounter = 0;
        gAndIterations = c.budget;
        int x = -1;
        double f = -1.0;
        EXPECT_EQ(AndIntMinimiseFrom(c.upper, &x, &f), c.result);
        // After a stop only the return value is checked, so the budget case's expected position of
        // 0 is a filler.
        if (c.result == 1) {
            EXPECT_EQ(x, c.x);
            EXPECT_DOUBLE_EQ(f, c.f(x));
        }
        EXPECT_LE(static_cast<int>(gProbed.size()), c.maxProbes);
        for (int p : gProbed) {
            EXPECT_GE(p, 1);
            EXPECT_LE(p, c.upper);
        }
        // The pump counts every evaluation; it allows budget + 1 trials.
        EXPECT_LE(static_cast<int>(gProbed.size()), c.budget + 1);
    }
}

struct FromPointCase {
    const char* name;
    std::function<double(int)> f;
    int x0;
    int limit;
    int x;
};

TEST_F(IntMinimisers, SearchFromAKnownPointBracketsUpOrDownAndNeverLeavesItsRange)
{
    // In the flat case the step from 3 to 4 is taken on a tie, but the next tie does not move the
    // position again, so 4 is the result.
    const std::vector<FromPointCase> cases = {
        {"minimum far above", [](int x) { return std::abs(x - 37.0); }, 3, 100, 37},
        {"minimum far below", [](int x) { return std::abs(x - 9.0); }, 90, 100, 9},
        {"minimum at 1 from 2", [](int x) { return x; }, 2, 10, 1},
        {"minimum at 1 from far", [](int x) { return x; }, 60, 100, 1},
        {"start is best", [](int x) { return std::abs(x - 5.0); }, 5, 10, 5},
        {"start at the limit", [](int x) { return -x; }, 10, 10, 10},
        {"descending to the limit", [](int x) { return -x; }, 4, 12, 12},
        {"flat: one tie upward, then the bracket holds", [](int) { return 1.0; }, 3, 9, 4},
    };
    for (const FromPointCase& c : cases) {
        SCOPED_TRACE(c.name);
        gFunction = c.f;
        gProbed.clear();
        gAndMinimiser.stopped = 0;
        gAndTrialCounter = 0;
        int x = -1;
        double f = -1.0;
        // The value at the start is handed in as already known; it has to be the objective's own
        // value there, since it may come back as the result.
        AndIntMinimise(c.x0, c.limit, c.f(c.x0), &x, &f);
        // A search cut short by the budget could end away from the minimum, so this rules that out
        // before the position is compared.
        EXPECT_EQ(gAndMinimiser.stopped, 0);
        EXPECT_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(f, c.f(x));
        for (int p : gProbed) {
            EXPECT_GE(p, 1);
            EXPECT_LE(p, c.limit);
        }
    }
}

TEST_F(IntMinimisers, AStopHandsBackAPositionWithItsOwnError)
{
    gFunction = [](int x) { return std::abs(x - 500.0); };
    gAndIterations = 3;
    int x = -1;
    double f = -1.0;
    // 495 is the objective at the start, |5 - 500|. Wherever the stop falls, the error returned
    // must belong to the position returned.
    AndIntMinimise(5, 1000, 495.0, &x, &f);
    EXPECT_EQ(gAndMinimiser.stopped, 1);
    EXPECT_DOUBLE_EQ(f, gFunction(x));
    EXPECT_EQ(static_cast<int>(gProbed.size()), 4);  // budget 3 allows a fourth trial
}

TEST_F(IntMinimisers, AnObjectiveThatStopsEndsTheSearchAtOnce)
{
    gFunction = [](int x) {
        // The flag goes up inside the second evaluation, at the midpoint (1 + 10) / 2 = 5, so the
        // upper end 10 is never asked for.
        if (x == 5) gAndMinimiser.stopped = 1;
        return -x;
    };
    int x = 0;
    double f = 0.0;
    EXPECT_EQ(AndIntMinimiseFrom(10, &x, &f), 0);
    EXPECT_EQ(gProbed, (std::vector<int>{1, 5}));
    EXPECT_EQ(gAndTrialCounter, 1);  // the stopping evaluation is not pumped
}

TEST_F(IntMinimisers, EscEndsTheSearchAfterTheCurrentEvaluation)
{
    gFunction = [](int x) { return x; };
    PumpQueueInput({PumpInputKind::EscKey, {}});
    int x = 0;
    double f = 0.0;
    EXPECT_EQ(AndIntMinimiseFrom(10, &x, &f), 0);
    // The key is noticed only after the evaluation in progress, so exactly one position gets its
    // value.
    EXPECT_EQ(gProbed.size(), 1u);
    EXPECT_EQ(gAndMinimiser.stopped, 1);
}

TEST_F(IntMinimisers, NarrowAnnealingMakesExactlyTheBudgetOfDrawsWithinItsRange)
{
    for (int budget : {1, 7, 40}) {
        SCOPED_TRACE(budget);
        gFunction = [](int x) { return std::abs(x - 3.0); };
        gProbed.clear();
        gAndMinimiser.stopped = 0;
        gAndTrialCounter = 0;
        gAndIterations = budget;
        // A counter far below the budget: only the phase's own count ends it.
        gAndTrialCounter = -100000;
        AndIntMinimiseRandomNarrow(5, 8);
        // The objective is asked once more than the budget says: 2, 8 and 41 times for budgets of
        // 1, 7 and 40.
        EXPECT_EQ(static_cast<int>(gProbed.size()), budget + 1);
        for (int p : gProbed) {
            EXPECT_GE(p, 1);
            EXPECT_LE(p, 8);
        }
    }
}

TEST_F(IntMinimisers, WideAnnealingRunsWhileTheTrialCounterIsBelowTheBudget)
{
    gAndIterations = 30;
    gAndTrialCounter = 10;
    AndIntMinimiseRandomWide(1, 1, 9, 9);
    // The counter starts at 10 and rises by one per evaluation, so 20 evaluations take it to 30.
    // Reaching the budget ends this phase without raising the stopped flag.
    EXPECT_EQ(gAndTrialCounter, 30);
    EXPECT_EQ(gAndMinimiser.stopped, 0);
    EXPECT_EQ(static_cast<int>(gPairsProbed.size()), 20);
    for (auto [x, y] : gPairsProbed) {
        EXPECT_TRUE(x >= 1 && x <= 9 && y >= 1 && y <= 9);
    }
}

TEST_F(IntMinimisers, NeighbourDrawsStayInRangeAndMoveAtMostTwo)
{
    int x = 1;
    // With a limit of 1 there is no neighbour to move to; the draw must still return, and leave
    // the position at 1.
    AndRandomProbeNarrow(&x, 1);
    EXPECT_EQ(x, 1);
    int px = 1, py = 1;
    AndRandomProbeWide(&px, &py, 1, 1);
    EXPECT_EQ(px, 1);
    EXPECT_EQ(py, 1);
    for (int i = 0; i < 500; ++i) {
        int before = 5;
        int y = before;
        AndRandomProbeNarrow(&y, 6);
        // Two steps down from 5 give 3; two steps up would give 7, which the limit of 6 rules out.
        EXPECT_GE(y, 3);
        EXPECT_LE(y, 6);
        int wx = 2, wy = 2;
        AndRandomProbeWide(&wx, &wy, 3, 20);
        // From 2, the range holds x between 1 and 3, while y has room above, so there the step of
        // two sets the bound of 4.
        EXPECT_TRUE(wx >= 1 && wx <= 3 && wy >= 1 && wy <= 4);
    }
}

}  // namespace
