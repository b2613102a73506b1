#pragma once
// One broken rule of an arena file, told in one line: "<file>: <field>: <rule>", for example
// "assets/arenas/Arena_2_3.json: spawnPoints[4]: inside wall walls[7]".

#include <filesystem>
#include <string>

namespace vd {

class LayoutError {
public:
    LayoutError() = default;
    LayoutError(std::string file, std::string field, std::string rule);

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }  // JSON path, e.g. "walls[7].size"; empty for the whole file
    const std::string& rule() const { return rule_; }
    std::string Line() const;

    // How a file is named in messages: relative to the working folder when it lies inside it.
    static std::string FileLabel(const std::filesystem::path& path);

private:
    std::string file_;
    std::string field_;
    std::string rule_;
};

}  // namespace vd
