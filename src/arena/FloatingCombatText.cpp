/*
 * Holds one number's flight as plain state. Begin resets every field, one of the Set methods then
 * fills in the text and look, and Advance moves it on each frame until alive turns false. Begin
 * has to come first, since it would wipe what a Set method wrote.
 */
#include "arena/FloatingCombatText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace vd {

namespace {
constexpr size_t kTextCapacity = 32;  // characters a number's text holds (an int and a mark fit)
}

template <typename... Args>
void FloatingCombatText::SetText(const char* format, Args... args) {
    // snprintf cuts longer text to 31 characters and a terminator instead of overrunning the
    // buffer.
    char buffer[kTextCapacity];
    std::snprintf(buffer, sizeof buffer, format, args...);
    text.assign(buffer);
}

void FloatingCombatText::Begin(const glm::vec3& at, const glm::vec4& templateColor, const glm::vec3& templateScale) {
    kind = Kind::Damage;
    value = 0;
    isCritical = false;
    isSelfDamage = false;
    text.clear();
    color = templateColor;
    fontScale = 1.0f;
    position = at;
    scale = templateScale;
    scaleModifier = templateScale;
    disappear = kDisappear;
    speed = kSpeed;
    alive = true;
}

void FloatingCombatText::SetDamage(int damage, bool critical, bool selfDamage) {
    kind = Kind::Damage;
    value = damage;
    isCritical = critical;
    isSelfDamage = selfDamage;
    if (selfDamage) color = kSelfDamageColor;
    SetText("%d%s", damage, critical ? kCriticalMark : "");
    if (critical) {
        // These multiply the values left by Begin, so growth lasts 0.75 s instead of 0.5 s; a
        // second critical call without Begin would compound them.
        fontScale *= kCriticalFactor;
        disappear *= kCriticalFactor;
    }
}

void FloatingCombatText::SetHeal(int heal) {
    kind = Kind::Heal;
    value = heal;
    color = kHealColor;
    SetText("%s%d", kHealMark, heal);
}

void FloatingCombatText::SetMiss(bool selfDamage, const std::string& missText) {
    kind = Kind::Miss;
    value = 0;
    isSelfDamage = selfDamage;
    color = selfDamage ? kSelfMissColor : kMissColor;
    text = missText;
    // The unsigned char parameter matters: toupper is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

void FloatingCombatText::Advance(float dt) {
    if (!alive) return;
    position.y += speed * dt;
    disappear -= dt;
    // From a template scale of 1, growth adds 2 per second and reaches about 2 after 0.5 s.
    // Shrinking at the same rate then takes about one second, as long as the fade from alpha 1.
    const glm::vec3 step = scaleModifier * speed * dt;
    if (disappear > 0.0f) {
        scale += step;
    } else {
        color.a -= dt;
        // Clamped at zero because a negative scale would mirror the text.
        scale = glm::max(scale - step, glm::vec3(0.0f));
    }
    if (color.a < 0.0f) alive = false;
}

}  // namespace vd
