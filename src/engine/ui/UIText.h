#pragma once
// A text element: what a label shows and how. The renderer draws it; game code sets it.

#include <string>

#include <glm/vec4.hpp>

#include "engine/Component.h"

namespace vd {

class UIText : public Component {
public:
    static constexpr const char* kDefaultFont = "Fonts/DEF";
    static constexpr float kDefaultFontSize = 24.0f;  // pixels at the reference resolution

    std::string text;                 // UTF-8
    std::string font = kDefaultFont;  // font resource name ("Fonts/DEF", "Fonts/TH", "Fonts/CJK")
    std::string fontFile;             // the file that resource resolved to; empty: the renderer's default
    glm::vec4 color{1.0f};            // RGBA, each 0..1
    float fontSize = kDefaultFontSize;  // pixels at the reference resolution, > 0
};

}  // namespace vd
