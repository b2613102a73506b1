/*
 * Checks how GameSettings, on being added to an object, carries the saved switches from
 * Preferences into the static sound, music and vibration flags, the mixer group volumes and the
 * app's frame rate. MixerLog stands in as the audio service and records volume calls in order, so
 * a test can compare the whole sequence. The fixture installs it before a world exists, because
 * the component applies its settings as it is added.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Audio.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/VibrationHandler.h"
#include "progression/GameSettings.h"
#include "progression/Preferences.h"
#include "progression/SaveFixture.h"

namespace vd {
namespace {

using testing_support::SaveFixture;

class MixerLog final : public AudioService {
public:
    void SetGroupVolume(std::string_view group, float decibels) override { volumes.emplace_back(group, decibels); }
    void SetGroupLevel(std::string_view, float) override {}
    float ClipLength(std::string_view) const override { return 0.0f; }
    AudioVoice Play(std::string_view, std::string_view, const VoicePlacement&) override { return kNoVoice; }
    void Stop(AudioVoice) override {}
    void PlayMusic(std::string_view) override {}
    void StopMusic() override {}
    std::vector<std::pair<std::string, float>> volumes;
};

class GameSettingsTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        Services::SetAudio(mixer);
        // Starting from 30 means the 60 expected below can only come from GameSettings.
        app->SetTargetFrameRate(30);
    }
    void TearDown() override {
        // These flags are static and outlive the test, so a switch left off here would leak into
        // later ones.
        AudioManager::isSoundsOn = AudioManager::isMusicOn = VibrationHandler::isOn = true;
        SaveFixture::TearDown();
    }
    std::shared_ptr<MixerLog> mixer = std::make_shared<MixerLog>();
};

TEST_F(GameSettingsTest, AppliesTheSavedSwitchesAtStart) {
    Preferences::Instance().SetSound(false);
    Preferences::Instance().SetMusic(false);
    Preferences::Instance().SetVibro(false);
    World world;
    world.Create("Settings")->AddComponent<GameSettings>();
    EXPECT_EQ(app->TargetFrameRate(), 60);
    EXPECT_FALSE(AudioManager::isSoundsOn);
    EXPECT_FALSE(AudioManager::isMusicOn);
    EXPECT_FALSE(VibrationHandler::isOn);
    // Comparing the whole vector also fixes the order and the count: Sounds, then Music, one call
    // each, with -80 dB for off.
    const std::vector<std::pair<std::string, float>> want = {{"Sounds", -80.0f}, {"Music", -80.0f}};
    EXPECT_EQ(mixer->volumes, want);
}

TEST_F(GameSettingsTest, ANewInstallStartsWithEverythingOnAndASecondCopyRemovesItself) {
    // The flags start opposite to the expected result, so the component must have written them.
    AudioManager::isSoundsOn = AudioManager::isMusicOn = VibrationHandler::isOn = false;
    World world;
    GameObject* first = world.Create("Settings");
    first->AddComponent<GameSettings>();
    EXPECT_TRUE(AudioManager::isSoundsOn);
    EXPECT_TRUE(AudioManager::isMusicOn);
    EXPECT_TRUE(VibrationHandler::isOn);
    const std::vector<std::pair<std::string, float>> want = {{"Sounds", 0.0f}, {"Music", 0.0f}};
    EXPECT_EQ(mixer->volumes, want);

    // Changed after the first copy applied its settings: if the second applied anything,
    // isSoundsOn would turn false.
    Preferences::Instance().SetSound(false);
    GameObject* second = world.Create("Settings");
    // Taken before AddComponent, which destroys the object during the call. Afterwards only the
    // Ref may be tested, as the raw pointer dangles.
    Ref<GameObject> secondRef(second);
    second->AddComponent<GameSettings>();
    EXPECT_FALSE(secondRef) << "the later copy destroys its own object";
    EXPECT_TRUE(AudioManager::isSoundsOn) << "and applies nothing";
    EXPECT_EQ(GameSettings::Instance(), first->GetComponent<GameSettings>());
}

}  // namespace
}  // namespace vd
