/*
 * Checks a text against a fixed length and one of three character sets, and puts the set into
 * words for messages.
 */
#include "platform/providers/KeyShape.h"

namespace vd {
namespace {

// Plain ASCII ranges keep the result independent of the locale, unlike isalnum.
bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

bool KeyShape::Matches(std::string_view key) const {
    // With the length settled first, an empty key passes the loop below only if length_ is 0.
    if (key.size() != length_) return false;
    for (const char c : key) {
        // Starts false so that a characters_ value outside the enum rejects the key.
        bool ok = false;
        switch (characters_) {
            case Characters::LettersDigits: ok = IsLetterOrDigit(c); break;
            case Characters::LettersDigitsDashUnderscore: ok = IsLetterOrDigit(c) || c == '-' || c == '_'; break;
            case Characters::LowerHexDigits: ok = IsLowerHex(c); break;
        }
        if (!ok) return false;
    }
    return true;
}

std::string_view KeyShape::Description() const {
    switch (characters_) {
        case Characters::LettersDigits: return "letters and digits";
        case Characters::LettersDigitsDashUnderscore: return "letters, digits, '-' or '_'";
        case Characters::LowerHexDigits: return "lower-case hexadecimal digits";
    }
    return "";
}

}  // namespace vd
