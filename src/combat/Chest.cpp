/*
 * Runs an arena chest from its first blow to its removal. Start hangs a bar on the tagged canvas,
 * LateUpdate keeps that bar over the chest, and Hit counts `hits` down, the last blow paying the
 * player and starting the delayed removal. The bar is a separate object, so both the opening and
 * OnDestroy have to remove it.
 */
#include "combat/Chest.h"

#include "arena/Player.h"
#include "combat/ChestIndicator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "frontend/AudioManager.h"

namespace vd {

void Chest::Start() {
    cam = Ref<Camera>(Camera::main());
    if (!animator) animator = Ref<Animator>(gameObject().GetComponentInChildren<Animator>());
    canvas = Ref<GameObject>(world().FindWithTag(kCanvasTag));
    Transform* holder = &transform();
    // Without the tagged canvas the bar hangs on the chest itself; a canvas with no children holds
    // it directly.
    if (canvas) holder = canvas->transform().childCount() > kCanvasBarChild ? canvas->transform().GetChild(kCanvasBarChild)
                                                                         : &canvas->transform();
    if (!barTemplate.empty()) {
        if (GameObject* bar = Templates::Instantiate(barTemplate, holder)) {
            indicator = Ref<ChestIndicator>(bar->GetComponent<ChestIndicator>());
            // Both sides are cast because integer division would turn 1 / 2 into 0 instead of 0.5.
            if (indicator) indicator->health = static_cast<float>(hits) / static_cast<float>(MaxHits);
        }
    }
}

void Chest::LateUpdate() {
    ChestIndicator* bar = indicator.get();
    if (!bar) return;
    bar->transform().SetPosition(target ? target->transform().position() : transform().position());
    if (!cam) cam = Ref<Camera>(Camera::main());
    if (const Camera* c = cam.get()) bar->transform().SetRotation(c->transform().rotation());
}

void Chest::OnDestroy() {
    if (indicator) world().Destroy(&indicator->gameObject());
}

void Chest::Hit(Player& player) {
    if (hits <= 0) return;
    const std::int32_t before = hits--;
    // With MaxHits at 2, the first blow takes `hits` from 2 to 1 and sets the bar to 0.5, and the
    // second takes it to 0 and opens the chest. A larger MaxHits would add middle blows that match
    // neither branch.
    if (before == MaxHits) {
        if (animator) animator->SetTrigger(HitChest);
        if (AudioManager* audio = AudioManager::Instance()) PlaySource(audio->ChestHit());
        if (indicator) indicator->health = static_cast<float>(hits) / static_cast<float>(MaxHits);
    } else if (before == 1) {
        if (animator) animator->SetTrigger(OpenChest);
        if (AudioManager* audio = AudioManager::Instance()) PlaySource(audio->ChestOpen());
        player.PickUpChest();
        enabled = false;
        if (indicator) world().Destroy(&indicator->gameObject());
        // Dropping the reference keeps OnDestroy from destroying the same bar again.
        indicator.reset();
        StartSequence(DestroyLater());
    }
}

void Chest::PlaySource(const std::string& clip) {
    const AudioManager* audio = AudioManager::Instance();
    if (!AudioManager::isSoundsOn || !audio || clip.empty()) return;
    audio->chestSource.PlayAt(clip, transform().position());
}

Sequence Chest::DestroyLater() {
    co_await Wait(kDestroyDelay);
    world().Destroy(&gameObject());
}

}  // namespace vd
