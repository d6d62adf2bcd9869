// Inside each folder the files lean one way too: a file and its header are one
// piece (`x.h` with `x.cpp`), a piece that includes a header of another piece
// of the same top folder leans on it, and no chain of such leanings may come
// back to where it started. The graph is read off the include lines of the
// source tree itself (tests left out), so a new circle fails here before a
// maintainer has to hold a whole loop of files in mind.
//
// kOldCircles lists the circles the tree still had when the check came in,
// each by its pieces. A circle found must lie inside one of them (a new one,
// or an old one that took in another piece, fails), and each listed circle
// must still be there whole (one that was untied or shrank fails until the
// list says so), so the list only ever gets shorter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/scratch_source_tree.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kFolders = {"platform",  "engine",   "files",  "views", "gui",
                                           "documents", "analysis", "design", "app"};

using Piece = std::string;          // a path relative to the root without its extension
using Circle = std::vector<Piece>;  // sorted

const std::vector<Circle> kOldCircles = {
};

Piece PieceOf(const std::string& rel) { return rel.substr(0, rel.rfind('.')); }

std::string TopFolder(const std::string& rel) { return rel.substr(0, rel.find('/')); }

// Which pieces each piece leans on: the headers of its own top folder that
// its header or its source includes, other than its own.
std::map<Piece, std::set<Piece>> Leanings(const fs::path& root)
{
    static const std::regex include(R"(^\s*#\s*include\s*\"([a-z_]+/[^\"]+)\")");
    std::map<Piece, std::set<Piece>> leans;
    for (const std::string& folder : kFolders) {
        if (!fs::is_directory(root / folder)) continue;
        for (auto& e : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = e.path();
            if (path.extension() != ".h" && path.extension() != ".cpp") continue;
            const std::string rel = fs::relative(path, root).generic_string();
            const Piece self = PieceOf(rel);
            leans[self];
            std::ifstream in(path);
            std::string text;
            while (std::getline(in, text)) {
                std::smatch m;
                if (!std::regex_search(text, m, include)) continue;
                const std::string header = m[1].str();
                if (TopFolder(header) != folder || !fs::exists(root / header)) continue;
                if (PieceOf(header) != self) leans[self].insert(PieceOf(header));
            }
        }
    }
    return leans;
}

// The circles of the graph (its strongly connected parts of more than one
// piece), each sorted, in order.
std::vector<Circle> Circles(const std::map<Piece, std::set<Piece>>& leans)
{
    std::map<Piece, int> index, low;
    std::vector<Piece> stack;
    std::set<Piece> onStack;
    std::vector<Circle> circles;
    int next = 0;
    std::function<void(const Piece&)> visit = [&](const Piece& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        auto found = leans.find(v);
        if (found != leans.end())
            for (const Piece& w : found->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v]) return;
        Circle part;
        Piece w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            part.push_back(w);
        } while (w != v);
        if (part.size() > 1) {
            std::sort(part.begin(), part.end());
            circles.push_back(part);
        }
    };
    for (const auto& [piece, unused] : leans)
        if (!index.count(piece)) visit(piece);
    std::sort(circles.begin(), circles.end());
    return circles;
}

std::string Describe(const Circle& circle, const std::map<Piece, std::set<Piece>>& leans)
{
    std::string text = std::to_string(circle.size()) + " pieces:";
    for (const Piece& p : circle) text += " " + p;
    text += "\n";
    for (const Piece& p : circle)
        for (const Piece& q : leans.at(p))
            if (std::binary_search(circle.begin(), circle.end(), q)) text += "    " + p + " includes " + q + ".h\n";
    return text;
}

bool Inside(const Circle& small, const Circle& big)
{
    return std::includes(big.begin(), big.end(), small.begin(), small.end());
}

// What the tree's circles break of the rule, given the old ones still allowed.
std::string Breaches(const fs::path& root, const std::vector<Circle>& allowed)
{
    const auto leans = Leanings(root);
    const std::vector<Circle> found = Circles(leans);
    std::string text;
    for (const Circle& c : found)
        if (std::none_of(allowed.begin(), allowed.end(), [&](const Circle& old) { return Inside(c, old); }))
            text += "a new circle of " + Describe(c, leans);
    for (const Circle& old : allowed)
        if (std::find(found.begin(), found.end(), old) == found.end()) {
            text += "an old circle is gone or smaller, take it off the list:";
            for (const Piece& p : old) text += " " + p;
            text += "\n";
        }
    return text;
}

