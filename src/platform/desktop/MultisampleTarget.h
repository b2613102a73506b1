#pragma once
// An offscreen multisampled colour and depth target the scene is drawn into, then resolved into
// the window's back buffer (smooth edges on GLES 3 and GL 3.3 alike). It turns itself off for
// good when the context cannot create or resolve it, and the scene is then drawn directly.
// Needs a current GL context.

#include <glm/glm.hpp>

namespace vd {

class MultisampleTarget {
public:
    static constexpr int kDefaultSamples = 4;

    // `samples`: wanted samples per pixel (the context may give fewer); 0 or 1 turns it off.
    explicit MultisampleTarget(int samples = kDefaultSamples);
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // Binds the target at `size` pixels; false (with the back buffer bound) when unavailable.
    bool Bind(glm::ivec2 size);
    // Copies the picture into the back buffer and binds that. False when the context refused
    // (the frame must then be drawn again, directly).
    bool Resolve();
    bool enabled() const { return enabled_; }

private:
    bool Allocate(glm::ivec2 size);
    void Release();

    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
    int wanted_ = kDefaultSamples;
    int samples_ = 0;
    int format_ = 0;  // index into the colour formats tried
    bool enabled_ = true;
};

}  // namespace vd
