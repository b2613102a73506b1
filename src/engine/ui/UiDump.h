#pragma once
// --dump-ui: one JSON object per visible element of the last layout, in drawing order:
//   {"path":"UiGallery/Canvas/Play","kind":"button","rect":[x,y,w,h],"text":"Play",
//    "fill":0.5,"interactable":true,"selected":false}
// rect is window pixels (y down), rounded to 0.1; text appears for elements with a text (or a
// child label, for buttons), fill for filled images and sliders (0..1), interactable for
// elements that take the focus.

#include <string>
#include <vector>

namespace vd {

class UiSystem;

class UiDump {
public:
    static std::vector<std::string> Lines(UiSystem& ui);
};

}  // namespace vd
