/*
 * Rand15 must reproduce a fixed known sequence for each seed, and 100000 draws from one seed must
 * all lie within 0 to kRand15Max.
 */
#include "platform/sys/Random15.h"

#include <gtest/gtest.h>

TEST(Random15, ClassicSequence) {
    // The first values of the classic sequence for seeds 1 and 42.
    sys::SeedRand15(1);
    const int seed1[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int expected : seed1)
        EXPECT_EQ(sys::Rand15(), expected);
    sys::SeedRand15(42);
    EXPECT_EQ(sys::Rand15(), 175);
    EXPECT_EQ(sys::Rand15(), 400);
}

TEST(Random15, StaysInRange) {
    sys::SeedRand15(12345);
    for (int i = 0; i < 100000; ++i) {
        const int v = sys::Rand15();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, sys::kRand15Max);
    }
}
