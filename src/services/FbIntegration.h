#pragma once
// Initialises the social-network service with the game, with no callbacks; nothing else in the
// game calls it. It sits in the first scene and survives scene changes; a later copy removes
// itself.

#include "engine/SurvivingComponent.h"

namespace vd {

class FbIntegration : public SurvivingComponent<FbIntegration> {
public:
    void Awake() override;
};

}  // namespace vd
