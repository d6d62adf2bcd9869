// The layers run one way: a source file includes headers of its own folder
// and of the folders below it, never of one above. The rule is read off the
// include lines of the source tree itself, so a new upward include fails here
// before it can tie the libraries into a cycle again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/platform/scratch_source_tree.h"

namespace fs = std::filesystem;

namespace {

// Lowest first: each folder may include itself and those before it.
const std::vector<std::string> kLayers = {"platform",  "engine",   "files",  "views", "gui",
                                          "documents", "analysis", "design", "app"};

int Rank(const std::string& folder)
{
    for (std::size_t i = 0; i < kLayers.size(); ++i)
        if (kLayers[i] == folder) return int(i);
    return -1;
}

struct UpwardInclude {
    std::string file;  // relative to the root
    int line = 0;
    std::string header;  // as written in the include line
};

// Every include of a header of a higher layer under root, in file order.
std::vector<UpwardInclude> UpwardIncludes(const fs::path& root)
{
    static const std::regex include(R"(^\s*#\s*include\s*\"([a-z_]+)/([^\"]+)\")");
    std::vector<UpwardInclude> found;
    std::vector<fs::path> files;
    for (const std::string& layer : kLayers) {
        if (!fs::is_directory(root / layer)) continue;
        for (auto& e : fs::recursive_directory_iterator(root / layer))
            if (e.path().extension() == ".h" || e.path().extension() == ".cpp") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string rel = fs::relative(path, root).generic_string();
        const int own = Rank(rel.substr(0, rel.find('/')));
        std::ifstream in(path);
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            std::smatch m;
            if (std::regex_search(text, m, include) && Rank(m[1]) > own)
                found.push_back({rel, number, m[1].str() + "/" + m[2].str()});
        }
    }
    return found;
}

std::string Describe(const std::vector<UpwardInclude>& found)
{
    std::string text;
    for (const UpwardInclude& u : found) text += u.file + ":" + std::to_string(u.line) + " includes " + u.header + "\n";
    return text;
}

// A scratch tree with one file per case.
class ScratchTree : public layer_test::ScratchSourceTree {
protected:
    ScratchTree() : ScratchSourceTree("sorvex-layers-") {}
};

TEST_F(ScratchTree, AnIncludeOfAHigherLayerIsFoundAndOneOfTheSameOrALowerLayerIsNot)
{
    struct Case {
        const char* file;
        const char* text;
        bool upward;
    };
    const Case cases[] = {
        {"views/a.cpp", "#include \"gui/menu_tree.h\"\n", true},
        {"engine/b.h", "#pragma once\n  #  include \"design/x.h\"\n", true},
        {"gui/c.cpp", "#include \"app/binding_table.h\"\n", true},
        {"engine/sub/d.cpp", "#include \"files/y.h\"\n", true},
        {"gui/e.cpp", "#include \"views/graph_view.h\"\n#include \"gui/e.h\"\n#include \"platform/window.h\"\n", false},
        {"design/f.cpp", "#include \"analysis/run_one.h\"\n#include <gui/not_ours.h>\n", false},
        {"views/g.cpp", "// #include \"gui/only_a_comment.h\"\n", false},
        {"app/h.cpp", "#include \"design/kry_wizard.h\"\n#include \"tests/support/x.h\"\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(root);
        Write(c.file, c.text);
        const std::vector<UpwardInclude> found = UpwardIncludes(root);
        EXPECT_EQ(found.size(), c.upward ? 1u : 0u) << Describe(found);
        if (c.upward && found.size() == 1) {
            EXPECT_EQ(found[0].file, c.file);
        }
    }
}

TEST(IncludeLayers, NoSourceFileIncludesAHeaderOfALayerAboveItsOwn)
{
    const fs::path root(SORVEX_SOURCE_DIR);
    ASSERT_TRUE(fs::is_directory(root / "engine"));
    const std::vector<UpwardInclude> found = UpwardIncludes(root);
    EXPECT_TRUE(found.empty()) << Describe(found);
}

}  // namespace
