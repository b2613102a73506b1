#pragma once
// The desktop app's graphics quality: kept by the provider it wraps (graphics.json in the data
// folder) and handed to the window's renderer at once, so a choice on the settings screen
// shows from the next frame on.

#include <memory>

#include "core/Graphics.h"

namespace vd {

class ShapeRenderer;

class RendererGraphics : public GraphicsService {
public:
    // `kept`: where the choice is kept; `renderer` must outlive this provider's installation.
    RendererGraphics(std::shared_ptr<GraphicsService> kept, ShapeRenderer& renderer);

    GraphicsQuality Quality() const override { return kept_->Quality(); }
    bool SetQuality(GraphicsQuality quality) override;

private:
    std::shared_ptr<GraphicsService> kept_;
    ShapeRenderer& renderer_;
};

}  // namespace vd
