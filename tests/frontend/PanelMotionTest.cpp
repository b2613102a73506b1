// How the HUD's panels open and close: a short fade with a slide, presses taken from the first
// frame and none while fading away, and a panel shown again mid-fade coming back from there.

#include <gtest/gtest.h>

#include "frontend/hud/PanelMotion.h"

namespace vd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(PanelMotion, OpensAndClosesInAFifthOfASecondTakingPressesOnlyWhileShown) {
    PanelMotion motion;
    PanelMotion::Look look = motion.Advance(false, kFrame);
    EXPECT_FALSE(look.drawn);

    look = motion.Advance(true, kFrame);
    EXPECT_TRUE(look.drawn);
    EXPECT_TRUE(look.opened);
    EXPECT_TRUE(look.interactive);  // nothing waits on the motion
    EXPECT_GT(look.alpha, 0.0f);
    EXPECT_LT(look.alpha, 0.5f);
    EXPECT_LT(look.slide, 0.0f);  // still below its place

    int frames = 1;
    while (motion.progress() < 1.0f && frames < 100) {
        look = motion.Advance(true, kFrame);
        EXPECT_FALSE(look.opened);
        ++frames;
    }
    EXPECT_EQ(frames, 12);  // 0.2 s at 60 frames a second
    EXPECT_FLOAT_EQ(look.alpha, 1.0f);
    EXPECT_FLOAT_EQ(look.slide, 0.0f);

    look = motion.Advance(false, kFrame);
    EXPECT_TRUE(look.drawn);  // fading away
    EXPECT_FALSE(look.interactive);
    EXPECT_LT(look.alpha, 1.0f);
    for (int i = 0; i < 11; ++i) look = motion.Advance(false, kFrame);
    EXPECT_FALSE(look.drawn);
    EXPECT_FLOAT_EQ(look.alpha, 0.0f);
}

TEST(PanelMotion, APanelShownAgainWhileFadingComesBackFromWhereItIs) {
    PanelMotion motion;
    motion.Snap(true);
    for (int i = 0; i < 3; ++i) motion.Advance(false, kFrame);
    const float left = motion.progress();
    const PanelMotion::Look look = motion.Advance(true, kFrame);
    EXPECT_FALSE(look.opened);  // it never closed
    EXPECT_TRUE(look.interactive);
    EXPECT_NEAR(motion.progress(), left + kFrame / PanelMotion::kSeconds, 1e-5f);
}

}  // namespace
}  // namespace vd
