// Every test program starts with the per-user places pointed into a scratch
// folder of its own: what the workbench finds there is inside it, never the
// user's home or the shared temporary folder.
#include "platform/services/environment.h"
#include "platform/services/registry.h"
#include "platform/services/temp_files.h"
#include "platform/statpkg/package_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(TestScratch, TheProgramsPerUserPlacesLieInsideIt)
{
    const std::filesystem::path home = plat::env_value("HOME");
    ASSERT_FALSE(home.empty());
    const std::string scratch = home.parent_path().string();
    EXPECT_NE(scratch.find("/sorvex-tests-"), std::string::npos) << scratch;
    std::string temp, peers;
    ASSERT_TRUE(plat::temp_folder(temp));
    ASSERT_TRUE(plat::peer_window_folder(peers));
    for (const std::string& place :
         {plat::registry_store_path(), temp, peers, testing::TempDir(), plat::env_value("XDG_CONFIG_HOME"),
          plat::env_value("XDG_CACHE_HOME"), plat::env_value("XDG_RUNTIME_DIR")})
        EXPECT_EQ(place.rfind(scratch + "/", 0), 0u) << place;
}

}  // namespace
