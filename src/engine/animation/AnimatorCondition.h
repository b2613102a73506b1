#pragma once
// One condition of a transition: a test of one parameter.
//   If / IfNot        bool or trigger is set / not set
//   Greater / Less    int or float compared with the threshold (strict)
//   Equals / NotEqual int (or float) equal / not equal to the threshold

#include "core/EnumHelper.h"

namespace vd {

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = 0;       // index into the controller's parameters
    float threshold = 0.0f;  // for the comparing modes
};

template <>
struct EnumTable<AnimatorConditionMode> {
    static constexpr EnumEntry<AnimatorConditionMode> entries[] = {
        {AnimatorConditionMode::If, "If", ""},         {AnimatorConditionMode::IfNot, "IfNot", ""},
        {AnimatorConditionMode::Greater, "Greater", ""}, {AnimatorConditionMode::Less, "Less", ""},
        {AnimatorConditionMode::Equals, "Equals", ""}, {AnimatorConditionMode::NotEqual, "NotEqual", ""}};
};

}  // namespace vd
