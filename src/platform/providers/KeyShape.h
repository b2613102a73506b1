#pragma once
// The shape of an account key or unit id the local providers check before they pretend to
// use it: an exact length and an allowed set of characters. The key itself is never logged.

#include <cstddef>
#include <string_view>

namespace vd {

class KeyShape {
public:
    enum class Characters {
        LettersDigits,               // A-Z, a-z, 0-9
        LettersDigitsDashUnderscore, // the above, "-" and "_"
        LowerHexDigits,              // 0-9, a-f
    };

    constexpr KeyShape(std::size_t length, Characters characters) : length_(length), characters_(characters) {}

    bool Matches(std::string_view key) const;
    // The allowed characters in words ("letters and digits"), for log lines.
    std::string_view Description() const;

    std::size_t length() const { return length_; }

private:
    std::size_t length_;  // characters, > 0
    Characters characters_;
};

}  // namespace vd
