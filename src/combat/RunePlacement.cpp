/*
 * Runs one rune spot on a single countdown that goes on whether or not the last rune was taken.
 * Start finds the arena controller and creates the timer, Update refreshes the text and spawns at
 * zero, and LateUpdate places the timer once the frame's movement is done.
 */
#include "combat/RunePlacement.h"

#include "arena/ArenaController.h"
#include "combat/RuneIndicator.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace vd {

void RunePlacement::Start() {
    if (GameObject* manager = world().FindWithTag(kArenaManagerTag)) {
        arenaController = Ref<ArenaController>(manager->GetComponent<ArenaController>());
    }
    canvas = Ref<GameObject>(world().FindWithTag(kCanvasTag));
    Transform* holder = &transform();
    // Child 1 exists only with two or more children; otherwise the timer hangs on the canvas
    // itself, or on this object without a canvas.
    if (canvas) holder = canvas->transform().childCount() > kCanvasTimerChild ? canvas->transform().GetChild(kCanvasTimerChild)
                                                                           : &canvas->transform();
    if (!indicatorTemplate.empty()) {
        if (GameObject* timer = Templates::Instantiate(indicatorTemplate, holder)) {
            indicator = Ref<RuneIndicator>(timer->GetComponent<RuneIndicator>());
        }
    }
}

// Destruction is deferred, so a rune just taken can still be referenced; the pending check
// discounts it.
bool RunePlacement::HasRune() const { return rune && !rune->isDestroyPending(); }

void RunePlacement::Update() {
    generationTimeOut -= Time::deltaTime();
    if (RuneIndicator* timer = indicator.get()) {
        const bool visible = !HasRune();
        if (timer->gameObject().activeSelf() != visible) timer->gameObject().SetActive(visible);
        const int seconds = nearest(generationTimeOut);
        // The text is rebuilt only when the number changes. The empty test covers a first value of
        // 0, which equals the initial shownSeconds_.
        if (seconds != shownSeconds_ || timer->timer.empty()) {
            shownSeconds_ = seconds;
            timer->SetTimer(Format("{0}", seconds));
        }
    }
    if (generationTimeOut <= 0.0f) {
        // Restarts from the full interval, so a frame's overshoot is dropped: at -0.1 the next
        // rune is still 15 s away.
        generationTimeOut = kRespawnInterval;
        SpawnRune();
    }
}

void RunePlacement::LateUpdate() {
    if (RuneIndicator* timer = indicator.get()) {
        timer->transform().SetPosition(target ? target->transform().position() : transform().position());
    }
}

void RunePlacement::OnDestroy() {
    // The timer may be parented to the canvas, so it would not go with this object.
    if (indicator) world().Destroy(&indicator->gameObject());
}

void RunePlacement::SpawnRune() {
    if (rune) world().Destroy(rune.get());  // a rune nobody took is replaced
    rune.reset();
    const auto index = Random::Engine().Index(runeTemplates.size());
    // With no templates there is no index, and the spot stays empty.
    if (!index) return;
    const std::string& name = runeTemplates[*index];
    const glm::vec3 position = runePosition ? runePosition->transform().position() : transform().position();
    if (ArenaController* controller = arenaController.get()) {
        rune = Ref<GameObject>(controller->RuneAppear(name, position));
    } else {
        rune = Ref<GameObject>(Templates::Instantiate(name, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    }
}

}  // namespace vd
