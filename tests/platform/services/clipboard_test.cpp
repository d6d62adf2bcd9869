/*
 * Exercises the clipboard's rules within one process, with a fake desktop standing in where a
 * connection is needed. Text, bitmap and metafile are held side by side, and changing or reading
 * them requires an open clipboard, while asking whether a format is present does not. The
 * clipboard is state shared by the whole process, so the fixture resets it around each test. The
 * later tests connect a desktop and follow text and pictures out to it and text back in.
 */
#include "platform/services/clipboard.h"

#include <gtest/gtest.h>

#include <map>

using plat::ClipboardFault;
using plat::ClipboardFormat;

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { plat::clipboard_reset(); }
    void TearDown() override
    {
        // The connection's callbacks point into a FakeDesktop local to the test body, which is
        // already destroyed here, so it must be dropped before a later test uses the clipboard.
        plat::clipboard_disconnect_desktop();
        plat::clipboard_reset();
    }
    // The pixel count has to equal width times height: 2 times 1 gives the two pixels here.
    static plat::ClipboardBitmap two_by_one() { return {2, 1, {0x000000u, 0xFFFFFFu}}; }
};

TEST_F(ClipboardTest, HoldsTextBitmapAndMetafileTogether)
{
    ASSERT_TRUE(plat::clipboard_open());
    ASSERT_TRUE(plat::clipboard_empty());
    ASSERT_TRUE(plat::clipboard_set_text("a\tb\r\n1\t2\r\n"));
    ASSERT_TRUE(plat::clipboard_set_bitmap(two_by_one()));
    ASSERT_TRUE(plat::clipboard_set_metafile({{1, 2, 3}, {}}));
    ASSERT_TRUE(plat::clipboard_close());

    EXPECT_TRUE(plat::clipboard_has(ClipboardFormat::Text));
    EXPECT_TRUE(plat::clipboard_has(ClipboardFormat::Bitmap));
    EXPECT_TRUE(plat::clipboard_has(ClipboardFormat::EnhMetafile));
    ASSERT_TRUE(plat::clipboard_open());
    std::string text;
    plat::ClipboardBitmap bitmap;
    plat::ClipboardMetafile metafile;
    ASSERT_TRUE(plat::clipboard_get_text(text));
    ASSERT_TRUE(plat::clipboard_get_bitmap(bitmap));
    ASSERT_TRUE(plat::clipboard_get_metafile(metafile));
    EXPECT_EQ(text, "a\tb\r\n1\t2\r\n");
    EXPECT_EQ(bitmap.width, 2);
    EXPECT_EQ(bitmap.pixels, two_by_one().pixels);
    EXPECT_EQ(metafile.bytes, (std::vector<unsigned char>{1, 2, 3}));

    // Emptying removes every format.
    ASSERT_TRUE(plat::clipboard_empty());
    // The clipboard is still open, so this refusal comes from the missing text and not from a
    // closed clipboard.
    EXPECT_FALSE(plat::clipboard_get_text(text));
    EXPECT_FALSE(plat::clipboard_has(ClipboardFormat::Bitmap));
    EXPECT_FALSE(plat::clipboard_has(ClipboardFormat::EnhMetafile));
    EXPECT_TRUE(plat::clipboard_close());
}

TEST_F(ClipboardTest, MustBeOpenOnceToBeUsed)
{
    std::string text;
    EXPECT_FALSE(plat::clipboard_empty());
    EXPECT_FALSE(plat::clipboard_set_text("x"));
    EXPECT_FALSE(plat::clipboard_get_text(text));
    EXPECT_FALSE(plat::clipboard_close());
    ASSERT_TRUE(plat::clipboard_open());
    // Opening does not nest: the second open is refused, and the single close below still
    // succeeds.
    EXPECT_FALSE(plat::clipboard_open());
    EXPECT_TRUE(plat::clipboard_close());
    EXPECT_FALSE(plat::clipboard_has(ClipboardFormat::Text));
}

TEST_F(ClipboardTest, TextEndsAtItsFirstNulAndBadBitmapsAreRefused)
{
    ASSERT_TRUE(plat::clipboard_open());
    // The explicit length of 9 (two digits, the NUL and six letters) carries the NUL into the
    // string; without it the constructor itself would stop at "12".
    ASSERT_TRUE(plat::clipboard_set_text(std::string("12\0hidden", 9)));
    std::string text;
    ASSERT_TRUE(plat::clipboard_get_text(text));
    EXPECT_EQ(text, "12");
    // Three pixels are promised but two are given.
    EXPECT_FALSE(plat::clipboard_set_bitmap({3, 1, {0, 0}}));
    // Here -1 times -1 is 1, which matches the single pixel, so comparing the product with the
    // pixel count is not enough and the signs must be checked too.
    EXPECT_FALSE(plat::clipboard_set_bitmap({-1, -1, {0}}));
    EXPECT_FALSE(plat::clipboard_has(ClipboardFormat::Bitmap));
}

