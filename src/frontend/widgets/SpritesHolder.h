#pragma once
// Shows, in the image on the same object, the sprite of its list with a given name. A sprite's
// name is the last part of its asset name ("weapons/Axe" is "Axe").

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace vd {

class SpritesHolder : public Component {
public:
    std::vector<std::string> sprites;  // sprite asset names

    // The first sprite named `spriteName` goes into the image; without one the image keeps its sprite.
    void ApplySprite(std::string_view spriteName);
    static std::string_view NameOf(std::string_view sprite);
};

}  // namespace vd
