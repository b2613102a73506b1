#pragma once
// The outline round an object (OutlineLook): its opaque instances drawn once more after the
// opaque pass, each vertex pushed out along its normal by the outline's width, front faces
// culled, in one flat colour. Where the pushed-out back faces stand beyond the model they show
// as a rim; elsewhere the model in front hides them. Needs a current GL context for its life.

#include <string>

#include <glm/glm.hpp>

#include "platform/desktop/GlProgram.h"

namespace vd {

class OutlinePass {
public:
    bool Create(bool es, std::string& error);
    bool ready() const { return ready_; }

    // Binds the program and state for drawing the outlined instances (world matrices at
    // attribute locations 2..5, normals at 1); the caller draws them, then calls End.
    void Begin(const glm::mat4& viewProjection, const glm::vec4& color, float width);
    // Back to culling back faces; the caller binds its own program next.
    void End();

private:
    GlProgram program_;
    int uViewProjection_ = -1, uColor_ = -1, uWidth_ = -1;
    bool ready_ = false;
};

}  // namespace vd
