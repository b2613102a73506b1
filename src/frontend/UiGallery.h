#pragma once
// "UiGallery": a screen that shows every UI element and widget at once, with its texts in the
// active language, for screenshots in each language and for scripted-input checks. Every
// interactive element is reachable by pointer, keys and gamepad.
//
// Paths (for --input's tap and --dump-ui): UiGallery/Safe/Left/Play, .../Left/Locked,
// .../Left/Volume, .../Left/Name, UiGallery/Safe/Middle/Carousel (pages Page0..Page4),
// .../Middle/Tabs/Tab0..Tab3, UiGallery/Safe/Right/List/Content/Row0..Row11,
// UiGallery/Safe/Stick, UiGallery/Safe/Showcase, UiGallery/Safe/Right/Info.

#include <string>

namespace vd {

class World;

class UiGallery {
public:
    static constexpr const char* kName = "UiGallery";

    // Registers the scene with SceneManager (safe to call more than once).
    static void Register();
    // Builds the scene's objects into `world`.
    static void Build(World& world);
};

}  // namespace vd
