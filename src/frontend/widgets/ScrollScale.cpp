/*
 * Scales the pages of the scroll view's content once at start, so pages added later keep their own
 * scale.
 */
#include "frontend/widgets/ScrollScale.h"

#include "engine/GameObject.h"
#include "engine/ui/UiScrollView.h"

namespace vd {

void ScrollScale::Start() {
    const UiScrollView* scroll = GetComponent<UiScrollView>();
    const RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (!content) return;
    for (Transform* page : content->gameObject().transform().children()) page->SetLocalScale(glm::vec3(kPageScale));
}

}  // namespace vd
