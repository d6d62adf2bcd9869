// The layer's public headers hold what the GUI builds on: test hooks live in the
// test interface (testing.h) and the layer's internal procedures in its own
// internal headers, never in the headers the GUI includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(PublicHeaders, HoldNoTestHooksOrInternalProcedures)
{
    const fs::path root = fs::path(SORVEX_SOURCE_DIR) / "platform";
    // the test interface itself and the internal headers nothing outside the layer includes
    const std::set<std::string> internal = {"testing.h", "detail", "registry.h", "menu_store.h", "control_kit.h"};
    int read = 0;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".h") continue;
        bool skip = false;
        for (auto& part : fs::relative(e.path(), root)) skip = skip || internal.count(part.string()) > 0;
        if (skip) continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        ++read;
        for (const char* banned : {"_detail", "namespace plat::testing", "namespace testing"})
            EXPECT_EQ(text.find(banned), std::string::npos) << e.path() << " has " << banned;
    }
    EXPECT_GT(read, 20);
}

}  // namespace
