#pragma once
// Composite formatting with numbered placeholders: "{0}", "{1}", "{0:G}" (enumeration member
// name), "{0:D}" (integer value), "{0:F1}"/"{0:F2}" (fixed decimals). "{{" and "}}" are literal
// braces. A placeholder whose argument is missing is left as written.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/EnumHelper.h"

namespace vd {

class FormatArg {
public:
    enum class Kind { Integer, Real, Text, Enum, Boolean };

    FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    FormatArg(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(bool v) : kind_(Kind::Boolean), integer_(v ? 1 : 0) {}
    FormatArg(float v) : kind_(Kind::Real), real_(v), isSingle_(true) {}
    FormatArg(double v) : kind_(Kind::Real), real_(v) {}
    template <typename I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
    FormatArg(I v) : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(v)) {}
    template <NamedEnum E>
    FormatArg(E v)
        : kind_(Kind::Enum), integer_(static_cast<std::int64_t>(v)), text_(EnumHelper::GetName(v)) {}

    // The argument as text for the given format specifier ("" for none).
    std::string ToString(std::string_view spec) const;

private:
    Kind kind_;
    std::int64_t integer_ = 0;
    double real_ = 0.0;
    bool isSingle_ = false;
    std::string text_;
};

std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args);

template <typename... Args>
std::string Format(std::string_view format, Args&&... args) {
    return FormatArgs(format, std::vector<FormatArg>{FormatArg(std::forward<Args>(args))...});
}

// Shortest text that reads back as the same single-precision value ("5", "1.5", "0.1").
std::string FloatToString(float value);

}  // namespace vd
