/*
 * Checks the easing curves at their ends, at known points and through their names. The first test
 * walks the enum by number, so it relies on the values from Linear to InOutBounce being
 * contiguous, and a curve added outside that range is not covered.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_FLOAT_EQ(Evaluate(ease, 0), 0) << EaseName(ease);
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-6) << EaseName(ease);
        // Catches a curve that is exact at 1 only through a special case and jumps just before it.
        EXPECT_NEAR(Evaluate(ease, 0.999f), 1, 0.05) << EaseName(ease) << " is continuous at the end";
        EXPECT_NEAR(Evaluate(ease, 0.001f), 0, 0.05) << EaseName(ease) << " is continuous at the start";
        Ease parsed;
        ASSERT_TRUE(ParseEase(EaseName(ease), parsed));
        EXPECT_EQ(parsed, ease);
    }
}

TEST(Ease, CurvesHaveTheirShapes) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Worked values: OutQuad 1 - 0.5² = 0.75, InQuint 0.5⁵ = 0.03125, InOutSine (1 - cos(π/4)) / 2
    // ≈ 0.1464466.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InBack, 0.5f, -0.0876975f},   // dips below the start
        {Ease::OutBack, 0.5f, 1.0876975f},   // overshoots the end
    };
    for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << EaseName(c.ease) << " at " << c.t;
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    Ease e;
    EXPECT_FALSE(ParseEase("Wobbly", e));
}

}  // namespace
}  // namespace engine
