// The ROC curve on small sets worked out by hand (the areas are the shares
// of class-2/class-1 pairs ranked right, ties counting half), the cases that
// take part, the thresholds and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/net_edit_commands.h"
#include "analysis/roc_curve.h"
#include "analysis/run_results.h"
#include "engine/training/training_driver.h"
#include "tests/support/pass_through.h"
#include "tests/support/sink_recorder.h"
#include "views/graph_model.h"

namespace {

const double M = kMissingValue;

struct CurveCase {
    const char* what;
    std::vector<double> outputs;  // descending
    std::vector<int> classes;
    double loss;
    std::vector<double> x, y;
    double area;
    double threshold;
};

TEST(RocCompute, CurvesAreasAndThresholdsOfHandWorkedSets)
{
    const std::vector<CurveCase> cases = {
        {"no ties", {0.9, 0.8, 0.7, 0.6}, {2, 1, 2, 1}, 1.0, {0, 0, 0.5, 0.5, 1}, {0, 0.5, 0.5, 1, 1}, 0.75, 0.75},
        // The three cases at 0.5 are one step; cutting below them costs less.
        {"a run of ties",
         {0.9, 0.5, 0.5, 0.5, 0.1},
         {2, 2, 1, 2, 1},
         1.0,
         {0, 0, 0.5, 1},
         {0, 1.0 / 3, 1, 1},
         5.0 / 6,
         0.3},
        {"all outputs equal", {0.4, 0.4, 0.4}, {1, 2, 1}, 1.0, {0, 1}, {0, 1}, 0.5, 0.4},
        {"class 2 on top", {0.9, 0.8, 0.2}, {2, 2, 1}, 1.0, {0, 0, 0, 1}, {0, 0.5, 1, 1}, 1.0, 0.5},
        // A small loss: the first case already pays, so the cut lies at it.
        {"small loss", {0.9, 0.8, 0.7, 0.6}, {2, 1, 2, 1}, 0.2, {0, 0, 0.5, 0.5, 1}, {0, 0.5, 0.5, 1, 1}, 0.75, 0.9},
    };
    for (const CurveCase& c : cases) {
        RocFigures f;
        RocCompute(c.outputs, c.classes, c.loss, f);
        ASSERT_EQ(f.x.size(), c.x.size()) << c.what;
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            EXPECT_NEAR(f.x[i], c.x[i], 1e-12) << c.what << " point " << i;
            EXPECT_NEAR(f.y[i], c.y[i], 1e-12) << c.what << " point " << i;
        }
        EXPECT_NEAR(f.area, c.area, 1e-12) << c.what;
        EXPECT_EQ(f.thresholdFound, 1) << c.what;
        EXPECT_NEAR(f.threshold, c.threshold, 1e-12) << c.what;
    }
}

class RocTest : public ::testing::Test {
public:
    void SetUp() override
    {
        gRocTrain = gRocVerify = 1;
        gRocTest = 0;
        gRocLoss = 1.0;
        gRocThresholdFound = 0;
        gRocThreshold = -1.0;
        gNetworkModified = 0;
    }
    void TearDown() override
    {
        FreeRunAllResults();
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gRocTest = 1;
    }

    // A one-input network whose Two-state output is its input; the set
    // holds the score and the class of each case.
    void Use(const std::vector<std::vector<double>>& rows, const std::vector<int>& subsets)
    {
        gCurrentNetwork = passthrough::MakeNet({0});
        IoRecord& io = gCurrentNetwork->io;
        io.conversion[io.inputs] = kConvTwoState;
        io.nominalValues[io.inputs] = passthrough::ValueNames(2);
        gCurrentPatternSet = passthrough::MakeSet(*gCurrentNetwork, {2}, rows, subsets);
    }
    void UseMixedSubsets()
    {
        // Cases 4 (ignored), 5 (test, not selected) and 6 (no class) stay out.
        Use({{0.9, 2}, {0.8, 1}, {0.7, 2}, {0.6, 1}, {0.95, 1}, {0.99, 1}, {0.3, M}},
            {kSubsetTraining, kSubsetTraining, kSubsetVerification, kSubsetVerification, kSubsetIgnored, kSubsetTest,
             kSubsetTraining});
    }
};

