/*
 * Turns raw stat numbers into the panels' text, rounding shares to whole numbers.
 */
#include "frontend/menu/StatText.h"

#include "core/Format.h"
#include "core/Numbers.h"
#include "progression/Localization.h"

namespace vd {

std::string StatText::Whole(int value) { return Format("{0}", value); }
std::string StatText::OneDecimal(float value) { return Format("{0:F1}", value); }
std::string StatText::TwoDecimals(float value) { return Format("{0:F2}", value); }
// Scaled before it is rounded: 0.256 becomes 25.6, shown as "26%".
std::string StatText::Percent(float fraction) { return Format("{0}%", nearest(fraction * 100.0f)); }
// Regeneration is a share of health: 0.02 with 150 health passes 3 to the translation.
std::string StatText::Regeneration(float regeneration, int health) {
    return Localization::Instance().Translate(kHpsKey, {nearest(regeneration * static_cast<float>(health))});
}

}  // namespace vd
