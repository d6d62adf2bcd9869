/*
 * Checks that two beeps are counted as two and that a reset returns the count to zero.
 */
#include "platform/services/beep.h"

#include <gtest/gtest.h>

namespace {

TEST(Beep, BeepsAreCounted)
{
    plat::reset_beep_count();
    plat::beep();
    plat::beep();
    EXPECT_EQ(plat::beep_count(), 2);
    plat::reset_beep_count();
    EXPECT_EQ(plat::beep_count(), 0);
}

}  // namespace
