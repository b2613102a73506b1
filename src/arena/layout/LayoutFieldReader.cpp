/*
 * Reads typed values out of one JSON object and collects every broken rule in a shared error list
 * instead of stopping at the first. A failed read returns a harmless default, so callers judge
 * success by the error list and not by the value. Each reader remembers the keys it was asked for,
 * and RejectUnknown reports the rest, so it has to come after all other reads. Nested objects and
 * array elements get readers of their own that extend the path and add to the same list.
 */
#include "arena/layout/LayoutFieldReader.h"

#include <cmath>

#include "core/Format.h"
#include "core/JsonNumber.h"
#include "core/Resources.h"

namespace vd {
namespace {

constexpr size_t kVec3Size = 3;
constexpr size_t kColorSize = 4;

std::string RangeRule(const char* what) {
    return Format("must be {0} from {1} to {2}", what, -LayoutFieldReader::kMaxMagnitude, LayoutFieldReader::kMaxMagnitude);
}

// A finite number no larger than the layout allows, or none.
std::optional<float> Bounded(const nlohmann::json& value) {
    const auto v = JsonFloat(value);
    // The limit applies to both signs and is itself allowed.
    if (!v || std::fabs(*v) > LayoutFieldReader::kMaxMagnitude) return std::nullopt;
    return v;
}

}  // namespace

// Node and error list are kept by pointer and must outlive the reader; path and file are its own
// copies.
LayoutFieldReader::LayoutFieldReader(const nlohmann::json& node, std::string path, std::string file,
                                     std::vector<LayoutError>& errors)
    : node_(&node), path_(std::move(path)), file_(std::move(file)), errors_(&errors) {}

std::optional<nlohmann::json> LayoutFieldReader::ParseFile(const std::string& text, const std::string& file,
                                                           std::vector<LayoutError>& errors) {
    std::string why;
    auto json = ParseJson(text, &why);
    if (!json) {
        // "walls[2].size: number overflow parsing '1e400'": the field goes into its own column.
        std::string field;
        // Only a colon that comes before the first space ends a field path. In the example above
        // the colon is at 13 and the space at 14, so the text splits; in "bad value: x" the space
        // comes first and the message stays whole.
        if (const auto colon = why.find(": "); colon != std::string::npos && why.find(' ') > colon) {
            field = why.substr(0, colon);
            why = why.substr(colon + 2);
        }
        errors.emplace_back(file, field, "not valid JSON (" + why + ")");
    }
    return json;
}

bool LayoutFieldReader::IsObject() {
    if (node_->is_object()) return true;
    Fail(path_, "must be a JSON object");
    return false;
}

bool LayoutFieldReader::Has(const std::string& key) const { return node_->is_object() && node_->contains(key); }

// At the root the path is empty and the key stands alone; below it, "walls[7]" and "size" give
// "walls[7].size".
std::string LayoutFieldReader::PathOf(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

std::string LayoutFieldReader::IndexPath(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

void LayoutFieldReader::Fail(const std::string& field, const std::string& rule) { errors_->emplace_back(file_, field, rule); }

const nlohmann::json* LayoutFieldReader::Field(const std::string& key) {
    // Marked before the lookup, so a field with a bad value is reported once for that and not
    // again as unknown.
    read_.insert(key);
    // Silent on purpose of the contract: IsObject is the call that reports a node of the wrong
    // kind.
    if (!node_->is_object()) return nullptr;
    auto it = node_->find(key);
    if (it == node_->end()) {
        Fail(PathOf(key), "missing");
        return nullptr;
    }
    return &*it;
}

float LayoutFieldReader::Float(const std::string& key) {
    const nlohmann::json* v = Field(key);
    if (!v) return 0.0f;
    const auto n = Bounded(*v);
    if (!n) {
        Fail(PathOf(key), RangeRule("a number"));
        return 0.0f;
    }
    return *n;
}

float LayoutFieldReader::PositiveFloat(const std::string& key) {
    // Float returns 0 after a failure, which would also break the rule below. Comparing the error
    // count keeps one bad field from being reported twice.
    const size_t before = errors_->size();
    const float v = Float(key);
    if (errors_->size() == before && !(v > 0.0f)) Fail(PathOf(key), "must be above 0");
    return v;
}

std::optional<glm::vec3> LayoutFieldReader::OptionalVec3(const std::string& key) {
    read_.insert(key);
    if (!Has(key)) return std::nullopt;
    // The const lookup needs an existing key, which the Has check above guarantees.
    return ReadVec3((*node_)[key], PathOf(key));
}

std::optional<float> LayoutFieldReader::OptionalFloat(const std::string& key) {
    // Absence is no error here, but the key still counts as known. When present, Float marks it
    // and reports a bad value, and the result is then 0 rather than none.
    if (!Has(key)) {
        read_.insert(key);
        return std::nullopt;
    }
    return Float(key);
}

int LayoutFieldReader::Int(const std::string& key) {
    const nlohmann::json* v = Field(key);
    if (!v) return 0;
    const auto n = JsonInt32(*v);
    if (!n || std::abs(*n) > static_cast<int>(kMaxMagnitude)) {
        Fail(PathOf(key), RangeRule("a whole number"));
        return 0;
    }
    return *n;
}

bool LayoutFieldReader::Bool(const std::string& key, bool fallback) {
    read_.insert(key);
    if (!Has(key)) return fallback;
    const nlohmann::json& v = (*node_)[key];
    if (!v.is_boolean()) {
        Fail(PathOf(key), "must be true or false");
        // A value of the wrong type gives the fallback too, but unlike a missing key it leaves an
        // error.
        return fallback;
    }
    return v.get<bool>();
}

std::string LayoutFieldReader::String(const std::string& key) {
    const nlohmann::json* v = Field(key);
    if (!v) return {};
    if (!v->is_string()) {
        Fail(PathOf(key), "must be a text");
        return {};
    }
    return v->get<std::string>();
}

std::optional<std::vector<float>> LayoutFieldReader::Numbers(const nlohmann::json& value, size_t count,
                                                             const std::string& path) {
    const std::string rule = Format("must be an array of {0} numbers from {1} to {2}", count, -kMaxMagnitude, kMaxMagnitude);
    // The count must match exactly: for a vector, both two and four numbers are refused.
    if (!value.is_array() || value.size() != count) {
        Fail(path, rule);
        return std::nullopt;
    }
    std::vector<float> out;
    for (const auto& n : value) {
        const auto v = Bounded(n);
        // One bad component rejects the whole array with a single error, so no partly filled
        // result gets out.
        if (!v) {
            Fail(path, rule);
            return std::nullopt;
        }
        out.push_back(*v);
    }
    return out;
}

std::optional<glm::vec3> LayoutFieldReader::ReadVec3(const nlohmann::json& value, const std::string& path) {
    auto n = Numbers(value, kVec3Size, path);
    if (!n) return std::nullopt;
    return glm::vec3{(*n)[0], (*n)[1], (*n)[2]};
}

glm::vec3 LayoutFieldReader::Vec3(const std::string& key) {
    const nlohmann::json* v = Field(key);
    if (!v) return glm::vec3{0.0f};
    // Missing and malformed both end as the zero vector; the error was already added on the way.
    return ReadVec3(*v, PathOf(key)).value_or(glm::vec3{0.0f});
}

glm::vec4 LayoutFieldReader::Color(const std::string& key) {
    const nlohmann::json* v = Field(key);
    if (!v) return glm::vec4{1.0f};
    auto n = Numbers(*v, kColorSize, PathOf(key));
    if (!n) return glm::vec4{1.0f};
    for (float c : *n) {
        // Numbers only enforces the wide layout limit, so colours need this tighter range: 1.5 may
        // pass there and fails here.
        if (c < 0.0f || c > 1.0f) {
            Fail(PathOf(key), "colour components must lie in 0..1");
            return glm::vec4{1.0f};
        }
    }
    return glm::vec4{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

std::vector<std::string> LayoutFieldReader::Strings(const std::string& key) {
    std::vector<std::string> out;
    const nlohmann::json* v = Field(key);
    if (!v) return out;
    if (!v->is_array()) {
        Fail(PathOf(key), "must be an array of texts");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        const auto& s = (*v)[i];
        if (!s.is_string()) {
            Fail(IndexPath(PathOf(key), i), "must be a text");
            // Reading goes on so that each bad entry is reported under its own index. The result
            // is then shorter than the array, and later texts move down a place.
            continue;
        }
        out.push_back(s.get<std::string>());
    }
    return out;
}

// The pointers lead into the parsed document, which must stay alive and unchanged while they are
// used. An empty result can mean a missing, mistyped or truly empty array; only the error list
// tells them apart.
std::vector<const nlohmann::json*> LayoutFieldReader::Array(const std::string& key, bool required) {
    std::vector<const nlohmann::json*> out;
    if (!required && !Has(key)) {
        read_.insert(key);
        return out;
    }
    const nlohmann::json* v = Field(key);
    if (!v) return out;
    if (!v->is_array()) {
        Fail(PathOf(key), "must be an array");
        return out;
    }
    for (const auto& e : *v) out.push_back(&e);
    return out;
}

// The nested reader starts with its own empty set of read keys, so RejectUnknown here does not
// look inside it and must be called on it separately.
std::optional<LayoutFieldReader> LayoutFieldReader::Object(const std::string& key) {
    const nlohmann::json* v = Field(key);
    if (!v) return std::nullopt;
    LayoutFieldReader r(*v, PathOf(key), file_, *errors_);
    if (!r.IsObject()) return std::nullopt;
    return r;
}

// Pairs with Array: the caller passes the same key and the element's position, so key "walls" and
// index 7 at the root report as "walls[7]". The element's type is not checked here; IsObject does
// that.
LayoutFieldReader LayoutFieldReader::Element(const std::string& key, size_t index, const nlohmann::json& element) {
    return LayoutFieldReader(element, IndexPath(PathOf(key), index), file_, *errors_);
}

void LayoutFieldReader::RejectUnknown() {
    if (!node_->is_object()) return;
    for (const auto& [key, value] : node_->items()) {
        // Catches misspelt keys, which would otherwise be ignored when the intended field is
        // optional.
        if (!read_.count(key)) Fail(PathOf(key), "unknown field");
    }
}

}  // namespace vd
