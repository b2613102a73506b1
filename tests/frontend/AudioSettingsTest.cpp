/*
 * Checks the sound, music and vibration settings end to end: the toggles and sliders, the managers
 * they steer, the saved preferences and the analytics events. Nothing is heard; a recording audio
 * provider keeps the plays, stops, track starts and group volumes, and the tests compare those
 * with the clip names in the bank. The on/off flags are static and the fixture turns them on
 * before each test. The last tests turn to the data: how a clip list picks, whether the shipped
 * bank is complete, and how a damaged bank is reported.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AudioFixture.h"
#include "core/Resources.h"
#include "frontend/SceneMusic.h"
#include "frontend/SoundsButton.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "frontend/VibroButton.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

// Adds a menu-style sounds toggle to the audio fixture. image and press stay null until
// MakeSoundsButton has run.
class AudioSettings : public AudioFixture {
protected:
    // The toggle as a menu places it: an image and a button on its object.
    SoundsButton* MakeSoundsButton() {
        GameObject* o = world_->Create("SoundsButton");
        image = o->AddComponent<UiImage>();
        press = o->AddComponent<UiButton>();
        auto* b = o->AddComponent<SoundsButton>();
        // Without this frame the button's Start has not run, and the image would not yet show the
        // setting.
        world_->Frame(kFrame);  // it starts
        return b;
    }
    UiImage* image = nullptr;
    UiButton* press = nullptr;
    // Needs at least one recorded event, since back() on an empty vector is undefined; call it
    // after a step that reports.
    const AnalyticsEvent& LastEvent() const { return analytics->events.back(); }
};

TEST_F(AudioSettings, OneButtonMutesSoundsAndMusicTogetherAndBringsBothBack) {
    Preferences::Instance().SetRank(2);
    MusicManager::Instance()->PlayLobbyMusic();
    SoundsButton* button = MakeSoundsButton();
    EXPECT_EQ(image->sprite, "icons/sound_on") << "its image shows the setting from its start";

    // Goes through the UiButton, which proves the toggle is wired to it; the second flip below
    // calls OnBtnClick directly.
    press->Press();
    EXPECT_FALSE(AudioManager::isSoundsOn);
    EXPECT_FALSE(AudioManager::isMusicOn);
    EXPECT_EQ(image->sprite, "icons/sound_off");
    // A muted group stands at -80 and an open one at 0. This is apart from the slider's level,
    // which runs from 0 to 1.
    EXPECT_EQ(audio->groupVolume("Sounds"), -80.0f);
    EXPECT_EQ(audio->groupVolume("Music"), -80.0f);
    EXPECT_FALSE(audio->music()) << "the music stops at once";
    EXPECT_FALSE(Preferences::Instance().GetSound());
    EXPECT_FALSE(Preferences::Instance().GetMusic());
    // The reported level is the rank plus one: rank 2 gives 3 here, and the vibration test, which
    // sets no rank, expects 1.
    EXPECT_EQ(LastEvent(), (AnalyticsEvent{"settings", {}}.Add("sounds", std::int64_t{0}).Add("account_level", std::int64_t{3})));

    // Drops the plays recorded so far, so the empty check below speaks for the click alone.
    audio->Clear();
    UiSoundsManager::Instance()->Click();
    EXPECT_TRUE(audio->played().empty()) << "no menu sound while sounds are off";

    // Counted after Clear, so the comparison holds whether or not Clear also empties the list of
    // started tracks.
    const auto startsBefore = audio->musicStarted().size();
    button->OnBtnClick();
    EXPECT_EQ(button->sprite(), "icons/sound_on");
    EXPECT_EQ(audio->groupVolume("Sounds"), 0.0f);
    EXPECT_EQ(audio->groupVolume("Music"), 0.0f);
    EXPECT_EQ(audio->music(), bank->lobbyMusic);
    EXPECT_EQ(audio->musicStarted().size(), startsBefore + 1) << "the current track starts again";
    EXPECT_TRUE(Preferences::Instance().GetSound());
    EXPECT_TRUE(Preferences::Instance().GetMusic());
    EXPECT_EQ(LastEvent().parameters[0].second, AnalyticsValue{std::int64_t{1}});
}

TEST_F(AudioSettings, TheVibrationButtonFlipsSavesAndReports) {
    auto* button = world_->Create("VibroButton")->AddComponent<VibroButton>();
    button->on = "vibro_on";
    button->off = "vibro_off";
    // The fixture left this on. It has to change before the frame below, in which the button
    // starts and picks its sprite.
    VibrationHandler::isOn = false;
    world_->Frame(kFrame);
    EXPECT_EQ(button->sprite(), "vibro_off");
    button->OnBtnClick();
    EXPECT_TRUE(VibrationHandler::isOn);
    EXPECT_EQ(button->sprite(), "vibro_on");
    EXPECT_TRUE(Preferences::Instance().GetVibro());
    EXPECT_EQ(LastEvent(), (AnalyticsEvent{"settings", {}}.Add("vibro", std::int64_t{1}).Add("account_level", std::int64_t{1})));
    button->OnBtnClick();
    EXPECT_FALSE(Preferences::Instance().GetVibro());
}

TEST_F(AudioSettings, WhileMusicIsOffANewTrackOnlyBecomesTheCurrentOne) {
    MusicManager& music = *MusicManager::Instance();
    music.PlayLobbyMusic();
    AudioManager::isMusicOn = false;
    // Setting the flag alone does not reach the music; ControlMusic applies it, here to stop and
    // later to start.
    music.ControlMusic();
    music.PlayBattleMusic();
    EXPECT_EQ(music.clip(), bank->battleMusic);
    EXPECT_FALSE(audio->music()) << "nothing plays";
    AudioManager::isMusicOn = true;
    music.ControlMusic();
    EXPECT_EQ(audio->music(), bank->battleMusic) << "switching music on plays the current track";
}

TEST_F(AudioSettings, AnArenaKeepsTheBattleTrackAMatchStartedAndTheStartSceneSwitchesToTheLobby) {
    // Stands for the moment a match is chosen: it starts the battle track and plays the
    // mode-select sound before any arena exists.
    AudioSetup::MatchStarts();
    ASSERT_EQ(audio->musicStarted(), std::vector<std::string>{bank->battleMusic});
    ASSERT_EQ(audio->played().size(), 1u);
    EXPECT_EQ(audio->played()[0].clip, bank->selectMode) << "the mode-select sound";

    AudioSetup::AddTo(*world_, SceneMusic::Track::Battle);
    world_->Frame(kFrame);
    EXPECT_EQ(audio->musicStarted().size(), 1u) << "the arena does not start the track again";

    AudioSetup::AddTo(*world_, SceneMusic::Track::Lobby);
    // SceneMusic acts once the world runs a frame. The lobby differs from the track that plays, so
    // this time a new start is recorded.
    world_->Frame(kFrame);
    EXPECT_EQ(audio->musicStarted().back(), bank->lobbyMusic);
}

TEST_F(AudioSettings, AskingAgainForTheTrackThatPlaysDoesNotStartItOver) {
    MusicManager& music = *MusicManager::Instance();
    music.PlayLobbyMusic();
    music.PlayLobbyMusic();
    EXPECT_EQ(audio->musicStarted(), std::vector<std::string>{bank->lobbyMusic});
    music.PlayBattleMusic();
    music.PlayLobbyMusic();
    // Only a change of track counts as a start: four requests after the first add two. The extra
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(audio->musicStarted(), (std::vector<std::string>{bank->lobbyMusic, bank->battleMusic, bank->lobbyMusic}));
}

TEST_F(AudioSettings, AMenuSoundCutsTheOneBeforeIt) {
    UiSoundsManager& menu = *UiSoundsManager::Instance();
    menu.Upgrade();
    menu.SelectCharacter();
    ASSERT_EQ(audio->played().size(), 2u);
    EXPECT_EQ(audio->played()[0].clip, bank->upgrade);
    // Exactly one voice was stopped, and it is the first sound's, so the second was left playing.
    EXPECT_EQ(audio->stopped(), std::vector<AudioVoice>{audio->played()[0].voice});
    EXPECT_FALSE(audio->played()[1].placement.position) << "menu sounds come from no place";
    // This entry is a list with a varying pick, so the test accepts whichever of its clips was
    // played.
    const auto& choices = bank->selectCharacter.clips();
    EXPECT_NE(std::find(choices.begin(), choices.end(), audio->played()[1].clip), choices.end());
}

TEST_F(AudioSettings, TheSlidersScaleEachChannelAndAreKeptInTheSave) {
    AudioManager::SetSoundsVolume(0.25f);
    AudioManager::SetMusicVolume(1.7f);
    EXPECT_EQ(audio->groupLevel("Sounds"), 0.25f);
    EXPECT_EQ(audio->groupLevel("Music"), 1.0f) << "clamped to full";
    // The save holds whole percents: 0.25 is stored as 25.
    EXPECT_EQ(Preferences::Instance().GetSoundVolume(), 25);

    // The next launch hands the saved levels to its mixer.
    auto next = RecordingAudio::FromAssets(true);
    // A fresh recorder has not been told the levels, so what it shows below can only come from
    // ApplyVolumes.
    Services::SetAudio(next);
    AudioManager::ApplyVolumes();
    EXPECT_EQ(next->groupLevel("Sounds"), 0.25f);
    EXPECT_EQ(next->groupLevel("Music"), 1.0f);
}

TEST_F(AudioSettings, AListNeverPicksTheSameClipTwiceInARowAndUsesThemAll) {
    ClipList list({"a", "b", "c"});
    std::map<std::string, int> picks;
    std::string last;
    for (int i = 0; i < 600; ++i) {
        const std::string& clip = list.Pick();
        // last starts empty, so the first pick merely has to be a real name; from then on it must
        // differ from its predecessor.
        EXPECT_NE(clip, last);
        last = clip;
        ++picks[clip];
    }
    ASSERT_EQ(picks.size(), 3u);
    // An even spread would be 200 each out of 600; the bound of 150 leaves room for chance but
    // catches a neglected clip.
    for (const auto& [clip, n] : picks) EXPECT_GT(n, 150) << clip;
    // With a single clip the no-repeat rule cannot apply, and an empty list gives an empty name
    // instead of failing.
    EXPECT_EQ(ClipList({"only"}).Pick(), "only");
    EXPECT_EQ(ClipList().Pick(), "");
}

TEST_F(AudioSettings, TheShippedBankNamesOnlyClipsAndTracksThatExistAndGivesEveryWeaponAFamily) {
    std::vector<std::string> names = {bank->click,      bank->play,      bank->selectMode, bank->upgrade,
                                      bank->damageRune, bank->hasteRune, bank->healRune};
    for (const ClipList* list : {&bank->selectCharacter, &bank->selectWeapon, &bank->steps, &bank->weaponSwing,
                                 &bank->weaponHit, &bank->chestHit, &bank->chestOpen, &bank->death}) {
        // An empty list would add no names and so slip through the length check below.
        ASSERT_FALSE(list->empty());
        names.insert(names.end(), list->clips().begin(), list->clips().end());
    }
    for (const auto* families : {&bank->familySwing, &bank->familyHit}) {
        for (const auto& [family, list] : *families) names.insert(names.end(), list.clips().begin(), list.clips().end());
    }
    for (const auto& n : names) EXPECT_GT(audio->ClipLength(n), 0.0f) << n << " has no recipe";
    for (const auto& w : WeaponsData::Catalogue().data) {
        const auto f = bank->weaponFamily.find(w.name);
        // Must stop the test here: the next line reads through f, which is not allowed for end().
        ASSERT_NE(f, bank->weaponFamily.end()) << w.name << " has no sound family";
        EXPECT_TRUE(bank->familySwing.contains(f->second) && bank->familyHit.contains(f->second)) << f->second;
    }
    EXPECT_EQ(bank->lobbyMusic, "lobby");
    EXPECT_EQ(bank->battleMusic, "battle");
}

// A bank field of the wrong kind is one line naming the file and the field; the bank reads on.
TEST_F(AudioSettings, ABankFieldOfTheWrongKindIsNamedAndTheRestStillReads) {
    struct Case {
        const char* pointer;  // the field changed in the shipped bank
        const char* value;
        const char* error;
    };
    // Each value is valid JSON, so parsing succeeds and the bank reader has to object. 1e300, for
    // one, fits a double but not a float, whose limit is about 3.4e38.
    const Case cases[] = {
        {"/sources/player/volume", R"("loud")", "sounds/bank.json: sources.player: \"volume\" is not a number"},
        {"/sources/bot/maxDistance", "1e300", "sounds/bank.json: sources.bot: \"maxDistance\" is beyond the float range"},
        {"/sources/chest", "[1, 2]", "sounds/bank.json: sources.chest: must be an object"},
        {"/clips/click", "7", "sounds/bank.json: clips.click must name a clip"},
        {"/clips/steps", R"({"a": 1})", "sounds/bank.json: clips.steps must be a non-empty list"},
    };
    const auto shipped = Resources::LoadJson(AudioManager::kBankResource);
    ASSERT_TRUE(shipped);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy per case keeps the damage to one field, which is why exactly one error is
        // expected.
        nlohmann::json doc = *shipped;
        doc[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
        std::vector<std::string> errors;
        AudioManager read;
        read.ReadBank(doc, errors);
        ASSERT_EQ(errors.size(), 1u) << errors.front();
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // Checks both directions: click is empty in the case that breaks it and filled in the
        // others.
        EXPECT_EQ(read.click.empty(), std::string(c.pointer) == "/clips/click") << "the other fields still read";
        EXPECT_FALSE(read.death.empty());
    }
}

}  // namespace
}  // namespace vd
