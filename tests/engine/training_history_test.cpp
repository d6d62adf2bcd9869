/*
 * Replays scripted training runs through the history functions and compares the history text after
 * each step. Everything passes through engine globals: Run sets the epoch counts and stop flags
 * before it calls a history function, so a step depends on those before it. Replay therefore
 * starts from an empty history.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"

namespace {

// One step of a history: a run of `epochs` epochs of an algorithm, ended as
// given, or (name null) a restore of the best network taken at `epochs`,
// or (name "|") a new segment.
struct Step {
    const char* name;
    int epochs;
    char ending;  // 0, 's' stopped by the test, 'c' converged
    const char* expected;
};

void Run(const Step& s)
{
    if (s.name && std::string(s.name) == "|") {
        gEpochCount = 0;
        // The segment begins at the present text length, so "BP100" gives 5, and the epoch count
        // starts again from 0.
        gHistorySegmentStart = static_cast<int>(gTrainingHistory.size());
        return;
    }
    if (!s.name) {
        gBestEpoch = s.epochs;
        TrnHistoryMarkBest();
        return;
    }
    // The start must be taken before the epochs are added: QP50 after BP300 runs from 300 to 350.
    gRunStartEpoch = gEpochCount;
    gEpochCount += s.epochs;
    gStoppedByTest = s.ending == 's';
    gConvergedFlag = s.ending == 'c';
    TrnHistoryAppendRun(s.name);
}

void Replay(const std::vector<Step>& steps)
{
    TrnHistoryClear();
    gHistorySegmentStart = 0;
    gEpochCount = 0;
    for (const Step& s : steps) {
        Run(s);
        EXPECT_EQ(gTrainingHistory, s.expected) << (s.name ? s.name : "best") << " " << s.epochs;
    }
    gStoppedByTest = gConvergedFlag = 0;
    gEpochCount = 0;
}

TEST(TrainingHistory, RunsOfOneAlgorithmMergeWithinASegment)
{
    // Best epoch 320 lies 20 epochs into QP, which began at 300, so QP50 becomes QP20b and the
    // later entries go.
    Replay({{"BP", 100, 0, "BP100"},
            {"BP", 100, 0, "BP200"},
            {"BP", 100, 0, "BP300"},
            {"QP", 50, 0, "BP300,QP50"},
            {"BP", 20, 's', "BP300,QP50,BP20s"},
            {"BP", 100, 0, "BP300,QP50,BP20s,BP100"},
            {nullptr, 320, 0, "BP300,QP20b"}});
}

TEST(TrainingHistory, ANewSegmentDoesNotMergeWithTheEntryBefore)
{
    Replay(
        {{"BP", 100, 0, "BP100"}, {"|", 0, 0, "BP100"}, {"BP", 100, 0, "BP100,BP100"}, {"BP", 100, 0, "BP100,BP200"}});
}

TEST(TrainingHistory, OnlyTheWholeNameMerges)
{
    Replay({{"KM", 10, 0, "KM10"},
            {"K", 5, 0, "KM10,K5"},
            {"KM", 3, 'c', "KM10,K5,KM3c"},
            {"KM", 3, 0, "KM10,K5,KM3c,KM3"}});
}

TEST(TrainingHistory, ABestPointOutsideTheRunsGetsItsOwnEntry)
{
    // Epoch 4 belongs to the new, still empty segment, so BP10 is not cut back.
    Replay({{"BP", 10, 0, "BP10"}, {"|", 0, 0, "BP10"}, {nullptr, 4, 0, "BP10,4b"}});
    Replay({{nullptr, 0, 0, "0b"}});
}

TEST(TrainingHistory, SetAndRestart)
{
    TrnHistorySet("SC,ED");
    // A restart replaces the last entry, and on an empty history it just adds the name.
    TrnHistoryRestart("KN");
    EXPECT_EQ(gTrainingHistory, "SC,KN");
    TrnHistoryClear();
    TrnHistoryRestart("ID");
    EXPECT_EQ(gTrainingHistory, "ID");
    TrnHistoryClear();
}

}  // namespace
