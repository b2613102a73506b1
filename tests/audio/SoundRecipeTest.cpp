/*
 * Follows sound recipes from JSON to samples: SoundRecipeBook reads and checks them, Synthesizer
 * renders one recipe, and ClipBank holds a whole set of clips. The shipped recipes are rendered
 * and measured one by one, while small inline documents cover variants and refused entries. The
 * last test builds the same bank with and without samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/audio/ClipBank.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synthesizer.h"

namespace vd {
namespace {

constexpr int kRate = 48000;

// Loads the recipes and fails the calling test on any load error. errors.front() is evaluated only
// when the expectation fails, which means the list has an entry, so an empty list is never read.
std::vector<SoundRecipe> Shipped() {
    std::vector<std::string> errors;
    auto recipes = SoundRecipeBook::LoadAll(errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return recipes;
}

TEST(SoundRecipes, EveryShippedClipIsShortCleanAndEndsInSilence) {
    const auto recipes = Shipped();
    // Without a lower bound an empty or partial load would pass, since the loop would have little
    // or nothing to check.
    ASSERT_GT(recipes.size(), 40u);
    std::set<std::string> names;
    for (const SoundRecipe& r : recipes) {
        // insert reports false in `second` when the name is already in the set, so a duplicate is
        // caught at its second appearance.
        EXPECT_TRUE(names.insert(r.name).second) << r.name << " is defined twice";
        EXPECT_LE(r.length, 1.5f) << r.name;
        const auto samples = Synthesizer::Render(r, kRate);
        // A part of a sample counts as a whole one, and a clip of 0.25 s has 12000 samples at this
        // rate. Any length above zero therefore gives at least one sample, which front() and
        // back() below rely on.
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(std::ceil(r.length * kRate))) << r.name;
        float peak = 0.0f;
        for (const float s : samples) {
            ASSERT_TRUE(std::isfinite(s)) << r.name;
            peak = std::max(peak, std::abs(s));
        }
        // The loudest sample has to match the recipe's peak from both sides, so a clip that is too
        // quiet fails just like one that is too loud.
        EXPECT_NEAR(peak, r.peak, 1e-3f) << r.name << " is normalised to its peak";
        EXPECT_EQ(samples.front(), 0.0f) << r.name << " starts from silence (no click)";
        EXPECT_EQ(samples.back(), 0.0f) << r.name << " ends in silence (no click)";
    }
}

TEST(SoundRecipes, VariantsAreNamedInTurnAndEachSoundsItsOwnWay) {
    const auto doc = nlohmann::json::parse(R"({"clips": {"step": {"length": 0.1, "variants": 3,
        "vary": {"pitch": 0.2, "length": 0.1},
        "layers": [{"wave": "noise", "lowpass": 800, "decay": 0.08}, {"wave": "sine", "freq": 90, "decay": 0.05}]}}})");
    std::vector<std::string> errors;
    const auto recipes = SoundRecipeBook::Read(doc, "test.json", errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(recipes.size(), 3u);
    EXPECT_EQ(recipes[0].name, "step_1");
    EXPECT_EQ(recipes[2].name, "step_3");
    std::vector<std::vector<float>> rendered;
    for (const auto& r : recipes) rendered.push_back(Synthesizer::Render(r, kRate));
    EXPECT_NE(rendered[0], rendered[1]);
    EXPECT_NE(rendered[1], rendered[2]);
    // The recipe has a noise layer, so equal samples also show that its noise is repeatable and
    // not drawn anew at each render.
    EXPECT_EQ(rendered[0], Synthesizer::Render(recipes[0], kRate)) << "the same recipe renders the same samples";
    // Layer 1 is the 90 Hz sine. The difference is looked for in the recipes themselves, which
    // shows that the pitch is already varied when the document is read, before anything is
    // rendered.
    EXPECT_NE(recipes[0].layers[1].freq, recipes[1].layers[1].freq) << "each variant has its own pitch";
}

TEST(SoundRecipes, ABrokenEntryIsNamedAndLeftOutWhileTheOthersLoad) {
    struct Case {
        const char* clip;
        const char* rule;  // part of the error line
    };
    // Each row breaks a single rule, because the loop expects exactly one error per document.
    // Layers are counted from 0 in the messages, so "layer 1" is the second one.
    const Case cases[] = {
        {R"({"length": 0, "layers": [{}]})", "length must be in (0, 4]"},
        {R"({"length": 0.1, "layers": []})", "non-empty \"layers\""},
        {R"({"length": 0.1, "layers": [{"wave": "organ"}]})", "unknown wave \"organ\""},
        {R"({"length": 0.1, "layers": [{"attack": 0}]})", "attack must be at least"},
        {R"({"length": 0.1, "layers": [{"freq": -5}]})", "freq must be in"},
        {R"({"length": 0.1, "peak": 2, "layers": [{}]})", "peak must be in"},
        {R"({"length": 0.1, "variants": 40, "layers": [{}]})", "\"variants\" is not a whole number in 0..16"},
        {R"({"length": 0.1, "variants": 2, "vary": {"pitch": 1.5}, "layers": [{}]})", "vary pitch"},
        // a field of the wrong kind names the field and where it sits
        {R"({"length": "long", "layers": [{}]})", "bad: \"length\" is not a number"},
        {R"({"length": 1e300, "layers": [{}]})", "bad: \"length\" is beyond the float range"},
        {R"({"length": 0.1, "layers": [{}, {"freq": "high"}]})", "bad: layer 1: \"freq\" is not a number"},
        {R"({"length": 0.1, "layers": [{"wave": 3}]})", "bad: layer 0: \"wave\" is not a text"},
        {R"({"length": 0.1, "layers": [7]})", "bad: layer 0: a layer must be an object"},
        {R"({"length": 0.1, "variants": 2.5, "layers": [{}]})", "bad: \"variants\" is not a whole number"},
        {R"({"length": 0.1, "variants": 2, "vary": [], "layers": [{}]})", "bad: \"vary\" is not an object"},
        {R"({"length": 0.1, "variants": 2, "vary": {"gain": "x"}, "layers": [{}]})", "bad: vary: \"gain\" is not a number"},
    };
    for (const Case& c : cases) {
        // nlohmann::json sorts object keys by default, so a plain walk over the clips meets "bad"
        // before "good". The good clip then loads only if reading carries on after the refusal.
        const auto doc = nlohmann::json::parse(std::string(R"({"clips": {"good": {"length": 0.1, "layers": [{}]}, "bad": )") +
                                               c.clip + "}}");
        std::vector<std::string> errors;
        const auto recipes = SoundRecipeBook::Read(doc, "test.json", errors);
        // One error per refused clip, not per variant: the row that asks for 40 variants also
        // yields a single line.
        ASSERT_EQ(errors.size(), 1u) << c.clip;
        EXPECT_NE(errors[0].find("test.json: bad: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.rule), std::string::npos) << errors[0];
        ASSERT_EQ(recipes.size(), 1u);
        EXPECT_EQ(recipes[0].name, "good");
    }
}

TEST(ClipBanks, AMeasuredBankKnowsNamesAndLengthsWithoutSamples) {
    const auto recipes = Shipped();
    // A rate of 0 asks for a bank that is only measured: its clips have names and seconds but no
    // samples.
    const ClipBank measured(recipes, 0);
    const ClipBank rendered(recipes, kRate);
    ASSERT_EQ(measured.size(), rendered.size());
    const AudioClip* click = measured.Find("click");
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->samples.empty());
    EXPECT_FLOAT_EQ(click->seconds, rendered.Find("click")->seconds);
    EXPECT_FALSE(rendered.Find("click")->samples.empty());
    EXPECT_EQ(measured.Find("no_such_clip"), nullptr);
}

}  // namespace
}  // namespace vd
