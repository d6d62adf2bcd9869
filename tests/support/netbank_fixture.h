#pragma once
// A current network set of its own for each test: an empty working file in
// a scratch folder, a set of the given capacity, and a way to put small
// networks with chosen errors into it.
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis_services.h"
#include "documents/netbank_manage.h"
#include "engine/core/messages.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"
#include "files/netbank_file.h"
#include "tests/support/binary_samples.h"
#include "tests/support/io_test_support.h"

struct NetbankFixture : ::testing::Test {
    iotest::ScratchFolder folder;
    std::string work;

    void SetUp() override
    {
        MsgFreeFile();
        work = folder / "work.bnt";
        gNetbankWorkFile = work;
        MakeSet(30);
        gBestNetbank = 0;
        gNetworkModified = 0;
        gNetworkFromNetbank = 0;
        gNetbankModified = 0;
        gTrainingHistory.clear();
        // The errors a network is kept with, whatever an earlier run left.
        gTrainingError = gVerificationError = gTestError = 0.0;
    }
    void TearDown() override
    {
        gCurrentNetbank.reset();
        gCurrentNetwork.reset();
        gTrainingError = gVerificationError = gTestError = 0.0;
    }

    NetbankIndex& Set() { return *gCurrentNetbank; }

    // A new current set with an empty working file.
    void MakeSet(int capacity, int whenFull = 0, int inform = 0)
    {
        gCurrentNetbank = NetbankIndexAlloc(capacity);
        ASSERT_TRUE(gCurrentNetbank);
        Set().whenFull = whenFull;
        Set().informWhenFull = inform;
        Set().appendOffset = NetbankWriteFile(Set(), work, "");
        ASSERT_EQ(Set().appendOffset, kNetbankFirstRecord);
    }

    // A multilayer perceptron inputs-hidden-1 (or a radial basis function
    // network) made current, with the errors of its last run.
    void MakeCurrent(int inputs, int hidden, double training, double verification, int designType = kDesignMlp)
    {
        gCurrentNetwork = binsample::BuildSample(designType, designtest::Numeric(inputs), designtest::Numeric(1, "Y"),
                                                 {static_cast<double>(inputs), static_cast<double>(hidden), 1});
        ASSERT_TRUE(gCurrentNetwork);
        gTrainingError = training;
        gVerificationError = verification;
        gNetworkModified = 1;
    }

    // Adds a network; the entry's index.
    int Add(int inputs, int hidden, double training, double verification, int designType = kDesignMlp)
    {
        MakeCurrent(inputs, hidden, training, verification, designType);
        EXPECT_EQ(NetbankAddNetwork(Set(), work, nullptr, 0), 1);
        return Set().count - 1;
    }
};
