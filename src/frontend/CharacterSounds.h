#pragma once
// The sounds of one fighter, played at the fighter's position in the arena: footsteps, weapon
// swings and hits (of the held weapon's family), death and the rune pickups. The template in
// use (the player's or the bots', from the audio manager's bank) sets how loud the fighter is
// and how it fades with the distance from the camera; the pan follows where the fighter shows
// on the screen. Nothing plays while sounds are off or before a template is set.

#include <string>

#include "core/Audio.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class AudioManager;
class Character;
struct SoundEmitter;

class CharacterSounds : public Component {
public:
    // The template in use becomes the player's when `isPlayer`, the bots' otherwise.
    void SetupSource(bool isPlayer);
    bool hasSource() const { return hasSource_; }
    bool isPlayerSource() const { return isPlayer_; }

    void Step();
    void Swing();
    void Hit();
    void Death();
    void DamageRune();
    void HasteRune();
    void HealRune();

private:
    // The held weapon's record name; empty without one.
    std::string WeaponName();
    // Plays `clip` at the fighter (only while sounds are on, with a template set).
    void Play(const std::string& clip);
    static AudioManager* Audio();

    bool hasSource_ = false;
    bool isPlayer_ = false;
    Ref<Character> character_;
};

}  // namespace vd
