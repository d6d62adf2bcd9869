#include <gtest/gtest.h>

#include <string>

#include "engine/core/messages.h"

namespace {

// The shipped message file has a text for every message the text network
// and pattern files show, and the layer messages take the layer number.
TEST(TextFileMessages, ShippedFileHasThem)
{
    ASSERT_EQ(MsgLoadFileFrom(std::string(SORVEX_PROGRAM_DIR) + "/qnn.msg"), 1);
    for (int number :
         {20,  44,  45,  77,  78,  87,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  109, 110, 111, 112,
          113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 143, 144, 162, 164, 165, 166}) {
        ASSERT_NE(MsgTextSlot(number), nullptr) << number;
        EXPECT_FALSE(MsgTextSlot(number)->empty()) << number;
    }
    for (int number : {117, 118, 119, 120, 121, 122, 123, 124})
        EXPECT_NE(MsgFormat(number, {7}).find(" 7"), std::string::npos) << number;
    EXPECT_NE(MsgFormat(93, {std::string("maybe")}).find("maybe"), std::string::npos);
    MsgFreeFile();
}

}  // namespace
