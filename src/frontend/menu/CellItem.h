#pragma once
// One cell of the character or weapon carousel, named exactly as its item record: the item's
// picture (a lock while the rank is too low), its quality, its price while it can be bought,
// a selection frame, and grey while the player does not own it.

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class GameObject;
class UIText;
class UiImage;

class CellItem : public Component {
public:
    enum class Type : std::int32_t { Weapon = 0, Character = 1 };
    static constexpr float kUnselectedScale = 0.9f;

    std::int32_t index = 0;  // the cell's page in the carousel
    Type type = Type::Character;
    Ref<UiImage> itemImage;
    Ref<GameObject> selection;
    Ref<UIText> qualityText;
    std::string defaultSprite;
    std::string lockedSprite = "icons/lock";
    Ref<GameObject> priceBlock;
    Ref<UIText> priceText;

    void Start() override { UpdateInfo(); }
    void UpdateInfo();
    void SetSelected(bool selected);
    void SetOpen();

    std::int32_t Index() const { return index; }
    bool IsUnlocked() const { return isUnlocked_; }
    bool IsOpened() const { return isOpened_; }

private:
    bool isUnlocked_ = false;
    bool isOpened_ = false;
};

}  // namespace vd
