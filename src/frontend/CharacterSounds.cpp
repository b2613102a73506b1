#include "frontend/CharacterSounds.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/Audio.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Resources.h"
#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "frontend/AudioManager.h"

namespace vd {

namespace {

constexpr const char* kContent = "fighter.json";
constexpr const char* kLogCategory = "sounds";
constexpr std::uint64_t kVarietySeed = 0x50a7d5u;  // seed of the clip choice (kept apart from the game's draws)

std::vector<std::string> ReadClips(const nlohmann::json& node, const char* key) {
    std::vector<std::string> out;
    if (auto it = node.find(key); it != node.end() && it->is_array()) {
        for (const auto& clip : *it) {
            if (clip.is_string()) out.push_back(clip.get<std::string>());
        }
    }
    return out;
}

std::string ReadClip(const nlohmann::json& node, const char* key) {
    if (auto it = node.find(key); it != node.end() && it->is_string()) return it->get<std::string>();
    return {};
}

CharacterSounds::SourceTemplate ReadSource(const nlohmann::json& node, const char* key) {
    CharacterSounds::SourceTemplate source;
    if (auto it = node.find(key); it != node.end() && it->is_object()) {
        source.volume = std::clamp(it->value("volume", source.volume), 0.0f, 1.0f);
        source.minDistance = std::max(0.0f, it->value("minDistance", source.minDistance));
        source.maxDistance = std::max(source.minDistance, it->value("maxDistance", source.maxDistance));
    }
    return source;
}

CharacterSounds::Bank LoadBank() {
    CharacterSounds::Bank bank;
    auto doc = Resources::LoadJson(kContent);
    if (!doc || !doc->is_object() || !doc->contains("sounds") || !(*doc)["sounds"].is_object()) {
        Log::Warn(kLogCategory, std::string(kContent) + ": no \"sounds\" object; fighters play no sounds");
        return bank;
    }
    const nlohmann::json& s = (*doc)["sounds"];
    bank.steps = ReadClips(s, "steps");
    bank.weaponSwing = ReadClips(s, "weaponSwing");
    bank.weaponHit = ReadClips(s, "weaponHit");
    bank.death = ReadClips(s, "death");
    bank.damageRune = ReadClip(s, "damageRune");
    bank.hasteRune = ReadClip(s, "hasteRune");
    bank.healRune = ReadClip(s, "healRune");
    bank.player = ReadSource(s, "playerSource");
    bank.bot = ReadSource(s, "botSource");
    return bank;
}

Random& Variety() {
    static Random random(kVarietySeed);
    return random;
}

}  // namespace

const CharacterSounds::Bank& CharacterSounds::SharedBank() {
    static const Bank bank = LoadBank();
    return bank;
}

void CharacterSounds::SetupSource(bool isPlayer) {
    isPlayer_ = isPlayer;
    source_ = isPlayer ? &SharedBank().player : &SharedBank().bot;
}

void CharacterSounds::Step() { PlayRandom(SharedBank().steps); }
void CharacterSounds::Swing() { PlayRandom(SharedBank().weaponSwing); }
void CharacterSounds::Hit() { PlayRandom(SharedBank().weaponHit); }
void CharacterSounds::Death() { PlayRandom(SharedBank().death); }
void CharacterSounds::DamageRune() { Play(SharedBank().damageRune); }
void CharacterSounds::HasteRune() { Play(SharedBank().hasteRune); }
void CharacterSounds::HealRune() { Play(SharedBank().healRune); }

float CharacterSounds::Volume() const {
    if (!source_) return 0.0f;
    if (!camera_) camera_ = Camera::main();
    const Camera* cam = camera_.get();
    if (!cam) return source_->volume;
    const float distance = glm::distance(cam->transform().position(), transform().position());
    if (distance <= source_->minDistance) return source_->volume;
    if (distance >= source_->maxDistance) return 0.0f;
    const float span = source_->maxDistance - source_->minDistance;
    return source_->volume * (1.0f - (distance - source_->minDistance) / span);
}

void CharacterSounds::PlayRandom(const std::vector<std::string>& clips) {
    if (!AudioManager::isSoundsOn || !source_ || clips.empty()) return;
    const auto index = Variety().Index(clips.size());
    Play(clips[*index]);
}

void CharacterSounds::Play(const std::string& clip) {
    if (!AudioManager::isSoundsOn || !source_ || clip.empty()) return;
    const float volume = Volume();
    if (volume <= 0.0f) return;
    Services::Audio().PlayOneShot(clip, AudioManager::kSoundsGroup, volume);
}

}  // namespace vd
