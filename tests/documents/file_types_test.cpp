// The desktop tells the workbench's files from others by the file types the
// program installs: its shared-mime-info description, compiled by
// update-mime-database into a scratch data folder before the system's, and
// asked about as the desktop asks (xdg-mime, and GLib's look-up through gio),
// on files the workbench itself wrote beside other programs' files of the
// same names. Each of our types opens with our desktop entry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "documents/pattern_commands.h"
#include "tests/support/command_output.h"
#include "tests/support/test_workbench.h"
#include "tests/support/xvfb_child.h"

namespace {

namespace fs = std::filesystem;

std::string Output(const std::string& command)
{
    std::string out = CommandOutput(command);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// A pattern of the image editor's own format: a big-endian header (its size,
// version 1, width, height, bytes per pixel), the signature "GPAT", the
// pattern's name, then the pixels.
void WriteImageEditorPattern(const fs::path& file)
{
    const auto word = [](std::string& s, unsigned v) {
        for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xff);
    };
    const std::string name = "dots";
    std::string bytes;
    word(bytes, 24 + unsigned(name.size()) + 1);
    word(bytes, 1);
    word(bytes, 2);
    word(bytes, 2);
    word(bytes, 3);
    bytes += "GPAT" + name + '\0';
    bytes += std::string(2 * 2 * 3, '\x7f');
    std::ofstream(file, std::ios::binary) << bytes;
}

class FileTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"update-mime-database", "update-desktop-database", "xdg-mime", "mimetype", "gio"})
            if (!xvfb_child::installed(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps)";
        data = fs::temp_directory_path() / ("sorvex-types-" + std::to_string(getpid()));
        fs::remove_all(data);
        fs::create_directories(data / "share/mime/packages");
        fs::create_directories(data / "share/applications");
        fs::create_directories(data / "home");
        fs::create_directories(data / "files");
        fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "resources/desktop/sorvex.xml",
                      data / "share/mime/packages/sorvex.xml");
        fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "resources/desktop/sorvex.desktop",
                      data / "share/applications/sorvex.desktop");
        const std::string dirs = "XDG_DATA_DIRS='" + (data / "share").string() + "' ";
        ASSERT_EQ(std::system((dirs + "update-mime-database '" + (data / "share/mime").string() + "'").c_str()), 0);
        ASSERT_EQ(std::system(("update-desktop-database '" + (data / "share/applications").string() + "'").c_str()), 0);
    }
    void TearDown() override
    {
        if (!data.empty()) fs::remove_all(data);
    }
    // The look-up in a desktop that has our files before the system's.
    std::string Ask(const std::string& question) const
    {
        const std::string home = (data / "home").string();
        return Output("env -i PATH=\"$PATH\" HOME='" + home + "' XDG_CONFIG_HOME='" + home +
                      "/.config' XDG_DATA_HOME='" + home + "/.local/share' XDG_DATA_DIRS='" +
                      (data / "share").string() + ":/usr/share' " + question + " 2>/dev/null");
    }
    // The workbench's own files, written by the workbench.
    void WriteOurFiles()
    {
        fs::path program;
        ASSERT_EQ(StartTestWorkbench("sorvex-types-program-", program), 0);
        OpenIrisWithPerceptron(data / "files", 3);
        fs::rename(data / "files/iris.pat", data / "files/ours.pat");
        ASSERT_EQ(PatSaveByExtension((data / "files/ours.bdf").string()), 1);
        gNetworkFileType = 1;
        ASSERT_EQ(NetworkSaveFile((data / "files/ours.net").string()), 1);
        ASSERT_EQ(NetbankAddCurrent("Add"), 1);
        gNetworkFileType = 0;
        ASSERT_EQ(NetworkSaveFile((data / "files/ours.bnt").string()), 1);
        gPatternsModified = gNetworkModified = gNetbankModified = 0;
        StopTestWorkbench(program);
        gCurrentPatternSet.reset();
        gCurrentNetbank.reset();
    }
    fs::path data;
};

TEST_F(FileTypes, OurFilesAreOursAndOtherProgramsFilesKeepTheirTypes)
{
    WriteOurFiles();
    if (HasFatalFailure()) return;
    WriteImageEditorPattern(data / "files/editor.pat");
    std::ofstream(data / "files/list.net") << "hosts of the office network\nprinter 10.0.0.7\n";
    struct Case {
        const char* file;
        const char* type;
    };
    const Case cases[] = {
        {"ours.pat", "text/x-sorvex-patterns"},
        {"ours.net", "text/x-sorvex-network"},
        {"ours.bnt", "application/x-sorvex-network-set"},
        {"ours.bdf", "application/x-sorvex-binary-patterns"},
        {"editor.pat", "image/x-gimp-pat"},
        {"list.net", "text/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = (data / "files" / c.file).string();
        EXPECT_EQ(Ask("xdg-mime query filetype '" + file + "'"), c.type);
        EXPECT_EQ(Ask("gio info -a standard::content-type '" + file + "' | sed -n 's/.*content-type: //p'"), c.type);
    }
}

TEST_F(FileTypes, EachOfOurTypesOpensWithOurDesktopEntry)
{
    for (const char* type : {"text/x-sorvex-patterns", "text/x-sorvex-network", "application/x-sorvex-network-set",
                             "application/x-sorvex-binary-patterns"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Ask(std::string("xdg-mime query default ") + type), "sorvex.desktop");
    }
}

}  // namespace
