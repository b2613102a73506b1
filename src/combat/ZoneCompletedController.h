#pragma once
// The zone-completed window of the result screen: the zone just passed and the one it opens,
// in words and a picture. Its button closes it, and the result screen then pays out.
//
// The window is this component's object: shown and hidden through its active flag.

#include <array>
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class HudImage;
class UIText;

class ZoneCompletedController : public Component {
public:
    // The text key and picture shown for the zone just played and passed (counted from 0); the
    // text names it and the zone it opens.
    struct ZoneLook {
        const char* textKey;
        const char* sprite;
    };
    static constexpr std::array<ZoneLook, 4> kZoneLooks = {{
        {"l_shambles", "unlocked_shambles"},
        {"l_tundra", "unlocked_tundra"},
        {"l_desert", "unlocked_desert"},
        {"l_dungeon", "unlocked_dungeon"},
    }};

    Ref<HudImage> spritesHolder;          // the picture
    Ref<UIText> zone;                     // the text
    std::function<void()> finishAction;   // called when the window closes

    // Sets text and picture by the league's active zone (other zones leave them unchanged),
    // keeps `action` and shows the window.
    void Show(std::function<void()> action);
    // The window's button: calls the action once and hides the window.
    void Close();
    bool IsShown() const;
};

}  // namespace vd
