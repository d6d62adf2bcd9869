// The program finds its folder from where its binary is: beside it in the
// build folder, ../lib/sorvex when installed, with no setting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/program_location.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramLocation, BesideTheBinaryOrInstalledUnderItsPrefix)
{
    const fs::path root = fs::temp_directory_path() / ("sorvex-location-" + std::to_string(getpid()));
    fs::remove_all(root);
    struct Case {
        const char* what;
        const char* binaryFolder;
        const char* messageFile;  // where the message file lies; null: nowhere
        const char* folder;       // the program folder found
        bool installed;
    };
    const Case cases[] = {
        {"the build folder", "build/bin", "build/bin/qnn.msg", "build/bin", false},
        {"installed under a prefix", "usr/bin", "usr/lib/sorvex/qnn.msg", "usr/lib/sorvex", true},
        {"both: the binary's own folder wins", "both/bin", "both/bin/qnn.msg", "both/bin", false},
        {"neither: the binary's folder, whose missing file start-up reports", "none/bin", nullptr, "none/bin", false},
    };
    fs::create_directories(root / "both/lib/sorvex");
    std::ofstream(root / "both/lib/sorvex/qnn.msg") << "1 x\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(root / c.binaryFolder);
        if (c.messageFile) {
            fs::create_directories((root / c.messageFile).parent_path());
            std::ofstream(root / c.messageFile) << "1 x\n";
        }
        const plat::ProgramLocation found = plat::program_location_of((root / c.binaryFolder).string());
        EXPECT_EQ(found.folder, (root / c.folder).string());
        EXPECT_EQ(found.installed, c.installed);
    }
    // A folder named qnn.msg is no message file.
    fs::create_directories(root / "odd/bin/qnn.msg");
    EXPECT_EQ(plat::program_location_of((root / "odd/bin").string()).folder, (root / "odd/bin").string());
    EXPECT_EQ(plat::program_location_of("").folder, "");
    fs::remove_all(root);
}

}  // namespace
