#pragma once
// One floating number over a fighter, as values: its text, colour, scale and where it is in
// its flight. It rises for its whole life, grows until `disappear` runs out, then fades and
// shrinks until its alpha falls below 0. Drawing reads these values.

#include <string>

#include <glm/glm.hpp>

namespace vd {

class FloatingCombatText {
public:
    static constexpr float kDisappear = 0.5f;          // seconds of growth before fading
    static constexpr float kSpeed = 2.0f;              // world units per second of rise; rate of growth
    static constexpr float kCriticalFactor = 1.5f;     // size and growth time of a critical number
    static constexpr const char* kCriticalMark = "!";  // after a critical value
    static constexpr const char* kHealMark = "+";      // before a heal value
    static constexpr glm::vec4 kSelfDamageColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kHealColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kSelfMissColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kMissColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

    enum class Kind { Damage, Heal, Miss };

    Kind kind = Kind::Damage;
    int value = 0;                  // the damage or heal shown (0 for a miss)
    bool isCritical = false;        // shown with "!" and 1.5 x larger
    bool isSelfDamage = false;      // the player's own fighter is the target
    std::string text;               // what is shown
    glm::vec4 color{1.0f};          // RGBA 0..1; alpha falls while fading
    float fontScale = 1.0f;         // relative to the template's font size
    glm::vec3 position{0.0f};       // world position
    glm::vec3 scale{1.0f};          // current scale
    glm::vec3 scaleModifier{1.0f};  // scale when created; the growth step per second of `speed`
    float disappear = kDisappear;   // seconds until fading starts
    float speed = kSpeed;           // world units per second
    bool alive = false;             // in flight

    // Starts a number at `at` with the template's colour and scale.
    void Begin(const glm::vec3& at, const glm::vec4& templateColor, const glm::vec3& templateScale);
    void SetDamage(int damage, bool critical, bool selfDamage);
    void SetHeal(int heal);
    // `missText` is the localised word, shown in upper case.
    void SetMiss(bool selfDamage, const std::string& missText);
    // One frame of flight; clears `alive` once the alpha is below 0.
    void Advance(float dt);

private:
    template <typename... Args>
    void SetText(const char* format, Args... args);
};

}  // namespace vd
