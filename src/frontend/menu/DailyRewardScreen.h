#pragma once
// The daily-reward pop-up, opened over the main menu when a reward is due: five day cells and a
// collect button, which hands out today's reward and closes the pop-up.

#include "frontend/menu/Screen.h"

namespace vd {

class DailyRewardScreen : public Screen {
public:
    void Show() override;
    void Hide() override;
    void Collect();
};

}  // namespace vd
