// The sound device's clips, synthesised on worker threads: names and lengths at once, samples
// the same as a bank rendered in one go, and nothing half-made on the way.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/BackgroundClipBank.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/SoundRecipe.h"

namespace vd {
namespace {

constexpr int kRate = 22050;

std::vector<SoundRecipe> Shipped() {
    std::vector<std::string> errors;
    auto recipes = SoundRecipeBook::LoadAll(errors);
    EXPECT_TRUE(errors.empty());
    return recipes;
}

TEST(BackgroundClipBank, KnowsEveryClipAtOnceAndRendersTheSameSamplesAsTheWholeBank) {
    const auto recipes = Shipped();
    const ClipBank whole(recipes, kRate);
    BackgroundClipBank bank(recipes, kRate);
    ASSERT_EQ(bank.size(), whole.size());
    for (const AudioClip& c : whole.clips()) {
        EXPECT_TRUE(bank.Knows(c.name)) << c.name;
        EXPECT_EQ(bank.Length(c.name), c.seconds) << c.name << ": its length is known before it renders";
        EXPECT_EQ(bank.Ready(c.name), nullptr) << c.name << ": nothing renders before Start";
    }
    bank.Start();
    bank.Wait();
    EXPECT_TRUE(bank.done());
    EXPECT_EQ(bank.readyCount(), bank.size());
    for (const AudioClip& c : whole.clips()) {
        const AudioClip* ready = bank.Ready(c.name);
        ASSERT_NE(ready, nullptr) << c.name;
        EXPECT_EQ(ready->samples, c.samples) << c.name;
    }
    EXPECT_EQ(bank.Ready("no_such_clip"), nullptr);
    EXPECT_EQ(bank.Length("no_such_clip"), 0.0f);
}

TEST(BackgroundClipBank, AClipIsEitherNotReadyOrWhole) {
    const auto recipes = Shipped();
    BackgroundClipBank bank(recipes, kRate);
    bank.Start();
    // Read while the workers write: a clip handed out is complete (the sanitizer build also
    // checks that nothing is read while it is written).
    while (!bank.done()) {
        for (const SoundRecipe& r : recipes) {
            if (const AudioClip* c = bank.Ready(r.name)) {
                ASSERT_EQ(c->samples.size(), static_cast<std::size_t>(std::ceil(r.length * kRate))) << r.name;
            }
        }
    }
}

TEST(BackgroundClipBank, ANameDefinedTwiceKeepsItsFirstRecipeAndGoingAwayMidWayIsSafe) {
    SoundRecipe a;
    a.name = "beep";
    a.length = 0.05f;
    a.layers.push_back({});
    SoundRecipe b = a;
    b.length = 0.2f;
    {
        BackgroundClipBank bank({a, b}, kRate);
        EXPECT_EQ(bank.size(), 1u);
        EXPECT_EQ(bank.Length("beep"), 0.05f);
    }
    // Destroyed while its workers render: they stop after the clip in hand.
    auto recipes = Shipped();
    for (int i = 0; i < 3; ++i) {
        BackgroundClipBank bank(recipes, kRate);
        bank.Start();
    }
}

}  // namespace
}  // namespace vd
