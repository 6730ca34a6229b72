// The hit arithmetic on its own: the damage formulas in both directions, the precision each is
// taken in, content with huge statistics, and pushes stopped at the road's edges.
#include <gtest/gtest.h>

#include <climits>

#include "fight/HitMath.h"

// The fractions are sums of powers of two, such as 0.875 and 0.125, which a float holds exactly,
// so the results can be compared as whole numbers without a tolerance.
TEST(HitMath, DamageFormulas) {
    struct Case {
        const char* name;
        int got;
        int expected;
    };
    // The half matters in the small gun shot: 3 × 2.5 = 7.5 is cut to 7, while a factor cut to 2
    // would give 6. A hit chance below the dodge chance turns the sign: (0.25 − 0.5) × (60 − 20) =
    // −10.
    const Case cases[] = {
        // (0.75 − 0.25) × (20 × 3 − 10 × 2) = 20
        {"rider strike", (int)hitmath::riderStrike(0.75f, 0.25f, 20, false, 10), 20},
        // critical: (0.75 − 0.25) × (20 × 2 × 3 − 10 × 2) = 50
        {"critical doubles only the attack term", (int)hitmath::riderStrike(0.75f, 0.25f, 20, true, 10), 50},
        {"hit below dodge is negative", (int)hitmath::riderStrike(0.25f, 0.5f, 20, false, 10), -10},
        // (int)(0.75 × (30 × 3 − 5 × 2)) = 60, doubled for a wounded boss
        {"enemy blow", hitmath::enemyBlow(0.875f, 0.125f, 30, 5, false), 60},
        {"wounded boss", hitmath::enemyBlow(0.875f, 0.125f, 30, 5, true), 120},
        // (40 × 3 − 10 × 2) × (1 − 0.25) = 75
        {"missile", hitmath::missileHit(40, 10, 0.25f), 75},
        // (40 × 2.5 − 10 × 2) × (1 − 0.25) = 60
        {"gun shot", hitmath::gunShotHit(40, 10, 0.25f), 60},
        {"gun shot keeps the half", hitmath::gunShotHit(3, 0, 0), 7},
        // Huge content values: no overflow, the result stays at the end of the range.
        {"huge blow", hitmath::enemyBlow(1.0f, 0.0f, INT_MAX, 0, true), INT_MAX},
        {"huge missile", hitmath::missileHit(INT_MAX, 0, 0), INT_MAX},
        {"huge defence", hitmath::gunShotHit(0, INT_MAX, 0), INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    // About 2147483647 × 2 × 3 = 1.29e10 is expected, too large for an int, so this result is
    // compared without the cast used in the table.
    EXPECT_GT(hitmath::riderStrike(1.0f, 0.0f, INT_MAX, true, 0), 1e10f) << "no wrap-around";
}

TEST(HitMath, PushesStopAtTheRoadEdges) {
    const float top = 200, W = 800;
    struct Case {
        const char* name;
        // `u` is the direction with length 1, so `length` is the distance travelled.
        qv::Vec2 from, u;
        float length;
        qv::Vec2 to;
    };
    // In the diagonal row the free end would be (130, 230). The top is 10 above the start, reached
    // after 10 / 0.8 = 12.5 units, so x stops at 100 + 12.5 × 0.6 = 107.5.
    const Case cases[] = {
        {"sideways: never clamped", {100, 150}, {1, 0}, 50, {150, 150}},
        {"up, short of the top", {100, 100}, {0, 1}, 50, {100, 150}},
        {"up across the top stops on it", {100, 180}, {0, 1}, 50, {100, 200}},
        {"down across the bottom edge stops on it", {100, 30}, {0, -1}, 50, {100, 10}},
        {"diagonally across the top: the crossing point", {100, 190}, {0.6f, 0.8f}, 50, {107.5f, 200}},
        {"already above the top: no crossing", {100, 250}, {0, 1}, 10, {100, 260}},
        {"crossing far off the road's length: not clamped", {-900, 190}, {0, 1}, 50, {-900, 240}},
    };
    for (const Case& c : cases) {
        const qv::Vec2 got = hitmath::pushWithClamp(c.from, c.u, c.length, top, W);
        // A tolerance is needed because 0.6f and 0.8f are not exact in binary.
        EXPECT_NEAR(got.x, c.to.x, 1e-3) << c.name;
        EXPECT_NEAR(got.y, c.to.y, 1e-3) << c.name;
    }
}
