// The commands of the network window that change the network in place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/net_edit_commands.h"
#include "analysis/run_results.h"
#include "app/application.h"
#include "documents/pattern_commands.h"
#include "engine/core/random.h"
#include "engine/network/weight_init.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "tests/support/pass_through.h"
#include "tests/support/sink_recorder.h"
#include "views/chart_models.h"

namespace {

using Handler = int (*)(KaParameter*);

// Joins the weights of one layer's connections into a single vector, connection by connection, so
// that a test can compare a layer before and after a command in one step. The index l counts from
// 0, whereas gNetLayer counts from 1. Thresholds are not included, so tests that care about them
// compare them separately.
std::vector<double> LayerWeights(const Network& net, int l)
{
    std::vector<double> all;
    for (const LayerConnection& conn : net.layers[l].connections)
        all.insert(all.end(), conn.weights.begin(), conn.weights.end());
    return all;
}

// The commands take their input from globals and leave their effects there, so the fixture clears
// the documents, marks and selection around each test. The static helpers install new documents in
// those globals; a reference taken to the previous network dangles once a helper has replaced it.
class NetEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        gNetworkModified = 0;
        gPatternsModified = 0;
        gAttUnitMatch = 0;
        // The selection counts from 1, so this selects layers[0].
        gNetLayer = 1;
        gEpochCount = 0;
    }
    void TearDown() override
    {
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gNetworkModified = 0;
        gPatternsModified = 0;
        SorvexResetSettings();
    }

    // Input layer of 2, a dot-product layer of 3 and a radial layer of 2,
    // every weight and threshold distinct and known.
    static void UseMixedNet()
    {
        Network net = BuildChain({{2}, {3, kPspLinear, kActLogistic}, {2, kPspRadial}});
        // One running value supplies both weights and thresholds, rising by 0.25 before each use:
        // the first number handed out has size 0.75, the next 1.0. Thresholds take the negated
        // value, so no two numbers coincide, and steps of a quarter are exact in binary.
        double w = 0.5;
        for (Layer& layer : net.layers) {
            for (LayerConnection& conn : layer.connections)
                for (double& x : conn.weights) x = (w += 0.25);
            for (double& t : layer.thresholds) t = -(w += 0.25);
        }
        gCurrentNetwork = std::make_unique<Network>(std::move(net));
    }

    // A four-layer chain of plain numeric variables: 2 inputs, 1 output.
    static void UseFourLayers()
    {
        Network net = BuildChain({{2}, {3}, {3}, {1}});
        IoRecord& io = net.io;
        io.inputs = 2;
        io.outputs = 1;
        io.inputUnits = 2;
        io.outputUnits = 1;
        // The counts must be in place before this call, because the loop below writes conversion,
        // scale and names for each of io.Variables() entries.
        NetIoAllocArrays(io);
        for (int v = 0; v < io.Variables(); ++v) {
            io.conversion[v] = kConvNone;
            io.scale[v] = 1.0;
            io.names[v] = "V" + std::to_string(v);
        }
        gCurrentNetwork = std::make_unique<Network>(std::move(net));
    }

    // The pass-through network (inputs P1 P2, outputs Y1 Y2) and a set of
    // training cases of those variables named as given.
    static void UsePair(const std::vector<std::string>& setNames, bool targets = true)
    {
        // The network comes first because the pattern set is made from it. Each case lists the two
        // inputs and then the two outputs, as in 3, 5, 3, 5, where the outputs repeat the inputs.
        gCurrentNetwork = passthrough::MakeNet({0, 0});
        gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {0, 0}, {{1, 2, 1, 2}, {3, 5, 3, 5}, {4, 9, 4, 9}},
                                                  {kSubsetTraining, kSubsetTraining, kSubsetTraining}, targets);
        // Names are replaced from the front, and variables beyond the end of setNames keep the
        // names MakeSet gave them. The list must not be longer than the set's own names, since the
        // index is not checked.
        for (std::size_t v = 0; v < setNames.size(); ++v) gCurrentPatternSet->names[v] = setNames[v];
    }

    // Pretends a pass over all cases left results behind.
    static void FakeRunResults()
    {
        // Six values make up the 3 rows of 2 columns set below. A command that discards the
        // results brings the row count back to 0, which the tests look for.
        gRunResults.assign(6, 1.0);
        gRunResultRows = 3;
        gRunResultColumns = 2;
    }
};

