/*
 * Holds one broken rule as file, field and rule, and joins them into a single line, leaving out an
 * empty field.
 */
#include "arena/layout/LayoutError.h"

namespace vd {

LayoutError::LayoutError(std::string file, std::string field, std::string rule)
    : file_(std::move(file)), field_(std::move(field)), rule_(std::move(rule)) {}

std::string LayoutError::Line() const {
    std::string line = file_;
    if (!field_.empty()) line += ": " + field_;
    line += ": " + rule_;
    return line;
}

std::string LayoutError::FileLabel(const std::filesystem::path& path) {
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    if (ec) return path.string();
    // Purely textual, so the file need not exist; a path that is already relative comes back only
    // normalised.
    const auto rel = path.lexically_normal().lexically_proximate(cwd);
    const bool inside = !rel.empty() && *rel.begin() != "..";
    return inside ? rel.string() : path.lexically_normal().string();
}

}  // namespace vd
