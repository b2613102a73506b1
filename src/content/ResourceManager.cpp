#include "content/ResourceManager.h"

#include "combat/Ability.h"

namespace vd {

void ResourceManager::Awake() {
    if (!ClaimInstance()) return;
}

void ResourceManager::LoadContent() {}

std::optional<std::string> ResourceManager::GetWeapon(std::string_view name) const {
    for (const auto& w : weaponList) {
        if (w.name == name) return w.templateName;
    }
    return std::nullopt;
}

std::vector<Ability*> ResourceManager::GetRandomAbilities(std::span<Ability* const> exclude) const {
    (void)exclude;
    return {};
}

std::vector<Ability*> ResourceManager::GetAbilitiesByKeys(std::span<const std::string> keys) const {
    (void)keys;
    return {};
}

std::vector<const SessionPerk*> ResourceManager::GetRandomSessionPerks() const { return {}; }

}  // namespace vd
