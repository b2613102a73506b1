/*
 * Checks the combat numbers that rise from a fighter and the plate that shows them.
 * FloatingCombatText is first tested on its own: Begin places it, a Set call picks text, colour
 * and size, and Advance moves it on until alive turns false. PlayerUi then runs with a spawned
 * fighter, where passing frames update the health bar and retire finished numbers.
 */
#include <gtest/gtest.h>

#include "arena/FloatingCombatText.h"
#include "arena/PlayerUi.h"
#include "support/FighterFixture.h"

namespace vd {
namespace {

constexpr glm::vec4 kTemplateColor{0.9f, 0.9f, 0.9f, 1.0f};
constexpr glm::vec3 kTemplateScale{0.5f};

// Begin has to come before a Set call: a hit on a bot keeps the template colour that Begin was
// given.
FloatingCombatText Started() {
    FloatingCombatText n;
    n.Begin(glm::vec3(0.0f), kTemplateColor, kTemplateScale);
    return n;
}

TEST(FloatingCombatTextTest, TextColourAndSizeByKind) {
    struct Case {
        const char* name;
        void (*set)(FloatingCombatText&);
        const char* text;
        glm::vec4 color;
        float fontScale;
        float disappear;
    };
    // A critical hit adds an exclamation mark and stretches size and time by half, 0.5 x 1.5 =
    // 0.75 s. The miss text is turned into capitals.
    const Case cases[] = {
        {"bot hit", [](FloatingCombatText& n) { n.SetDamage(45, false, false); }, "45", kTemplateColor, 1.0f, 0.5f},
        {"critical on a bot", [](FloatingCombatText& n) { n.SetDamage(120, true, false); }, "120!", kTemplateColor, 1.5f,
         0.75f},
        {"player hit", [](FloatingCombatText& n) { n.SetDamage(30, false, true); }, "30",
         FloatingCombatText::kSelfDamageColor, 1.0f, 0.5f},
        {"heal of 0", [](FloatingCombatText& n) { n.SetHeal(0); }, "+0", FloatingCombatText::kHealColor, 1.0f, 0.5f},
        {"player evades", [](FloatingCombatText& n) { n.SetMiss(true, "miss"); }, "MISS",
         FloatingCombatText::kSelfMissColor, 1.0f, 0.5f},
        {"bot evades", [](FloatingCombatText& n) { n.SetMiss(false, "miss"); }, "MISS", FloatingCombatText::kMissColor,
         1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingCombatText n = Started();
        c.set(n);
        EXPECT_EQ(n.text, c.text);
        EXPECT_EQ(n.color, c.color);
        EXPECT_FLOAT_EQ(n.fontScale, c.fontScale);
        EXPECT_FLOAT_EQ(n.disappear, c.disappear);
    }
}

TEST(FloatingCombatTextTest, RisesGrowsThenFadesAndEnds) {
    constexpr float dt = 1.0f / 60.0f;
    FloatingCombatText n = Started();
    n.SetDamage(10, false, false);
    // 15 frames are 0.25 s, inside the 0.5 s before fading; the 30 that follow make 0.75 s, well
    // into it.
    for (int i = 0; i < 15; ++i) n.Advance(dt);
    EXPECT_GT(n.position.y, 0.0f);
    EXPECT_GT(n.scale.x, kTemplateScale.x);
    EXPECT_EQ(n.color.a, 1.0f) << "no fading while it grows";
    const float grown = n.scale.x;
    for (int i = 0; i < 30; ++i) n.Advance(dt);
    EXPECT_LT(n.color.a, 1.0f);
    EXPECT_LT(n.scale.x, grown + 1e-6f);
    int frames = 0;
    // The limit of 600 frames turns a number that never ends into a failed check instead of a
    // hang.
    while (n.alive && frames < 600) {
        n.Advance(dt);
        ++frames;
    }
    EXPECT_FALSE(n.alive);
    EXPECT_LE(frames, 61) << "fading takes about one second";
}

class PlayerUiTest : public FighterFixture {};

TEST_F(PlayerUiTest, SetupShowsThePlateAndTheBarFollowsHealth) {
    world_->SetViewed(true);  // the plate follows its fighter in a world that is drawn
    Player* p = Spawn({.human = true});
    PlayerUi& ui = *p->playerUi;
    EXPECT_TRUE(ui.shown);
    EXPECT_EQ(ui.nick, "Hero");
    EXPECT_EQ(ui.nickColor, p->Info->color);
    // The hit goes to Info alone; the bar catches up in the next frame, where 75 of 100 fills
    // 0.75.
    p->Info->TakeDamage(25.0f);
    Run(kFrame);
    EXPECT_FLOAT_EQ(ui.healthFill, 0.75f);
    EXPECT_EQ(ui.currentHealth, "75");
    EXPECT_GT(ui.anchor.y, p->transform().position().y);

    p->Info->nick.clear();
    ui.Setup(p->Info);
    EXPECT_EQ(ui.nick, "") << "a fighter without a nick shows an empty plate";
    ui.Hide();
    EXPECT_FALSE(ui.shown);
}

TEST_F(PlayerUiTest, NumbersStartAtTheAnchorAndTheOldestGivesWay) {
    Player* p = Spawn({.human = true});
    PlayerUi& ui = *p->playerUi;
    // Three more than fit are shown: values 0, 1 and 2 give way, and the newest carries
    // kMaxNumbers + 2.
    for (size_t i = 0; i < PlayerUi::kMaxNumbers + 3; ++i) ui.DisplayDamage(static_cast<int>(i), false, true);
    EXPECT_EQ(ui.NumbersInFlight(), static_cast<int>(PlayerUi::kMaxNumbers));
    EXPECT_EQ(ui.LastNumber()->value, static_cast<int>(PlayerUi::kMaxNumbers + 2));
    EXPECT_EQ(ui.LastNumber()->position, ui.target->transform().position());
    // A plain number lasts about 1.5 s, 0.5 s before fading and one second of it, so 2 s clears
    // them all.
    Run(2.0f);
    EXPECT_EQ(ui.NumbersInFlight(), 0);
}

}  // namespace
}  // namespace vd