TEST_F(RocTest, OnlySelectedCasesWithAClassTakePart)
{
    UseMixedSubsets();
    SinkRecorder rec;
    RocUpdate(nullptr);
    EXPECT_TRUE(rec.shown.empty());
    ASSERT_NE(gRocSeries, nullptr);
    EXPECT_EQ(gRocSeries->name, "ROC");
    ASSERT_EQ(gRocSeries->count, 5);
    EXPECT_DOUBLE_EQ(gRocSeries->x[1], 0.0);
    EXPECT_DOUBLE_EQ(gRocSeries->y[1], 0.5);
    EXPECT_DOUBLE_EQ(gRocSeries->x[4], 1.0);
    EXPECT_DOUBLE_EQ(gRocSeries->y[4], 1.0);
    EXPECT_DOUBLE_EQ(gRocArea, 0.75);
    EXPECT_DOUBLE_EQ(gRocThreshold, 0.75);

    // With the test subset the 0.99 class-1 case heads the order.
    gRocTest = 1;
    RocUpdate(nullptr);
    ASSERT_EQ(gRocSeries->count, 6);
    EXPECT_DOUBLE_EQ(gRocSeries->x[1], 1.0 / 3);
    EXPECT_DOUBLE_EQ(gRocSeries->y[1], 0.0);
    EXPECT_NEAR(gRocArea, 0.5, 1e-12);  // 3 of 6 pairs ranked right
}

TEST_F(RocTest, RefusalsDrawNothing)
{
    struct Refusal {
        const char* what;
        void (*prepare)(RocTest&);
        int message;
    };
    const std::vector<Refusal> refusals = {
        {"no pattern set", [](RocTest&) { gCurrentPatternSet.reset(); }, 2},
        {"no network", [](RocTest&) { gCurrentNetwork.reset(); }, 1},
        {"not two-state", [](RocTest&) { gCurrentNetwork->io.conversion[1] = kConvMinimax; }, 335},
        {"one class",
         [](RocTest& t) {
             t.Use({{0.9, 2}, {0.8, 2}}, {kSubsetTraining, kSubsetTraining});
         },
         336},
        {"no case takes part", [](RocTest&) { gRocTrain = gRocVerify = 0; }, 337},
    };
    for (const Refusal& r : refusals) {
        UseMixedSubsets();
        RocUpdate(nullptr);  // a curve from an earlier run
        ASSERT_GT(gRocSeries->count, 0);
        r.prepare(*this);
        SinkRecorder rec;
        RocUpdate(nullptr);
        EXPECT_EQ(rec.Numbers(), std::vector<int>{r.message}) << r.what;
        if (r.message >= 336) {  // a run that found no curve empties the old one
            EXPECT_EQ(gRocSeries->count, 0) << r.what;
            EXPECT_EQ(gRocThresholdFound, 0) << r.what;
        }
        gRocTrain = gRocVerify = 1;
    }
}

TEST_F(RocTest, ApplySetsTheThresholdsOnlyWhenOneWasFound)
{
    UseMixedSubsets();
    {
        SinkRecorder rec;
        OnRocApply(nullptr);
        EXPECT_EQ(rec.Numbers(), std::vector<int>{346});
        EXPECT_DOUBLE_EQ(gCurrentNetwork->io.accept, 0.5);
        EXPECT_EQ(gNetworkModified, 0);
    }
    RocUpdate(nullptr);
    OnRocApply(nullptr);
    EXPECT_DOUBLE_EQ(gCurrentNetwork->io.accept, 0.75);
    EXPECT_DOUBLE_EQ(gCurrentNetwork->io.reject, 0.75);
    EXPECT_EQ(gNetworkModified, 1);
    EXPECT_EQ(gRunResultRows, 7);  // the run-all statistics were recomputed
}

