#pragma once
// A small arena for ability, rune and chest tests: a main camera looking down on the origin,
// fighters made of the parts the fight rules use (body capsule on the layer "Character",
// rigid body, status effects, Player with a fresh record), walls, and helpers to run frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "combat/AbilitiesImpact.h"
#include "combat/Ability.h"
#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "content/AbilityContent.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/GameFixture.h"

namespace vd::testing {

class FightFixture : public testing_support::GameFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;   // seconds per frame, as the simulator runs
    static constexpr std::uint64_t kSeed = 20240611;

    std::uint64_t Seed() const override { return kSeed; }

    void SetUp() override {
        GameFixture::SetUp();
        GameObject* cam = world.Create("Main Camera");
        cam->SetTag(Camera::kMainCameraTag);
        cam->transform().SetPosition({0.0f, 30.0f, -20.0f});
        cam->transform().LookAt({0.0f, 0.0f, 0.0f});
        cam->AddComponent<Camera>();
    }

    // A fighter standing at `position`, facing +z turned by `yaw` degrees.
    Player* MakeFighter(const std::string& name, glm::vec3 position, float yaw = 0.0f,
                        const char* tag = Player::kBotTag) {
        GameObject* o = world.Create(name);
        o->SetLayer(Layers::Character);
        auto* body = o->AddComponent<CapsuleCollider>();
        body->center = {0.0f, 1.0f, 0.0f};
        body->radius = 0.5f;
        body->height = 2.0f;
        o->AddComponent<Rigidbody>();
        o->AddComponent<AbilitiesImpact>();
        auto* p = o->AddComponent<Player>();
        auto info = std::make_shared<PlayerInfo>(0, CharactersData::Catalogue().data.front(),
                                                 WeaponsData::Catalogue().data.front());
        info->nick = name;
        info->tag = tag;
        info->spawn = position;
        p->Init(info, 1.0f, 1.0f, 1.0f);
        o->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        return p;
    }

    GameObject* MakeWall(glm::vec3 centre, glm::vec3 size) {
        GameObject* o = world.Create("Wall");
        o->SetLayer(Layers::Walls);
        o->transform().SetPosition(centre);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }

    // Registers a test ability and gives a bound copy of it to `caster`.
    Ability* Give(Player* caster, const AbilityDefinition& definition) {
        AbilityContent content;
        content.abilities = {definition};
        content.RegisterTemplates();
        GameObject* o = Templates::Instantiate(AbilityContent::TemplateName(definition.descriptionKey), &caster->transform());
        Ability* a = o ? o->GetComponent<Ability>() : nullptr;
        if (a) caster->AddAbility(a->Init(caster));
        return a;
    }

    // A definition with a main effect `reach` metres in front of the caster at chest height.
    static AbilityDefinition Definition(const std::string& key, Mechanics mechanic, float reach = 1.5f) {
        AbilityDefinition d;
        d.descriptionKey = key;
        d.mechanic = mechanic;
        d.damage = 1.0f;
        d.duration = 0.5f;
        d.cooldown = 5.0f;
        d.mainFxDuration = 0.5f;
        d.hitFxDuration = 1.0f;
        d.range.radius = 1.0f;
        d.mainFx.present = true;
        d.mainFx.offset = {0.0f, 1.0f, reach};
        d.hitFx.present = true;
        d.hitFx.offset = {0.0f, 1.0f, 0.0f};
        d.animationTrigger = "CastMelee";
        return d;
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - kFrame * 0.5f; t += kFrame) world.Frame(kFrame);
    }

    // Health a fighter has lost so far.
    static float Lost(const Player* p) { return static_cast<float>(p->Info->Health) - p->Info->CurrentHealth; }
    // The damage one hit of `a` cast by `caster` deals.
    static int HitDamage(const Player* caster, const Ability& a) {
        return nearest(a.damage * static_cast<float>(caster->Info->Damage));
    }

    World world;
};

}  // namespace vd::testing
