#pragma once
// Names and attached texts of enumeration members. Each enumeration that needs them
// specialises EnumTable<E> with a static `entries` array of EnumEntry<E>.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace vd {

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;         // the member name, as "{0:G}" prints it
    std::string_view stringValue;  // attached text; empty when the member has none
};

// Specialise per enumeration: `static constexpr EnumEntry<E> entries[] = {...};`
template <typename E>
struct EnumTable;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTable<E>::entries; };

class EnumHelper {
public:
    // The member name, or the integer as text for a value outside the table.
    template <NamedEnum E>
    static std::string GetName(E value) {
        for (const auto& e : EnumTable<E>::entries) {
            if (e.value == value) return std::string(e.name);
        }
        return std::to_string(static_cast<long long>(value));
    }

    // The text attached to the member, or none.
    template <NamedEnum E>
    static std::optional<std::string> GetStringValue(E value) {
        for (const auto& e : EnumTable<E>::entries) {
            if (e.value == value && !e.stringValue.empty()) return std::string(e.stringValue);
        }
        return std::nullopt;
    }

    // The member with the given name, or none.
    template <NamedEnum E>
    static std::optional<E> Parse(std::string_view name) {
        for (const auto& e : EnumTable<E>::entries) {
            if (e.name == name) return e.value;
        }
        return std::nullopt;
    }
};

}  // namespace vd
