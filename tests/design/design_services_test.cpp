/*
 * Checks how GaBitGet numbers the bits of a byte array and what it answers outside it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "design/design_services.h"

namespace {

TEST(InputMask, FirstBitIsTheMostSignificant)
{
    // 0x80 sets position 0; 0x01 sets position 8 + 7 = 15.
    const std::vector<std::uint8_t> bits{0x80, 0x01};
    EXPECT_EQ(GaBitGet(bits, 0), 1);
    EXPECT_EQ(GaBitGet(bits, 1), 0);
    EXPECT_EQ(GaBitGet(bits, 15), 1);
    EXPECT_EQ(GaBitGet(bits, 16), 0);  // past the end reads as 0
    EXPECT_EQ(GaBitGet(bits, -1), 0);
}

}  // namespace
