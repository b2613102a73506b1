/*
 * Checks how the --safe-area text becomes four pixel insets and how those turn into a rectangle on
 * a given screen.
 */
#include <gtest/gtest.h>

#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"

namespace vd {
namespace {

TEST(SafeAreaFlag, ParsesFourInsetsAndRefusesTheRest) {
    EXPECT_EQ(AppOptions::ParseSafeArea("0,80,0,40"), glm::ivec4(0, 80, 0, 40));
    EXPECT_EQ(AppOptions::ParseSafeArea("132,0,132,63"), glm::ivec4(132, 0, 132, 63));
    // The refused texts include a wrong count, an empty field, a negative number, a fraction and a
    // trailing blank.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,,3,4", "-1,0,0,0", "a,b,c,d", "1.5,0,0,0", "1,2,3,4 "}) {
        EXPECT_FALSE(AppOptions::ParseSafeArea(bad)) << bad;
    }
    CommandLine cl("app", "", "1");
    AppOptions::AddCommonFlags(cl, "TestScene", "600");
    EXPECT_EQ(cl.Parse({"--safe-area", "1,2"}).exitCode, 2);
    ASSERT_TRUE(cl.Parse({"--safe-area=10,20,30,40"}).proceed);
    const AppOptions o = AppOptions::From(cl, "TestScene");
    ASSERT_TRUE(o.safeAreaInsets);
    // Insets run left, top, right, bottom: 10,20,30,40 on 1920x1080 leaves max x at 1920 - 30 =
    // 1890 and max y at 1080 - 40 = 1040.
    const UiPixelRect r = o.SafeArea({1920, 1080});
    EXPECT_EQ(r.min, glm::vec2(10, 20));
    EXPECT_EQ(r.max, glm::vec2(1890, 1040));
}

TEST(SafeAreaFlag, WithoutInsetsTheWholeScreenAndNeverLessThanEmpty) {
    AppOptions o;
    const UiPixelRect whole = o.SafeArea({800, 600});
    EXPECT_EQ(whole.min, glm::vec2(0, 0));
    EXPECT_EQ(whole.max, glm::vec2(800, 600));
    o.safeAreaInsets = glm::ivec4(500, 0, 500, 0);  // wider than the screen
    const UiPixelRect squeezed = o.SafeArea({800, 600});
    // 500 + 500 exceeds 800, yet max.x must not drop below min.x.
    EXPECT_GE(squeezed.max.x, squeezed.min.x);
    EXPECT_TRUE(squeezed.Empty());
}

}  // namespace
}  // namespace vd
