/*
 * Finds a sprite by the part of its asset name after the last slash and gives the image the full
 * asset name.
 */
#include "frontend/widgets/SpritesHolder.h"

#include "engine/GameObject.h"
#include "engine/ui/UiImage.h"

namespace vd {

std::string_view SpritesHolder::NameOf(std::string_view sprite) {
    const size_t slash = sprite.rfind('/');
    // The result is a view into the caller's text, valid only while that lives.
    return slash == std::string_view::npos ? sprite : sprite.substr(slash + 1);
}

void SpritesHolder::ApplySprite(std::string_view spriteName) {
    UiImage* image = GetComponent<UiImage>();
    if (!image) return;
    for (const std::string& s : sprites) {
        if (NameOf(s) == spriteName) {
            image->sprite = s;
            return;
        }
    }
}

}  // namespace vd
