/*
 * Tests the ability, perk and pickup content in two ways. The Shipped tests parse the game's real
 * resources and hold them against what the rest of the game needs: animation triggers, localised
 * texts, arena rune names and at least one entry of each kind. The Loading tests feed small
 * hand-made documents with deliberate faults to the same Parse functions and compare the error
 * lines word for word. Parse takes the JSON and a source name, and returns the usable entries
 * together with its errors, so one bad entry does not stop the rest from loading.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "arena/layout/ArenaCatalog.h"
#include "combat/Ability.h"
#include "combat/Chest.h"
#include "content/AbilityContent.h"
#include "content/PerkContent.h"
#include "content/PickupContent.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/Resources.h"
#include "engine/animation/AnimationLibrary.h"
#include "progression/Localization.h"

namespace vd {
namespace {

// A missing resource is recorded as a failure and replaced by an empty object, so the caller can
// go on to Parse. EXPECT is used because ASSERT needs a function that returns void.
nlohmann::json Shipped(std::string_view resource) {
    auto j = Resources::LoadJson(resource);
    EXPECT_TRUE(j.has_value()) << resource << " is missing or malformed";
    return j.value_or(nlohmann::json::object());
}

// FindParameter gives a negative index for an unknown name. The type is checked too, so a
// parameter of another type with the same name does not count.
bool HasTrigger(const AnimatorController& set, const std::string& name) {
    const int index = set.FindParameter(name);
    return index >= 0 && set.parameters()[static_cast<size_t>(index)].type == AnimatorParameterType::Trigger;
}

// The ASSERT leaves only this helper, so the calling test goes on to its next entry. Both
// languages are checked with EXPECT, so one run can report both gaps.
void ExpectLocalised(const std::string& key) {
    const auto& dictionary = Localization::Instance().dictionary();
    const auto row = dictionary.find(key);
    ASSERT_NE(row, dictionary.end()) << "no text for " << key;
    for (const char* code : {"EN", "RU"}) {
        const auto text = row->second.find(code);
        EXPECT_TRUE(text != row->second.end() && !text->second.empty()) << key << " has no " << code << " text";
    }
}

TEST(ShippedAbilities, LoadCleanlyAndCoverEveryMechanic) {
    const AbilityContent content = AbilityContent::Parse(Shipped(AbilityContent::kResource), AbilityContent::kResource);
    // Each error line becomes its own failure, so one run lists every fault in the resource.
    for (const auto& line : content.errors) ADD_FAILURE() << line;
    EXPECT_GE(content.abilities.size(), 8u);
    // Both sets gather the kinds met in the loop; their sizes are compared with the number of
    // kinds at the end, so a new kind needs a shipped ability and a new count.
    std::set<Mechanics> mechanics;
    std::set<Modificator::Modification> modifications;
    const auto fighterSet = AnimationLibrary::Instance().Get("fighter");
    // Has to be fatal, because the loop dereferences the set for every ability.
    ASSERT_NE(fighterSet, nullptr);
    for (const auto& a : content.abilities) {
        SCOPED_TRACE(a.descriptionKey);
        mechanics.insert(a.mechanic);
        for (const auto& m : a.modifiers) modifications.insert(m.modification);
        EXPECT_TRUE(HasTrigger(*fighterSet, a.animationTrigger)) << a.animationTrigger << " is no cast trigger";
        ExpectLocalised(a.descriptionKey);
        EXPECT_FALSE(a.icon.empty());
        EXPECT_GT(a.cooldown, Ability::kGlobalCooldown);
        // A cast must end: the main effect shows at least as long as anything it does.
        EXPECT_GT(a.mainFxDuration, 0.0f);
        // Buff and Trap are exempt from needing a main effect, a duration and something to do on a
        // hit.
        if (a.mechanic != Mechanics::Buff && a.mechanic != Mechanics::Trap) {
            EXPECT_TRUE(a.mainFx.present) << "the hit volume needs a main effect to sit on";
            EXPECT_GT(a.duration, 0.0f);
            // Zero damage is allowed when the ability carries a modifier, such as one that only
            // slows or weakens.
            EXPECT_TRUE(a.damage > 0.0f || !a.modifiers.empty()) << "hits but does nothing";
        }
        // These two mechanics also need a distance above zero; for the others it is not checked.
        if (a.mechanic == Mechanics::Range || a.mechanic == Mechanics::Dash) {
            EXPECT_GT(a.distance, 0.0f);
        }
    }
    EXPECT_EQ(mechanics.size(), 6u) << "every mechanic has at least one ability";
    EXPECT_EQ(modifications.size(), 9u) << "every modifier kind is used by some ability";
}

TEST(ShippedPerks, LoadCleanlyCoverEveryKindAndStateTheirValue) {
    const PerkContent content = PerkContent::Parse(Shipped(PerkContent::kResource), PerkContent::kResource);
    for (const auto& line : content.errors) ADD_FAILURE() << line;
    EXPECT_GE(content.perks.size(), 10u);
    std::set<SessionPerk::Modificator> kinds;
    std::set<std::string> keys;
    for (const auto& p : content.perks) {
        SCOPED_TRACE(p.descriptionKey);
        kinds.insert(p.modificator);
        // insert reports false in second when the key is already in the set, which is how a
        // repeated key is caught.
        EXPECT_TRUE(keys.insert(p.descriptionKey).second) << "two perks share a card text";
        // The value is a fraction strictly between 0 and 1: 0.1 stands for 10%.
        EXPECT_GT(p.value, 0.0f);
        EXPECT_LT(p.value, 1.0f);
        ExpectLocalised(p.descriptionKey);
        // The card text is all the player sees of the value: it must say the right figure.
        const std::string percent = Format("{0}%", nearest(p.value * 100.0f));
        // Looks for the figure anywhere in the translated text: 0.1 must appear as "10%". The
        // value is rounded first because a float fraction times 100 can land just beside the whole
        // number.
        EXPECT_NE(Localization::Instance().Translate(p.descriptionKey).find(percent), std::string::npos) << percent;
    }
    // Seven is the number of modificator names listed in the loader's message in PerkLoading
    // below.
    EXPECT_EQ(kinds.size(), 7u);
}

TEST(ShippedPickups, GiveEveryRuneTypeUnderTheNamesTheArenasUse) {
    const PickupContent content = PickupContent::Parse(Shipped(PickupContent::kResource), PickupContent::kResource);
    for (const auto& line : content.errors) ADD_FAILURE() << line;
    std::set<Rune::Type> types;
    for (const auto& r : content.runes) {
        types.insert(r.type);
        // Checks from pickups to arenas; ArenaValidationTest checks the opposite direction, so
        // together the two lists of names must match.
        EXPECT_TRUE(ArenaCatalog::Instance().IsRuneTemplate(r.name)) << r.name << " is unknown to the arenas";
    }
    EXPECT_EQ(types.size(), 5u);
    const auto chestSet = AnimationLibrary::Instance().Get(content.chestAnimationSet);
    // Fatal, because the trigger checks and the error loop below dereference the set.
    ASSERT_NE(chestSet, nullptr);
    EXPECT_TRUE(HasTrigger(*chestSet, Chest::HitChest));
    EXPECT_TRUE(HasTrigger(*chestSet, Chest::OpenChest));
    for (const auto& line : chestSet->errors()) ADD_FAILURE() << line;
}

// A small valid ability entry; the cases below break one thing at a time.
nlohmann::json Entry(const std::string& key) {
    // Holds only four fields. The others can be left out without an error line: in the "too few"
    // case such entries load and the first line is the one about their number.
    return {{"descriptionKey", key}, {"mechanic", "Melee"}, {"cooldown", 5}, {"animationTrigger", "CastMelee"}};
}

// Keeps the entries in call order, so the index in an expected line, such as abilities[4], is the
// position in the call counted from 0.
nlohmann::json Abilities(std::initializer_list<nlohmann::json> entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entries) list.push_back(e);
    return {{"abilities", list}};
}

struct LoadCase {
    const char* name;
    nlohmann::json document;
    size_t loaded;             // abilities kept
    const char* expectedLine;  // a line naming the file and the entry
};

TEST(AbilityLoading, EveryFaultIsOneLineNamingTheFileAndTheEntry) {
    nlohmann::json noKey = Entry("x");
    noKey.erase("descriptionKey");
    nlohmann::json badMechanic = Entry("ability_e");
    badMechanic["mechanic"] = "Laser";
    nlohmann::json badModifier = Entry("ability_e");
    // The outer braces make an array and the next pair an object, so this is a list with one
    // modifier, matching modifiers[0] in the expected line. The modification is a valid name,
    // which leaves the duration as the only fault.
    badModifier["modifiers"] = {{{"modification", "Stun"}, {"duration", -1}}};
    // The first four cases hold six entries with one fault each, so five are kept. That just meets
    // the minimum and avoids the line about too few abilities.
    const LoadCase cases[] = {
        {"no key", Abilities({Entry("ability_a"), noKey, Entry("ability_b"), Entry("ability_c"), Entry("ability_d"), Entry("ability_e")}), 5,
         "abilities.json: abilities[1]: \"descriptionKey\" is missing"},
        {"duplicate key", Abilities({Entry("ability_a"), Entry("ability_b"), Entry("ability_a"), Entry("ability_c"), Entry("ability_d"), Entry("ability_e")}), 5,
         "abilities.json: abilities[2] \"ability_a\": the descriptionKey is already used by an earlier ability"},
        {"unknown mechanic", Abilities({Entry("ability_a"), Entry("ability_b"), Entry("ability_c"), Entry("ability_d"), badMechanic, Entry("ability_f")}), 5,
         "abilities.json: abilities[4] \"ability_e\": \"mechanic\" is not one of Range, Melee, Aura, Dash, Buff, Trap"},
        {"bad modifier", Abilities({Entry("ability_a"), Entry("ability_b"), Entry("ability_c"), Entry("ability_d"), badModifier, Entry("ability_f")}), 5,
         "abilities.json: abilities[4] \"ability_e\" modifiers[0]: \"duration\" is not a number >= 0"},
        {"too few", Abilities({Entry("ability_a"), Entry("ability_b"), Entry("ability_c"), Entry("ability_d")}), 4,
         "abilities.json: only 4 usable abilities, at least 5 are needed for the upgrade offers"},
        {"no list", nlohmann::json{{"ability", nlohmann::json::array()}}, 0, "abilities.json: \"abilities\" is missing or not an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AbilityContent content = AbilityContent::Parse(c.document, "abilities.json");
        EXPECT_EQ(content.abilities.size(), c.loaded);
        // Fatal, because front() on an empty vector is undefined.
        ASSERT_FALSE(content.errors.empty());
        // Only the first line is compared, so lines after it do not affect the case.
        EXPECT_EQ(content.errors.front(), c.expectedLine);
    }
}

TEST(PerkLoading, TooFewOrFaultyPerksAreReported) {
    // One good perk, one with an unknown modificator and one whose value is text: a single perk
    // survives, which is also below the minimum of 3.
    const nlohmann::json doc = {{"perks",
                                 {{{"modificator", "Damage"}, {"value", 0.1}, {"descriptionKey", "perk_a"}},
                                  {{"modificator", "Luck"}, {"value", 0.1}, {"descriptionKey", "perk_b"}},
                                  {{"modificator", "Health"}, {"value", "lots"}, {"descriptionKey", "perk_c"}}}}};
    const PerkContent content = PerkContent::Parse(doc, "perks.json");
    ASSERT_EQ(content.perks.size(), 1u);
    const std::vector<std::string> want = {
        "perks.json: perks[1] \"perk_b\": \"modificator\" is not one of Health, Damage, AttackSpeed, CritChance, Bleed, "
        "Vampirism, MoveSpeed",
        "perks.json: perks[2] \"perk_c\": \"value\" is not a number",
        "perks.json: only 1 usable perks, at least 3 are needed for one offer",
    };
    // The whole list is compared, so order matters: faults come entry by entry, the line about the
    // count comes last, and no further line may appear.
    EXPECT_EQ(content.errors, want);
}

}  // namespace
}  // namespace vd
