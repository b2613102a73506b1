#pragma once
// The save tests' fixture is the game fixture: a fresh save, recorded analytics, a versioned
// app, a hand-set clock, English, seeded random sources and no manager alive.

#include "support/GameFixture.h"

namespace vd::testing_support {

class SaveFixture : public GameFixture {};

}  // namespace vd::testing_support
