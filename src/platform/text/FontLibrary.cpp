/*
 * Turns font resource names into loaded HarfBuzz faces and tells which of them has a given
 * character. FaceOf looks a name up in the settings and hands the entry to Load, which opens each
 * pair of path and index once and returns its position in faces_ as the id. Chain builds on FaceOf
 * to list the requested face followed by the fallbacks. Faces are added but never removed before
 * the destructor, so an id stays valid for the life of the library.
 */
#include "platform/text/FontLibrary.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Resources.h"
#include "core/Settings.h"

namespace vd {
namespace {

constexpr const char* kDefaultResource = "Fonts/DEF";

// "file.ttc#2" names the third face of a collection; a plain path its first.
std::pair<std::string, unsigned> SplitFaceIndex(const std::string& fontEntry) {
    const auto hash = fontEntry.rfind('#');
    // An entry without '#', or ending in it, is a plain path. In "/f/a.ttc#1" the hash is at 8, so
    // the result is "/f/a.ttc" and face 1.
    if (hash == std::string::npos || hash + 1 >= fontEntry.size()) return {fontEntry, 0u};
    const std::string digits = fontEntry.substr(hash + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return {fontEntry, 0u};
    return {fontEntry.substr(0, hash), static_cast<unsigned>(std::stoul(digits))};
}

}  // namespace

FontLibrary::FontLibrary() {
    if (auto settings = Resources::LoadJson("settings")) {
        const auto it = settings->find("fontFallback");
        if (it != settings->end() && it->is_array()) {
            for (const auto& name : *it) {
                if (name.is_string()) fallbackOrder_.push_back(name.get<std::string>());
            }
        }
    }
    // With no usable list in the settings, the default resource still stands behind every other
    // font.
    if (fallbackOrder_.empty()) fallbackOrder_.push_back(kDefaultResource);
}

FontLibrary::~FontLibrary() {
    for (auto& face : faces_) hb_font_destroy(face->font);
}

std::optional<FontLibrary::FaceId> FontLibrary::Load(const std::string& resource, const std::string& fontEntry) {
    auto [path, index] = SplitFaceIndex(fontEntry);
    // Two resources naming the same file and index share one id; the face keeps the name of the
    // first.
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i]->path == path && faces_[i]->index == index) return static_cast<FaceId>(i);
    }
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) return std::nullopt;
    hb_face_t* hbFace = hb_face_create(blob, index);
    // The face holds its own reference to the blob, and the font below does the same with the
    // face, so each local reference is dropped at once.
    hb_blob_destroy(blob);
    const unsigned upem = hb_face_get_upem(hbFace);
    // HarfBuzz returns an empty face, not null, for data it cannot use, so the glyph count is what
    // tells a failure.
    if (hb_face_get_glyph_count(hbFace) == 0) {
        hb_face_destroy(hbFace);
        return std::nullopt;
    }
    auto face = std::make_unique<Face>();
    face->resource = resource;
    face->path = path;
    face->index = index;
    face->font = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // With the scale equal to the units per em, extents and advances come back in plain font
    // units, and callers multiply by pixel size / unitsPerEm.
    hb_font_set_scale(face->font, static_cast<int>(upem), static_cast<int>(upem));
    face->unitsPerEm = static_cast<float>(upem);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(face->font, &extents);
    face->ascender = static_cast<float>(extents.ascender);
    face->descender = static_cast<float>(extents.descender);
    face->lineGap = static_cast<float>(extents.line_gap);
    faces_.push_back(std::move(face));
    return static_cast<FaceId>(faces_.size() - 1);
}

std::optional<FontLibrary::FaceId> FontLibrary::FaceOf(std::string_view resource) {
    for (const auto& [name, id] : byResource_) {
        if (name == resource) return id;
    }
    const std::string name(resource);
    // A resource the settings name, else a font file named directly ("/usr/share/...ttf#1").
    std::string fontEntry = Settings::GetString("fonts." + name);
    if (fontEntry.empty() && !name.empty() && name.front() == '/') fontEntry = name;
    std::optional<FaceId> id = Load(name, fontEntry);
    if (!id && name != kDefaultResource) {
        Log::Warn("text", "font " + name + " (" + (fontEntry.empty() ? std::string("not set") : fontEntry) +
                              ") is not readable; the default font serves");
        // The recursion goes one level deep, because the default's own failure takes the branch
        // below.
        id = FaceOf(kDefaultResource);
    } else if (!id) {
        Log::Error("text", "the default font " + name + " (" + (fontEntry.empty() ? std::string("not set") : fontEntry) +
                               ") is not readable: texts cannot be drawn (install fonts-dejavu-core)");
    }
    // Failures and substitutions are remembered too, so a bad font is logged once per name and not
    // looked up again.
    byResource_.emplace_back(name, id);
    return id;
}

const std::vector<FontLibrary::FaceId>& FontLibrary::Chain(std::string_view resource) {
    if (auto it = chains_.find(resource); it != chains_.end()) return it->second;
    std::vector<FaceId> chain;
    auto add = [&](std::string_view r) {
        // An unreadable resource resolves to the default face, which may also be in the fallback
        // list; the search keeps each id in the chain once.
        if (auto id = FaceOf(r); id && std::find(chain.begin(), chain.end(), *id) == chain.end()) chain.push_back(*id);
    };
    add(resource);
    for (const std::string& r : fallbackOrder_) add(r);
    return chains_.emplace(std::string(resource), std::move(chain)).first->second;
}

const FontLibrary::Face* FontLibrary::Get(FaceId id) const {
    return id < faces_.size() ? faces_[id].get() : nullptr;
}

bool FontLibrary::HasGlyph(FaceId id, char32_t codepoint) const {
    const Face* face = Get(id);
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's "missing glyph" box, so it does not count as having the character.
    return face && hb_font_get_nominal_glyph(face->font, codepoint, &glyph) && glyph != 0;
}

std::string FontLibrary::FaceName(FaceId id) const {
    const Face* face = Get(id);
    if (!face) return {};
    return face->index ? face->path + "#" + std::to_string(face->index) : face->path;
}

}  // namespace vd
