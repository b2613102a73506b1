#pragma once
// The league-completed window of the result screen: which league was passed, in words and a
// picture. Its button closes it, and the result screen then pays out.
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

class LeagueCompletedController : public Component {
public:
    // The notice key and picture shown by the league's active league, which by then already
    // counts the league just passed (1: the first one; 3: the last, which completes the
    // campaign).
    struct LeagueLook {
        std::int32_t activeLeague;
        const char* noticeKey;
        const char* sprite;
    };
    static constexpr std::array<LeagueLook, 3> kLeagueLooks = {{
        {1, "bronze_league_passed", "league_bronze"},
        {2, "silver_league_passed", "league_silver"},
        {3, "gold_league_passed", "league_gold"},
    }};

    Ref<HudImage> spritesHolder;          // the picture
    Ref<UIText> notice;                   // the text
    std::function<void()> finishAction;   // called when the window closes

    // Sets text and picture by the league's active league (other values leave them
    // unchanged), keeps `action` and shows the window.
    void Show(std::function<void()> action);
    // The window's button: calls the action once and hides the window.
    void Close();
    bool IsShown() const;
};

}  // namespace vd
