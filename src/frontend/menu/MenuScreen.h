#pragma once
// The main menu: the showcase fighter on its pedestal in the saved character and weapon, the
// editable nick (a "Player#NNNN" one is made when none is saved), the rank with its bar, the
// coins, the badge of quests ready to collect, the fold-out stat list of the equipped pair and
// the one-time reward for following the maker's page.

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "frontend/menu/Screen.h"

namespace vd {

class Character;
class GameObject;
class FoldAnimation;
class StatList;
class UIText;
class UiImage;
class UiTextInput;

class MenuScreen : public Screen {
public:
    static constexpr const char* OpenStatList = "StatListShow";
    static constexpr const char* CloseStatList = "StatListHide";
    static constexpr const char* kNickFormat = "Player#{0}";
    static constexpr int kNickNumberMin = 100;   // first generated number
    static constexpr int kNickNumberMax = 9998;  // last generated number
    static constexpr const char* kRankKey = "rank";
    static constexpr const char* kFollowCategory = "marketing";
    static constexpr const char* kFollowItemId = "insta_follow";

    Ref<UiTextInput> nickInput;
    Ref<StatList> statList;
    Ref<UIText> rank;
    Ref<UIText> rankProgress;
    Ref<UiImage> rankLine;
    Ref<UIText> coinsValue;
    Ref<GameObject> questIndicator;
    Ref<UIText> questIndicatorValue;
    Ref<Character> character;
    Ref<GameObject> stage;
    Ref<GameObject> instaBtn;
    bool isStatsOpened = false;
    std::string statListState;  // the fold state last played on the stat list

    void Show() override;
    void Hide() override;
    void Update() override { UpdateUI(); }
    void UpdateUI();

    // The stat list's fold button; `fold` is the list that folds out (its animator plays
    // "StatListShow" or "StatListHide").
    void StatsPressed(FoldAnimation* fold);
    void OnNickChanged();
    void InstaFollow(std::int32_t value);

    // The saved nick, made and saved first when none is saved.
    static std::string EnsureNick();
};

}  // namespace vd
