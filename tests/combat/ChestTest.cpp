/*
 * Strikes a chest through Hit and checks who is rewarded, which sounds play and how the health bar
 * behaves. The fixture registers the pickup templates, places one chest and runs a frame before
 * each test body. The second blow opens the chest and disables it at once, while its bar and then
 * the object itself disappear over the following frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FightFixture.h"
#include "combat/Chest.h"
#include "combat/ChestIndicator.h"
#include "content/PickupContent.h"
#include "core/Services.h"
#include "frontend/AudioManager.h"
#include "frontend/AudioSetup.h"
#include "platform/audio/RecordingAudio.h"

namespace vd {
namespace {

class Chests : public testing::FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        PickupContent::Load().RegisterTemplates();
        chestObject = Ref<GameObject>(Templates::Instantiate("Chest", {0.0f, 0.0f, 3.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
        chest = chestObject->GetComponent<Chest>();
        world.Frame(kFrame);
    }

    // This reference turns false once the object is destroyed, which the tests rely on. The plain
    // pointer below gives no such sign, so it must not be used after the chest has gone.
    Ref<GameObject> chestObject;
    Chest* chest = nullptr;
};

TEST_F(Chests, TwoBlowsOpenItAndTheSecondStrikerGetsTheReward) {
    Player* first = MakeFighter("first", {1.0f, 0.0f, 2.0f});
    Player* second = MakeFighter("second", {-1.0f, 0.0f, 2.0f});
    ASSERT_TRUE(chest->indicator);
    // Held separately so the bar's removal can be checked without going through the chest.
    Ref<GameObject> bar(&chest->indicator->gameObject());
    EXPECT_FLOAT_EQ(chest->indicator->health, 1.0f);

    chest->Hit(*first);
    EXPECT_EQ(chest->hits, 1);
    EXPECT_FLOAT_EQ(chest->indicator->health, 0.5f);
    EXPECT_EQ(first->Info->Chests, 0);

    const float xpBefore = second->Info->Xp;
    const std::int32_t levelBefore = second->Info->Level;
    chest->Hit(*second);
    EXPECT_EQ(second->Info->Coins, 40);
    EXPECT_EQ(second->Info->Chests, 1);
    // Gaining a level may leave Xp lower than before, so a rise in either value counts as the
    // reward.
    EXPECT_TRUE(second->Info->Xp > xpBefore || second->Info->Level > levelBefore);
    EXPECT_EQ(first->Info->Coins, 0);
    EXPECT_FALSE(chest->enabled);

    // A third blow while it opens does nothing.
    chest->Hit(*first);
    EXPECT_EQ(first->Info->Chests, 0);
    EXPECT_EQ(second->Info->Chests, 1);

    Run(0.5f);
    EXPECT_FALSE(bar) << "the bar goes at once";
    EXPECT_TRUE(chestObject) << "the chest stays for its opening";
    Run(0.6f);
    EXPECT_FALSE(chestObject);
}

TEST_F(Chests, ABlowSoundsAChestHitAndTheOpeningAChestOpenAtTheChest) {
    auto audio = RecordingAudio::FromAssets(true);
    Services::SetAudio(audio);
    AudioSetup::AddManagers(world);
    const AudioManager& bank = *AudioManager::Instance();
    Player* striker = MakeFighter("striker", {1.0f, 0.0f, 2.0f});
    chest->Hit(*striker);
    chest->Hit(*striker);
    ASSERT_EQ(audio->played().size(), 2u);
    // A ClipList can hold several clips, so the test asks whether the played one belongs to the
    // list instead of expecting a fixed name.
    const auto in = [](const ClipList& list, const std::string& clip) {
        return std::find(list.clips().begin(), list.clips().end(), clip) != list.clips().end();
    };
    EXPECT_TRUE(in(bank.chestHit, audio->played()[0].clip)) << audio->played()[0].clip;
    EXPECT_TRUE(in(bank.chestOpen, audio->played()[1].clip)) << audio->played()[1].clip;
    for (const auto& p : audio->played()) {
        EXPECT_EQ(*p.placement.position, chestObject->transform().position());
        EXPECT_GT(p.placement.gain, 0.0f);
    }

    AudioManager::isSoundsOn = false;
    // The first chest is already open and would ignore a blow, so silence has to be tested on a
    // new one.
    GameObject* other = Templates::Instantiate("Chest", {4.0f, 0.0f, 3.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.Frame(kFrame);
    other->GetComponent<Chest>()->Hit(*striker);
    AudioManager::isSoundsOn = true;
    EXPECT_EQ(audio->played().size(), 2u) << "no chest sound while sounds are off";
    // The audio service and the static sound switch outlive this test, so both are put back for
    // the tests that follow.
    Services::SetAudio(nullptr);
}

TEST_F(Chests, TheBarFloatsOverTheChestFacingTheCamera) {
    Run(0.1f);
    ASSERT_TRUE(chest->indicator);
    const Transform& bar = chest->indicator->transform();
    EXPECT_EQ(bar.position(), chest->target->transform().position());
    const glm::quat camera = Camera::main()->transform().rotation();
    // A quaternion and its negative describe the same rotation, so a dot product of -1 is as good
    // a match as 1.
    EXPECT_NEAR(std::abs(glm::dot(bar.rotation(), camera)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace vd
