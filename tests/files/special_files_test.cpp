// Paths a user may give by mistake: a FIFO, a device, a folder, or a link
// to one of them. Every document reader refuses them with its own message
// (the one it shows for a file it cannot open) before it reads a byte, and
// makes no copy of them. A FIFO no writer ever opens would block an open
// that waits for one; a watcher opens the writing end after a while, so
// that a reader that blocked ends (and fails the test) instead of hanging.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "files/binary_network_record.h"
#include "files/binary_pattern_file.h"
#include "files/codegen_template.h"
#include "files/delimited_text.h"
#include "files/netbank_file.h"
#include "files/pattern_file_path.h"
#include "files/qva_patterns.h"
#include "files/text_network_file.h"
#include "files/text_pattern_file.h"
#include "tests/support/io_test_support.h"

namespace {

namespace fs = std::filesystem;
using iotest::ScratchFolder;
using iotest::ShownNumbers;

// Opens the writing end of the FIFO now and then while it lives: only an
// open reader lets that succeed, and the reader then meets the end at once.
class FifoWatcher {
public:
    explicit FifoWatcher(std::string path) : path_(std::move(path)), thread_([this] { Watch(); }) {}
    ~FifoWatcher()
    {
        done_ = true;
        thread_.join();
    }
    bool ReaderWaited() const { return waited_; }

private:
    void Watch()
    {
        while (!done_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                waited_ = true;
                ::close(fd);
            }
        }
    }
    std::string path_;
    std::atomic<bool> done_{false};
    std::atomic<bool> waited_{false};
    std::thread thread_;
};

struct Reader {
    const char* name;
    std::function<int(const std::string&)> read;  // 1 when it read something
    int message;                                  // shown for a file it cannot open
};

PatternSet gScratchSet;

int ReadPatterns(int (*reader)(PatternSet&), const std::string& path)
{
    gPatternFilePath = path;
    gScratchSet = PatternSet{};
    return reader(gScratchSet);
}

const std::vector<Reader>& Readers()
{
    static const std::vector<Reader> readers = {
        {"text network", [](const std::string& p) { return NetLoadText(p) ? 1 : 0; }, 90},
        {"old binary network", [](const std::string& p) { return NetReadBinaryFileOld(p) ? 1 : 0; }, 90},
        {"network set", [](const std::string& p) { return NetbankReadFile(p) ? 1 : 0; }, 90},
        {"text patterns", [](const std::string& p) { return ReadPatterns(PatLoadTextFile, p); }, 143},
        {"binary patterns", [](const std::string& p) { return ReadPatterns(PatReadBinary, p); }, 143},
        {"delimited import",
         [](const std::string& p) { return ReadPatterns([](PatternSet& s) { return PatImportTextFile(s, ','); }, p); },
         143},
        {"import preview",
         [](const std::string& p) {
             ImportPreview preview;
             return BuildImportPreview(p, ',', preview);
         },
         143},
        {"data file import", [](const std::string& p) { return ReadPatterns(QvaImportPatterns, p); }, 143},
    };
    return readers;
}

std::vector<std::string> TemporaryFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    return names;
}

TEST(SpecialFiles, EveryDocumentReaderRefusesWhatIsNoRegularFile)
{
    ScratchFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, folder / "link-to-fifo");
    fs::create_symlink("/dev/zero", folder / "link-to-zero");
    fs::create_symlink("/dev/urandom", folder / "link-to-urandom");
    fs::create_directory(folder / "folder.pat");
    const std::vector<std::string> paths = {
        fifo,        folder / "link-to-fifo", folder / "link-to-zero", folder / "link-to-urandom",
        "/dev/zero", folder / "folder.pat"};
    const std::vector<std::string> before = TemporaryFiles();
    FifoWatcher watcher(fifo);
    for (const Reader& reader : Readers()) {
        for (const std::string& path : paths) {
            ShownNumbers shown;
            EXPECT_EQ(reader.read(path), 0) << reader.name << " on " << path;
            EXPECT_EQ(shown.numbers, std::vector<int>{reader.message}) << reader.name << " on " << path;
        }
    }
    EXPECT_FALSE(watcher.ReaderWaited());
    EXPECT_EQ(TemporaryFiles(), before) << "a copy was made";
    gScratchSet = PatternSet{};
}

// Readers without a message of their own refuse as silently as for a file
// that is not there; the separator guess falls back to the tab.
TEST(SpecialFiles, SilentReadersRefuseWhatIsNoRegularFile)
{
    ScratchFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FifoWatcher watcher(fifo);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        EXPECT_EQ(CodegenLoadTemplates(path), 0) << path;
        EXPECT_EQ(NetbankLoadIntoWorkFile(path, folder / "work"), nullptr) << path;
        EXPECT_FALSE(fs::exists(folder / "work")) << path;
        std::ofstream(folder / "sample.csv") << "a;b\n1;2\n";
        EXPECT_EQ(GuessTextSeparator(path), '\t') << path;
    }
    EXPECT_EQ(GuessTextSeparator(folder / "sample.csv"), ';');
    EXPECT_FALSE(watcher.ReaderWaited());
}

}  // namespace
