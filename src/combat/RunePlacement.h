#pragma once
// The spawner of one rune spot: the first rune appears a few seconds after the spot starts,
// later ones every 15 s after the previous one (counted from the spawn, not the pickup); a
// rune nobody took is replaced. A floating timer counts down while no rune is present.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class ArenaController;
class GameObject;
class RuneIndicator;

class RunePlacement : public Component {
public:
    static constexpr float kFirstRuneDelay = 5.0f;      // seconds from start to the first rune
    static constexpr float kRespawnInterval = 15.0f;    // seconds from one rune to the next
    static constexpr int kCanvasTimerChild = 1;         // child of the world-space canvas holding rune timers
    static constexpr const char* kCanvasTag = "WorldSpaceCanvas";
    static constexpr const char* kArenaManagerTag = "ArenaManager";

    Ref<GameObject> runePosition;          // where runes appear (this object when unset)
    std::vector<std::string> runeTemplates;  // rune template names drawn from uniformly
    std::string indicatorTemplate;         // template of the floating timer
    Ref<GameObject> target;                // the point the timer floats at (this object when unset)
    Ref<ArenaController> arenaController;  // found when the spawner starts
    Ref<GameObject> rune;                  // the rune now present, if any
    float generationTimeOut = kFirstRuneDelay;  // seconds until the next rune
    Ref<GameObject> canvas;                // the world-space canvas
    Ref<RuneIndicator> indicator;          // the floating timer

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // A rune is present (one taken this frame no longer counts).
    bool HasRune() const;

private:
    void SpawnRune();

    int shownSeconds_ = 0;  // the whole seconds the timer text shows
};

}  // namespace vd
