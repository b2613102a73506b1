/*
 * Turns a fighter's events into clips played where it stands. An event method checks the sounds
 * switch and that a template was set, asks the audio manager's bank for a clip, by weapon name for
 * swings and hits, and hands it to Play, which picks the player's or the bots' template and adds
 * the fighter's position.
 */
#include "frontend/CharacterSounds.h"

#include "arena/Character.h"
#include "arena/Weapon.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "frontend/AudioManager.h"
#include "frontend/SoundEmitter.h"

namespace vd {
namespace {
bool ShouldPlay(bool hasSource) { return AudioManager::isSoundsOn && hasSource; }
}  // namespace

AudioManager* CharacterSounds::Audio() {
    AudioManager* audio = AudioManager::Instance();
    // Shared by all fighters, so a scene without a manager logs one warning instead of one per
    // footstep.
    static bool warned = false;
    if (!audio && !warned) {
        warned = true;
        Log::Warn("audio", "no AudioManager in the scene: fighters play no sounds");
    }
    return audio;
}

void CharacterSounds::SetupSource(bool isPlayer) {
    isPlayer_ = isPlayer;
    hasSource_ = true;
}

std::string CharacterSounds::WeaponName() {
    // Looked up on first use; if no character is found the reference stays empty and the next call
    // tries again.
    if (!character_) character_ = Ref<Character>(GetComponent<Character>());
    const Character* c = character_.get();
    const Weapon* w = c ? c->Weapon.get() : nullptr;
    return w ? w->name : std::string();
}

void CharacterSounds::Step() {
    if (!ShouldPlay(hasSource_)) return;
    if (AudioManager* a = Audio()) Play(a->Step());
}
void CharacterSounds::Swing() {
    if (!ShouldPlay(hasSource_)) return;
    if (AudioManager* a = Audio()) Play(a->WeaponSwing(WeaponName()));
}
void CharacterSounds::Hit() {
    if (!ShouldPlay(hasSource_)) return;
    if (AudioManager* a = Audio()) Play(a->WeaponHit(WeaponName()));
}
void CharacterSounds::Death() {
    if (!ShouldPlay(hasSource_)) return;
    if (AudioManager* a = Audio()) Play(a->Death());
}
void CharacterSounds::DamageRune() {
    // Audio() runs only when a sound could play, so muted sounds do not trigger its warning.
    if (AudioManager* a = ShouldPlay(hasSource_) ? Audio() : nullptr) Play(a->damageRune);
}
void CharacterSounds::HasteRune() {
    if (AudioManager* a = ShouldPlay(hasSource_) ? Audio() : nullptr) Play(a->hasteRune);
}
void CharacterSounds::HealRune() {
    if (AudioManager* a = ShouldPlay(hasSource_) ? Audio() : nullptr) Play(a->healRune);
}

void CharacterSounds::Play(const std::string& clip) {
    const AudioManager* a = AudioManager::Instance();
    if (!a || !ShouldPlay(hasSource_)) return;
    const SoundEmitter& source = isPlayer_ ? a->playerSource : a->botSource;
    source.PlayAt(clip, transform().position());
}

}  // namespace vd
