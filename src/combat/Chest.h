#pragma once
// A chest standing in the arena. It opens with the second melee blow that reaches it, from
// any fighters; the fighter landing that blow gets the reward. A floating bar over it shows
// what is left and always faces the camera.

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class Animator;
class Camera;
class ChestIndicator;
class GameObject;
class Player;

class Chest : public Component {
public:
    static constexpr std::int32_t MaxHits = 2;          // blows that open a chest
    static constexpr const char* HitChest = "Hit";      // animation trigger of a blow
    static constexpr const char* OpenChest = "Open";    // animation trigger of the opening
    static constexpr float kDestroyDelay = 1.0f;        // seconds from opening to removal
    static constexpr int kCanvasBarChild = 0;           // child of the world-space canvas holding chest bars
    static constexpr const char* kCanvasTag = "WorldSpaceCanvas";

    std::int32_t hits = MaxHits;     // blows still needed, 0..MaxHits
    std::string barTemplate;         // template of the floating bar
    Ref<GameObject> target;          // the point the bar floats at (this object when unset)
    Ref<Camera> cam;                 // the main camera
    Ref<GameObject> canvas;          // the world-space canvas
    Ref<ChestIndicator> indicator;   // the floating bar
    Ref<Animator> animator;          // the chest's animation state machine

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // A melee blow of `player` reached the chest.
    void Hit(Player& player);
    // Plays a chest sound at the chest (only while sounds are switched on): the audio manager's
    // chest source template places it.
    void PlaySource(const std::string& clip);

private:
    Sequence DestroyLater();
};

}  // namespace vd