TEST_F(ClipboardTest, InjectedFaultsRefuseOnlyTheirStep)
{
    plat::clipboard_inject_fault(ClipboardFault::Open);
    EXPECT_FALSE(plat::clipboard_open());
    // Passing false lifts the fault again.
    plat::clipboard_inject_fault(ClipboardFault::Open, false);
    ASSERT_TRUE(plat::clipboard_open());

    plat::clipboard_inject_fault(ClipboardFault::Empty);
    plat::clipboard_inject_fault(ClipboardFault::SetText);
    EXPECT_FALSE(plat::clipboard_empty());
    EXPECT_FALSE(plat::clipboard_set_text("refused"));
    EXPECT_TRUE(plat::clipboard_set_bitmap(two_by_one()));  // a refused format does not stop the others
    EXPECT_FALSE(plat::clipboard_has(ClipboardFormat::Text));

    plat::clipboard_inject_fault(ClipboardFault::SetText, false);
    ASSERT_TRUE(plat::clipboard_set_text("kept"));
    plat::clipboard_inject_fault(ClipboardFault::GetText);
    std::string text;
    EXPECT_TRUE(plat::clipboard_has(ClipboardFormat::Text));  // there, but cannot be read
    EXPECT_FALSE(plat::clipboard_get_text(text));

    plat::clipboard_reset();
    // This open succeeds although the clipboard was never closed above, so the reset closes it;
    // the next line shows that the Empty fault is gone as well.
    ASSERT_TRUE(plat::clipboard_open());
    EXPECT_TRUE(plat::clipboard_empty());
    EXPECT_FALSE(plat::clipboard_has(ClipboardFormat::Bitmap));
}

// A desktop clipboard that keeps its text in a string, as the sdl screen's does on the desktop.
struct FakeDesktop {
    std::string text;
    bool refuse = false;
    // The callbacks capture this object's address, so it must stay alive and in place as long as
    // the connection is used. The first three store, fetch and probe the text; the empty ones
    // leave this desktop without picture support. An empty text counts as no text.
    plat::DesktopClipboard connection()
    {
        return {[this](const std::string& t) {
                    if (refuse) return false;
                    text = t;
                    return true;
                },
                [this](std::string& t) {
                    t = text;
                    return !text.empty();
                },
                [this] { return !text.empty(); },
                {},
                {},
                {}};
    }
};

// A desktop that takes other forms than text is offered each picture too: the
// bitmap as a PNG file's bytes, the metafile's SVG document; emptying the
// clipboard withdraws them.
TEST_F(ClipboardTest, PicturesGoToADesktopThatTakesThemAsPngAndSvg)
{
    FakeDesktop fake;
    std::map<std::string, std::vector<unsigned char>> offered;
    plat::DesktopClipboard desktop = fake.connection();
    // Keeps the latest bytes for each type, so an offer of no bytes shows up as an empty entry,
    // which is how a withdrawal is seen below.
    desktop.put_data = [&](const std::string& type, std::vector<unsigned char> bytes) {
        offered[type] = std::move(bytes);
        return true;
    };
    plat::clipboard_connect_desktop(std::move(desktop));
    ASSERT_TRUE(plat::clipboard_open());
    ASSERT_TRUE(plat::clipboard_empty());
    ASSERT_TRUE(plat::clipboard_set_bitmap(two_by_one()));
    ASSERT_TRUE(plat::clipboard_set_metafile({{1, 2, 3}, "<svg/>"}));
    ASSERT_TRUE(plat::clipboard_close());
    // References into a std::map survive later insertions, so looking up the SVG entry below does
    // not disturb this one. Emptying the clipboard does change the bytes it refers to, so it is
    // compared before that.
    const std::vector<unsigned char>& png = offered["image/png"];
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin(), png.begin() + 4), "\x89PNG");
    EXPECT_EQ(plat::clipboard_png_of(two_by_one()), png);
    EXPECT_EQ(std::string(offered["image/svg+xml"].begin(), offered["image/svg+xml"].end()), "<svg/>");
    // the workbench's own paste still finds the metafile itself
    ASSERT_TRUE(plat::clipboard_open());
    plat::ClipboardMetafile m;
    ASSERT_TRUE(plat::clipboard_get_metafile(m));
    EXPECT_EQ(m.bytes, (std::vector<unsigned char>{1, 2, 3}));
    ASSERT_TRUE(plat::clipboard_empty());
    ASSERT_TRUE(plat::clipboard_close());
    // Both entries were seen filled above, so finding them empty proves the withdrawal and not
    // merely a missing key.
    EXPECT_TRUE(offered["image/png"].empty());
    EXPECT_TRUE(offered["image/svg+xml"].empty());
}

TEST_F(ClipboardTest, TextGoesToAConnectedDesktopAsUtf8)
{
    FakeDesktop desktop;
    plat::clipboard_connect_desktop(desktop.connection());
    ASSERT_TRUE(plat::clipboard_open());
    // F6 and DF become C3 B6 and C3 9F, while E2 82 AC is already valid UTF-8 and passes through.
    // The literal is split because a hex escape takes in all hex digits that follow, so an "e"
    // right after \xdf would become part of it.
    ASSERT_TRUE(
        plat::clipboard_set_text("Gr\xf6\xdf"
                                 "e \xe2\x82\xac"));  // Latin-1 bytes, then UTF-8
    EXPECT_EQ(desktop.text,
              "Gr\xc3\xb6\xc3\x9f"
              "e \xe2\x82\xac");
    ASSERT_TRUE(plat::clipboard_set_bitmap(two_by_one()));
    ASSERT_TRUE(plat::clipboard_close());

    desktop.text = "pasted\nfrom elsewhere";  // another program copies
    std::string text;
    ASSERT_TRUE(plat::clipboard_open());
    // The desktop's text wins over the text this process set earlier.
    ASSERT_TRUE(plat::clipboard_get_text(text));
    EXPECT_EQ(text, "pasted\nfrom elsewhere");
    EXPECT_TRUE(plat::clipboard_has(ClipboardFormat::Bitmap));  // pictures stay in the process

    ASSERT_TRUE(plat::clipboard_empty());
    EXPECT_FALSE(plat::clipboard_has(ClipboardFormat::Text));
    desktop.refuse = true;
    // A desktop that refuses makes the whole call fail, although the clipboard is open.
    EXPECT_FALSE(plat::clipboard_set_text("refused by the desktop"));
}

}  // namespace
