/*
 * Looks up typed fields in a JSON object, appends a line to the caller's error list for each bad
 * one and signals it by returning false. The float readers share Number and differ only in their
 * test and wording. Since a failure neither throws nor stops the reader, a caller can read all
 * fields and gather several problems in one pass. The entry and the error list are held by
 * reference and must outlive the reader.
 */
#include "core/ContentFieldReader.h"

#include "core/JsonNumber.h"

namespace vd {

// The constant false lets a reader report a problem and return in one expression.
bool ContentFieldReader::Fail(const std::string& what) {
    errors_.push_back(where_ + ": " + what);
    return false;
}

// `accept` is a plain function pointer, so the lambdas passed in cannot capture anything. `kind`
// completes the sentence "... is not".
bool ContentFieldReader::Number(const char* key, float& out, bool required, bool (*accept)(float), const char* kind) {
    const auto it = j_.find(key);
    if (it == j_.end()) return required ? Fail(std::string("\"") + key + "\" is missing") : true;
    const auto v = JsonFloat(*it);
    // Must come before the next test, which would describe a number that is merely too large as
    // not being a number.
    if (it->is_number() && !v) return Fail(std::string("\"") + key + "\" is beyond the float range (+-3.4e38)");
    if (!v || !accept(*v)) return Fail(std::string("\"") + key + "\" is not " + kind);
    out = *v;
    return true;
}

bool ContentFieldReader::Real(const char* key, float& out, bool required) {
    return Number(key, out, required, [](float) { return true; }, "a number");
}

bool ContentFieldReader::NonNegative(const char* key, float& out, bool required) {
    return Number(key, out, required, [](float v) { return v >= 0.0f; }, "a number >= 0");
}

bool ContentFieldReader::Positive(const char* key, float& out, bool required) {
    return Number(key, out, required, [](float v) { return v > 0.0f; }, "a number > 0");
}

bool ContentFieldReader::Whole(const char* key, std::int32_t& out, std::int32_t min, std::int32_t max, bool required) {
    const auto it = j_.find(key);
    if (it == j_.end()) return required ? Fail(std::string("\"") + key + "\" is missing") : true;
    const auto v = JsonInt32(*it);
    if (!v) return Fail(std::string("\"") + key + "\" is not a whole number");
    // Both bounds are inclusive: with 1..5, the values 1 and 5 pass while 0 and 6 add a line.
    if (*v < min || *v > max) {
        return Fail(std::string("\"") + key + "\" is not a whole number in " + std::to_string(min) + ".." + std::to_string(max));
    }
    out = *v;
    return true;
}

bool ContentFieldReader::Flag(const char* key, bool& out) {
    const auto it = j_.find(key);
    if (it == j_.end()) return true;
    // There is no conversion: 0, 1 and "true" are all turned down.
    if (!it->is_boolean()) return Fail(std::string("\"") + key + "\" is not true or false");
    out = it->get<bool>();
    return true;
}

bool ContentFieldReader::Text(const char* key, std::string& out, bool required) {
    const auto it = j_.find(key);
    if (it == j_.end()) return required ? Fail(std::string("\"") + key + "\" is missing") : true;
    // An empty text is a problem only for a required field; an optional one may be empty and then
    // overwrites `out`.
    if (!it->is_string() || (required && it->get<std::string>().empty())) {
        return Fail(std::string("\"") + key + "\" is not a" + (required ? " non-empty" : "") + " text");
    }
    out = it->get<std::string>();
    return true;
}

namespace {
// Needs exactly N elements. They are gathered in a local vector, so a bad third element cannot
// leave `out` half written.
template <int N>
bool ReadVector(const nlohmann::json& j, glm::vec<N, float>& out) {
    if (!j.is_array() || j.size() != static_cast<size_t>(N)) return false;
    glm::vec<N, float> v{0.0f};
    for (int i = 0; i < N; ++i) {
        const auto n = JsonFloat(j[static_cast<size_t>(i)]);
        if (!n) return false;
        v[i] = *n;
    }
    out = v;
    return true;
}
}  // namespace

bool ContentFieldReader::Vec3(const char* key, glm::vec3& out) {
    const auto it = j_.find(key);
    if (it == j_.end()) return true;
    // Fail runs only when ReadVector returned false, and its own false then becomes the result.
    return ReadVector<3>(*it, out) || Fail(std::string("\"") + key + "\" is not an array of 3 numbers");
}

bool ContentFieldReader::Vec4(const char* key, glm::vec4& out) {
    const auto it = j_.find(key);
    if (it == j_.end()) return true;
    return ReadVector<4>(*it, out) || Fail(std::string("\"") + key + "\" is not an array of 4 numbers");
}

}  // namespace vd
