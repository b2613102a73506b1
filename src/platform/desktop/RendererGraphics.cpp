/*
 * Forwards a quality choice to the wrapped provider and, if it differs from the current one, to
 * the renderer.
 */
#include "platform/desktop/RendererGraphics.h"

#include "platform/desktop/ShapeRenderer.h"
#include "platform/desktop/world/RenderQuality.h"

namespace vd {

RendererGraphics::RendererGraphics(std::shared_ptr<GraphicsService> kept, ShapeRenderer& renderer)
    : kept_(std::move(kept)), renderer_(renderer) {}

bool RendererGraphics::SetQuality(GraphicsQuality quality) {
    // Compared before the store below, which may change what Quality returns.
    const bool changed = quality != kept_->Quality();
    const bool saved = kept_->SetQuality(quality);
    // Applied even when saving failed.
    if (changed) renderer_.SetQuality(RenderQuality::Of(quality));
    return saved;
}

}  // namespace vd