// The classification fields show what Apply put into the network, so that
// editing one of them later does not write the other's old value back.
TEST_F(RocTest, ApplyPutsTheThresholdIntoTheClassificationFields)
{
    UseMixedSubsets();
    gClassAccept = 0.95;
    gClassReject = 0.05;
    RocUpdate(nullptr);
    OnRocApply(nullptr);
    EXPECT_DOUBLE_EQ(gClassAccept, 0.75);
    EXPECT_DOUBLE_EQ(gClassReject, 0.75);
    gClassAccept = 0.8;  // the user edits the accept field alone
    OnClassThreshold(nullptr);
    EXPECT_DOUBLE_EQ(gCurrentNetwork->io.accept, 0.8);
    EXPECT_DOUBLE_EQ(gCurrentNetwork->io.reject, 0.75);
}

// Curves and areas scikit-learn drew from the same scores
// (scripts/make-roc-fixture): ties, a missing target, ignored and test cases
// left out, one class.
TEST_F(RocTest, CurvesAndAreasAgreeWithScikitLearn)
{
    std::ifstream in(std::string(SORVEX_FIXTURES) + "/roc/curves.txt");
    ASSERT_TRUE(in);
    std::string line, name;
    std::vector<std::vector<double>> rows;
    std::vector<int> subsets;
    std::vector<double> points;
    int sets = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, item;
        words >> key;
        if (key == "set") {
            name = line.substr(4);
        } else if (key == "cases") {
            rows.clear();
            subsets.clear();
            while (words >> item) {
                double score = 0.0;
                int cls = 0, subset = 0;
                ASSERT_EQ(std::sscanf(item.c_str(), "%lf:%d:%d", &score, &cls, &subset), 3);
                rows.push_back({score, cls == 0 ? M : cls});
                subsets.push_back(subset);
            }
        } else if (key == "points") {
            points.clear();
            while (words >> item) {
                double x = 0.0, y = 0.0;
                if (std::sscanf(item.c_str(), "%lf:%lf", &x, &y) == 2) points.insert(points.end(), {x, y});
            }
        } else if (key == "area") {
            ++sets;
            Use(rows, subsets);
            SinkRecorder rec;
            RocUpdate(nullptr);
            ASSERT_NE(gRocSeries, nullptr);
            if (points.empty()) {
                EXPECT_EQ(rec.Numbers(), std::vector<int>{336}) << name;
                EXPECT_EQ(gRocSeries->count, 0) << name;
                continue;
            }
            EXPECT_TRUE(rec.shown.empty()) << name;
            ASSERT_EQ(2 * gRocSeries->count, static_cast<int>(points.size())) << name;
            for (int i = 0; i < gRocSeries->count; ++i) {
                EXPECT_NEAR(gRocSeries->x[i], points[2 * i], 1e-12) << name << " point " << i;
                EXPECT_NEAR(gRocSeries->y[i], points[2 * i + 1], 1e-12) << name << " point " << i;
            }
            double area = 0.0;
            words >> area;
            EXPECT_NEAR(gRocArea, area, 1e-12) << name;
        }
    }
    EXPECT_EQ(sets, 4);
}

TEST(RocLoss, NonPositiveOrNotANumberBecomesTheSmallestRatio)
{
    for (double v : {0.0, -3.0, std::nan("")}) {
        gRocLoss = v;
        OnRocLoss(nullptr);
        EXPECT_DOUBLE_EQ(gRocLoss, 1e-10);
    }
    gRocLoss = 2.5;
    OnRocLoss(nullptr);
    EXPECT_DOUBLE_EQ(gRocLoss, 2.5);
    gRocLoss = 1.0;
}

}  // namespace
