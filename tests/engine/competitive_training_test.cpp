/*
 * Trains radial layers by competition and checks how units move, what error is reported and when
 * training refuses. A helper builds a small network and the fixtures place centres by hand, so the
 * results can be worked out on paper. Some tests call the single-case routines directly with a row
 * of inputs, while others store a network and a pattern set in the globals, set epochs and rates
 * there and run a whole training command. Those globals are shared state, so each test sets what
 * it needs before the call and reads the outcome back from them.
 */
#include <algorithm>
#include <cmath>

#include "engine/cases/case_pipeline.h"
#include "engine/core/display_names.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "engine/network/net_pattern_match.h"
#include "engine/training/competitive_training.h"
#include "tests/support/training_fixture.h"

namespace {

// Layer 1 radial with `units` units in rows of `width`; inputs coded as they
// stand (conversion None); one output variable, nominal with `classes`
// values when classes > 0.
std::unique_ptr<Network> MakeCompetitive(int inputs, int units, int width, int classes = 0)
{
    auto net = std::make_unique<Network>(
        BuildChain({{inputs}, {units, kPspRadial, kActSquareRoot}}, classes ? kNetRbf : kNetKohonen));
    net->layers[1].width = width;
    net->layers[1].thresholds.assign(units, 1.0);
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = inputs;
    io.outputs = 1;
    io.outputUnits = classes ? classes : 1;
    EXPECT_EQ(NetIoAllocArrays(io), 1);
    for (int v = 0; v < io.Variables(); ++v) {
        io.conversion[v] = kConvNone;
        io.scale[v] = 1.0;
    }
    if (classes) {
        // Outputs come after the inputs in the variable arrays, so index `inputs` is the output
        // variable. With 2 inputs and 2 classes, entry 2 gets the names a and b, matching the
        // names ClassSet gives column 2 of the data.
        io.conversion[inputs] = kConvOneOfN;
        for (int k = 0; k < classes; ++k) io.nominalValues[inputs].push_back(std::string(1, char('a' + k)));
    }
    return net;
}

std::vector<double> Centre(const Network& net, int unit)
{
    const LayerConnection& c = net.layers[1].connections[0];
    // The two pointers select the vector's range constructor, so this is a copy of one row of
    // weights that later training steps don't change.
    return {c.Row(unit), c.Row(unit) + c.sourceUnits};
}

int Nearest(const Network& net, const std::vector<double>& x)
{
    const LayerConnection& c = net.layers[1].connections[0];
    int best = 0;
    double bestD = 1e300;
    for (int k = 0; k < c.destinationUnits; ++k) {
        double d = 0.0;
        for (int i = 0; i < c.sourceUnits; ++i) d += (c.Row(k)[i] - x[i]) * (c.Row(k)[i] - x[i]);
        // Squared distances rank units as true distances do, so no root is taken. The strict
        // comparison leaves a tie with the lower unit number.
        if (d < bestD) bestD = d, best = k;
    }
    return best;
}

class Competitive : public TrainingTest {
protected:
    void TearDown() override { TrainingTest::TearDown(); }
};

// Each unit at 0; the case at 1: a unit that moved holds the rate.
int UnitsMoved(const Network& net)
{
    int moved = 0;
    // This count fits one-input networks, where each weight is one unit. A winner placed at 0.001
    // counts even before it moves, so its own step needs a separate check.
    for (double w : net.layers[1].connections[0].weights) moved += w != 0.0;
    return moved;
}

TEST_F(Competitive, TheWinnerAndItsSquareNeighbourhoodMove)
{
    struct Case {
        const char* name;
        int units, width, winner;
        double neighbourhood;
        int moved;
    };
    // Units are numbered row by row. In a 3 by 3 map unit 0 with radius 1 reaches units 0, 1, 3
    // and 4, while unit 4 reaches all nine. With 5 units, unit 3 has column 0 of the second row
    // and reaches 0, 1, 3 and 4; the place below or beside the map's edge must not be counted.
    const std::vector<Case> cases = {
        {"corner, radius 1", 9, 3, 0, 1.0, 4},
        {"middle, radius 1", 9, 3, 4, 1.0, 9},
        {"0.49 rounds to the winner alone", 9, 3, 4, 0.49, 1},
        {"0.5 rounds up to radius 1", 9, 3, 4, 0.5, 9},
        // 5 units in rows of 3: the second row holds units 3 and 4 only.
        {"partial last row", 5, 3, 4, 1.0, 5},
        {"partial last row, its first place", 5, 3, 3, 1.0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto net = MakeCompetitive(1, c.units, c.width);
        // Every unit at 0 except the winner, slightly nearer the case.
        net->layers[1].connections[0].Row(c.winner)[0] = 0.001;
        gStartEta = 0.5;
        gStartNeighbourhood = c.neighbourhood;
        double row[1] = {1.0};
        // The error is the squared distance before the step, (1 - 0.001) squared. The step then
        // takes the winner half of the way to the case, from 0.001 to 0.5005.
        const double e = TrnKohonenCase(net.get(), row);
        EXPECT_NEAR(e, 0.999 * 0.999, 1e-12);
        EXPECT_EQ(UnitsMoved(*net), c.moved);
        EXPECT_NEAR(Centre(*net, c.winner)[0], 0.5 * 0.001 + 0.5, 1e-12);
    }
}

TEST_F(Competitive, AMapOrdersItselfAlongALine)
{
    auto net = MakeCompetitive(1, 10, 10);
    SeedRandomFrom(11);
    // The units start bunched in the middle and in no order, so both the ordering and the spread
    // checked below must come from training. The fixed seed makes the run repeatable.
    for (double& w : net->layers[1].connections[0].weights) w = RandomUniformBetween(0.4, 0.6);
    gCurrentNetwork = std::move(net);
    std::vector<std::vector<double>> rows;
    for (int c = 0; c < 50; ++c) rows.push_back({c / 49.0});
    gCurrentPatternSet = MakeSet(1, rows);
    gEpochs = 300;
    gStartEta = 0.5;
    gEndEta = 0.02;
    gStartNeighbourhood = 3.0;
    gEndNeighbourhood = 0.0;
    ASSERT_EQ(OnKohonenTrain(nullptr), 1);
    std::vector<double> w;
    for (int k = 0; k < 10; ++k) w.push_back(Centre(*gCurrentNetwork, k)[0]);
    // A map may settle in either direction along the line, so a falling order is as good as a
    // rising one. The end units must also have spread out towards 0 and 1, since a bunched map
    // could be ordered too.
    const bool rising = std::is_sorted(w.begin(), w.end());
    const bool falling = std::is_sorted(w.rbegin(), w.rend());
    EXPECT_TRUE(rising || falling) << ::testing::PrintToString(w);
    EXPECT_LT(std::min(w.front(), w.back()), 0.15);
    EXPECT_GT(std::max(w.front(), w.back()), 0.85);
    // Training leaves the neighbourhood it ended with in the start setting, so a second run needs
    // the start value set again.
    EXPECT_EQ(gStartNeighbourhood, 0.0);
    EXPECT_EQ(gTrainingHistory, "KO300");
    EXPECT_LT(gTrainRmsError, 0.05);
}

// Pattern set of (x, y, class) rows with a nominal class variable.
std::unique_ptr<PatternSet> ClassSet(const std::vector<std::vector<double>>& rows)
{
    auto set = MakeSet(2, rows);
    set->nominalLists[2] = {"a", "b"};
    return set;
}

TEST_F(Competitive, LvqSeparatesTwoClusters)
{
    auto net = MakeCompetitive(2, 4, 1, 2);
    // The four units begin between the clusters around (0.2, 0.2) and (0.8, 0.8), with labels that
    // don't follow their positions, so training has to sort them out.
    SetRows(*net, 1, {{0.4, 0.5}, {0.5, 0.4}, {0.6, 0.5}, {0.5, 0.6}});
    net->layers[1].classLabels = {1, 2, 1, 2};
    gCurrentNetwork = std::move(net);
    std::vector<std::vector<double>> rows;
    SeedRandomFrom(5);
    for (int c = 0; c < 40; ++c) {
        const bool second = c % 2;
        const double cx = second ? 0.8 : 0.2;
        rows.push_back(
            {cx + RandomUniformBetween(-0.1, 0.1), cx + RandomUniformBetween(-0.1, 0.1), second ? 2.0 : 1.0});
    }
    gCurrentPatternSet = ClassSet(rows);
    // The three kinds of LVQ train the same network in turn, each starting from the centres the
    // previous one left. That is why the history reads 300, three runs of 100 epochs. The rates
    // are set again before each run.
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        gLvqType.value = type;
        gEpochs = 100;
        gStartEta = 0.1;
        gEndEta = 0.01;
        ASSERT_EQ(OnLvqTrain(nullptr), 1);
        EXPECT_GT(gEpochCount, 0);
    }
    const Network& trained = *gCurrentNetwork;
    for (const auto& r : rows) {
        const int unit = Nearest(trained, {r[0], r[1]});
        EXPECT_EQ(trained.layers[1].classLabels[unit], r[2]) << r[0] << "," << r[1];
    }
    EXPECT_EQ(gTrainingHistory, "LVQ300");
}

// A Kohonen network designed for a nominal class classifies by its own
// output: the class of the winning unit, whatever its distance, until the
// user sets a rejection distance.
TEST_F(Competitive, AnLvqNetworkFromTheDesignClassifiesByItsWinningUnit)
{
    const double centre[3][2] = {{0.2, 0.2}, {0.8, 0.3}, {0.5, 0.8}};
    std::vector<std::vector<double>> rows;
    SeedRandomFrom(9);
    for (int c = 0; c < 60; ++c) {
        const int k = c % 3;
        rows.push_back({centre[k][0] + RandomUniformBetween(-0.08, 0.08),
                        centre[k][1] + RandomUniformBetween(-0.08, 0.08), k + 1.0});
    }
    gCurrentPatternSet = MakeSet(2, rows);
    gCurrentPatternSet->nominalLists[2] = {"a", "b", "c"};
    // The order matters here: the layer tables must exist before their entries are written, and
    // the pattern set must be current before the design takes its variables from it.
    NetDesignAllocLayerTables();
    gNewnetType = kDesignKohonen;
    gNewnetNoLayers = gCreateLayerCount = 2;
    gNewnetSteps = 1;
    gNewnetLookahead = 0;
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetLayerUnits[1] = 6;
    gNewnetLayerWidths[1] = 3;
    NetDesignUnitCounts();
    EXPECT_EQ(gNewnetVarConversion[2], kConvKohonen);
    ASSERT_EQ(NetCreateKohonen(), 1);
    Network& net = *gCurrentNetwork;
    EXPECT_EQ(net.io.accept, kNoRejectionDistance);
    // Each unit starts on one of the first cases, in the coded input space,
    // labelled with that case's class; LVQ then trains the map.
    ShowScalingFactorsInputs(&net.io, gCurrentPatternSet.get());
    // Classes repeat every three cases, so the first six cases give two units to each class.
    // Centres are compared with coded inputs, hence the scale and shift, which must be filled in
    // before this loop uses them.
    for (int k = 0; k < 6; ++k) {
        for (int i = 0; i < 2; ++i)
            net.layers[1].connections[0].Row(k)[i] = rows[k][i] * net.io.scale[i] + net.io.shift[i];
        net.layers[1].classLabels[k] = rows[k][2];
    }
    gEpochs = 20;
    gStartEta = 0.1;
    gEndEta = 0.01;
    ASSERT_EQ(OnLvqTrain(nullptr), 1);
    // Runs each case through the whole network and counts the outputs equal to the case's class
    // number. It changes the network's rejection distance and leaves it changed for whatever
    // follows.
    const auto classified = [&](double accept) {
        net.io.accept = accept;
        int right = 0;
        for (const auto& r : rows) {
            double value = 0.0;
            NetRunCase(net, r.data(), &value);
            right += value == r[2];
        }
        return right;
    };
    EXPECT_EQ(classified(kNoRejectionDistance), 60);
    // A rejection distance the user sets is kept: none of these cases lies
    // that close to a unit.
    EXPECT_EQ(classified(1e-6), 0);
}

class LvqStep : public Competitive {
protected:
    void SetUp() override
    {
        Competitive::SetUp();
        // The step routines are called without the training command, so the fixture sets what they
        // read: the class column, the current case and the rate. Case 0 has class 2 and case 1 has
        // none. Positions come from the row passed in, so one-input networks work with this
        // two-input set.
        gCurrentPatternSet = ClassSet({{0, 0, 2}, {0, 0, kMissingValue}});
        gLvqOutputVariable = 2;
        gCurrentCase = 0;
        gStartEta = 0.1;
    }
};

TEST_F(LvqStep, BasicLvqPushesANearestUnitOfAnotherClassAway)
{
    auto net = MakeCompetitive(1, 2, 1, 2);
    SetRows(*net, 1, {{1.0}, {3.0}});
    net->layers[1].classLabels = {1, 2};
    double row[1] = {0.0};
    const double e = TrnLvqCase(net.get(), row);
    EXPECT_NEAR(Centre(*net, 0)[0], 1.1, 1e-12);  // (1 + 0.1) x 1 - 0.1 x 0
    EXPECT_EQ(Centre(*net, 1)[0], 3.0);
    EXPECT_EQ(e, 9.0);  // to the nearest unit of the case's class
}

TEST_F(LvqStep, UnlabelledUnitsAndCasesWithoutAClassTakeNoPart)
{
    auto net = MakeCompetitive(1, 4, 1, 2);
    SetRows(*net, 1, {{0.5}, {0.6}, {0.7}, {2.0}});
    // The three nearest units carry no usable label: 0, a negative number and the missing value.
    // The labelled unit at 2.0 therefore wins although it is farthest, and moves by a tenth to
    // 1.8.
    net->layers[1].classLabels = {0.0, -1.0, kMissingValue, 2.0};
    double row[1] = {0.0};
    TrnLvqCase(net.get(), row);
    EXPECT_EQ(Centre(*net, 0)[0], 0.5);
    EXPECT_EQ(Centre(*net, 1)[0], 0.6);
    EXPECT_EQ(Centre(*net, 2)[0], 0.7);
    EXPECT_NEAR(Centre(*net, 3)[0], 0.9 * 2.0, 1e-12);

    gCurrentCase = 1;  // its class is missing
    EXPECT_EQ(TrnLvqCase(net.get(), row), 0.0);
    EXPECT_NEAR(Centre(*net, 3)[0], 1.8, 1e-12);
}

TEST_F(LvqStep, TheOneSidedWindowMovesOnlyNearTheMidPlane)
{
    gLvqType.value = 2;
    struct Case {
        double a, b;  // positions of the class-2 unit and the class-1 unit
        bool moves;
    };
    // Squared distances from 0: dA / dB must exceed 0.65 and dB / dA stay below 1.35.
    const std::vector<Case> cases = {
        {1.0, 1.1, true},   // 1 / 1.21
        {1.0, 1.2, false},  // dB / dA = 1.44
        {1.1, 1.0, true},   // the other unit nearer
        {1.0, 1.0, true},
    };
    // For 1.0 and 1.2 the first ratio is 1 / 1.44, about 0.69, which passes 0.65, so the 1.35
    // limit alone stops the move. For 1.1 and 1.0 the ratios are 1.21 and about 0.83, and both
    // pass. When the pair moves, the class-2 unit is drawn in and the class-1 unit pushed out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        auto net = MakeCompetitive(1, 2, 1, 2);
        SetRows(*net, 1, {{c.a}, {c.b}});
        net->layers[1].classLabels = {2, 1};
        double row[1] = {0.0};
        TrnLvqCase(net.get(), row);
        EXPECT_EQ(Centre(*net, 0)[0] != c.a, c.moves);
        if (c.moves) {
            EXPECT_NEAR(Centre(*net, 0)[0], 0.9 * c.a, 1e-12);
            EXPECT_NEAR(Centre(*net, 1)[0], 1.1 * c.b, 1e-12);
        }
    }
}

