/*
 * Checks which clips a fighter's sounds play, where and how loudly they are placed, and which
 * haptic calls a blow leads to. Fighters are spawned through the audio fixture and given a sound
 * source, and what they ask for is read back from the recording audio in the order it was played.
 * Haptics are checked alike, through a log installed as the haptics service. The sound switch, the
 * vibration switch and the services are reached through statics rather than through a fighter, so
 * their values have to be in place before the call that depends on them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AudioFixture.h"
#include "core/Haptics.h"
#include "frontend/CharacterSounds.h"

namespace vd {
namespace {

// Records the rumbles (and the phones' vibrations and taps) asked of it.
class HapticsLog final : public HapticsService {
public:
    // The test compares these strings exactly, so their wording and spacing must match the
    // expected lists below.
    void Vibrate(int ms) override { log.push_back("vibrate " + std::to_string(ms)); }
    void LightTap() override { log.push_back("light tap"); }
    void StrongTap() override { log.push_back("strong tap"); }
    // std::to_string gives six decimals, so 0.35 becomes "0.350000" and the first four characters
    // keep "0.35". This gives two decimals only for strengths from 0 up to, but not including, 10.
    void Rumble(float strength, int ms) override { log.push_back("rumble " + std::to_string(strength).substr(0, 4) + " " + std::to_string(ms)); }
    std::vector<std::string> log;
};

class FighterSounds : public AudioFixture {
protected:
    // SetupSource has to run before any sound is asked for: a fighter that only went through Spawn
    // stays silent. The human flag also decides the volume, the bank's playerSource for a human
    // and botSource for a bot.
    Player* Fighter(const glm::vec3& at, bool human, const char* weapon = "Sword1") {
        Player* p = Spawn({.at = at, .human = human, .weapon = weapon});
        p->transform().SetPosition(at);
        p->sounds->SetupSource(human);
        return p;
    }
    // A list may hold several clips, so the tests ask whether the played clip belongs to the right
    // list and do not count on a particular one.
    bool In(const ClipList& list, const std::string& clip) const {
        return std::find(list.clips().begin(), list.clips().end(), clip) != list.clips().end();
    }
};

TEST_F(FighterSounds, ASoundIsPlacedAtTheFighterFadingWithDistanceAndPannedToItsSideOfTheScreen) {
    Player* right = Fighter({6.0f, 0.0f, 0.0f}, false);  // the camera looks along +z: +x is on the screen's right
    Player* left = Fighter({-6.0f, 0.0f, 0.0f}, false);
    Player* far = Fighter({0.0f, 0.0f, 60.0f}, false);
    Player* hero = Fighter({0.0f, 0.0f, 3.0f}, true);  // where the camera follows it
    // Viewport x runs from 0 at the left edge to 1 at the right, so 2x - 1 turns it into -1 to 1:
    // 0.75 becomes 0.5. The assertion below confirms the camera's direction before the signs of
    // the pans are judged.
    const float rightSide = 2.0f * camera->WorldToViewportPoint(right->transform().position()).x - 1.0f;
    ASSERT_GT(rightSide, 0.0f) << "the first fighter shows on the right half of the screen";

    // The order of this list fixes the indices used below: 0 right, 1 left, 2 far, 3 hero.
    for (Player* p : {right, left, far, hero}) p->sounds->Step();
    ASSERT_EQ(audio->played().size(), 4u);
    const auto& r = audio->played()[0].placement;
    const auto& l = audio->played()[1].placement;
    EXPECT_EQ(*r.position, right->transform().position());
    EXPECT_GT(r.pan, 0.0f);
    EXPECT_LT(l.pan, 0.0f);
    // The two fighters stand at x = 6 and x = -6, so their pans should differ only in sign.
    EXPECT_NEAR(r.pan, -l.pan, 1e-4f);
    EXPECT_GT(r.gain, 0.0f);
    EXPECT_LE(r.gain, bank->botSource.volume);
    // The far fighter's step is still recorded as played; only its gain drops to exactly zero.
    EXPECT_EQ(audio->played()[2].placement.gain, 0.0f) << "too far from the camera to be heard";
    EXPECT_EQ(audio->played()[3].placement.gain, bank->playerSource.volume) << "the player's fighter is heard at full volume";
    for (const auto& p : audio->played()) EXPECT_TRUE(In(bank->steps, p.clip)) << p.clip;
}

TEST_F(FighterSounds, SwingsAndHitsFollowTheHeldWeaponsFamily) {
    Player* axe = Fighter({1.0f, 0.0f, 0.0f}, false, "Axe");
    Player* sword = Fighter({-1.0f, 0.0f, 0.0f}, false, "Sword1");
    axe->sounds->Swing();
    axe->sounds->Hit();
    sword->sounds->Swing();
    ASSERT_EQ(audio->played().size(), 3u);
    // The bank is keyed by family, not by weapon name: "Axe" uses "axe", while "Sword1" uses
    // "blade".
    EXPECT_TRUE(In(bank->familySwing.at("axe"), audio->played()[0].clip)) << audio->played()[0].clip;
    EXPECT_TRUE(In(bank->familyHit.at("axe"), audio->played()[1].clip)) << audio->played()[1].clip;
    EXPECT_TRUE(In(bank->familySwing.at("blade"), audio->played()[2].clip)) << audio->played()[2].clip;
}

TEST_F(FighterSounds, WithSoundsOffOrBeforeATemplateIsSetAFighterMakesNoSound) {
    Player* bot = Fighter({0.0f, 0.0f, 0.0f}, false);
    Player* fresh = Spawn({.at = {2.0f, 0.0f, 0.0f}});
    // Asked before the switch goes off, so here the silence comes from the source that was never
    // set up.
    fresh->sounds->Death();
    AudioManager::isSoundsOn = false;
    bot->sounds->Step();
    bot->sounds->Swing();
    bot->sounds->Hit();
    bot->sounds->Death();
    bot->sounds->DamageRune();
    bot->sounds->HasteRune();
    bot->sounds->HealRune();
    EXPECT_TRUE(audio->played().empty());
}

TEST_F(FighterSounds, ARuneSoundPlaysItsOwnClip) {
    Player* bot = Fighter({0.0f, 0.0f, 0.0f}, false);
    bot->sounds->DamageRune();
    bot->sounds->HasteRune();
    bot->sounds->HealRune();
    ASSERT_EQ(audio->played().size(), 3u);
    EXPECT_EQ(audio->played()[0].clip, bank->damageRune);
    EXPECT_EQ(audio->played()[1].clip, bank->hasteRune);
    EXPECT_EQ(audio->played()[2].clip, bank->healRune);
}

TEST_F(FighterSounds, TheHumansBlowsRumbleAGamepadLightlyAndBlowsTakenStronglyOnlyWhileVibrationIsOn) {
    struct Case {
        PlatformKind platform;
        bool on;
        std::vector<std::string> want;  // after one blow dealt, then one taken
    };
    // Every row gets the same two blows. Desktop passes on a strength and a length, Android only
    // the length, and the iPhone a kind of tap with neither.
    const Case cases[] = {
        {PlatformKind::Desktop, true, {"rumble 0.35 100", "rumble 0.80 300"}},
        {PlatformKind::Android, true, {"vibrate 100", "vibrate 300"}},
        {PlatformKind::IPhone, true, {"light tap", "strong tap"}},
        {PlatformKind::Headless, true, {}},
        {PlatformKind::Desktop, false, {}},
    };
    for (const Case& c : cases) {
        // A new log for each case keeps the calls of one platform out of the next comparison.
        auto haptics = std::make_shared<HapticsLog>();
        Services::SetHaptics(haptics);
        Services::SetApp(std::make_shared<BasicAppSystem>(c.platform, "en"));
        VibrationHandler::isOn = c.on;
        VibrationHandler::DealDamage();
        VibrationHandler::TakeDamage();
        EXPECT_EQ(haptics->log, c.want) << static_cast<int>(c.platform) << " on " << c.on;
    }
}

TEST_F(FighterSounds, ABotHittingABotSoundsButNothingRumbles) {
    auto haptics = std::make_shared<HapticsLog>();
    Services::SetHaptics(haptics);
    Services::SetApp(std::make_shared<BasicAppSystem>(PlatformKind::Desktop, "en"));
    Player* a = Fighter({0.0f, 0.0f, 0.0f}, false);
    Player* b = Fighter({0.0f, 0.0f, 1.0f}, false);
    // The attacker is turned towards its target, one unit away, before the blow is dealt.
    a->transform().LookAt(b->transform().position());
    a->DealDamage(0);
    // The blow may record other sounds too, so the hit is searched for in the whole list instead
    // of at a fixed index.
    const bool hitSound = std::any_of(audio->played().begin(), audio->played().end(),
                                      [&](const RecordingAudio::Played& p) { return In(bank->familyHit.at("blade"), p.clip); });
    EXPECT_TRUE(hitSound);
    EXPECT_TRUE(haptics->log.empty());
}

}  // namespace
}  // namespace vd
