/*
 * Checks where KagLabelLines breaks a label's text, with the deciding widths measured from sample
 * words in the same device context and font, not given as fixed pixel counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/label_lines.h"
#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "views/shell_window.h"

namespace {

namespace pt = plat::testing;

class LabelLines : public testing::Test {
protected:
    void SetUp() override
    {
        pt::reset();
        KagCreateDialogFont();
        dc = plat::create_memory_dc();
        // The font replaced here is kept so that TearDown can select it back before deleting the
        // context.
        old = plat::select_font(dc, gDialogFont);
    }
    void TearDown() override
    {
        plat::select_font(dc, old);
        plat::delete_dc(dc);
        pt::reset();
        plat::close_screen();
    }
    int Width(const std::string& text) const { return plat::text_extent(dc, text).width; }
    std::vector<std::string> Lines(const std::string& text, int width) const
    {
        std::vector<std::string> out;
        // Start and length index into the text passed in, so blanks dropped at a break show up in
        // no line.
        for (const KagLabelLine& l : KagLabelLines(dc, text, width)) out.push_back(text.substr(l.start, l.length));
        return out;
    }
    plat::Dc dc;
    plat::Font old;
};

TEST_F(LabelLines, BreakAtBlanksIntoTheLongestRunsThatFit)
{
    using V = std::vector<std::string>;
    const std::string text = "Choose the variables to predict";
    // Widths equal a measured run exactly, so a line that just fits must stay whole.
    struct Case {
        int width;
        V lines;
    } cases[] = {
        {Width(text), {text}},
        {Width("Choose the variables"), {"Choose the variables", "to predict"}},
        {Width("variables to"), {"Choose the", "variables to", "predict"}},
        // A word wider than the label keeps a line of its own.
        {Width("the"), {"Choose", "the", "variables", "to", "predict"}},
    };
    // The third case needs this: were "Choose the" wider, its first line would break after
    // "Choose".
    ASSERT_LE(Width("Choose the"), Width("variables to"));
    for (const Case& c : cases) EXPECT_EQ(Lines(text, c.width), c.lines) << c.width;
    // Blanks at a break belong to neither line.
    EXPECT_EQ(Lines("one   two", Width("one")), (V{"one", "two"}));
    // Empty text still gives one empty line, not none.
    EXPECT_EQ(Lines("", 10), (V{""}));
}

}  // namespace
