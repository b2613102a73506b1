#pragma once
// The graphics quality kept in graphics.json in the data folder ({"quality": "medium"}), the
// provider both apps install: the window's renderer follows it, the simulator only keeps it.
// With no data folder (--memory) it is kept for the run only.

#include <filesystem>

#include "core/Graphics.h"

namespace vd {

class FileGraphics : public GraphicsService {
public:
    static constexpr const char* kFileName = "graphics.json";

    // Reads the saved quality from `folder` (empty: none).
    explicit FileGraphics(std::filesystem::path folder);

    GraphicsQuality Quality() const override { return quality_; }
    bool SetQuality(GraphicsQuality quality) override;

    // The saved quality in `folder`, or the default when there is none or it cannot be read (logged).
    static GraphicsQuality Load(const std::filesystem::path& folder);
    // Saves `quality` into `folder` (empty: nothing is written); false when it cannot be written (logged).
    static bool Save(const std::filesystem::path& folder, GraphicsQuality quality);

private:
    std::filesystem::path folder_;
    GraphicsQuality quality_;
};

}  // namespace vd