TEST_F(NetEdit, HandlersRefuseWithoutTheDocumentsTheyNeed)
{
    struct Case {
        const char* name;
        Handler handler;
        // The whole recorded list is compared, so an extra message fails a case just as a missing
        // one does. An empty list means the command must stay silent.
        std::vector<int> noDocuments;  // messages with neither a network nor a pattern set
        std::vector<int> networkOnly;  // messages with a network and no pattern set
    };
    const Case cases[] = {
        {"jog", OnJogWeights, {1}, {43}},
        {"reinit", OnReinitWeights, {1}, {43}},
        {"kohonen reinit", OnKohonenReinit, {1}, {}},
        {"randomise", OnNetRandomise, {1}, {155}},
        {"delete layer", OnNetLayerDelete, {1}, {150}},
        {"histogram", UpdateWeightHistogram, {1}, {}},
        {"names to network", OnAttToUnit, {1}, {2}},
        {"names to patterns", OnUnitToAtt, {2}, {2}},  // the pattern set is asked for first
        {"classify by", OnClassifyBy, {1}, {}},
        {"thresholds", OnClassThreshold, {1}, {}},
        {"factors", OnNormScale, {1}, {2}},
        // The function choices are silent without a network.
        {"activation", OnNetLayerActFn, {}, {}},
        {"psp", OnNetLayerPspFn, {}, {}},
        {"error function", OnNetErrorFn, {}, {}},
        {"input normalisation", OnNormInput, {}, {}},
        {"output normalisation", OnNormOutput, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left a network behind, so it is dropped before the first half of this
        // one. No pattern set is created anywhere in this test.
        gCurrentNetwork.reset();
        {
            // This recorder ends with its block, before the next one starts, so the messages of
            // the two halves stay apart.
            SinkRecorder rec;
            EXPECT_EQ(c.handler(nullptr), 0);
            EXPECT_EQ(rec.Numbers(), c.noDocuments);
        }
        EXPECT_EQ(gNetworkModified, 0);
        // With only two layers the delete command has nothing it may remove, which is why its
        // entry expects 150 here and not the 43 of a completed deletion.
        gCurrentNetwork = passthrough::MakeNet({0});  // two layers
        SinkRecorder rec;
        EXPECT_EQ(c.handler(nullptr), 0);
        EXPECT_EQ(rec.Numbers(), c.networkOnly);
        // Some commands go through with a network alone and may set the mark. It is cleared so
        // that the check after the next case's refusal sees only that case.
        gNetworkModified = 0;
    }
}

TEST_F(NetEdit, NameCopiesAndFactorsRefuseSetsThatDoNotMatch)
{
    const struct {
        const char* name;
        Handler handler;
        int message;
    } cases[] = {
        {"names to network", OnAttToUnit, 148}, {"names to patterns", OnUnitToAtt, 149}, {"factors", OnNormScale, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsePair({});
        // The flags and the count are changed together so that the set stays consistent in itself
        // and differs from the network only in its number of inputs.
        gCurrentPatternSet->inputFlags = {1, 0, 0, 0};  // one input where the network has two
        gCurrentPatternSet->inputs = 1;
        // This is a copy, not a reference, so a partial rename before the refusal would show up in
        // the comparison below.
        const auto names = gCurrentNetwork->io.names;
        SinkRecorder rec;
        c.handler(nullptr);
        EXPECT_EQ(rec.Numbers(), std::vector<int>{c.message});
        EXPECT_EQ(gCurrentNetwork->io.names, names);
        EXPECT_EQ(gNetworkModified, 0);
        EXPECT_EQ(gAttUnitMatch, 0);
    }
}

TEST_F(NetEdit, JogMovesEachDotProductWeightByItsOwnDrawAndNothingElse)
{
    UseMixedNet();
    Network& net = *gCurrentNetwork;
    const Network before = net;
    FakeRunResults();
    // The generator is seeded twice with the same number: once to work out the expected weights
    // here, and again just before the command runs. The command must therefore draw once per
    // weight, in stored order, and draw nothing beforehand.
    SeedRandomFrom(7);
    std::vector<double> draws;
    // A draw u becomes a move of (2u - 1) times kJogAmount, so u = 0.75 raises the weight by half
    // of kJogAmount and u = 0.25 lowers it by the same.
    for (double w : before.layers[1].connections[0].weights)
        draws.push_back(w + (2.0 * RandomUniform() - 1.0) * kJogAmount);
    SeedRandomFrom(7);
    SinkRecorder rec;
    OnJogWeights(nullptr);
    EXPECT_EQ(rec.Numbers(), std::vector<int>{43});
    // Exact equality works because both sides do the same arithmetic on the same draws.
    EXPECT_EQ(net.layers[1].connections[0].weights, draws);
    for (std::size_t i = 0; i < draws.size(); ++i)
        EXPECT_LE(std::abs(draws[i] - before.layers[1].connections[0].weights[i]), kJogAmount);
    EXPECT_NE(net.layers[1].connections[0].weights, before.layers[1].connections[0].weights);
    EXPECT_EQ(LayerWeights(net, 2), LayerWeights(before, 2));  // radial centres
    for (int l = 0; l < 3; ++l) EXPECT_EQ(net.layers[l].thresholds, before.layers[l].thresholds);
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_EQ(gRunResultRows, 0);

    // A block marked fixed is wiring, which a jog leaves alone.
    net.layers[1].connections[0].fixed = 1;
    // The weights are copied after the first jog, so the second call is judged against the state
    // it started from.
    const auto fixedWeights = net.layers[1].connections[0].weights;
    OnJogWeights(nullptr);
    EXPECT_EQ(net.layers[1].connections[0].weights, fixedWeights);
}

TEST_F(NetEdit, ReinitialisingRestartsTrainingOnTheChosenKindOfLayer)
{
    struct Case {
        const char* name;
        Handler handler;
        // Both are indexes from 0 into the mixed network: 1 is the dot-product layer and 2 the
        // radial one. Each command must redraw its own kind and leave the other untouched.
        int changed, kept;  // layer whose weights are drawn anew, layer left alone
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"dot-product layers", OnReinitWeights, 1, 2, {43}},
        {"radial layers", OnKohonenReinit, 2, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseMixedNet();
        const Network before = *gCurrentNetwork;
        // The epoch count, both errors and the results start away from zero, so the zeros checked
        // below can only come from the command.
        gEpochCount = 12;
        gTrainRmsError = 0.5;
        gVerifyRmsError = 0.75;
        FakeRunResults();
        SinkRecorder rec;
        c.handler(nullptr);
        EXPECT_EQ(rec.Numbers(), c.messages);
        // The vectors are compared whole, so one differing weight is enough here; the loop below
        // then holds every new weight to the randomising range.
        EXPECT_NE(LayerWeights(*gCurrentNetwork, c.changed), LayerWeights(before, c.changed));
        EXPECT_EQ(LayerWeights(*gCurrentNetwork, c.kept), LayerWeights(before, c.kept));
        for (double w : LayerWeights(*gCurrentNetwork, c.changed)) {
            EXPECT_GE(w, gRandomiseMin);
            EXPECT_LE(w, gRandomiseMax);
        }
        EXPECT_EQ(gEpochCount, 0);
        EXPECT_EQ(gTrainRmsError, 0.0);
        EXPECT_EQ(gVerifyRmsError, 0.0);
        EXPECT_EQ(gNetworkModified, 1);
        EXPECT_EQ(gRunResultRows, 0);
        gNetworkModified = 0;
    }
}

TEST_F(NetEdit, RandomiseAppliesTheChosenInitialiserToTheSelectedLayer)
{
    UseMixedNet();
    const Network before = *gCurrentNetwork;
    // The zero initialiser makes the outcome exact without seeding the generator. The mixed
    // network holds no zero weight, so each zero found afterwards was written by the command.
    NetRandomiseSetType(kInitZero);
    NetRandomiseSetWhich(kSelectOne);
    gNetLayer = 3;  // the radial layer
    gEpochCount = 4;
    SinkRecorder rec;
    OnNetRandomise(nullptr);
    EXPECT_EQ(rec.Numbers(), std::vector<int>{155});
    for (double w : LayerWeights(*gCurrentNetwork, 2)) EXPECT_EQ(w, 0.0);
    EXPECT_EQ(LayerWeights(*gCurrentNetwork, 1), LayerWeights(before, 1));
    EXPECT_EQ(gEpochCount, 0);
    EXPECT_EQ(gNetworkModified, 1);
}

TEST_F(NetEdit, DeletingTheSelectedLastLayerSelectsTheNewLastLayer)
{
    UseFourLayers();
    // The selection sits on the last of four layers. After the deletion position 4 no longer
    // exists, so the selection must drop to 3.
    gNetLayer = 4;
    FakeRunResults();
    SinkRecorder rec;
    OnNetLayerDelete(nullptr);
    EXPECT_EQ(rec.Numbers(), std::vector<int>{43});
    ASSERT_EQ(gCurrentNetwork->LayerCount(), 3);
    EXPECT_EQ(gNetLayer, 3);
    // Removing the last layer takes the old outputs with it, so the counts are compared with what
    // the network now reports instead of with fixed numbers.
    EXPECT_EQ(gPatternNewInputs, gCurrentNetwork->io.inputs);
    EXPECT_EQ(gPatternNewOutputs, gCurrentNetwork->io.outputs);
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_EQ(gRunResultRows, 0);

    // A hidden layer goes and the selection stays.
    gNetLayer = 2;
    OnNetLayerDelete(nullptr);
    EXPECT_EQ(gCurrentNetwork->LayerCount(), 2);
    EXPECT_EQ(gNetLayer, 2);
    // Two layers are the least a network keeps.
    SinkRecorder refused;
    // The new recorder holds only this refusal; the message of the deletion before it is not
    // checked.
    OnNetLayerDelete(nullptr);
    EXPECT_EQ(refused.Numbers(), std::vector<int>{150});
    EXPECT_EQ(gCurrentNetwork->LayerCount(), 2);
}

TEST_F(NetEdit, HistogramBinsEndsAndNormalisation)
{
    Network net = BuildChain({{1}, {7}});
    // The expected bins are 0.25 wide and start at -5, with values beyond either end counted in
    // the end bins. So 4.74 gives 9.74 / 0.25 = 38.96 and falls in bin 38, 4.75 gives exactly 39,
    // and 100.0 is held at 39.
    net.layers[1].connections[0].weights = {-5.0, 4.74, 4.75, 100.0, -7.0, 4.76, -4.75};
    // If thresholds were counted, 0.1 would land in bin 20, which is expected to be empty.
    for (double& t : net.layers[1].thresholds) t = 0.1;  // thresholds are not counted
    gCurrentNetwork = std::make_unique<Network>(std::move(net));
    UpdateWeightHistogram(nullptr);
    // Heights are relative to the fullest bin. Bin 39 holds three weights and stands at 1, so a
    // bin with two stands at 2/3 and a bin with one at 1/3.
    std::vector<double> expected(40, 0.0);
    expected[0] = 2.0 / 3.0;   // -5.0 and -7.0
    expected[1] = 1.0 / 3.0;   // -4.75 opens bin 1
    expected[38] = 1.0 / 3.0;  // 4.74
    expected[39] = 1.0;        // 4.75, 4.76 and 100.0
    ASSERT_EQ(gWeightBar.values.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_DOUBLE_EQ(gWeightBar.values[i], expected[i]) << "bin " << i;

    // A network without any weight leaves every bin empty.
    gCurrentNetwork = std::make_unique<Network>(BuildChain({{3}}));
    // A single layer has no connections, so the largest count is 0. Scaling by it would give NaN,
    // which the comparison with 0.0 would catch.
    UpdateWeightHistogram(nullptr);
    for (double b : gWeightBar.values) EXPECT_EQ(b, 0.0);
}

TEST_F(NetEdit, FunctionChoicesSetTheTableEntriesOfTheSelectedLayerAndNetwork)
{
    UseMixedNet();
    Network& net = *gCurrentNetwork;
    gNetLayer = 2;
    // The value of a choice is a position in the matching function table. The network then points
    // at that table entry, so the checks compare addresses.
    gNetLayerActFn.value = kActHyperbolic;
    OnNetLayerActFn(nullptr);
    EXPECT_EQ(net.layers[1].activation, &gActivationTable[kActHyperbolic]);
    gNetLayerPspFn.value = kPspRadial;
    OnNetLayerPspFn(nullptr);
    EXPECT_EQ(net.layers[1].psp, &gPspTable[kPspRadial]);
    EXPECT_EQ(gNetworkModified, 1);

    // The output layer's activation and the error function choose the
    // combined output delta again.
    gNetLayer = 3;
    gNetLayerActFn.value = kActSoftmax;
    OnNetLayerActFn(nullptr);
    gNetErrorFn.value = kErrEntropyMultiple;
    OnNetErrorFn(nullptr);
    EXPECT_EQ(net.errorFunction, &gErrorTable[kErrEntropyMultiple]);
    // The network keeps the derivative in a field of its own beside the error function, so the two
    // must be changed together.
    EXPECT_EQ(net.errorDerivative, gErrorTable[kErrEntropyMultiple].derivative);
    // The expected delta is worked out on a copy whose pointer is cleared first, so a stale choice
    // cannot carry over. The live network must already hold the same one.
    Network chosen = net;
    chosen.outputDelta = nullptr;
    NetSelectOutputDelta(chosen);
    EXPECT_EQ(net.outputDelta, chosen.outputDelta);

    gNormInput.value = 1;
    OnNormInput(nullptr);
    EXPECT_EQ(net.io.inputNormalisation, &gVecNormTable[1]);
    // Position 5 is accepted for outputs although the input choice refuses it below; both point
    // into the same table, but the input side allows fewer positions.
    gNormOutput.value = 5;
    OnNormOutput(nullptr);
    EXPECT_EQ(net.io.outputNormalisation, &gVecNormTable[5]);
    // A position outside the input table changes nothing.
    gNormInput.value = 5;
    OnNormInput(nullptr);
    EXPECT_EQ(net.io.inputNormalisation, &gVecNormTable[1]);
    // These choices are globals that outlive the network, so they go back to the first position
    // before the test ends.
    gNormInput.value = 0;
    gNormOutput.value = 0;
    gNetLayerActFn.value = 0;
    gNetLayerPspFn.value = 0;
    gNetErrorFn.value = 0;
}

TEST_F(NetEdit, NamesCopyEitherWayBetweenPairedVariables)
{
    // Network to patterns: empty network names become empty set names.
    UsePair({"a", "b", "y", "z"});
    // The set's second variable is called b, so finding it empty afterwards shows that an empty
    // name is copied and not skipped.
    gCurrentNetwork->io.names[1] = "";
    {
        SinkRecorder rec;
        OnUnitToAtt(nullptr);
        EXPECT_EQ(rec.Numbers(), std::vector<int>{43});
    }
    EXPECT_EQ(gCurrentPatternSet->names, (std::vector<std::string>{"P1", "", "Y1", "Y2"}));
    EXPECT_EQ(gPatternsModified, 1);
    EXPECT_EQ(gNetworkModified, 0);
    EXPECT_EQ(gAttUnitMatch, 1);

    // Patterns to network, through the flags: the set's columns are reordered.
    UsePair({"a", "b", "y", "z"});
    gCurrentPatternSet->names[1] = "";
    // The first copy set this flag, so it is cleared to show that the copy in the other direction
    // sets it too.
    gAttUnitMatch = 0;
    {
        SinkRecorder rec;
        OnAttToUnit(nullptr);
        EXPECT_EQ(rec.Numbers(), std::vector<int>{43});
    }
    EXPECT_EQ(gCurrentNetwork->io.names, (std::vector<std::string>{"a", "", "y", "z"}));
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_EQ(gAttUnitMatch, 1);

    // A set without outputs whose inputs match gives only the input names.
    UsePair({"c", "d"}, false);
    OnAttToUnit(nullptr);
    // UsePair made a new network, so Y1 and Y2 are its original output names and not leftovers of
    // the copy above.
    EXPECT_EQ(gCurrentNetwork->io.names, (std::vector<std::string>{"c", "d", "Y1", "Y2"}));

    // A pattern set alone cannot take names from a network.
    gCurrentNetwork.reset();
    SinkRecorder rec;
    OnUnitToAtt(nullptr);
    // The pattern set is still there, so the command gets past its first check and reports the
    // missing network with 1, not 2.
    EXPECT_EQ(rec.Numbers(), std::vector<int>{1});
}

TEST_F(NetEdit, ClassificationSettingsGoToTheConversionRecord)
{
    gCurrentNetwork = passthrough::MakeNet({2});
    IoRecord& io = gCurrentNetwork->io;
    // The choice and the stored field run opposite ways: position 1 stores 0 and position 0 stores
    // 1. Trying 1 first makes the second call a real change.
    gClassifyBy.value = 1;
    OnClassifyBy(nullptr);
    EXPECT_EQ(io.classifyBy, 0);
    gClassifyBy.value = 0;
    OnClassifyBy(nullptr);
    EXPECT_EQ(io.classifyBy, 1);
    EXPECT_EQ(gNetworkModified, 1) << "the way classes are decided is part of the network";
    // Cleared so that the mark checked after the threshold command is that command's own.
    gNetworkModified = 0;
    FakeRunResults();
    gClassAccept = 0.8;
    gClassReject = 0.3;
    OnClassThreshold(nullptr);
    EXPECT_EQ(io.accept, 0.8);
    EXPECT_EQ(io.reject, 0.3);
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_TRUE(gRunResults.empty()) << "classes decoded under the old thresholds are gone";
    gNetworkModified = 0;

    // Without a network both fields return to zero.
    gCurrentNetwork.reset();
    SinkRecorder rec;
    OnClassThreshold(nullptr);
    EXPECT_EQ(rec.Numbers(), std::vector<int>{1});
    // The fields still held 0.8 and 0.3 when the network went, so these zeros come from the
    // refused command.
    EXPECT_EQ(gClassAccept, 0.0);
    EXPECT_EQ(gClassReject, 0.0);
}

TEST_F(NetEdit, FactorsComeFromThePatternSetForTheVariablesThatMatch)
{
    const struct {
        const char* name;
        bool targets;
        bool outputsScaled;
    } cases[] = {{"inputs and outputs", true, true}, {"inputs only", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsePair({}, c.targets);
        IoRecord& io = gCurrentNetwork->io;
        // 123.0 is a marker that the factors worked out from these cases do not produce, so a
        // scale still holding it was not recomputed.
        for (int v = 0; v < io.Variables(); ++v) io.conversion[v] = kConvMinimax, io.scale[v] = 123.0;
        FakeRunResults();
        SinkRecorder rec;
        OnNormScale(nullptr);
        EXPECT_TRUE(rec.Numbers().empty());
        EXPECT_NE(io.scale[0], 123.0);
        EXPECT_NE(io.scale[1], 123.0);
        // Variables 0 and 1 are the inputs and 2 is the first output. Its factor may change only
        // when the set has targets to derive it from; otherwise the marker must survive.
        EXPECT_EQ(io.scale[2] != 123.0, c.outputsScaled);
        EXPECT_EQ(gNetworkModified, 1);
        EXPECT_EQ(gRunResultRows, 0);
        gNetworkModified = 0;
    }
}

}  // namespace
