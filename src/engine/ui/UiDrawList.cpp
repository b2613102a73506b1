/*
 * Records drawing as ordered commands that index into one array per kind, and interns sprite names
 * as small ids. Each command is pushed before its payload, so the array's size at that moment is
 * the payload's index. The name table is shared by the process and only grows, so ids outlive
 * Clear.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <unordered_map>

namespace vd {
namespace {

// One interning table: names by id (index), ids by name. Id 0 is the empty name.
class NameTable {
public:
    // Fills index 0 with the empty name, which Name also returns for unknown ids.
    NameTable() { names_.emplace_back(); }
    std::uint32_t Intern(std::string_view name) {
        if (name.empty()) return 0;
        auto it = ids_.find(std::string(name));
        if (it != ids_.end()) return it->second;
        const auto id = static_cast<std::uint32_t>(names_.size());
        names_.emplace_back(name);
        ids_.emplace(names_.back(), id);
        return id;
    }
    // The reference points into names_, so it is good only until a new name is interned.
    const std::string& Name(std::uint32_t id) const { return id < names_.size() ? names_[id] : names_[0]; }

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::uint32_t> ids_;
};

NameTable& Sprites() {
    static NameTable table;
    return table;
}

}  // namespace

UiPixelRect UiPixelRect::Intersect(const UiPixelRect& o) const {
    UiPixelRect r{glm::max(min, o.min), glm::min(max, o.max)};
    // Disjoint spans come out reversed: 0..10 and 20..30 give min 20, max 10. Raising max to 20
    // makes the width zero, not negative.
    if (r.max.x < r.min.x) r.max.x = r.min.x;
    if (r.max.y < r.min.y) r.max.y = r.min.y;
    return r;
}

UiSpriteId UiNames::Sprite(std::string_view name) { return Sprites().Intern(name); }
const std::string& UiNames::SpriteName(UiSpriteId id) { return Sprites().Name(id); }

void UiDrawList::Clear() {
    // Clearing keeps the vectors' capacity for the next fill; sortOrder is left as it is.
    commands.clear();
    quads.clear();
    runs.clear();
    glyphs.clear();
    clips.clear();
}

void UiDrawList::AddQuad(const UiQuad& quad) {
    commands.push_back({UiDrawKind::Quad, static_cast<std::uint32_t>(quads.size())});
    quads.push_back(quad);
}

void UiDrawList::AddRun(const UiGlyphRun& run) {
    commands.push_back({UiDrawKind::Glyphs, static_cast<std::uint32_t>(runs.size())});
    runs.push_back(run);
}

void UiDrawList::SetClip(const UiPixelRect* clip) {
    if (!clip) {
        commands.push_back({UiDrawKind::SetClip, UiDrawCommand::kNoClip});
        return;
    }
    commands.push_back({UiDrawKind::SetClip, static_cast<std::uint32_t>(clips.size())});
    clips.push_back(*clip);
}

}  // namespace vd
