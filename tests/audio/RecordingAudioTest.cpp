/*
 * Exercises the audio provider that records calls, so other tests can ask what was played, where
 * and at what volume. Sounds and music share one watcher but are read back through separate
 * accessors, and a second provider is built with its record switched off.
 */
#include <gtest/gtest.h>

#include "platform/audio/RecordingAudio.h"

namespace vd {
namespace {

TEST(RecordingAudio, KeepsWhatPlaysWhereWithTheRecipesLengthsAndTellsItsWatcher) {
    auto audio = RecordingAudio::FromAssets(true);
    EXPECT_GT(audio->ClipLength("click"), 0.0f);
    EXPECT_EQ(audio->ClipLength("no_such_clip"), 0.0f);

    std::vector<std::string> watched;
    audio->SetWatcher([&watched](const RecordingAudio::Played& p) { watched.push_back(p.clip); });
    VoicePlacement at;
    at.gain = 0.4f;
    at.pan = -0.5f;
    at.position = glm::vec3(1.0f, 0.0f, 2.0f);
    const AudioVoice voice = audio->Play("step_1", "Sounds", at);
    EXPECT_NE(voice, kNoVoice);
    EXPECT_EQ(audio->Play("no_such_clip", "Sounds", at), kNoVoice) << "an unknown clip plays nothing";
    audio->PlayMusic("battle");
    audio->SetGroupVolume("Music", -80.0f);

    // Only the known sound is listed: the refused clip leaves no entry, and the music is kept
    // apart from the sounds although the watcher hears of both.
    ASSERT_EQ(audio->played().size(), 1u);
    EXPECT_EQ(audio->played()[0].clip, "step_1");
    EXPECT_EQ(audio->played()[0].voice, voice);
    EXPECT_EQ(*audio->played()[0].placement.position, glm::vec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(audio->music(), "battle");
    EXPECT_EQ(audio->groupVolume("Music"), -80.0f);
    EXPECT_EQ(watched, (std::vector<std::string>{"step_1", "battle"}));

    RecordingAudio quiet(ClipBank{}, false);
    quiet.PlayMusic("lobby");
    EXPECT_TRUE(quiet.musicStarted().empty()) << "a provider that keeps nothing keeps no list";
    EXPECT_EQ(quiet.music(), "lobby");
}

}  // namespace
}  // namespace vd
