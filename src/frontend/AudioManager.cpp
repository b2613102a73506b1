/*
 * Loads the clip bank from JSON, answers which clip a weapon should play, and passes the on/off
 * switches and the slider levels to the audio service. Awake claims the single instance, seeds the
 * clip choice, reads the bank, and then applies levels and switches. Bank faults are collected as
 * text and logged as warnings, so a bad entry does not stop the rest from loading. Levels are
 * stored as whole numbers in the preferences and read back from there, while the switches are
 * static flags that the Control methods push out.
 */
#include "frontend/AudioManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/Audio.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Resources.h"
#include "core/Services.h"
#include "progression/Preferences.h"

namespace vd {
namespace {

constexpr const char* kLog = "audio";
constexpr std::uint64_t kVarietySalt = 0x50a7d5u;  // keeps the clip choice apart from the game's own draws

// On a fault the target keeps the value it had, and one line is added to the errors.
void ReadText(const nlohmann::json& clips, const char* key, std::string& out, std::vector<std::string>& errors) {
    const auto it = clips.find(key);
    if (it == clips.end() || !it->is_string() || it->get<std::string>().empty()) {
        errors.push_back(std::string(AudioManager::kBankResource) + ": clips." + key + " must name a clip");
        return;
    }
    out = it->get<std::string>();
}

// May leave some names in the output when a later entry is bad, so callers pass a fresh vector and
// drop it on false. An empty array counts as a failure too.
bool ReadNames(const nlohmann::json& node, std::vector<std::string>& out) {
    if (!node.is_array() || node.empty()) return false;
    for (const auto& n : node) {
        if (!n.is_string() || n.get<std::string>().empty()) return false;
        out.push_back(n.get<std::string>());
    }
    return true;
}

void ReadList(const nlohmann::json& clips, const char* key, ClipList& out, std::vector<std::string>& errors) {
    std::vector<std::string> names;
    const auto it = clips.find(key);
    if (it == clips.end() || !ReadNames(*it, names)) {
        errors.push_back(std::string(AudioManager::kBankResource) + ": clips." + key + " must be a non-empty list of clip names");
        return;
    }
    out = ClipList(std::move(names));
}

void ReadFamilies(const nlohmann::json& doc, const char* key, std::map<std::string, ClipList, std::less<>>& out,
                  std::vector<std::string>& errors) {
    const auto it = doc.find(key);
    // The family maps are optional: a missing key is no error, unlike the clip lists, which must
    // be present.
    if (it == doc.end()) return;
    if (!it->is_object()) {
        errors.push_back(std::string(AudioManager::kBankResource) + ": " + key + " must map families to clip lists");
        return;
    }
    for (const auto& [family, node] : it->items()) {
        std::vector<std::string> names;
        if (!ReadNames(node, names)) {
            errors.push_back(std::string(AudioManager::kBankResource) + ": " + key + "." + family + " must be a non-empty list of clip names");
            // A bad family is skipped while the others still load. Having no entry, it makes the
            // weapon lookups fall back to the general list.
            continue;
        }
        out[family] = ClipList(std::move(names));
    }
}

// Level and Percent convert between the stored whole number and the 0..1 slider. Percent clamps
// first, so 1.7 is stored as kFullVolume, and it rounds to the nearest step rather than cutting
// off.
float Level(std::int32_t percent) { return static_cast<float>(percent) / static_cast<float>(Preferences::kFullVolume); }
std::int32_t Percent(float level) {
    return static_cast<std::int32_t>(std::lround(std::clamp(level, 0.0f, 1.0f) * static_cast<float>(Preferences::kFullVolume)));
}

}  // namespace

void AudioManager::Awake() {
    // A refused claim ends here, before the shared clip generator is reseeded or the mixer is
    // touched.
    if (!ClaimInstance()) return;
    // Derived from the engine's seed, so the same engine seed starts the clip choice from the same
    // state.
    ClipList::Variety().Seed(Random::Engine().SeedValue() ^ kVarietySalt);
    std::vector<std::string> errors;
    if (auto doc = Resources::LoadJson(kBankResource)) {
        ReadBank(*doc, errors);
    } else {
        errors.push_back(std::string(kBankResource) + ": missing; the game plays no sounds");
    }
    // Logged together once reading has finished; volumes and switches are still applied when the
    // bank was missing or faulty.
    for (const auto& e : errors) Log::Warn(kLog, e);
    // The switches as they stand now (the saved ones once the settings component has run).
    ApplyVolumes();
    ControlSounds();
    ControlMusic();
}

void AudioManager::ReadBank(const nlohmann::json& doc, std::vector<std::string>& errors) {
    const auto clipsIt = doc.is_object() ? doc.find("clips") : doc.end();
    // Without a clips object nothing else is read either: families, weapon links and sources keep
    // their present values.
    if (!doc.is_object() || clipsIt == doc.end() || !clipsIt->is_object()) {
        errors.push_back(std::string(kBankResource) + ": needs a \"clips\" object");
        return;
    }
    const nlohmann::json& clips = *clipsIt;
    // These entries are read independently, so one pass reports every missing or malformed clip.
    ReadText(clips, "lobbyMusic", lobbyMusic, errors);
    ReadText(clips, "battleMusic", battleMusic, errors);
    ReadText(clips, "click", click, errors);
    ReadText(clips, "play", play, errors);
    ReadText(clips, "selectMode", selectMode, errors);
    ReadText(clips, "upgrade", upgrade, errors);
    ReadText(clips, "damageRune", damageRune, errors);
    ReadText(clips, "hasteRune", hasteRune, errors);
    ReadText(clips, "healRune", healRune, errors);
    ReadList(clips, "selectCharacter", selectCharacter, errors);
    ReadList(clips, "selectWeapon", selectWeapon, errors);
    ReadList(clips, "steps", steps, errors);
    ReadList(clips, "weaponSwing", weaponSwing, errors);
    ReadList(clips, "weaponHit", weaponHit, errors);
    ReadList(clips, "chestHit", chestHit, errors);
    ReadList(clips, "chestOpen", chestOpen, errors);
    ReadList(clips, "death", death, errors);
    ReadFamilies(doc, "familySwing", familySwing, errors);
    ReadFamilies(doc, "familyHit", familyHit, errors);
    // Optional, and ignored without an error line when it is not an object. The family named here
    // is not checked against the maps above; an unknown one is settled at lookup.
    if (const auto it = doc.find("weaponFamily"); it != doc.end() && it->is_object()) {
        for (const auto& [weapon, family] : it->items()) {
            if (!family.is_string()) {
                errors.push_back(std::string(kBankResource) + ": weaponFamily." + weapon + " must name a family");
                continue;
            }
            weaponFamily[weapon] = family.get<std::string>();
        }
    }
    if (const auto it = doc.find("sources"); it != doc.end() && it->is_object()) {
        // Pairs each JSON name with the member it fills, so the loop below writes straight into
        // the manager. A source absent from the bank keeps its current template.
        const std::pair<const char*, SoundEmitter*> sources[] = {
            {"player", &playerSource}, {"bot", &botSource}, {"chest", &chestSource}};
        for (const auto& [name, source] : sources) {
            if (const auto s = it->find(name); s != it->end()) {
                *source = SoundEmitter::Read(*s, std::string(kBankResource) + ": sources." + name, errors);
            }
        }
    }
}

// Two lookups, weapon to family and family to list, and a miss in either falls back to the general
// list. A weapon linked to a family that has hits but no swings therefore gets a family hit and a
// general swing. The maps' std::less<> lets the string_view be searched without building a string.
const std::string& AudioManager::WeaponSwing(std::string_view weapon) {
    if (const auto f = weaponFamily.find(weapon); f != weaponFamily.end()) {
        if (const auto list = familySwing.find(f->second); list != familySwing.end()) return list->second.Pick();
    }
    return WeaponSwing();
}

const std::string& AudioManager::WeaponHit(std::string_view weapon) {
    if (const auto f = weaponFamily.find(weapon); f != weaponFamily.end()) {
        if (const auto list = familyHit.find(f->second); list != familyHit.end()) return list->second.Pick();
    }
    return WeaponHit();
}

// Pushes the switch as it stands at the call; changing isSoundsOn alone does not reach the mixer,
// so call this after each change.
void AudioManager::ControlSounds() {
    Services::Audio().SetGroupVolume(kSoundsGroup, isSoundsOn ? kOnDecibels : kOffDecibels);
}

void AudioManager::ControlMusic() {
    Services::Audio().SetGroupVolume(kMusicGroup, isMusicOn ? kOnDecibels : kOffDecibels);
}

float AudioManager::SoundsVolume() { return Level(Preferences::Instance().GetSoundVolume()); }
float AudioManager::MusicVolume() { return Level(Preferences::Instance().GetMusicVolume()); }

void AudioManager::SetSoundsVolume(float level) {
    Preferences::Instance().SetSoundVolume(Percent(level));
    // Read back from the preferences rather than passed on directly, so the mixer gets the same
    // rounded level that the next start will load.
    Services::Audio().SetGroupLevel(kSoundsGroup, SoundsVolume());
}

void AudioManager::SetMusicVolume(float level) {
    Preferences::Instance().SetMusicVolume(Percent(level));
    Services::Audio().SetGroupLevel(kMusicGroup, MusicVolume());
}

// Sets the slider levels only. The on/off decibels go through a separate mixer call, so Awake
// needs both this and the two Control methods.
void AudioManager::ApplyVolumes() {
    Services::Audio().SetGroupLevel(kSoundsGroup, SoundsVolume());
    Services::Audio().SetGroupLevel(kMusicGroup, MusicVolume());
}

}  // namespace vd
