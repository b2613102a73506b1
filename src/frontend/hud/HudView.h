#pragma once
// The drawn HUD's link to the match flow: a list of small bindings, each copying one value the
// flow keeps (a text, a fill, a shown flag, a card) onto the element that draws it. They run in
// LateUpdate, after the flow has set this frame's values, so the screen never lags a frame and
// no rule of the match lives here: the bindings only copy.

#include <functional>
#include <vector>

#include "engine/Component.h"

namespace vd {

class HudView : public Component {
public:
    using Binding = std::function<void()>;

    void Bind(Binding binding) { bindings_.push_back(std::move(binding)); }
    void LateUpdate() override;

private:
    std::vector<Binding> bindings_;
};

}  // namespace vd
