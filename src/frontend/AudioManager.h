#pragma once
// The two audio channels (sounds and music), the mixer behind them and the bank of clips. The
// switches live for the whole run here and in the save; the settings component copies the saved
// ones when the app starts. The volume sliders (kept in the save too) scale each channel.
//
// The bank is content (assets/sounds/bank.json): the single clips, the clip lists, the weapon
// families' own swings and hits, and the three positional source templates (the player's
// fighter, bots, chests). A list property returns one of its clips at every read, never the one
// it returned just before.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/SurvivingComponent.h"
#include "frontend/ClipList.h"
#include "frontend/SoundEmitter.h"

namespace vd {

class AudioManager : public SurvivingComponent<AudioManager> {
public:
    static constexpr const char* kSoundsGroup = "Sounds";  // exposed mixer parameter
    static constexpr const char* kMusicGroup = "Music";    // exposed mixer parameter
    static constexpr float kOnDecibels = 0.0f;             // full volume
    static constexpr float kOffDecibels = -80.0f;          // silence
    static constexpr const char* kBankResource = "sounds/bank.json";

    static inline bool isSoundsOn = true;
    static inline bool isMusicOn = true;

    // Single clips.
    std::string lobbyMusic, battleMusic;  // music tracks
    std::string click, play, selectMode, upgrade, damageRune, hasteRune, healRune;
    // Clip lists.
    ClipList selectCharacter, selectWeapon, steps, weaponSwing, weaponHit, chestHit, chestOpen, death;
    // The swings and hits of a weapon family, and the family of each weapon (by record name).
    std::map<std::string, ClipList, std::less<>> familySwing, familyHit;
    std::map<std::string, std::string, std::less<>> weaponFamily;
    // Positional source templates.
    SoundEmitter playerSource, botSource, chestSource;

    void Awake() override;

    // Fills the bank from a document shaped like assets/sounds/bank.json; one line per fault in `errors`.
    void ReadBank(const nlohmann::json& doc, std::vector<std::string>& errors);

    const std::string& SelectCharacter() { return selectCharacter.Pick(); }
    const std::string& SelectWeapon() { return selectWeapon.Pick(); }
    const std::string& Step() { return steps.Pick(); }
    const std::string& WeaponSwing() { return weaponSwing.Pick(); }
    const std::string& WeaponHit() { return weaponHit.Pick(); }
    const std::string& ChestHit() { return chestHit.Pick(); }
    const std::string& ChestOpen() { return chestOpen.Pick(); }
    const std::string& Death() { return death.Pick(); }
    // A swing or hit of the weapon's family; the general list for a weapon without one.
    const std::string& WeaponSwing(std::string_view weapon);
    const std::string& WeaponHit(std::string_view weapon);

    // Sets the mixer parameter "Sounds" / "Music" to 0 dB when on and -80 dB when off.
    static void ControlSounds();
    static void ControlMusic();

    // The volume sliders, 0..1: applied at once and saved ("sound_volume", "music_volume").
    static float SoundsVolume();
    static void SetSoundsVolume(float level);
    static float MusicVolume();
    static void SetMusicVolume(float level);
    // Hands the saved slider levels to the mixer (done when the manager wakes).
    static void ApplyVolumes();
};

}  // namespace vd
