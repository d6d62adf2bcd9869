/*
 * Makes one file per network type, two network set files and one pattern file with the program's
 * own writers, and compares each byte for byte with the copy kept in the corpus folder. The bytes
 * are gathered in a map from corpus path to content, and the comparison runs over that map at the
 * end. The order of the steps matters, because the network sets take their networks out of the
 * samples that the single records were written from.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/core/bin_file.h"
#include "files/binary_network_record.h"
#include "files/binary_pattern_file.h"
#include "files/netbank_file.h"
#include "tests/support/netbank_fixture.h"

namespace {

namespace fs = std::filesystem;

// The seed inputs of the binary readers' fuzz targets are files our own
// writers make. They are compared with what the writers make now, so a
// change of a format shows here; SORVEX_WRITE_FUZZ_SEEDS=1 writes them anew.
using BinaryFuzzSeeds = NetbankFixture;

TEST_F(BinaryFuzzSeeds, AreWhatOurWritersWrite)
{
    std::map<std::string, std::string> seeds;  // corpus path -> bytes
    std::vector<binsample::NetworkSample> samples = binsample::EveryNetworkType();
    // Names go with samples by position, so the list has to keep the order and the length of
    // EveryNetworkType.
    const char* names[] = {"mlp", "rbf", "kohonen", "linear", "probabilistic", "regression", "recurrent"};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::string path = folder / "record.bin";
        ASSERT_EQ(BinOpenWrite(path), 1);
        ASSERT_EQ(NetWriteBinary(samples[i].net.get()), 1);
        ASSERT_EQ(BinClose(), 1);
        seeds[std::string("fuzz_binary_network_record/") + names[i] + ".bin"] = iotest::ReadFile(path);
    }
    // Read before the first network is added, since the additions below go through the same work
    // file.
    seeds["fuzz_network_set_file/empty.bnt"] = iotest::ReadFile(work);
    for (std::size_t i : {0, 2, 6}) {
        // Moves the network out of its sample, so this loop has to come after the one that writes
        // the records. Samples 0, 2 and 6 are the mlp, kohonen and recurrent ones.
        gCurrentNetwork = std::move(samples[i].net);
        gTrainingError = 0.1 * static_cast<double>(i + 1);
        gVerificationError = i == 2 ? 0.0 : 0.05;
        gTrainingHistory = "BP 100";
        ASSERT_EQ(NetbankAddNetwork(Set(), work, nullptr, 0), 1);
    }
    Set().note[1] = "kept";
    Set().locked[2] = 1;
    const std::string set = folder / "three.bnt";
    ASSERT_GT(NetbankWriteFile(Set(), set, work), 0);
    seeds["fuzz_network_set_file/three.bnt"] = iotest::ReadFile(set);
    const PatternSet patterns = binsample::SamplePatternSet();
    const std::string bdf = folder / "set.bdf";
    ASSERT_EQ(PatWriteBinary(&patterns, bdf), 1);
    seeds["fuzz_binary_pattern_file/sample.bdf"] = iotest::ReadFile(bdf);

    const fs::path corpus = fs::path(SORVEX_SOURCE_DIR) / "tests/fuzz/corpus";
    const char* rewrite = std::getenv("SORVEX_WRITE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : seeds) {
        SCOPED_TRACE(name);
        // Only a value that starts with 1 rewrites. The comparison still follows, so a fresh seed
        // is read back and checked too.
        if (rewrite && *rewrite == '1') {
            fs::create_directories((corpus / name).parent_path());
            iotest::WriteFile((corpus / name).string(), bytes);
        }
        EXPECT_EQ(iotest::ReadFile((corpus / name).string()), bytes);
    }
}

}  // namespace
