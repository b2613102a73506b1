/*
 * Turns typed arguments into text and puts them into numbered placeholders. FormatArgs walks the
 * format once and hands the part after the colon to ToString, which picks the form from the
 * argument's kind. Nothing here reports an error: a malformed placeholder is copied as written,
 * and a specifier that does not suit the kind falls back to the plain form.
 */
#include "core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vd {
namespace {

// Rounding can also produce a negative zero: -0.04 with one decimal prints "-0.0" and loses its
// sign, while -0.06 prints "-0.1" and keeps it.
std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s(buf);
    // "-0.0" prints as "0.0": negative zero has no sign in the game's texts.
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// Reads the number after the specifier's letter: "F1" gives 1, while "F" and "F1x" give the
// fallback.
int ParseDecimals(std::string_view spec, int fallback) {
    if (spec.size() < 2) return fallback;
    int n = 0;
    auto [p, ec] = std::from_chars(spec.data() + 1, spec.data() + spec.size(), n);
    if (ec != std::errc() || p != spec.data() + spec.size()) return fallback;
    return n;
}

}  // namespace

std::string FloatToString(float value) {
    // NaN and the infinities are handled first because to_chars would write them as "nan" and
    // "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    return std::string(buf, p);
}

std::string FormatArg::ToString(std::string_view spec) const {
    // Clearing bit 0x20 turns 'f' into 'F', so "{0:f1}" works like "{0:F1}". Without a specifier
    // the '\0' matches none of the letters below.
    const char f = spec.empty() ? '\0' : static_cast<char>(spec[0] & ~0x20);  // upper case
    switch (kind_) {
        case Kind::Text:
            return text_;
        case Kind::Boolean:
            return integer_ ? "True" : "False";
        case Kind::Enum:
            // The constructor already stored the member name in text_, so "G", no specifier and
            // unknown ones all print the name.
            if (f == 'D') return std::to_string(integer_);
            return text_;
        case Kind::Integer:
            if (f == 'F') return Fixed(static_cast<double>(integer_), ParseDecimals(spec, 2));
            if (f == 'D' && spec.size() > 1) {
                const int width = ParseDecimals(spec, 0);
                // The width counts digits without the sign, so -7 with "D3" becomes "-007".
                std::string digits = std::to_string(integer_ < 0 ? -integer_ : integer_);
                if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
                return integer_ < 0 ? "-" + digits : digits;
            }
            return std::to_string(integer_);
        case Kind::Real:
            if (f == 'F') return Fixed(real_, ParseDecimals(spec, 2));
            // The value is a fraction: 0.256 with "P1" gives "25.6 %".
            if (f == 'P') return Fixed(real_ * 100.0, ParseDecimals(spec, 2)) + " %";
            // A float was widened to double when stored. Narrowing it back loses nothing and
            // prints 0.1f as "0.1" instead of "0.10000000149011612".
            if (isSingle_) return FloatToString(static_cast<float>(real_));
            {
                char buf[64];
                auto [p, ec] = std::to_chars(buf, buf + sizeof buf, real_);
                (void)ec;
                return std::string(buf, p);
            }
    }
    return {};
}

std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '{') {
            // Tested before the search for a closing brace, or "{{" would be read as the start of
            // a placeholder.
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            const size_t close = format.find('}', i);
            if (close == std::string_view::npos) {
                // Without a closing brace the rest of the format is copied as it stands.
                out.append(format.substr(i));
                break;
            }
            const std::string_view body = format.substr(i + 1, close - i - 1);
            const size_t colon = body.find(':');
            // Without a colon, `colon` is npos and substr takes the whole body.
            const std::string_view indexText = body.substr(0, colon);
            const std::string_view spec = colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);
            size_t index = 0;
            auto [p, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
            // The index must fill its whole text: "{}", "{0x}" and "{5}" with two arguments all
            // stay as written.
            if (ec != std::errc() || p != indexText.data() + indexText.size() || index >= args.size()) {
                out.append(format.substr(i, close - i + 1));
            } else {
                out += args[index].ToString(spec);
            }
            // Goes on after the closing brace. Inserted text is not scanned again, so braces
            // inside an argument stay literal.
            i = close;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace vd
