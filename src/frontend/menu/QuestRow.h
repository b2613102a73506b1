/*
 * Holds the widgets of a quest row together with the quest it shows, which Display stores and
 * CollectReward uses.
 */
#pragma once
// One active quest on the quest screen: its task, progress, reward and collect button.

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/Quest.h"

#include <string>

namespace vd {

class GameObject;
class UIText;
class UiButton;
class UiImage;

class QuestRow : public Component {
public:
    // The parts are 8-bit values scaled to 0..1, here about 0.33, 0.82 and 0.07.
    static constexpr glm::vec4 kDoneColor{83.0f / 255.0f, 208.0f / 255.0f, 17.0f / 255.0f, 1.0f};
    static constexpr glm::vec4 kOpenColor{0.5f, 0.5f, 0.5f, 1.0f};

    Ref<UIText> task;
    Ref<UIText> progress;
    Ref<UIText> rewardValue;
    Ref<UIText> collectText;
    Ref<GameObject> notCompleted;
    Ref<UiButton> collectBtn;
    Ref<UiImage> coinImg;
    std::string colorCoin = "icons/coin";
    std::string greyscaleCoin = "icons/coin";
    Ref<GameObject> completeImg;
    // A copy, so progress made in the manager appears only after the next Display.
    Quest currentQuest;

    void Display(const Quest& quest);
    void CollectReward();
};

}  // namespace vd
