// The statistics package's stand-in: a program that opens the package's
// main window and takes the files the workbench drops on it. A dropped data
// file is opened through the data-file library and its shape recorded; a
// name marked ">>" is a macro script, whose statements are checked and
// recorded. Nothing is run and no file is changed. Each event goes as a
// line to "<class>.received" in the window folder; control characters in
// names are shown as "?". The program ends when its window is closed, or
// after 15 minutes without a message.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/statpkg/macro_check.h"
#include "platform/statpkg/package_window.h"
#include "platform/statpkg/qva_data_file.h"

namespace {

constexpr const char* kWindowClass = "YbxFrame";
constexpr std::uint32_t kDropFiles = 0x0233;
constexpr std::uint32_t kClose = 0x0010;
constexpr int kIdleMs = 15 * 60 * 1000;
constexpr std::size_t kScriptLimit = 1 << 20;
constexpr std::size_t kDropHeader = 18;

std::string Shown(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return out;
}

struct Record {
    std::string path;
    void Line(const std::string& text) const
    {
        std::ofstream out(path, std::ios::app);
        out << text << '\n';
    }
};

std::uint32_t Word(const std::string& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

// The names of a drop block; false when the block is not one.
bool DropNames(const std::string& block, std::vector<std::string>& names, std::string& why)
{
    if (block.size() < kDropHeader + 1) {
        why = "the block is shorter than its header";
        return false;
    }
    const std::size_t offset = Word(block, 0, 2);
    const bool wide = Word(block, 14, 4) != 0;
    const std::size_t unit = wide ? 2 : 1;
    if (offset < kDropHeader || offset >= block.size()) {
        why = "the name list lies outside the block";
        return false;
    }
    std::string name;
    for (std::size_t i = offset; i + unit <= block.size(); i += unit) {
        const std::uint32_t c = Word(block, i, static_cast<int>(unit));
        if (c != 0) {
            name += c < 128 ? static_cast<char>(c) : '?';
            continue;
        }
        if (name.empty()) return true;  // the list's closing NUL
        names.push_back(name);
        name.clear();
    }
    why = "the name list is not closed";
    return false;
}

void TakeMacro(const Record& record, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string script;
    if (in) {
        script.resize(kScriptLimit + 1);
        in.read(script.data(), static_cast<std::streamsize>(script.size()));
        script.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (!in && !in.eof()) {
        record.Line("macro " + Shown(path) + ": cannot be read");
        return;
    }
    if (script.size() > kScriptLimit) {
        record.Line("macro " + Shown(path) + ": refused: longer than a script may be");
        return;
    }
    const MacroCheck check = QvaCheckMacro(script);
    if (check.accepted)
        record.Line("macro " + Shown(path) + ": accepted, " + std::to_string(check.statements.size()) + " statements");
    else record.Line("macro " + Shown(path) + ": refused: " + check.why);
    for (const std::string& statement : check.statements) record.Line("  " + Shown(statement));
}

void TakeDataFile(const Record& record, const std::string& path)
{
    const QvaHandle file = QvaOpenFile(path);
    if (!file) {
        record.Line("open " + Shown(path) + ": refused: " + Shown(QvaLastError()));
        return;
    }
    std::string header;
    QvaGetFileHeader(file, header);
    record.Line("open " + Shown(path) + ": " + std::to_string(QvaGetNVars(file)) + " variables, " +
                std::to_string(QvaGetNCases(file)) + " cases, header '" + Shown(header) + "'");
    QvaAbandonFile(file);
}

}  // namespace

int main()
{
    plat::PeerWindowHost window;
    if (!window.open(kWindowClass)) {
        if (plat::find_peer_window(kWindowClass)) return 0;  // the package runs already
        std::fprintf(stderr, "qva: the package window cannot be opened\n");
        return 1;
    }
    const Record record{window.address() + ".received"};
    record.Line("window open");
    for (;;) {
        std::uint32_t message = 0;
        std::string block;
        const plat::PeerWindowHost::Wait got = window.next(kIdleMs, message, block);
        if (got == plat::PeerWindowHost::Wait::timeout || got == plat::PeerWindowHost::Wait::failed) break;
        if (got == plat::PeerWindowHost::Wait::refused) {
            record.Line("refused a message that was not one, or came from another user");
            continue;
        }
        if (message == kClose) break;
        if (message != kDropFiles) {
            record.Line("ignored message " + std::to_string(message));
            continue;
        }
        std::vector<std::string> names;
        std::string why;
        if (!DropNames(block, names, why)) {
            record.Line("refused a drop: " + why);
            continue;
        }
        for (const std::string& name : names) {
            if (name.rfind(">>", 0) == 0) TakeMacro(record, name.substr(2));
            else TakeDataFile(record, name);
        }
    }
    record.Line("window closed");
    return 0;
}
