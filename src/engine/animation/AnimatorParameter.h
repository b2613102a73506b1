#pragma once
// A named parameter of a state machine and its default value.

#include <string>

#include "core/EnumHelper.h"

namespace vd {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;  // AnimatorController::StringToHash(name)
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // bools only; triggers always start cleared
};

template <>
struct EnumTable<AnimatorParameterType> {
    static constexpr EnumEntry<AnimatorParameterType> entries[] = {{AnimatorParameterType::Float, "Float", ""},
                                                                   {AnimatorParameterType::Int, "Int", ""},
                                                                   {AnimatorParameterType::Bool, "Bool", ""},
                                                                   {AnimatorParameterType::Trigger, "Trigger", ""}};
};

}  // namespace vd