class CircleScratchTree : public layer_test::ScratchSourceTree {
protected:
    CircleScratchTree() : ScratchSourceTree("sorvex-circles-") {}
};

TEST_F(CircleScratchTree, ACircleOfIncludesInsideOneFolderIsFoundAndAChainOrALoopAcrossFoldersIsNot)
{
    struct File {
        const char* path;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        std::vector<Circle> circles;
    };
    const Case cases[] = {
        {"a source and its own header are one piece",
         {{"gui/a.h", "#pragma once\n"}, {"gui/a.cpp", "#include \"gui/a.h\"\n"}},
         {}},
        {"two sources each including the other's header",
         {{"gui/a.h", ""},
          {"gui/a.cpp", "#include \"gui/b.h\"\n"},
          {"gui/b.h", ""},
          {"gui/b.cpp", "#include \"gui/a.h\"\n"}},
         {{"gui/a", "gui/b"}}},
        {"a header including a header whose source includes the first",
         {{"views/a.h", "#include \"views/sub/b.h\"\n"},
          {"views/sub/b.h", ""},
          {"views/sub/b.cpp", "  #  include \"views/a.h\"\n"}},
         {{"views/a", "views/sub/b"}}},
        {"a loop of three, beside a chain",
         {{"engine/x/a.cpp", "#include \"engine/y/b.h\"\n"},
          {"engine/y/b.h", ""},
          {"engine/y/b.cpp", "#include \"engine/c.h\"\n"},
          {"engine/c.h", ""},
          {"engine/c.cpp", "#include \"engine/x/a.h\"\n#include \"engine/d.h\"\n"},
          {"engine/x/a.h", ""},
          {"engine/d.h", ""}},
         {{"engine/c", "engine/x/a", "engine/y/b"}}},
        {"a chain only",
         {{"design/a.cpp", "#include \"design/b.h\"\n"},
          {"design/b.h", ""},
          {"design/b.cpp", "#include \"design/c.h\"\n"},
          {"design/c.h", ""}},
         {}},
        {"a loop through another folder is the layers' business",
         {{"gui/a.h", ""},
          {"gui/a.cpp", "#include \"views/b.h\"\n"},
          {"views/b.h", ""},
          {"views/b.cpp", "#include \"gui/a.h\"\n"}},
         {}},
        {"commented and angled includes do not count",
         {{"files/a.h", ""},
          {"files/a.cpp", "// #include \"files/b.h\"\n"},
          {"files/b.h", ""},
          {"files/b.cpp", "#include <files/a.h>\n"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        for (const File& f : c.files) Write(f.path, f.text);
        EXPECT_EQ(Circles(Leanings(root)), c.circles);
    }
}

TEST_F(CircleScratchTree, ANewCircleOrAGrownOneFailsAndAnUntiedOneMustLeaveTheList)
{
    Write("gui/a.h", "");
    Write("gui/a.cpp", "#include \"gui/b.h\"\n");
    Write("gui/b.h", "");
    Write("gui/b.cpp", "#include \"gui/a.h\"\n");
    const Circle ab = {"gui/a", "gui/b"};
    EXPECT_EQ(Breaches(root, {ab}), "");
    EXPECT_NE(Breaches(root, {}).find("a new circle of 2 pieces: gui/a gui/b"), std::string::npos);

    Write("gui/c.h", "#include \"gui/a.h\"\n");
    Write("gui/b.cpp", "#include \"gui/c.h\"\n");
    EXPECT_NE(Breaches(root, {ab}).find("a new circle of 3 pieces"), std::string::npos);

    Write("gui/b.cpp", "");
    EXPECT_NE(Breaches(root, {ab}).find("take it off the list: gui/a gui/b"), std::string::npos);
    EXPECT_EQ(Breaches(root, {}), "");
}

TEST(FolderCircles, NoFolderHasACircleOfFilesBeyondTheOldOnesListed)
{
    const fs::path root(SORVEX_SOURCE_DIR);
    ASSERT_TRUE(fs::is_directory(root / "engine"));
    EXPECT_EQ(Breaches(root, kOldCircles), "");
}

}  // namespace
