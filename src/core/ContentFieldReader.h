#pragma once
// Reads the fields of one content entry (a JSON object) and turns every problem into one line
// that names where the entry sits ("abilities.json: abilities[3] \"ability_x\": ..."). Optional
// fields keep the value they had when absent; a present field of the wrong kind is a problem.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "core/EnumHelper.h"

namespace vd {

class ContentFieldReader {
public:
    ContentFieldReader(const nlohmann::json& entry, std::string where, std::vector<std::string>& errors)
        : j_(entry), where_(std::move(where)), errors_(errors) {}

    // Each reader leaves `out` untouched and adds a line when the field is malformed (or, when
    // `required`, missing). They return false when they added a line.
    bool Real(const char* key, float& out, bool required = false);
    bool NonNegative(const char* key, float& out, bool required = false);
    bool Positive(const char* key, float& out, bool required = false);
    // A whole number (written without a fraction) within [min, max].
    bool Whole(const char* key, std::int32_t& out, std::int32_t min = std::numeric_limits<std::int32_t>::min(),
               std::int32_t max = std::numeric_limits<std::int32_t>::max(), bool required = false);
    bool Flag(const char* key, bool& out);
    bool Text(const char* key, std::string& out, bool required = false);
    bool Vec3(const char* key, glm::vec3& out);
    bool Vec4(const char* key, glm::vec4& out);
    template <NamedEnum E>
    bool Member(const char* key, E& out, bool required = false) {
        const auto it = j_.find(key);
        if (it == j_.end()) return required ? Fail(std::string("\"") + key + "\" is missing") : true;
        std::optional<E> v;
        if (it->is_string()) v = EnumHelper::Parse<E>(it->template get<std::string>());
        if (!v) return Fail(std::string("\"") + key + "\" is not one of " + MemberNames<E>());
        out = *v;
        return true;
    }

    bool Has(const char* key) const { return j_.contains(key); }
    // Adds a line about this entry; always false.
    bool Fail(const std::string& what);
    const std::string& where() const { return where_; }

private:
    template <NamedEnum E>
    static std::string MemberNames() {
        std::string s;
        for (const auto& e : EnumTable<E>::entries) s += (s.empty() ? "" : ", ") + std::string(e.name);
        return s;
    }
    bool Number(const char* key, float& out, bool required, bool (*accept)(float), const char* kind);

    const nlohmann::json& j_;
    std::string where_;
    std::vector<std::string>& errors_;
};

}  // namespace vd
