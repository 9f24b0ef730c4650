/*
 * Checks tick arithmetic on 32-bit counters, which restart from zero after 0xFFFFFFFF.
 */
#include "platform/TickCount.h"

#include <gtest/gtest.h>

namespace karvelon::platform {
namespace {

TEST(TickCount, ElapsedTimeIsRightAcrossTheWrap) {
    struct Case {
        std::uint32_t now, since, elapsed;
    };
    // In the second case 0xFFFFFF9C is 100 ticks before the wrap and 0x64 is 100 after it, so 200
    // elapsed.
    for (const Case c : {Case{1200, 1000, 200}, Case{0x00000064u, 0xFFFFFF9Cu, 200},
                         Case{0, 0xFFFFFFFFu, 1}, Case{5, 5, 0}}) {
        EXPECT_EQ(TickElapsed(c.now, c.since), c.elapsed);
        EXPECT_TRUE(TickReached(c.now, c.since, c.elapsed));
        EXPECT_EQ(TickReached(c.now, c.since, c.elapsed + 1), false);
    }
}

TEST(TickCount, NeverGoesBackOutsideAWrap) {
    const std::uint32_t first = TickCount();
    EXPECT_LT(TickElapsed(TickCount(), first), 60000u);
}

}  // namespace
}  // namespace karvelon::platform
