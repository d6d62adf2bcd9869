// Recording contexts: what is drawn comes out as a Windows metafile that
// libwmf converts with its shapes, and as an enhanced metafile that a reader
// made from the format's record layout walks without fault.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/metafile.h"
#include "platform/services/temp_files.h"
#include "tests/platform/layer_fixture.h"
#include "tests/support/metafile_readers.h"

using namespace plat;
namespace mt = metafile_test;

namespace {

// Records drawings through metafile contexts and reads the result back with independent readers,
// for both the Windows and the enhanced kind. A test creates a context, draws on it as on any
// other, and closes it; the close ends the recording, answers the bytes and, where a path was
// given, writes the file. The fixture gives each test a folder that is removed afterwards, and
// Scene supplies a drawing with one of each shape that the readers can count.
class Metafile : public layer_test::LayerTest {
protected:
    std::filesystem::path folder;
    void SetUp() override
    {
        LayerTest::SetUp();
        // The process id in the name keeps test processes running at the same time out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() / ("sorvex-metafile-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // With an error code, remove_all reports trouble without throwing, so the base TearDown
        // below still runs.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        LayerTest::TearDown();
    }
    std::string file(const char* name) const { return (folder / name).string(); }

    // A line, a filled rectangle, an ellipse, a triangle and a text.
    static void Scene(Dc dc)
    {
        const Pen red = create_pen(PenStyle::solid, 1, rgb(255, 0, 0));
        const Pen old = select_pen(dc, red);
        move_to(dc, {10, 10});
        line_to(dc, {190, 10});
        // The earlier pen goes back before the red one is deleted at the end, so the context never
        // holds a deleted pen. The shapes from here on are outlined with that earlier pen.
        select_pen(dc, old);
        fill_rect(dc, {20, 30, 80, 60}, stock_brush(StockObject::grey));
        draw_ellipse(dc, {100, 30, 140, 70});
        draw_polygon(dc, {{150, 80}, {190, 80}, {170, 110}});
        set_background_mode(dc, BackgroundMode::transparent);
        text_out(dc, {20, 90}, "Error");
        delete_object(red);
    }
};

TEST_F(Metafile, AWindowsMetafileConvertsWithItsShapes)
{
    if (!mt::Wmf2SvgAvailable()) GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    const std::string path = file("scene.wmf");
    const Dc dc = create_metafile_dc(path);
    ASSERT_TRUE(dc);
    Scene(dc);
    const auto bytes = close_metafile(dc);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(mt::ReadBytes(path), *bytes) << "the file holds what the close answered";
    const std::string svg = mt::WmfToSvg(path, file("scene.svg"));
    ASSERT_FALSE(svg.empty()) << "wmf2svg could not convert the file";
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // A converter may write a straight line either way, so both forms count.
    EXPECT_GE(mt::CountOf(svg, "<line") + mt::CountOf(svg, "<polyline"), 1) << svg;
    EXPECT_GE(mt::CountOf(svg, "<rect"), 1) << svg;
    EXPECT_GE(mt::CountOf(svg, "<ellipse"), 1) << svg;
    EXPECT_GE(mt::CountOf(svg, "<polygon"), 1) << svg;
    EXPECT_NE(svg.find("Error"), std::string::npos) << svg;
}

TEST_F(Metafile, AnEnhancedMetafileReadsRecordByRecord)
{
    const std::string path = file("scene.emf");
    // The frame is in hundredths of a millimetre: at 96 dots an inch, 200 pixels are 200 * 2540 /
    // 96, about 5292, and 120 pixels are 3175, which leaves room for the whole scene.
    const Rect frame{0, 0, 5292, 3175};
    // The length is given because the text holds NULs: 6 + 1 + 7 + 1 + 1 = 16. Without it the
    // string would end after the first word.
    const std::string description("Sorvex\0Graphic\0\0", 16);
    const Dc dc = create_enh_metafile_dc({}, &frame, path, description);
    ASSERT_TRUE(dc);
    Scene(dc);
    const auto bytes = close_enh_metafile(dc);
    ASSERT_TRUE(bytes);
    const mt::EmfPicture p = mt::ReadEmf(mt::ReadBytes(path));
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.frameRight, 5292);
    EXPECT_EQ(p.frameBottom, 3175);
    EXPECT_EQ(p.description, std::u16string(u"Sorvex\0Graphic\0\0", 16));
    EXPECT_EQ(p.lines, 1);
    EXPECT_EQ(p.counts.at(mt::kEmrRectangle), 1);
    EXPECT_EQ(p.counts.at(mt::kEmrEllipse), 1);
    // count only tells whether a record kind occurs, so the sum of 1 means that one of the two
    // polygon forms was used, and not both.
    EXPECT_EQ(p.counts.count(mt::kEmrPolygon) + p.counts.count(mt::kEmrPolygon16), 1u);
    EXPECT_TRUE(mt::HasText(p, "Error"));
    EXPECT_EQ(p.boundsLeft, 0);
    EXPECT_GE(p.boundsRight, 190);
    // Pens, brushes and fonts made in the recording must balance the deletions. at throws for a
    // kind that is absent, so each of the three must also occur at least once.
    EXPECT_EQ(p.counts.at(mt::kEmrCreatePen) + p.counts.at(mt::kEmrCreateBrushIndirect) +
                  p.counts.at(mt::kEmrExtCreateFontIndirectW),
              p.counts.at(mt::kEmrDeleteObject))
        << "every object made is deleted";
}

