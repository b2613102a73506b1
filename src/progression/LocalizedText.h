#pragma once
// A fixed label in a scene: when its text element first starts, it takes the font of the
// active language and, unless its key is blank, the translated text with its tokens.
// It translates once; later changes of its tokens are not picked up.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace vd {

class LocalizedText : public Component {
public:
    std::string key;                  // text key; blank keeps the scene's text
    std::vector<std::string> tokens;  // arguments for the key's placeholders {0}, {1}...

    void Start() override;
};

}  // namespace vd
