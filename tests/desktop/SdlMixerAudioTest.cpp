// The desktop's sound device through SDL's dummy audio driver (no sound card needed): the clips
// are synthesised at the device's rate, a clip plays as a voice, and the music plays through
// FluidSynth with the General-MIDI sound font the setup script installs.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop/SdlMixerAudio.h"

namespace vd {
namespace {

class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlMixerAudioTest, TheDummyDeviceOpensWithTheClipBankAndPlaysClipsAndMusic) {
    auto opened = SdlMixerAudio::Open({});
    ASSERT_NE(opened.audio, nullptr) << opened.message;
    SdlMixerAudio& audio = *opened.audio;
    EXPECT_GT(audio.sampleRate(), 0);
    EXPECT_GT(audio.bank().size(), 40u);
    EXPECT_FALSE(audio.bank().Find("click")->samples.empty());
    EXPECT_NE(opened.message.find("FluidSynth"), std::string::npos) << opened.message;
    ASSERT_TRUE(audio.musicReady()) << opened.message;

    EXPECT_NE(audio.Play("click", "Sounds", {}), kNoVoice);
    VoicePlacement silent;
    silent.gain = 0.0f;
    EXPECT_EQ(audio.Play("click", "Sounds", silent), kNoVoice) << "an inaudible voice takes no voice";
    EXPECT_EQ(audio.Play("no_such_clip", "Sounds", {}), kNoVoice);

    audio.PlayMusic("lobby");
    EXPECT_EQ(audio.playingTrack(), "lobby");
    audio.SetGroupVolume("Music", -80.0f);
    audio.PlayMusic("battle");
    EXPECT_EQ(audio.playingTrack(), "battle");
    audio.PlayMusic("no_such_track");
    EXPECT_EQ(audio.playingTrack(), "battle") << "an unknown track changes nothing";
    audio.StopMusic();
    EXPECT_EQ(audio.playingTrack(), "");
}

TEST_F(SdlMixerAudioTest, WithoutADeviceItSaysWhyAndGivesNothing) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    const auto opened = SdlMixerAudio::Open({});
    EXPECT_EQ(opened.audio, nullptr);
    EXPECT_NE(opened.message.find("no audio device"), std::string::npos) << opened.message;
}

}  // namespace
}  // namespace vd
