#pragma once
// The font faces the game draws with, loaded once per file: the font resources ("Fonts/DEF",
// "Fonts/TH", "Fonts/CJK") resolve to Debian font files through assets/settings.json
// ("fonts"), and "fontFallback" lists the order in which the others stand in for a character
// the requested one lacks. Each loaded face gets a small id; the shaper hands those ids out in
// its glyphs and the glyph rasteriser renders from the same faces. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct hb_font_t;

namespace vd {

class FontLibrary {
public:
    using FaceId = std::uint16_t;

    struct Face {
        std::string resource;  // the resource that named it first ("Fonts/CJK")
        std::string path;      // its font file
        unsigned index = 0;    // face index inside a collection (.ttc)
        hb_font_t* font = nullptr;  // HarfBuzz font at the face's own units (scale = units per em)
        float unitsPerEm = 1000.0f;
        float ascender = 0.0f;   // font units above the baseline
        float descender = 0.0f;  // font units below the baseline (negative)
        float lineGap = 0.0f;    // font units
    };

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face of a font resource (or of a font file named by its absolute path, with "#N" for
    // the N-th face of a collection): its own file when readable, else the default font's
    // (logged once); none when not even the default font can be read.
    std::optional<FaceId> FaceOf(std::string_view resource);
    // The faces to try, in order, for a text in `resource`: its own, then the fallbacks.
    const std::vector<FaceId>& Chain(std::string_view resource);
    const Face* Get(FaceId id) const;
    bool HasGlyph(FaceId id, char32_t codepoint) const;
    std::string FaceName(FaceId id) const;

private:
    std::optional<FaceId> Load(const std::string& resource, const std::string& path);

    std::vector<std::unique_ptr<Face>> faces_;
    std::vector<std::pair<std::string, std::optional<FaceId>>> byResource_;
    std::map<std::string, std::vector<FaceId>, std::less<>> chains_;  // kept: Chain hands out references
    std::vector<std::string> fallbackOrder_;
};

}  // namespace vd
