/*
 * Builds the registry's lists from content and answers lookups and random draws from them.
 * LoadContent registers each kind of template before it looks up or instantiates by name, so the
 * order of its steps matters. Ability and perk results are pointers to the registry's own objects,
 * which a repeated load replaces, so callers must not keep them across one.
 */
#include "content/ResourceManager.h"

#include <algorithm>

#include "combat/Ability.h"
#include "combat/WeaponsData.h"
#include "content/AbilityContent.h"
#include "content/FighterTemplate.h"
#include "content/PerkContent.h"
#include "content/PickupContent.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"

namespace vd {
namespace {
constexpr std::string_view kResourceManagerLog = "content";
constexpr const char* kAbilityRootName = "Abilities";

template <typename T>
std::vector<T> FirstOf(std::vector<T> list, int count) {
    // Only ever shortens: with a count of 3, five entries become three, while two stay two.
    if (static_cast<int>(list.size()) > count) list.resize(static_cast<size_t>(count));
    return list;
}
}  // namespace

void ResourceManager::Awake() {
    // A duplicate component stops here, before it registers or creates anything.
    if (!ClaimInstance()) return;
    LoadContent();
}

void ResourceManager::LoadContent() {
    // The body and weapon templates: one weapon template per weapon record, named after it.
    characters = kFighterTemplate;
    FighterTemplate::RegisterTemplates();
    weaponList.clear();
    const std::string_view prefix = kWeaponTemplatePrefix;
    for (const std::string& name : FighterTemplate::WeaponTemplateNames()) {
        // "Weapon/Sword1" is stored as the object name "Sword1" with the full template name beside
        // it; names without the prefix are skipped.
        if (name.starts_with(prefix)) weaponList.push_back({name.substr(prefix.size()), name});
    }
    // Needs weaponList filled above. A missing template is only logged and loading goes on.
    for (const auto& w : WeaponsData::Catalogue().data) {
        if (!GetWeapon(w.name)) Log::Warn(kResourceManagerLog, "no weapon template for the weapon \"" + w.name + "\"");
    }

    // Runes (the heal potion a fallen bot leaves is one) and chests.
    PickupContent::Load().RegisterTemplates();

    // On a repeated load the old ability objects go with their parent, before the new set is
    // built.
    if (abilityRoot_) world().DestroyImmediate(abilityRoot_);
    abilityRoot_ = world().Create(kAbilityRootName, &transform());
    // Must precede the loop below, so that each ability is created under an already inactive
    // parent.
    abilityRoot_->SetActive(false);  // the registry's own objects never run; fighters get copies
    abilities.clear();
    const AbilityContent content = AbilityContent::Load();
    content.RegisterTemplates();
    for (const auto& d : content.abilities) {
        GameObject* object = Templates::Instantiate(AbilityContent::TemplateName(d.descriptionKey), &abilityRoot_->transform());
        // An entry that gives no object or no Ability component is left out, so this list can be
        // shorter than the content's.
        if (Ability* a = object ? object->GetComponent<Ability>() : nullptr) abilities.emplace_back(a);
    }

    perks = PerkContent::Load().perks;
}

std::optional<std::string> ResourceManager::GetWeapon(std::string_view name) const {
    for (const auto& w : weaponList) {
        if (w.name == name) return w.templateName;
    }
    return std::nullopt;
}

std::vector<Ability*> ResourceManager::GetRandomAbilities(std::span<Ability* const> exclude) const {
    std::vector<Ability*> candidates;
    for (const auto& ref : abilities) {
        Ability* a = ref.get();
        if (!a) continue;
        // Compares keys, not pointers, because fighters hold copies of the registry's abilities.
        // Null entries exclude nothing.
        const bool excluded = std::any_of(exclude.begin(), exclude.end(), [a](const Ability* e) {
            return e && e->descriptionKey == a->descriptionKey;
        });
        if (!excluded) candidates.push_back(a);
    }
    Random::Shuffler().Shuffle(candidates);
    return FirstOf(std::move(candidates), kDrawSize);
}

std::vector<Ability*> ResourceManager::GetRandomAbilities(const std::vector<Ref<Ability>>& exclude) const {
    std::vector<Ability*> held;
    held.reserve(exclude.size());
    for (const auto& a : exclude) {
        // Drops empty references; the explicit span below selects the other overload.
        if (a) held.push_back(a.get());
    }
    return GetRandomAbilities(std::span<Ability* const>(held));
}

std::vector<Ability*> ResourceManager::GetAbilitiesByKeys(std::span<const std::string> keys) const {
    std::vector<Ability*> out;
    out.reserve(keys.size());
    for (const auto& key : keys) {
        Ability* found = nullptr;
        for (const auto& ref : abilities) {
            if (ref && ref->descriptionKey == key) {
                found = ref.get();
                break;
            }
        }
        if (!found) Log::Warn(kResourceManagerLog, "no ability with the key \"" + key + "\" in the registry");
        // Pushed even when null, so that out[i] always answers keys[i].
        out.push_back(found);
    }
    return out;
}

std::vector<const SessionPerk*> ResourceManager::GetRandomSessionPerks() const {
    std::vector<const SessionPerk*> candidates;
    candidates.reserve(perks.size());
    // Shuffling pointers leaves the order of perks untouched.
    for (const auto& p : perks) candidates.push_back(&p);
    Random::Shuffler().Shuffle(candidates);
    return FirstOf(std::move(candidates), kDrawSize);
}

}  // namespace vd
