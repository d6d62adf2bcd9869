/*
 * Checks, with small hand-computed numbers, the path one case takes through the engine: gathering
 * a row or time window, encoding it into units, running the network, measuring the error, and
 * decoding units back into values. SeriesSet and Record build the data and the variable
 * description that the gather and encode tests share, while KohonenFixture and PassThrough supply
 * tiny networks with predictable outputs. Decoding a Kohonen map goes through the global
 * gDecodeNetwork, which the fixture sets and a network run replaces, so the order of those calls
 * matters. The later tests join the stages, and one of them fits scales and substitutes from a
 * data set first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/cases/case_pipeline.h"
#include "engine/network/forward_pass.h"
#include "tests/support/alloc_probe.h"
#include "tests/support/net_builder.h"
#include "tests/support/sink_recorder.h"

namespace {

// The tests compare results with this marker by EXPECT_EQ, so it has to equal itself; a NaN marker
// would make those checks fail.
constexpr double M = kMissingValue;

// Columns: 0 input, 1 neither, 2 output, 3 input; values r*10 + column.
PatternSet SeriesSet(int cases)
{
    // The dimensions go in before PatAllocArrays, which has no other source for the array sizes.
    // The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    PatternSet set;
    set.variables = 4;
    set.cases = cases;
    EXPECT_EQ(PatAllocArrays(set), 1);
    set.inputFlags = {1, 0, 0, 1};
    set.outputFlags = {0, 0, 1, 0};
    for (int r = 0; r < cases; ++r)
        for (int v = 0; v < 4; ++v) set.rows[r][v] = r * 10 + v;
    return set;
}

IoRecord Record(int inputs, int outputs, std::vector<int> conversions, std::vector<int> nominalCounts)
{
    // Both vectors are indexed by variable, inputs first and then outputs. A variable takes one
    // unit unless it is One-of-N, which takes one per nominal value: conversions One-of-N,
    // Two-state, Minimax with counts 3, 2, 0 make 3 + 1 + 1 = 5 input units. The unit totals are
    // filled in before the arrays are allocated.
    IoRecord io;
    io.inputs = inputs;
    io.outputs = outputs;
    for (int v = 0; v < inputs + outputs; ++v) {
        const int units = conversions[v] == kConvOneOfN ? nominalCounts[v] : 1;
        (v < inputs ? io.inputUnits : io.outputUnits) += units;
    }
    EXPECT_EQ(NetIoAllocArrays(io), 1);
    for (int v = 0; v < inputs + outputs; ++v) {
        io.conversion[v] = conversions[v];
        // A scale of 1 keeps numeric values as they are, and parameter2 is the "on" level of a
        // nominal coding. The "off" level, parameter1, and the shift are left as allocated; tests
        // that need other values set them afterwards.
        io.scale[v] = 1.0;
        io.parameter2[v] = 1.0;
        for (int k = 0; k < nominalCounts[v]; ++k) io.nominalValues[v].push_back("v" + std::to_string(k + 1));
    }
    return io;
}

TEST(CaseGather, TimeWindowReadsEarlierRowsAndTargetsFromTheCase)
{
    const PatternSet set = SeriesSet(6);
    IoRecord io = Record(2, 1, {kConvNone, kConvNone, kConvNone}, {0, 0, 0});
    // Room for the largest gather below: 2 inputs times 3 steps, plus 1 target.
    std::vector<double> v(7);
    ASSERT_EQ(CaseGatherLagged(set, 2, v.data(), io), 1);
    EXPECT_EQ(v[0], 20);  // one step, no lookahead: the same row
    EXPECT_EQ(v[1], 23);
    EXPECT_EQ(v[2], 22);

    io.steps = 3;
    io.lookahead = 1;
    // The target comes from row 5 itself, while the inputs end lookahead rows earlier, at row 4,
    // and reach back 3 steps to row 2. The order is by variable, then oldest step first: column 0
    // gives 20, 30, 40, column 3 gives 23, 33, 43, and the target is 52.
    ASSERT_EQ(CaseGatherLagged(set, 5, v.data(), io), 1);
    EXPECT_EQ(v, (std::vector<double>{20, 30, 40, 23, 33, 43, 52}));
    // The -1 filler matches no expected value, so an element left unwritten would show.
    std::vector<double> in(6, -1);
    ASSERT_EQ(CaseGatherLaggedInputs(set, 3, in.data(), io), 1);
    EXPECT_EQ(in, (std::vector<double>{0, 10, 20, 3, 13, 23}));
}

TEST(CaseGather, RefusesCasesWithoutAWholeWindowOrColumns)
{
    const PatternSet set = SeriesSet(6);
    IoRecord io = Record(2, 1, {kConvNone, kConvNone, kConvNone}, {0, 0, 0});
    // The lead is (steps - 1) + lookahead = 2 + 1 = 3. Case 3 is therefore the first with a whole
    // window, rows 0 to 2; case 2 would need row -1.
    io.steps = 3;
    io.lookahead = 1;
    std::vector<double> v(7);
    EXPECT_EQ(CaseGatherLagged(set, 2, v.data(), io), 0);  // inside the lead of 3
    EXPECT_EQ(CaseGatherLaggedInputs(set, 0, v.data(), io), 0);
    EXPECT_EQ(CaseGatherLagged(set, 6, v.data(), io), 0);  // beyond the last case
    // This record keeps one step and no lookahead, so case 1 has its window and the refusal must
    // come from the column count.
    IoRecord wide = Record(3, 1, {kConvNone, kConvNone, kConvNone, kConvNone}, {0, 0, 0, 0});
    EXPECT_EQ(CaseGatherLaggedInputs(set, 1, v.data(), wide), 0);  // only two inputs flagged
}

TEST(CaseEncode, OneOfNTwoStateAndNumericCodings)
{
    // Inputs: One-of-N of 3, Two-state, Minimax-coded numeric; output: numeric.
    IoRecord io = Record(3, 1, {kConvOneOfN, kConvTwoState, kConvMinimax, kConvMinimax}, {3, 2, 0, 0});
    // One entry per unit in variable order: three for One-of-N, one for Two-state, one for each
    // numeric. Nominal entries are shares between the off and on levels, while numeric ones are
    // raw values that still get scaled: a missing third input codes as 7 * 0.5 + 1 = 4.5.
    io.substitutes = {0.2, 0.3, 0.5, 0.25, 7.0, 4.0};
    io.scale[2] = 0.5;
    io.shift[2] = 1.0;
    io.parameter1[1] = -1.0;
    io.scale[3] = 2.0;
    io.shift[3] = -1.0;
    struct Case {
        std::vector<double> in;
        std::vector<double> expected;
    };
    // In the first case state 2 switches on the second unit, Two-state 2 gives the on level 1, and
    // 4 codes as 4 * 0.5 + 1 = 3.
    const Case cases[] = {
        {{2, 2, 4}, {0, 1, 0, 1, 3}},
        {{M, 1, M}, {0.2, 0.3, 0.5, -1, 4.5}},
        {{3, M, 2}, {0, 0, 1, -1 + 2 * 0.25, 2}},
        {{1, 1.5, 0}, {1, 0, 0, -0.5, 1}},   // 1.5 is no state: coded like missing
        {{5, 2, 0}, {0.2, 0.3, 0.5, 1, 1}},  // no such state
    };
    for (const auto& c : cases) {
        std::vector<double> out(5, -9);
        CaseEncodeInputs(c.in.data(), out.data(), io);
        EXPECT_EQ(out, c.expected);
    }
    // A share s codes as off + s * (on - off), so 0.2 becomes -1 + 0.2 * 2 = -0.6.
    io.parameter1[0] = -1.0;  // off -1, on 1: missing gives -0.6, -0.4, 0
    std::vector<double> out(5);
    const double missing[] = {M, 1, 0};
    CaseEncodeInputs(missing, out.data(), io);
    EXPECT_DOUBLE_EQ(out[0], -0.6);
    EXPECT_DOUBLE_EQ(out[1], -0.4);
    EXPECT_DOUBLE_EQ(out[2], 0.0);

    // Targets: a missing numeric target is its substitute, scaled.
    const double targets[] = {M};
    double t = 0;
    CaseEncodeTargets(targets, &t, io);
    EXPECT_DOUBLE_EQ(t, 4.0 * 2.0 - 1.0);
    // Five input units followed by one target unit, where the target 3 codes as 3 * 2 - 1 = 5.
    std::vector<double> all(6);
    const double full[] = {2, 2, 4, 3};
    CaseEncodeAll(full, all.data(), io);
    EXPECT_EQ(all, (std::vector<double>{-1, 1, -1, 1, 3, 5}));
}

TEST(CaseEncode, StepsShareSubstitutesAndNormaliseTogether)
{
    IoRecord io = Record(1, 1, {kConvNone, kConvNone}, {0, 0});
    io.steps = 2;
    // One entry for the input and one for the output, not one per step: 4.0 fills in whichever
    // step is missing. The window becomes (3, 4) with length 5, hence 0.6 and 0.8; normalising the
    // steps separately would give 1 and 1.
    io.substitutes = {4.0, 0.0};
    io.inputNormalisation = &gVecNormTable[kVecNormUnitLength];
    const double in[] = {3.0, M};
    double out[2];
    CaseEncodeInputs(in, out, io);
    EXPECT_DOUBLE_EQ(out[0], 0.6);
    EXPECT_DOUBLE_EQ(out[1], 0.8);

    IoRecord kohonen = Record(1, 1, {kConvNone, kConvKohonen}, {0, 3});
    // Applying this scale would turn class 2 into 10, so the expected 2 shows that a Kohonen
    // target bypasses scaling.
    kohonen.scale[1] = 5.0;
    const double target = 2.0;
    double t = 0;
    CaseEncodeTargets(&target, &t, kohonen);
    EXPECT_EQ(t, 2.0);  // the raw class
}

TEST(ClassWinners, ConfidenceErrorAndTwoState)
{
    struct Case {
        bool byConfidence;
        double accept, reject;
        std::vector<double> values;
        double expected;
    };
    // By confidence the largest value wins if it reaches accept and the others stay low enough for
    // reject: 0.06 above 0.05 spoils the second case, and 0.94 below 0.95 the third. By error the
    // sense is reversed: the smallest value wins and must not exceed accept, so 0.06 fails against
    // 0.05.
    const Case cases[] = {
        {true, 0.95, 0.05, {0.97, 0.02, 0.01}, 1}, {true, 0.95, 0.05, {0.97, 0.06, 0.01}, M},
        {true, 0.95, 0.05, {0.02, 0.94, 0.01}, M}, {true, 0.4, 0.6, {0.5, 0.5}, 1},  // the first of the equal largest
        {false, 0.05, 0.95, {0.01, 0.97}, 1},      {false, 0.05, 0.95, {0.97, 0.01, 0.96}, 2},
        {false, 0.05, 0.95, {0.06, 0.97}, M},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.values.size());
        const double got = c.byConfidence ? ClassWinnerByConfidence(c.accept, c.reject, c.values.data(), n)
                                          : ClassWinnerByError(c.accept, c.reject, c.values.data(), n);
        EXPECT_EQ(got, c.expected);
        // The same cases go through the dispatching function, where classifyBy 1 selects
        // confidence and 0 selects error.
        IoRecord io;
        io.classifyBy = c.byConfidence ? 1 : 0;
        io.accept = c.accept;
        io.reject = c.reject;
        EXPECT_EQ(ClassWinnerOfIo(io, c.values.data(), n), c.expected);
    }
    IoRecord io;
    io.accept = 0.95;
    io.reject = 0.05;
    // The accept limit is inclusive and the reject limit is not: 0.95 is already state 2, but 0.05
    // is still undecided and 0.04 is state 1.
    EXPECT_EQ(CaseDecodeTwoState(io, 0.95), 2.0);
    EXPECT_EQ(CaseDecodeTwoState(io, 0.5), M);
    EXPECT_EQ(CaseDecodeTwoState(io, 0.05), M);
    EXPECT_EQ(CaseDecodeTwoState(io, 0.04), 1.0);
    io.classifyBy = 0;
    io.accept = 0.05;
    io.reject = 0.95;
    EXPECT_EQ(CaseDecodeTwoState(io, 0.05), 2.0);
    EXPECT_EQ(CaseDecodeTwoState(io, 0.5), M);
    EXPECT_EQ(CaseDecodeTwoState(io, 0.96), 1.0);
}

TEST(CaseDecode, RoundedStatesWithinTheTolerance)
{
    IoRecord io = Record(1, 1, {kConvNone, kConvMinimax}, {0, 3});
    struct Case {
        double accept, x, expected;
    };
    // The value is rounded, halves upwards, and must lie within accept of a state from 1 to 3. So
    // 2.5 gives 3 at distance 0.5, and 2.3 fails at distance 0.3 against 0.2. A wide tolerance
    // does not rescue 3.6, which rounds to the nonexistent state 4.
    const Case cases[] = {
        {0.5, 2.5, 3}, {0.5, 0.5, 1}, {0.5, 0.49, M}, {0.5, 3.5, M}, {0.2, 2.3, M},
        {0.2, 2.1, 2}, {0.2, 1.8, 2}, {0.7, 2.5, 3},  {0.7, 3.6, M}, {0.5, NAN, M},
    };
    for (const auto& c : cases) {
        io.accept = c.accept;
        EXPECT_EQ(CaseDecodeRounded(io, c.x, 0), c.expected) << c.accept << " " << c.x;
    }
}

TEST(CaseDecode, EachOutputReadsItsOwnUnits)
{
    // Outputs: One-of-N (2), nominal by Minimax (3 values), numeric, Two-state.
    IoRecord io = Record(1, 4, {kConvNone, kConvOneOfN, kConvMinimax, kConvMinimax, kConvTwoState}, {0, 2, 3, 0, 2});
    io.accept = 0.9;
    io.reject = 0.1;
    io.scale[2] = 0.5;
    io.shift[2] = -0.5;  // state k codes as (k - 1) / 2
    io.scale[3] = 4.0;
    io.shift[3] = 2.0;
    // Five units serve four outputs because One-of-N takes two. Each output decodes to 2: the
    // second unit wins with 0.95, (0.5 + 0.5) / 0.5 = 2, (10 - 2) / 4 = 2, and 0.92 passes accept.
    std::vector<double> units = {0.05, 0.95, 0.5, 10.0, 0.92};
    std::vector<double> values(4);
    CaseDecodeOutputs(units.data(), values.data(), io);
    EXPECT_EQ(values, (std::vector<double>{2, 2, 2, 2}));

    // Normalisation spans the whole output layer, not one variable: the largest unit becomes 1 and
    // the rest 0. One-of-N then has no winner, the nominal gives (0 + 0.5) / 0.5 = 1, the numeric
    // (1 - 2) / 4 = -0.25, and Two-state falls below reject.
    io.outputNormalisation = &gVecNormTable[kVecNormMaximum];
    units = {0.3, 0.2, 0.1, 0.4, 0.0};
    CaseDecodeOutputs(units.data(), values.data(), io);
    EXPECT_EQ(units, (std::vector<double>{0, 0, 0, 1, 0}));  // normalised in place
    EXPECT_EQ(values, (std::vector<double>{M, 1, -0.25, 1}));
}

TEST(CaseDecode, ZeroScaleGivesTheShift)
{
    // Decoding is (x - shift) / scale, as in (0.75 - 0.25) / 0.5 = 1 on the next line; a zero
    // scale must return the shift instead of dividing.
    EXPECT_EQ(DecodeNumeric(0.7, 0.0, 0.25), 0.25);
    EXPECT_EQ(DecodeNumeric(0.75, 0.5, 0.25), 1.0);
    IoRecord io = Record(1, 1, {kConvNone, kConvMinimax}, {0, 0});
    io.scale[1] = 0.0;
    io.shift[1] = 0.3;
    double unit = 0.9, value = 0;
    CaseDecodeOutputs(&unit, &value, io);
    EXPECT_EQ(value, 0.3);
}

// A Kohonen map of 6 units whose outputs are the distances given.
struct KohonenFixture {
    Network net = BuildChain({{1}, {6, kPspRadial, kActSquareRoot}}, kNetKohonen);
    KohonenFixture(std::vector<double> distances, std::vector<double> labels, double scale, double shift)
    {
        net.io = Record(1, 1, {kConvNone, kConvKohonen}, {0, 3});
        net.io.classifyBy = 0;
        net.io.accept = 0.5;
        // For a Kohonen output these fields do not scale anything: scale holds k, the number of
        // nearest units consulted, and shift holds l, the votes a class needs. The accept value
        // above is the largest distance at which a winner still counts.
        net.io.scale[1] = scale;
        net.io.shift[1] = shift;
        net.layers[1].outputs = std::move(distances);
        net.layers[1].classLabels = std::move(labels);
        // The pointer refers to this object's own member, so Decode has to run while the fixture
        // lives and before another fixture or a network run replaces the pointer.
        gDecodeNetwork = &net;
    }
    // No unit values are passed; the distances and class labels are read from the network in
    // gDecodeNetwork.
    double Decode() { return CaseDecodeKohonen(net.io, nullptr); }
};

TEST(CaseDecode, KohonenWinnerClass)
{
    // Units 1 and 3 tie at 0.2 and the first one wins, giving class 3 rather than 1.
    EXPECT_EQ(KohonenFixture({0.9, 0.2, 0.3, 0.2, 1, 1}, {1, 3, 2, 1, 1, 1}, 1.0, 0.0).Decode(), 3);
    EXPECT_EQ(KohonenFixture({0.9, 0.6, 0.7, 0.8, 1, 1}, {1, 3, 2, 1, 1, 1}, 1.0, 0.0).Decode(), M);  // too far
    // Without a rejection distance every winner gives its class.
    KohonenFixture far({0.9, 0.6, 0.7, 0.8, 1, 1}, {1, 3, 2, 1, 1, 1}, 1.0, 0.0);
    far.net.io.accept = kNoRejectionDistance;
    EXPECT_EQ(far.Decode(), 3);
    EXPECT_EQ(KohonenFixture({0.9, 0.2, 0.3, 0.2, 1, 1}, {1, 0, 2, 1, 1, 1}, 1.0, 0.0).Decode(), M);  // no class
    EXPECT_EQ(KohonenFixture({0.9, 0.2, 0.3, 0.2, 1, 1}, {1, M, 2, 1, 1, 1}, 1.0, 0.0).Decode(), M);
}

TEST(CaseDecode, KohonenNearestUnitsVote)
{
    // k = 3 nearest are units 1, 2, 3.
    EXPECT_EQ(KohonenFixture({0.9, 0.1, 0.2, 0.3, 1, 1}, {1, 2, 2, 1, 1, 1}, 3.0, 0.0).Decode(), 2);
    // Two of the three nearest have no class: they vote for nobody.
    EXPECT_EQ(KohonenFixture({0.9, 0.1, 0.2, 0.3, 1, 1}, {1, 0, 0, 2, 1, 1}, 3.0, 0.0).Decode(), 2);
    // Class 2 has a single vote among the three nearest, which is short of the two required here.
    EXPECT_EQ(KohonenFixture({0.9, 0.1, 0.2, 0.3, 1, 1}, {1, 0, 0, 2, 1, 1}, 3.0, 2.0).Decode(), M);  // l = 2
    // A tie of classes 1 and 2 decides nothing, also when it fills all k units.
    EXPECT_EQ(KohonenFixture({0.1, 0.1, 0.2, 0.3, 1, 1}, {1, 2, 2, 1, 3, 3}, 4.0, 0.0).Decode(), M);
    // The five nearest vote 1, 2, 2, 1, 3, leaving classes 1 and 2 level. On the next line unit 4
    // is relabelled 1, which breaks the tie with three votes.
    EXPECT_EQ(KohonenFixture({0.1, 0.1, 0.2, 0.3, 0.4, 1}, {1, 2, 2, 1, 3, 3}, 5.0, 0.0).Decode(), M);
    EXPECT_EQ(KohonenFixture({0.1, 0.1, 0.2, 0.3, 0.4, 1}, {1, 2, 2, 1, 1, 3}, 5.0, 0.0).Decode(), 1);
    // k larger than the map is cut to the map.
    EXPECT_EQ(KohonenFixture({0.1, 0.1, 0.2, 0.3, 1, 1}, {3, 3, 3, 3, 1, 1}, 50.0, 1.0).Decode(), 3);
}

// Two inputs straight through to two linear outputs.
Network PassThrough()
{
    Network net = BuildChain({{2}, {2}});
    // Identity weights make the outputs equal the inputs, so expected errors can be worked out
    // from the row alone.
    SetRows(net, 1, {{1, 0}, {0, 1}});
    net.io = Record(2, 2, {kConvNone, kConvNone, kConvNone, kConvNone}, {0, 0, 0, 0});
    return net;
}

TEST(NetRunCase, ErrorIsMeasuredAfterTheOutputNormalisation)
{
    Network net = PassThrough();
    // Two inputs, then the two targets.
    const double row[] = {0.25, 0.5, 1.0, 0.0};
    std::vector<double> values(2);
    double e = -1;
    ASSERT_EQ(NetRunCaseError(net, row, values.data(), &e), 1);
    EXPECT_DOUBLE_EQ(e, (0.75 * 0.75 + 0.25) / 2);
    EXPECT_EQ(values, (std::vector<double>{0.25, 0.5}));
    EXPECT_EQ(gDecodeNetwork, &net);

    // The outputs (0.25, 0.5) become (0, 1), which raises the error to 1; measured before
    // normalisation it would still be 0.40625.
    net.io.outputNormalisation = &gVecNormTable[kVecNormMaximum];
    ASSERT_EQ(NetRunCaseError(net, row, values.data(), &e), 1);
    EXPECT_DOUBLE_EQ(e, (1.0 + 1.0) / 2);  // outputs (0, 1) against (1, 0)
    ASSERT_EQ(NetRunCase(net, row, values.data()), 1);
    EXPECT_EQ(values, (std::vector<double>{0, 1}));
}

TEST(NetRunCase, NonFiniteOutputOrErrorFailsWithMessage128)
{
    SinkRecorder rec;
    Network net = PassThrough();
    std::vector<double> values(2);
    double e = 0;
    const double inf[] = {INFINITY, 0.5, 1.0, 0.0};
    EXPECT_EQ(NetRunCase(net, inf, values.data()), 0);
    EXPECT_EQ(NetRunCaseError(net, inf, values.data(), &e), 0);
    // Entropy (multiple) of a zero output where the target is not 0.
    net.errorFunction = &gErrorTable[kErrEntropyMultiple];
    // Both outputs are finite here, so the failure has to come from the error: the logarithm of a
    // zero output where the target is 1.
    const double zero[] = {0.0, 1.0, 1.0, 0.0};
    EXPECT_EQ(NetRunCaseError(net, zero, values.data(), &e), 0);
    EXPECT_EQ(rec.Numbers(), (std::vector<int>{128, 128, 128}));
    const double fine[] = {0.5, 0.5, 1.0, 0.0};
    EXPECT_EQ(NetRunCaseError(net, fine, values.data(), &e), 1);
    EXPECT_EQ(rec.shown.size(), 3u);
}

// Every trainer and analysis runs these once per case: after the first case
// has sized the work arrays, a case needs nothing from the heap.
TEST(NetRunCase, NoHeapPerCaseAfterTheFirst)
{
    Network net = PassThrough();
    KohonenFixture k({0.9, 0.1, 0.2, 0.3, 1, 1}, {1, 2, 2, 1, 1, 1}, 3.0, 0.0);
    const double row[] = {0.25, 0.5, 1.0, 0.0};
    std::vector<double> values(2);
    double e = 0, vote = 0;
    ASSERT_EQ(NetRunCaseError(net, row, values.data(), &e), 1);
    // The run above has just pointed gDecodeNetwork at the other network, so it is set back before
    // the map is decoded. The loop below does the same on each pass.
    gDecodeNetwork = &k.net;
    ASSERT_EQ(k.Decode(), 2);
    long allocations = -1;
    {
        // The checks wait until the probe's scope has ended, so that allocations made by gtest are
        // not counted.
        allocprobe::Probe probe;
        for (int i = 0; i < 3; ++i) {
            NetRunCaseError(net, row, values.data(), &e);
            NetRunCase(net, row, values.data());
            gDecodeNetwork = &k.net;
            vote = k.Decode();
        }
        allocations = probe.Allocations();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(vote, 2);
}

TEST(NetRunCase, KohonenErrorReadsTheMap)
{
    KohonenFixture k({0.9, 0.2, 0.3, 0.4, 1, 1}, {1, 3, 2, 1, 1, 1}, 1.0, 0.0);
    Network& net = k.net;
    net.errorFunction = &gErrorTable[kErrKohonen];
    // The run recomputes the distances from these weights, replacing the ones given to the
    // fixture. Input 0.6 is 0.1 away from unit 1, whose label is class 3.
    SetRows(net, 1, {{0.0}, {0.5}, {1.0}, {2.0}, {3.0}, {4.0}});
    net.layers[1].thresholds.assign(6, 1.0);
    const double row[] = {0.6, 2.0};
    double value = 0, e = 0;
    ASSERT_EQ(NetRunCaseError(net, row, &value, &e), 1);
    // Nearest unit 1 at squared distance 0.01, output sqrt = 0.1.
    EXPECT_NEAR(e, 0.01, 1e-15);
    EXPECT_EQ(value, 3);
}

}  // namespace

namespace {

TEST(CasePipeline, SetUpGatherEncodeRunAndDecodeOnASmallSet)
{
    // Columns: Price (numeric input), Colour (nominal input: red, green,
    // blue), Good (two-state output: no, yes). Case 4 is a verification case.
    PatternSet set;
    set.variables = 3;
    set.cases = 5;
    ASSERT_EQ(PatAllocArrays(set), 1);
    set.names = {"Price", "Colour", "Good"};
    set.inputFlags = {1, 1, 0};
    set.outputFlags = {0, 0, 1};
    set.nominalLists[1] = {"red", "green", "blue"};
    set.nominalLists[2] = {"no", "yes"};
    const double rows[5][3] = {{2, 1, 1}, {4, 2, 2}, {M, 2, 2}, {6, M, 1}, {100, 3, 2}};
    for (int c = 0; c < 5; ++c)
        for (int v = 0; v < 3; ++v) set.rows[c][v] = rows[c][v];
    // The last case is kept out of the fitting. Its price of 100 would otherwise stretch the range
    // beyond 2 to 6 and move the mean away from 4.
    set.subsetCodes = {0, 0, 0, 0, 1};

    Network net = BuildChain({{4}, {1, kPspLinear, kActLogistic}});
    IoRecord& io = net.io;
    io = Record(2, 1, {kConvMinimax, kConvOneOfN, kConvTwoState}, {0, 3, 2});
    // The policies give the mean price (2 + 4 + 6) / 3 = 4, the most frequent colour as a one-hot
    // code, and the share of "yes" among the training cases, 2 of 4 = 0.5.
    io.missingPolicy = {kMissMean, kMissMax, kMissMean};
    io.accept = 0.7;
    io.reject = 0.3;
    const int column[] = {0, 1, 2};
    // Substitutes are written at each variable's own offset, 0, 1 and 4 here, because Colour
    // occupies three entries.
    for (int v = 0; v < 3; ++v) {
        gConversionTable[io.ConversionOf(v)].setup(io, v, set, column[v]);
        MissingFunctionFor(io.ConversionOf(v), static_cast<int>(io.missingPolicy[v]))(
            io.substitutes.data() + io.SubstituteOffset(v), set, column[v]);
    }
    EXPECT_DOUBLE_EQ(io.scale[0], 0.25);  // 2..6 onto 0..1
    EXPECT_DOUBLE_EQ(io.shift[0], -0.5);
    EXPECT_EQ(io.substitutes, (std::vector<double>{4.0, 0.0, 1.0, 0.0, 0.5}));

    std::vector<double> caseVector(3), values(1);
    ASSERT_EQ(CaseGatherLagged(set, 2, caseVector.data(), io), 1);
    EXPECT_EQ(caseVector, (std::vector<double>{M, 2, 2}));
    // The net input for case 2 is 4 * 0.5 + 1 * 1 = 3, so the logistic output is about 0.95, above
    // the accept limit of 0.7.
    SetRows(net, 1, {{4.0, 0.0, 1.0, 2.0}});
    double e = 0;
    ASSERT_EQ(NetRunCaseError(net, caseVector.data(), values.data(), &e), 1);
    // Price is missing: its mean 4 codes as 0.5; green is unit 1.
    EXPECT_EQ(net.layers[0].outputs, (std::vector<double>{0.5, 0.0, 1.0, 0.0}));
    const double y = 1.0 / (1.0 + std::exp(-3.0));
    EXPECT_DOUBLE_EQ(net.layers[1].outputs[0], y);
    EXPECT_EQ(values[0], 2.0);  // above accept: yes
    EXPECT_DOUBLE_EQ(e, (1.0 - y) * (1.0 - y));

    ASSERT_EQ(CaseGatherLagged(set, 3, caseVector.data(), io), 1);
    ASSERT_EQ(NetRunCase(net, caseVector.data(), values.data()), 1);
    // Colour missing: the most frequent training colour (green).
    EXPECT_EQ(net.layers[0].outputs, (std::vector<double>{1.0, 0.0, 1.0, 0.0}));
}

TEST(NetRunCase, MapMeasuredByAnErrorOfUnitsStaysInsideItsTargets)
{
    KohonenFixture k({0.9, 0.2, 0.3, 0.4, 1, 1}, {1, 3, 2, 1, 1, 1}, 1.0, 0.0);
    SetRows(k.net, 1, {{0.0}, {0.5}, {1.0}, {2.0}, {3.0}, {4.0}});
    k.net.layers[1].thresholds.assign(6, 1.0);
    const double row[] = {0.5, 0.0};
    double value = 0, e = -1;
    ASSERT_EQ(NetRunCaseError(k.net, row, &value, &e), 1);
    // The map has six units but the row carries a single target, and the expected sum holds only
    // if all six units are compared with 0. For input 0.5 the squares add up to 21.25, and the
    // error is their mean.
    const double s = 0.25 + 0.0 + 0.25 + 2.25 + 6.25 + 12.25;  // outputs sqrt(d^2) vs targets 0
    EXPECT_DOUBLE_EQ(e, s / 6);
}

}  // namespace
