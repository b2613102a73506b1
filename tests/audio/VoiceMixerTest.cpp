/*
 * Drives VoiceMixer without a sound device, by calling Mix directly and reading the buffer it
 * fills. Start, Stop and SetGain go in ahead of a Mix, and the effect is read from the samples or
 * from activeVoices after it. Clips of constant level make the arithmetic visible: two centred
 * voices at 0.5 add up to 1.0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/ClipBank.h"
#include "platform/audio/VoiceMixer.h"

namespace vd {
namespace {

// A clip of constant level, so what the mixer writes shows gain and pan directly.
AudioClip Constant(std::size_t frames, float level = 0.5f) {
    AudioClip c;
    c.name = "dc";
    c.samples.assign(frames, level);
    c.seconds = static_cast<float>(frames) / 48000.0f;
    return c;
}

std::vector<float> Mix(VoiceMixer& mixer, int frames) {
    // Two floats per frame, left then right: frame i sits at 2 * i and 2 * i + 1. The fill value
    // lies far from any expected level, so a sample left unwritten would stand out.
    std::vector<float> out(2 * static_cast<std::size_t>(frames), 123.0f);  // the mixer overwrites it
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(VoiceMixers, PanSendsAVoiceLeftOrRightAndTheCentreIsFullOnBoth) {
    const AudioClip clip = Constant(64);
    struct Case {
        float pan, left, right;
    };
    for (const Case c : {Case{-1.0f, 0.5f, 0.0f}, Case{0.0f, 0.5f, 0.5f}, Case{1.0f, 0.0f, 0.5f}}) {
        VoiceMixer mixer;
        ASSERT_TRUE(mixer.Start(1, clip, 1.0f, c.pan));
        const auto out = Mix(mixer, 8);
        EXPECT_NEAR(out[0], c.left, 1e-5f) << "pan " << c.pan;
        EXPECT_NEAR(out[1], c.right, 1e-5f) << "pan " << c.pan;
    }
}

TEST(VoiceMixers, AVoiceEndsWithItsClipAndAStopCutsItShort) {
    VoiceMixer mixer;
    const AudioClip shortClip = Constant(10);
    const AudioClip longClip = Constant(1000);
    mixer.Start(1, shortClip, 1.0f, 0.0f);
    mixer.Start(2, longClip, 1.0f, 0.0f);
    auto out = Mix(mixer, 16);
    EXPECT_NEAR(out[2 * 5], 1.0f, 1e-5f) << "both sound at first";
    EXPECT_NEAR(out[2 * 12], 0.5f, 1e-5f) << "the short one has ended";
    EXPECT_EQ(mixer.activeVoices(), 1);
    mixer.Stop(2);
    out = Mix(mixer, 16);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST(VoiceMixers, WithEveryVoiceBusyANewSoundTakesTheOldestVoice) {
    VoiceMixer mixer;
    const AudioClip clip = Constant(1000, 0.01f);
    // Ids start at 1, so voice 1 is the oldest. The id 100 used below has to lie beyond kVoices,
    // or it would clash with one of these.
    for (AudioVoice id = 1; id <= VoiceMixer::kVoices; ++id) mixer.Start(id, clip, 1.0f, 0.0f);
    Mix(mixer, 4);
    EXPECT_EQ(mixer.activeVoices(), VoiceMixer::kVoices);
    mixer.Start(100, clip, 1.0f, 0.0f);
    mixer.Stop(1);  // the oldest is gone already: this stops nothing
    Mix(mixer, 4);
    EXPECT_EQ(mixer.activeVoices(), VoiceMixer::kVoices);
    mixer.Stop(100);
    Mix(mixer, 4);
    EXPECT_EQ(mixer.activeVoices(), VoiceMixer::kVoices - 1);
}

TEST(VoiceMixers, TheGroupGainGlidesToSilenceWithoutAJump) {
    VoiceMixer mixer;
    const AudioClip clip = Constant(48000, 1.0f);
    mixer.Start(1, clip, 1.0f, 0.0f);
    mixer.SetGain(0.0f);
    const auto out = Mix(mixer, 1024);
    // Steps of two compare the left samples of neighbouring frames. The clip has level 1 and sits
    // in the centre, so each sample equals the gain itself.
    for (std::size_t i = 2; i < out.size(); i += 2) {
        EXPECT_LE(out[i - 2] - out[i], VoiceMixer::kGainGlide + 1e-6f) << "frame " << i / 2;
    }
    // Falling from 1 to 0 within 1024 frames needs a glide of roughly 1/1024 or more per frame; a
    // smaller kGainGlide would break this check.
    EXPECT_EQ(out[out.size() - 2], 0.0f) << "silent within one callback";
}

TEST(VoiceMixers, AFullCommandRingDropsWhatDoesNotFit) {
    VoiceMixer mixer;
    const AudioClip clip = Constant(8);
    int accepted = 0;
    // Start's bool adds 1 when the command is taken and 0 when it is refused. No Mix runs inside
    // the loop, so nothing frees a place and the last ten calls are refused.
    for (int i = 0; i < VoiceMixer::kCommands + 10; ++i) accepted += mixer.Start(static_cast<AudioVoice>(i + 1), clip, 1.0f, 0.0f);
    EXPECT_EQ(accepted, VoiceMixer::kCommands);
    Mix(mixer, 4);
    EXPECT_TRUE(mixer.Start(999, clip, 1.0f, 0.0f)) << "the audio thread emptied the ring";
}

}  // namespace
}  // namespace vd
