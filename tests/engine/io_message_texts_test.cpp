#include <gtest/gtest.h>

#include <string>

#include "engine/core/messages.h"

namespace {

// The shipped message file holds a text for every message the random
// numbers and the file layer show.
TEST(IoMessageTexts, ShippedFileHasThem)
{
    ASSERT_EQ(MsgLoadFileFrom(std::string(SORVEX_PROGRAM_DIR) + "/qnn.msg"), 1);
    for (int number : {20, 342, 344}) {
        ASSERT_NE(MsgTextSlot(number), nullptr) << number;
        EXPECT_FALSE(MsgTextSlot(number)->empty()) << number;
    }
    MsgFreeFile();
}

}  // namespace
