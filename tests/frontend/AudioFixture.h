#pragma once
// Fighters in a small world with the game's audio in place: the audio object (bank, music, menu
// sounds), a recording audio provider that keeps every play, recording analytics and a main
// camera looking down on the origin from behind, as the arena camera does.

#include <memory>

#include "support/FighterFixture.h"
#include "core/Analytics.h"
#include "core/AppSystem.h"
#include "engine/Camera.h"
#include "frontend/AudioSetup.h"
#include "frontend/MusicManager.h"
#include "frontend/UiSoundsManager.h"
#include "platform/audio/RecordingAudio.h"

namespace vd {

class AudioFixture : public FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        Services::SetAudio(audio);
        Services::SetAnalytics(analytics);
        AudioManager::isSoundsOn = AudioManager::isMusicOn = VibrationHandler::isOn = true;
        GameObject* eye = world_->Create("Main Camera");
        eye->SetTag(Camera::kMainCameraTag);
        eye->transform().SetLocalPosition({0.0f, 16.0f, -11.0f});
        eye->transform().LookAt(glm::vec3(0.0f));
        camera = eye->AddComponent<Camera>();
        AudioSetup::AddManagers(*world_);
        bank = AudioManager::Instance();
        ASSERT_NE(bank, nullptr);
    }
    void TearDown() override {
        AudioManager::isSoundsOn = AudioManager::isMusicOn = VibrationHandler::isOn = true;
        FighterFixture::TearDown();
        Services::Reset();
        Managers::ResetAll();
    }

    std::shared_ptr<RecordingAudio> audio = RecordingAudio::FromAssets(true);
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    Camera* camera = nullptr;
    AudioManager* bank = nullptr;
};

}  // namespace vd
