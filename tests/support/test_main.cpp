// Every test program starts here rather than in GoogleTest's own main. The
// per-user places the workbench writes (its settings store and the window
// places kept beside it, temporary files, the sockets of its peer windows)
// and those of the libraries and helper programs the tests start (a home,
// the XDG folders) are pointed into a scratch folder of this process, made
// under the temporary folder and removed when the tests end. A run then
// leaves the user's home and the temporary folder as it found them, and a
// test that names a store or folder of its own still sets it over these.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ScratchPlace {
    const char* variable;
    const char* path;  // inside the scratch folder
    bool made;         // made here; otherwise the program makes it on first use
};

// Made in this order, so each folder's parent comes before it.
constexpr ScratchPlace kPlaces[] = {
    {"HOME", "home", true},
    {"XDG_CONFIG_HOME", "home/.config", true},
    {"XDG_CACHE_HOME", "home/.cache", true},
    {"XDG_DATA_HOME", "home/.local/share", true},
    {"XDG_STATE_HOME", "home/.local/state", true},
    {"XDG_RUNTIME_DIR", "run", true},
    {"TMPDIR", "tmp", true},
    // The store named outright must lie in a folder that exists.
    {"SORVEX_REGISTRY", "home/.config/sorvex/registry", false},
    {"SORVEX_PEER_DIR", "run/sorvex-windows", false},
};

// The scratch folder of this process under the temporary folder the program
// was started with; empty when it cannot be made.
std::string MakeScratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sorvex-tests-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) return {};
    return name.data();
}

bool PointPlacesInto(const std::string& scratch)
{
    for (const ScratchPlace& place : kPlaces) {
        const std::string path = scratch + "/" + place.path;
        if (place.made) {
            // Private like the folders they stand in for (the runtime folder must be).
            std::error_code ec;
            fs::create_directories(path, ec);
            if (ec) return false;
            fs::permissions(path, fs::perms::owner_all, ec);
        }
        if (::setenv(place.variable, path.c_str(), 1) != 0) return false;
    }
    std::error_code ec;
    fs::create_directories(scratch + "/home/.config/sorvex", ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string scratch = MakeScratchFolder();
    if (scratch.empty() || !PointPlacesInto(scratch)) {
        std::fprintf(stderr, "the tests' scratch folder could not be made under the temporary folder\n");
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(scratch, ec);
    if (ec)
        std::fprintf(stderr, "the tests' scratch folder %s was not removed: %s\n", scratch.c_str(),
                     ec.message().c_str());
    return result;
}
