// The desktop's sound device through SDL's dummy audio driver (no sound card needed): the clips
// are synthesised at the device's rate in the background, a clip plays as a voice once it is
// ready, and the music plays through FluidSynth with the General-MIDI sound font the setup
// script installs, each track loaded on a worker thread.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/desktop/SdlMixerAudio.h"

namespace vd {
namespace {

class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

constexpr std::chrono::seconds kLoadTimeout{30};  // a track loads in well under a second

TEST_F(SdlMixerAudioTest, TheDummyDeviceOpensWithTheClipBankAndPlaysClipsAndMusic) {
    auto opened = SdlMixerAudio::Open({});
    ASSERT_NE(opened.audio, nullptr) << opened.message;
    SdlMixerAudio& audio = *opened.audio;
    EXPECT_GT(audio.sampleRate(), 0);
    EXPECT_GT(audio.bank().size(), 40u);
    EXPECT_GT(audio.ClipLength("click"), 0.0f) << "lengths are known before the clips are synthesised";
    EXPECT_NE(opened.message.find("FluidSynth"), std::string::npos) << opened.message;
    ASSERT_TRUE(audio.musicReady()) << opened.message;
    ASSERT_TRUE(audio.WaitForBackgroundWork(kLoadTimeout));
    ASSERT_NE(audio.bank().Ready("click"), nullptr);
    EXPECT_FALSE(audio.bank().Ready("click")->samples.empty());

    EXPECT_NE(audio.Play("click", "Sounds", {}), kNoVoice);
    VoicePlacement silent;
    silent.gain = 0.0f;
    EXPECT_EQ(audio.Play("click", "Sounds", silent), kNoVoice) << "an inaudible voice takes no voice";
    EXPECT_EQ(audio.Play("no_such_clip", "Sounds", {}), kNoVoice);

    audio.PlayMusic("lobby");
    EXPECT_EQ(audio.playingTrack(), "lobby") << "a loaded track starts at once";
    audio.SetGroupVolume("Music", -80.0f);
    audio.PlayMusic("battle");
    EXPECT_EQ(audio.playingTrack(), "battle");
    audio.PlayMusic("no_such_track");
    ASSERT_TRUE(audio.WaitForBackgroundWork(kLoadTimeout));
    EXPECT_EQ(audio.playingTrack(), "battle") << "an unknown track changes nothing";
    audio.StopMusic();
    EXPECT_EQ(audio.playingTrack(), "");
}

TEST_F(SdlMixerAudioTest, BeforeTheBackgroundWorkNothingBlocksAndTheLastAskWins) {
    SdlMixerAudio::Config config;
    config.deferBackgroundWork = true;
    auto opened = SdlMixerAudio::Open(config);
    ASSERT_NE(opened.audio, nullptr) << opened.message;
    SdlMixerAudio& audio = *opened.audio;
    ASSERT_TRUE(audio.musicReady());
    // Nothing is synthesised or loaded yet: a sound is skipped, a track waits for its load.
    EXPECT_EQ(audio.Play("click", "Sounds", {}), kNoVoice);
    EXPECT_GT(audio.ClipLength("click"), 0.0f);
    audio.PlayMusic("lobby");
    audio.PlayMusic("battle");
    EXPECT_EQ(audio.playingTrack(), "");
    ASSERT_TRUE(audio.WaitForBackgroundWork(kLoadTimeout));
    EXPECT_EQ(audio.playingTrack(), "battle") << "the track asked for last plays once loaded";
    EXPECT_NE(audio.Play("click", "Sounds", {}), kNoVoice);
}

TEST_F(SdlMixerAudioTest, AStopAskedDuringTheLoadKeepsTheTrackSilent) {
    auto opened = SdlMixerAudio::Open({});
    ASSERT_NE(opened.audio, nullptr) << opened.message;
    SdlMixerAudio& audio = *opened.audio;
    audio.PlayMusic("lobby");
    audio.StopMusic();  // before or after the load ends: either way nothing plays
    ASSERT_TRUE(audio.WaitForBackgroundWork(kLoadTimeout));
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
