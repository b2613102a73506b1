/*
 * Switches the details object on when the pointer enters and off when it leaves, if one is set.
 */
#include "frontend/widgets/DetailsController.h"

#include "engine/GameObject.h"

namespace vd {

void DetailsController::OnPointerEnter(UiPointerData&) {
    if (GameObject* d = details.get()) d->SetActive(true);
}

void DetailsController::OnPointerExit(UiPointerData&) {
    if (GameObject* d = details.get()) d->SetActive(false);
}

}  // namespace vd