TEST_F(Metafile, ClippingCutsWhatIsRecorded)
{
    // With an empty path nothing is written to disk; the close still answers the recorded bytes.
    const Dc dc = create_enh_metafile_dc({}, nullptr, "", "");
    set_clip_rect(dc, {0, 0, 50, 50});
    move_to(dc, {10, 10});
    line_to(dc, {200, 10});                                                // cut at the clip's edge
    fill_rect(dc, {100, 100, 120, 120}, stock_brush(StockObject::black));  // wholly outside: left out
    draw_ellipse(dc, {60, 60, 90, 90});                                    // wholly outside
    // Only the part inside the clip is recorded, from (40, 40) to (50, 50). As the earlier fill is
    // dropped, this gives the single rectangle counted below.
    fill_rect(dc, {40, 40, 80, 80}, stock_brush(StockObject::black));      // shrinks
    const auto bytes = close_enh_metafile(dc);
    ASSERT_TRUE(bytes);
    const mt::EmfPicture p = mt::ReadEmf(*bytes);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.lines, 1);
    EXPECT_EQ(p.counts.count(mt::kEmrEllipse), 0u);
    EXPECT_EQ(p.counts.at(mt::kEmrRectangle), 1);
    EXPECT_LE(p.boundsRight, 50) << "nothing past the clip";
    EXPECT_LE(p.boundsBottom, 50);
}

TEST_F(Metafile, AFileThatCannotBeWrittenGivesNoMetafileAndKeepsTheOldOne)
{
    const std::string missing = file("no-such-folder/x.wmf");
    Dc dc = create_metafile_dc(missing);
    // Drawing works although the folder does not exist; the failure shows only at the close, which
    // answers nothing.
    line_to(dc, {5, 5});
    EXPECT_FALSE(close_metafile(dc));
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string path = file("kept.emf");
    {
        // The stream is a temporary, so the file is closed and its text written by the end of this
        // statement, before the folder is locked.
        std::ofstream(path) << "old";
    }
    // a read-only folder refuses the temporary file
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    dc = create_enh_metafile_dc({}, nullptr, path, "");
    line_to(dc, {5, 5});
    // The result is kept in a variable so that the folder's permissions are restored before
    // anything is checked; TearDown needs them to remove the folder.
    const bool written = bool(close_enh_metafile(dc));
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    // Root is not held back by permission bits, so the refusal can be expected only for other
    // users.
    if (getuid() != 0) {
        EXPECT_FALSE(written);
        EXPECT_EQ(mt::ReadBytes(path), std::vector<unsigned char>({'o', 'l', 'd'}));
    }
}

TEST_F(Metafile, KindsDoNotMixAndAStaleContextClosesToNothing)
{
    Dc wmf = create_metafile_dc("");
    EXPECT_FALSE(close_enh_metafile(wmf)) << "not an enhanced metafile";
    // The refused close above must leave the context open, or this one would have nothing to
    // answer.
    EXPECT_TRUE(close_metafile(wmf));
    EXPECT_FALSE(close_metafile(wmf)) << "already closed";
    EXPECT_FALSE(close_metafile(create_memory_dc()));
    Dc given_up = create_enh_metafile_dc({}, nullptr, "", "");
    // Deleting the context abandons the recording, so the close that follows finds no metafile.
    EXPECT_EQ(delete_dc(given_up), 1);
    EXPECT_FALSE(close_enh_metafile(given_up));
}

TEST_F(Metafile, TheReferenceDeviceIsTheScreenAtNinetySixDotsAnInch)
{
    const int px = device_caps({}, DeviceCap::horz_res);
    ASSERT_GT(px, 0);
    // An inch is 25.4 mm, so the width in millimetres is px * 25.4 / 96, written in whole numbers:
    // 1920 pixels give 508.
    EXPECT_EQ(device_caps({}, DeviceCap::horz_size), px * 254 / 960);
}

}  // namespace
