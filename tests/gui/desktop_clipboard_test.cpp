// A graph copied in the workbench on a real X server (Xvfb, SDL screen) is
// on the desktop's clipboard for other programs: read back by xclip as a PNG
// image, an SVG document and text, while the workbench's loop answers.
// Skipped, saying why, where Xvfb or xclip is missing.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "analysis/analysis_services.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "files/pattern_file_path.h"
#include "gui/binding_table.h"
#include "platform/clock.h"
#include "platform/services/clipboard.h"
#include "tests/support/test_workbench.h"
#include "tests/support/xvfb_child.h"
#include "views/view_export.h"

namespace {

namespace fs = std::filesystem;
// One test plays two parts, told apart by this marker: the outer run starts this same test again
// under an X server, and the inner one does the work in OnTheDesktop. There a small network is
// trained, its graph is copied, and the bitmap and text read back through the program's own
// clipboard calls become the reference. Each form is then fetched by a separate xclip process and
// held against that reference or against its format's own marks.
const char* const kMarker = "SORVEX_CLIPBOARD_CHILD";

// What another program reads from the clipboard in that form, while the
// workbench's loop runs to answer it.
std::string ReadAsAnotherProgram(const std::string& target, const fs::path& scratch)
{
    const fs::path out = scratch / "read";
    // Every read uses this one file name, so an earlier answer must not be left to pass for this
    // one.
    fs::remove(out);
    // A blocking call would hang here: xclip waits for the clipboard's owner, which is this
    // process, to answer from its loop.
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string command = "xclip -selection clipboard -t '" + target + "' -o > '" + out.string() + "'";
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started; _exit keeps the child from running the
        // exit handlers and flushing the buffers it shares by copy with the test.
        _exit(127);
    }
    // Until the reader ends, however long a loaded machine takes (one that
    // never does is stopped by the test's own limit).
    int status = -1;
    // WNOHANG gives 0 while the reader runs, so the loop keeps turning; a failed fork (-1) skips
    // it, and the result is then empty.
    while (pid > 0 && waitpid(pid, &status, WNOHANG) != pid) {
        DriveWorkbench();
        plat::sleep_ms(10);
    }
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Borrows the string, which must outlive the reader.
struct PngReader {
    const std::string* bytes;
    std::size_t at = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* r = static_cast<PngReader*>(closure);
    // A request is met whole or refused: with 100 bytes and at = 96, asking for 8 fails and leaves
    // at unchanged, while asking for 4 ends at 100.
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

void OnTheDesktop()
{
    fs::path folder;
    ASSERT_EQ(StartTestWorkbench("sorvex-clipboard-", folder, false), 0);
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
    ASSERT_EQ(OpenPatternFileCommand(), 1);
    NewnetSpecInit();
    gNewnetType = kDesignMlp;
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 3;
    ASSERT_EQ(NewNetworkBuild(), 1);
    ASSERT_TRUE(ChooseMenuItem("&Statistics/&Training Graph..."));
    gEpochs = 10;
    KaParameter* train = KagBindingByName("backprop_train");
    ASSERT_TRUE(train && train->handler);
    ASSERT_EQ(train->handler(train), 1);
    DriveWorkbench();

    KagParameter* graph = KagFindParameter("training_graph");
    ASSERT_EQ(GraphCopyToClipboard(graph), 1);
    ASSERT_TRUE(plat::clipboard_open());
    plat::ClipboardBitmap own;
    ASSERT_TRUE(plat::clipboard_get_bitmap(own));
    std::string ownText;
    ASSERT_TRUE(plat::clipboard_get_text(ownText));
    plat::clipboard_close();

    const std::string targets = ReadAsAnotherProgram("TARGETS", folder);
    for (const char* t : {"image/png", "image/svg+xml", "UTF8_STRING"})
        EXPECT_NE(targets.find(t), std::string::npos) << t << " is not offered: " << targets;

    const std::string png = ReadAsAnotherProgram("image/png", folder);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.compare(0, 4, "\x89PNG"), 0);
    PngReader reader{&png};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    // Both sizes must match before the loop below, which indexes both images by the copied
    // bitmap's width and height.
    ASSERT_EQ(cairo_image_surface_get_width(image), own.width);
    ASSERT_EQ(cairo_image_surface_get_height(image), own.height);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    int differing = 0;
    // Cairo's stride counts bytes, so the row is found before the cast to 32-bit pixels. The mask
    // drops the top byte: 0xff102030 compares as 0x102030.
    for (int y = 0; y < own.height; ++y)
        for (int x = 0; x < own.width; ++x)
            differing += (reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x] & 0xffffff) !=
                         own.pixels[std::size_t(y) * std::size_t(own.width) + std::size_t(x)];
    EXPECT_EQ(differing, 0) << "the PNG is not the copied bitmap";
    cairo_surface_destroy(image);

    const std::string svg = ReadAsAnotherProgram("image/svg+xml", folder);
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg "), std::string::npos);
    EXPECT_NE(svg.find("<line "), std::string::npos);
    EXPECT_NE(svg.find("<text "), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);

    EXPECT_EQ(ReadAsAnotherProgram("UTF8_STRING", folder), ownText);

    gCurrentNetwork.reset();
    gCurrentPatternSet.reset();
    gPatternsModified = 0;
    gNetworkModified = 0;
    StopTestWorkbench(folder);
}

TEST(DesktopClipboard, ACopiedGraphReachesOtherProgramsAsPngSvgAndText)
{
    // Must come first: the filter below selects this same test, so the inner run would otherwise
    // start another of itself.
    if (xvfb_child::inside(kMarker)) {
        OnTheDesktop();
        return;
    }
    if (!xvfb_child::available()) GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started";
    if (!xvfb_child::installed("xclip"))
        GTEST_SKIP() << "xclip is not installed: nothing reads the desktop's clipboard";
    std::string log;
    ASSERT_EQ(xvfb_child::run(kMarker, "DesktopClipboard.*", "desktop_clipboard.log", log), 0) << "see " << log;
}

}  // namespace
