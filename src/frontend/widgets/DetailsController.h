#pragma once
// Shows a details panel while the pointer is over this element.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/UiEventHandler.h"

namespace vd {

class DetailsController : public Component, public UiEventHandler {
public:
    Ref<GameObject> details;

    UiEventMask UiEvents() const override { return UiEvent::PointerEnter | UiEvent::PointerExit; }
    void OnPointerEnter(UiPointerData& e) override;
    void OnPointerExit(UiPointerData& e) override;
};

}  // namespace vd
