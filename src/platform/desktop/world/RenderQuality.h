#pragma once
// The renderer's quality setting: low, medium (the default) or high. It chooses the
// multisampling, the size of the sun's shadow map (none on low: soft blob shadows only) and how
// many particles the effects throw. Kept across launches in graphics.json in the data folder
// (not written with --memory; FileGraphics keeps it, behind the game's GraphicsService);
// `--quality` and the settings screen set it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Graphics.h"
#include "platform/providers/FileGraphics.h"

namespace vd {

class RenderQuality {
public:
    using Level = GraphicsQuality;
    static constexpr Level kDefault = GraphicsService::kDefault;
    static constexpr const char* kFileName = FileGraphics::kFileName;

    struct Settings {
        int samples = 0;             // multisampling per pixel, 0: none
        int shadowMapSize = 0;       // texels per side, 0: no shadow map
        bool softShadows = false;    // a 3x3 filter of shadow taps (else one filtered tap)
        float particleShare = 1.0f;  // share of each effect's particles drawn, 0..1
    };

    static Settings Of(Level level);
    static std::string_view Name(Level level);
    static std::optional<Level> Parse(std::string_view name);
    static std::vector<std::string> Names();

    // The saved level in `folder` (empty: none), or the default when there is none or it
    // cannot be read (logged).
    static Level Load(const std::filesystem::path& folder);
    // Saves `level` into `folder` (empty: nothing is written); false when it cannot be written (logged).
    static bool Save(const std::filesystem::path& folder, Level level);
};

}  // namespace vd
