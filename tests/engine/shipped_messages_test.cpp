// Every message number the program's code asks for by a literal number must
// be in the shipped message file, or the user sees a "not found" placeholder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/messages.h"
#include "tests/support/sink_recorder.h"

namespace fs = std::filesystem;

namespace {

// The calls that take a message number as their first argument, and how many
// consecutive messages each reads from it (the long-variable panel shows four
// lines); and the list splitter, whose number is its second argument.
const std::regex kNumberFirst(
    R"(\b(Show(?:Info|Error|Warning|Fatal)Msg|MsgText|MsgFormat|Refuse\w*|LongVarAsk\w*)\(\s*(\d+)\s*[,)])");
const std::regex kNumberSecond(R"(\bMsgSplitList\(\s*[A-Za-z_][\w.]*\s*,\s*(\d+)\s*\))");

int MessagesRead(const std::string& call) { return call.rfind("LongVarAsk", 0) == 0 ? 4 : 1; }

// Number -> the first place that asks for it.
std::map<int, std::string> NumbersAskedFor(const fs::path& root)
{
    std::map<int, std::string> asked;
    for (const char* folder : {"engine", "files", "gui", "views", "analysis", "design", "platform", "app"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            const std::string where = fs::relative(entry.path(), root).string();
            for (std::sregex_iterator m(source.begin(), source.end(), kNumberFirst), end; m != end; ++m) {
                const int first = std::stoi((*m)[2].str());
                for (int k = 0; k < MessagesRead((*m)[1].str()); ++k) asked.emplace(first + k, where);
            }
            for (std::sregex_iterator m(source.begin(), source.end(), kNumberSecond), end; m != end; ++m)
                asked.emplace(std::stoi((*m)[1].str()), where);
        }
    }
    return asked;
}

TEST(ShippedMessages, HoldEveryNumberTheCodeAsksFor)
{
    const std::map<int, std::string> asked = NumbersAskedFor(SORVEX_SOURCE_DIR);
    // The scan finds the calls it is meant to find.
    ASSERT_TRUE(asked.count(20));
    ASSERT_TRUE(asked.count(2027));
    ASSERT_EQ(MsgLoadFileFrom(SourceFile("resources/qnn.msg")), 1);
    for (const auto& [number, where] : asked)
        EXPECT_NE(MsgTextSlot(number), nullptr) << "message " << number << " (asked for in " << where << ")";
}

// Two texts under one number mean one of them is never seen: the loader keeps
// only one, so the caller that wrote the other shows the wrong text.
TEST(ShippedMessages, GiveEachNumberOneText)
{
    std::ifstream in(SourceFile("resources/qnn.msg"));
    ASSERT_TRUE(in);
    const std::regex numbered(R"(^(\d+)\s)");
    std::map<int, int> lineOf;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (!std::regex_search(line, m, numbered)) continue;
        const auto [at, fresh] = lineOf.emplace(std::stoi(m[1].str()), n);
        EXPECT_TRUE(fresh) << "message " << at->first << " on lines " << at->second << " and " << n;
    }
}

TEST(ShippedMessages, ScanFindsEachFormOfCall)
{
    const std::string source =
        "ShowErrorMsg(133);\nShowInfoMsg( 80 , {x});\nreturn Refuse(75);\n"
        "RefuseLayer(118, l);\nMsgText(4073)\nLongVarAsk(2012)\nMsgSplitList(gNames, 4084);\n"
        "ShowErrorMsg(message);\n";
    std::set<int> found;
    for (std::sregex_iterator m(source.begin(), source.end(), kNumberFirst), end; m != end; ++m)
        for (int k = 0; k < MessagesRead((*m)[1].str()); ++k) found.insert(std::stoi((*m)[2].str()) + k);
    for (std::sregex_iterator m(source.begin(), source.end(), kNumberSecond), end; m != end; ++m)
        found.insert(std::stoi((*m)[1].str()));
    EXPECT_EQ(found, (std::set<int>{75, 80, 118, 133, 2012, 2013, 2014, 2015, 4073, 4084}));
}

}  // namespace
