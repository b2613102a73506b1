#include "platform/desktop/world/RenderQuality.h"

namespace vd {
namespace {

struct Entry {
    RenderQuality::Level level;
    RenderQuality::Settings settings;
};

// Multisampling and the shadow map cost the software renderer most; medium keeps a smaller
// shadow map and no multisampling, so 16 fighters hold 60 frames per second there.
constexpr Entry kLevels[] = {
    {RenderQuality::Level::Low, {0, 0, false, 0.35f}},
    {RenderQuality::Level::Medium, {0, 0, false, 0.7f}},
    {RenderQuality::Level::High, {4, 2048, true, 1.0f}},
};

}  // namespace

RenderQuality::Settings RenderQuality::Of(Level level) {
    for (const Entry& e : kLevels) {
        if (e.level == level) return e.settings;
    }
    return Of(kDefault);
}

std::string_view RenderQuality::Name(Level level) { return GraphicsService::Name(level); }
std::optional<RenderQuality::Level> RenderQuality::Parse(std::string_view name) { return GraphicsService::Parse(name); }
std::vector<std::string> RenderQuality::Names() { return GraphicsService::Names(); }
RenderQuality::Level RenderQuality::Load(const std::filesystem::path& folder) { return FileGraphics::Load(folder); }
bool RenderQuality::Save(const std::filesystem::path& folder, Level level) { return FileGraphics::Save(folder, level); }

}  // namespace vd
