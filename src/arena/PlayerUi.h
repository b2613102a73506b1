#pragma once
// The fighter's bars and floating numbers as values: the health bar's fill, the name plate's
// text and colour, the current-health label, and the floating damage, heal and miss numbers
// over the fighter. Drawing reads these values; the fighter calls the Display operations.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "arena/FloatingCombatText.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class GameObject;
class PlayerInfo;

class PlayerUi : public Component {
public:
    static constexpr size_t kMaxNumbers = 12;         // floating numbers in flight at once; the oldest gives way
    static constexpr const char* kMissKey = "miss";   // localisation key of the evasion word

    Ref<GameObject> target;                 // the anchor point above the fighter; without one, the
                                            // fighter data's uiAnchorHeight above the feet
    glm::vec4 numberColor{1.0f, 1.0f, 1.0f, 1.0f};  // template colour of numbers not over the player (content)
    glm::vec3 numberScale{1.0f};            // template scale of a floating number (content)

    // Indicator values.
    bool shown = false;                     // both indicators shown
    float healthFill = 1.0f;                // health bar fill, 0..1
    std::string nick;                       // name plate text (empty without a nick)
    glm::vec4 nickColor{1.0f};              // name plate colour: the fighter's colour
    std::string currentHealth;              // current-health label, "{0}" of the current health
    glm::vec3 anchor{0.0f};                 // world position both indicators follow (kept while the world is viewed)

    // The record shown; empty before Setup.
    const std::shared_ptr<const PlayerInfo>& info() const { return info_; }
    // The numbers slots; only those with `alive` set are in flight.
    const std::array<FloatingCombatText, kMaxNumbers>& numbers() const { return numbers_; }
    int NumbersInFlight() const;
    // The most recent number started (none before the first).
    const FloatingCombatText* LastNumber() const;

    // Shows the name plate and bars for `info`.
    void Setup(std::shared_ptr<const PlayerInfo> info);
    void DisplayDamage(std::int32_t value, bool isCritical, bool isSelfDamage);
    void DisplayHeal(std::int32_t value);
    void DisplayMiss(bool isSelfDamage);
    // Hides both indicators (at death); numbers in flight finish.
    void Hide();

    void LateUpdate() override;

private:
    FloatingCombatText& NextNumber();
    glm::vec3 AnchorPosition() const;
    void RefreshIndicators();

    std::shared_ptr<const PlayerInfo> info_;
    std::array<FloatingCombatText, kMaxNumbers> numbers_{};
    size_t next_ = 0;                 // slot the next number takes
    const FloatingCombatText* last_ = nullptr;
    float shownHealth_ = -1.0f;       // current health the label was formatted for
};

}  // namespace vd