TEST_F(LvqStep, ACaseWhoseClassNoUnitCarriesScoresTheLargestDistance)
{
    auto net = MakeCompetitive(1, 2, 1, 2);
    SetRows(*net, 1, {{1.0}, {3.0}});
    net->layers[1].classLabels = {1, 1};
    double row[1] = {0.0};
    // The case has class 2 but both units carry class 1, so the score is 9, from the unit at 3,
    // and not 1 from the nearer unit. Verification goes first, while the centres are still where
    // they were placed.
    EXPECT_EQ(TrnLvqVerifyCase(net.get(), row), 9.0);
    EXPECT_EQ(TrnLvqCase(net.get(), row), 9.0);
}

TEST_F(Competitive, LvqRefusesWhatItCannotTrain)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int message;
    };
    // Each entry spoils one thing in a setup that is rebuilt for it, so the message can be traced
    // to that one cause. The last two share a number because both leave the output without
    // classes, once in the network and once in the data.
    const std::vector<Case> cases = {
        {"no network", [] { gCurrentNetwork.reset(); }, 1},
        {"no pattern set", [] { gCurrentPatternSet.reset(); }, 2},
        {"a dot-product layer 1", [] { gCurrentNetwork->layers[1].psp = &gPspTable[kPspLinear]; }, 15},
        {"numeric output", [] { gCurrentNetwork->io.nominalValues[2].clear(); }, 319},
        {"no class column in the data",
         [] {
             gCurrentPatternSet = MakeSet(2, {{0.0, 0.0}});
         },
         319},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCurrentNetwork = MakeCompetitive(2, 2, 1, 2);
        gCurrentPatternSet = ClassSet({{0, 0, 1}});
        c.arrange();
        sink.shown.clear();
        EXPECT_EQ(OnLvqTrain(nullptr), 0);
        // This stops the test when nothing was shown, because taking the last element of an empty
        // list is undefined.
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back(), c.message);
    }
}

}  // namespace
