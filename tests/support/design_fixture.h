#pragma once
// A current example pattern set for the designer tests, with the messages,
// the option lists, every setting at its start-up value and an
// empty temporary network set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "analysis/analysis_services.h"
#include "app/application.h"
#include "design/design_services.h"
#include "design/input_selection.h"
#include "design/kry_search.h"
#include "design/kry_settings.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/display_names.h"
#include "engine/core/messages.h"
#include "engine/core/option_lists.h"
#include "engine/core/progress.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"
#include "files/pattern_file_path.h"
#include "files/text_pattern_file.h"
#include "gui/pumps.h"
#include "gui/registry_settings.h"
#include "tests/support/sink_recorder.h"

class DesignFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // Every setting at its start-up value; each test changes what it needs.
        SorvexResetSettings();
        ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
        MsgSplitList(gKryTypeNames, 4090);
        MsgSplitList(gTrainAlgorithmNames, 4084);
        gInteractive = 0;
        PumpClearInput();
        SeedRandomFrom(99);
        gShuffle = 0;
        gStopFlag = 0;
        gEpochCount = 0;
        gKryDetailShown = 0;
        gKrySearch.keptCount = 0;  // counted by a search, which may not run
        KryClearMessages();
    }
    void TearDown() override
    {
        if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
        TrnBestRelease();
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        KryCloseTempNetbank();
        PumpClearInput();
        gInteractive = 1;
        gStopFlag = 0;
        // The tests after it see the program's defaults.
        SorvexResetSettings();
    }
    // Loads examples/<name>.pat as the current pattern set; the wizard's
    // variable choices follow its roles.
    void Load(const char* name)
    {
        gPatternFilePath = SourceFile("examples/") + name + ".pat";
        gCurrentPatternSet = std::make_unique<PatternSet>();
        ASSERT_EQ(PatLoadTextFile(*gCurrentPatternSet), 1);
        gKryInputFlags = gCurrentPatternSet->inputFlags;
        gKryOutputFlags = gCurrentPatternSet->outputFlags;
        for (int v = 0; v < gCurrentPatternSet->variables; ++v)
            if (gKryOutputFlags[v]) gKryOutputVar = v + 1;
    }
    PatternSet& Set() { return *gCurrentPatternSet; }
    SinkRecorder sink;
};
