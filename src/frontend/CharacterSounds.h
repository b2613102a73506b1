#pragma once
// The sounds of one fighter, played at the fighter's position: footsteps, weapon swings and
// hits, death and the rune pickups. Each plays a clip of the fighter sound bank (a random one
// of a list) through the audio service, louder for the player's own fighter and fading with the
// distance from the camera for bots. Nothing plays while sounds are switched off.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class Camera;

class CharacterSounds : public Component {
public:
    // How one kind of fighter sounds (the player's or a bot's).
    struct SourceTemplate {
        float volume = 1.0f;       // 0..1 at or inside minDistance
        float minDistance = 5.0f;  // world units from the camera with full volume
        float maxDistance = 40.0f; // world units from the camera beyond which nothing is heard
    };

    // The clip bank shared by every fighter (content: assets/fighter.json "sounds").
    struct Bank {
        std::vector<std::string> steps;
        std::vector<std::string> weaponSwing;
        std::vector<std::string> weaponHit;
        std::vector<std::string> death;
        std::string damageRune;
        std::string hasteRune;
        std::string healRune;
        SourceTemplate player;
        SourceTemplate bot;
    };

    // The bank, loaded from content on first use (empty lists when the content is missing).
    static const Bank& SharedBank();

    // The template in use: the player's when `isPlayer`, a bot's otherwise.
    void SetupSource(bool isPlayer);
    bool hasSource() const { return source_ != nullptr; }
    bool isPlayerSource() const { return isPlayer_; }

    void Step();
    void Swing();
    void Hit();
    void Death();
    void DamageRune();
    void HasteRune();
    void HealRune();

    // The volume a sound of this fighter plays at now, 0..1 (0 without a template).
    float Volume() const;

private:
    void PlayRandom(const std::vector<std::string>& clips);
    void Play(const std::string& clip);

    const SourceTemplate* source_ = nullptr;
    mutable Ref<Camera> camera_;  // the main camera, looked up again once it is gone
    bool isPlayer_ = false;
};

}  // namespace vd
