#pragma once
// Reads the fields of one JSON object of an arena file, noting each problem as a LayoutError
// with the field's full path ("bonusStage.vendors[1].nameKey"). A field that is missing or of
// the wrong kind yields the fallback value and one error; fields the reader never asked for are
// reported as unknown by RejectUnknown(), so a misspelt key does not pass silently.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "arena/layout/LayoutError.h"

namespace vd {

class LayoutFieldReader {
public:
    // The largest magnitude of any number in a layout file: metres, degrees or a count. Arenas
    // span about 60 m with their bonus stage a few hundred metres off; a larger value is a typo
    // (or a hostile file) and would make the placement checks sample without end.
    static constexpr float kMaxMagnitude = 1000.0f;

    // `node` must outlive the reader. `path` is the object's own path ("" for the root).
    LayoutFieldReader(const nlohmann::json& node, std::string path, std::string file, std::vector<LayoutError>& errors);

    // False (and one error) when the node is not a JSON object.
    bool IsObject();
    bool Has(const std::string& key) const;

    float Float(const std::string& key);
    // A number that must be above 0.
    float PositiveFloat(const std::string& key);
    std::optional<float> OptionalFloat(const std::string& key);
    // An optional point; none when absent.
    std::optional<glm::vec3> OptionalVec3(const std::string& key);
    int Int(const std::string& key);
    bool Bool(const std::string& key, bool fallback);
    std::string String(const std::string& key);
    glm::vec3 Vec3(const std::string& key);
    glm::vec4 Color(const std::string& key);
    std::vector<std::string> Strings(const std::string& key);
    // The elements of an array field; empty (and one error) when it is missing or not an array.
    std::vector<const nlohmann::json*> Array(const std::string& key, bool required = true);
    // A reader for a nested object field; none (and one error) when missing or not an object.
    std::optional<LayoutFieldReader> Object(const std::string& key);
    // A reader for element `index` of array field `key`.
    LayoutFieldReader Element(const std::string& key, size_t index, const nlohmann::json& element);

    // Reports every field of this object that was never read.
    void RejectUnknown();

    // Parses a whole file's text; none (and one error naming where the text breaks) when it is
    // not valid JSON.
    static std::optional<nlohmann::json> ParseFile(const std::string& text, const std::string& file,
                                                   std::vector<LayoutError>& errors);

    std::string PathOf(const std::string& key) const;
    static std::string IndexPath(const std::string& path, size_t index);
    // Reads a bare array of numbers (a point like [x, y, z]) at `path`.
    std::optional<glm::vec3> ReadVec3(const nlohmann::json& value, const std::string& path);
    void Fail(const std::string& field, const std::string& rule);

private:
    const nlohmann::json* Field(const std::string& key);
    std::optional<std::vector<float>> Numbers(const nlohmann::json& value, size_t count, const std::string& path);

    const nlohmann::json* node_;
    std::string path_;
    std::string file_;
    std::vector<LayoutError>* errors_;
    std::set<std::string> read_;
};

}  // namespace vd
