#pragma once
// The graphics quality the player chose: low, medium (the default) or high. Game code reads
// and changes it only through this service; the desktop app's provider keeps it in the data
// folder and hands it to its renderer at once, while an app without a renderer (the simulator)
// keeps it all the same, so the settings screen shows and changes it there too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class GraphicsQuality : int { Low = 0, Medium = 1, High = 2 };

class GraphicsService {
public:
    static constexpr GraphicsQuality kDefault = GraphicsQuality::Medium;

    virtual ~GraphicsService() = default;
    virtual GraphicsQuality Quality() const = 0;
    // Keeps `quality` (for later launches too) and applies it; false when it could not be
    // kept (the quality still applies to this run).
    virtual bool SetQuality(GraphicsQuality quality) = 0;

    // "low", "medium", "high": the names the setting is stored and flagged under.
    static std::string_view Name(GraphicsQuality quality);
    static std::optional<GraphicsQuality> Parse(std::string_view name);
    static std::vector<std::string> Names();
    static constexpr GraphicsQuality kAll[] = {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High};
};

// Kept in memory for the run only: the default until an app installs its own.
class KeptGraphics : public GraphicsService {
public:
    GraphicsQuality Quality() const override { return quality_; }
    bool SetQuality(GraphicsQuality quality) override {
        quality_ = quality;
        return true;
    }

private:
    GraphicsQuality quality_ = kDefault;
};

}  // namespace vd
