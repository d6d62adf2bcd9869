/*
 * Runs a table of byte strings through the UTF-8 check and the conversion: valid text must come
 * back unchanged, and the invalid samples are read byte by byte as Windows-1252.
 */
#include "platform/services/text_utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(TextUtf8, ValidTextIsKeptAndStrayBytesAreReadAsTheWesternCodePage)
{
    struct Case {
        std::string in, out;
        bool valid;
    };
    // The cut-short case as an example: E2 is U+00E2, written C3 A2, and 82 is U+201A, written E2
    // 80 9A.
    const std::vector<Case> cases = {
        {"plain\t1.5\r\n", "plain\t1.5\r\n", true},
        {"\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80", true},
        {"caf\xe9", "caf\xc3\xa9", false},  // Latin-1 e acute
        {"\x80 \x93q\x94 \x81", "\xe2\x82\xac \xe2\x80\x9cq\xe2\x80\x9d \xc2\x81", false},
        {"\xc0\xaf", "\xc3\x80\xc2\xaf", false},                                  // overlong slash
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac", false},                  // surrogate
        {"\xe2\x82", "\xc3\xa2\xe2\x80\x9a", false},                              // cut short
        {"\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac", false},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::is_valid_utf8(c.in), c.valid) << c.in;
        EXPECT_EQ(plat::utf8_from_bytes(c.in), c.out) << c.in;
        EXPECT_TRUE(plat::is_valid_utf8(plat::utf8_from_bytes(c.in)));
    }
}

}  // namespace
