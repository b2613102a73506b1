/*
 * Draws one carousel cell from its armory record, looked up by the name of the object it sits on.
 * UpdateInfo reads the record, stores the owned and unlocked flags, and sets the texts, picture
 * and price from them; SetOpen then tints the picture by the stored owned flag. The flags stay as
 * they were until UpdateInfo runs again, so it must be called after a purchase or a change of
 * rank.
 */
#include "frontend/menu/CellItem.h"

#include "core/Format.h"
#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiImage.h"
#include "frontend/menu/DailyRewardCell.h"
#include "frontend/menu/MenuText.h"
#include "progression/ArmoryManager.h"
#include "progression/Localization.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

constexpr glm::vec4 kOwned{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kNotOwned{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f};

struct Looked {
    bool found = false;
    bool opened = false;
    std::int32_t rank = 0;
    std::int32_t price = 0;
    ItemSource source = ItemSource::Rank;
    Quality quality = Quality::Common;
};

// Character and weapon records are copied into one shape, so the rest of the code needs no case
// per type. A null record gives found = false.
template <typename Record>
Looked From(const Record* r) {
    if (!r) return {};
    return {true, r->isOpened, r->rank, r->price, r->source, r->quality};
}

}  // namespace

void CellItem::UpdateInfo() {
    const ArmoryManager& armory = ArmoryManager::Instance();
    const std::string& name = gameObject().name;
    const Looked r = type == Type::Character ? From(armory.GetCharacterData(name)) : From(armory.GetWeaponData(name));
    // With no record of that name the cell keeps its earlier look and flags.
    if (!r.found) return;
    isOpened_ = r.opened;
    isUnlocked_ = ArmoryManager::IsUnlocked(r.rank, RankManager::Instance().Rank());
    if (UIText* q = qualityText.get()) {
        q->gameObject().SetActive(isUnlocked_);
        MenuText::Set(q, Localization::Instance().Translate(DailyRewardCell::QualityKey(r.quality)));
    }
    if (UiImage* image = itemImage.get()) image->sprite = isUnlocked_ ? defaultSprite : lockedSprite;
    MenuText::Set(priceText.get(), Format("{0}", r.price));
    // The price needs all three: not owned, rank reached, and sold for coins. A daily-reward item
    // therefore shows none even when unlocked.
    if (GameObject* price = priceBlock.get()) price->SetActive(!isOpened_ && isUnlocked_ && r.source == ItemSource::Rank);
    SetOpen();
}

void CellItem::SetSelected(bool selected) {
    if (GameObject* frame = selection.get()) frame->SetActive(selected);
    transform().SetLocalScale(selected ? glm::vec3(1.0f) : glm::vec3(kUnselectedScale, kUnselectedScale, 1.0f));
}

void CellItem::SetOpen() {
    if (UiImage* image = itemImage.get()) image->color = isOpened_ ? kOwned : kNotOwned;
}

}  // namespace vd
