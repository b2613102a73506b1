/*
 * Keeps one framebuffer with a multisampled colour and a depth renderbuffer, rebuilt by Bind when
 * the asked size changes and blitted to framebuffer 0 by Resolve. A frame calls Bind, draws, then
 * calls Resolve. Failures show in the framebuffer status and the GL error flags: a failed
 * allocation turns the target off, while a failed resolve first moves on to the next colour
 * format.
 */
#include "platform/desktop/MultisampleTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <iterator>

#include "core/Log.h"

namespace vd {
namespace {

// A resolve needs the same colour format as the back buffer; these are tried in turn.
constexpr GLenum kColorFormats[] = {GL_RGBA8, GL_RGB8};

// Each glGetError call takes one recorded error, so a loop drains them. An older error left behind
// would be blamed on the calls checked next.
void ClearErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace

MultisampleTarget::MultisampleTarget(int samples) : wanted_(samples) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // With 4 wanted and a limit of 2 this gives 2; a limit of 1 leaves the target off.
    samples_ = std::min(wanted_, static_cast<int>(maxSamples));
    enabled_ = samples_ > 1;
}

MultisampleTarget::~MultisampleTarget() { Release(); }

// Zeroed names make a second call do nothing, and fbo_ at 0 makes the next Bind allocate again.
void MultisampleTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    size_ = {0, 0};
}

bool MultisampleTarget::Allocate(glm::ivec2 size) {
    Release();
    ClearErrors();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, kColorFormats[format_], size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Colour and depth need the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
    if (!ok) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Release();
        return false;
    }
    size_ = size;
    return true;
}

bool MultisampleTarget::Bind(glm::ivec2 size) {
    if (enabled_ && (fbo_ == 0 || size != size_) && !Allocate(size)) {
        Log::Info("render", "multisampling unavailable; drawing without it");
        enabled_ = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, enabled_ ? fbo_ : 0);
    return enabled_;
}

bool MultisampleTarget::Resolve() {
    ClearErrors();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisampled blit cannot scale, so both rectangles are the size last allocated.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    const bool failed = glGetError() != GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!failed) return true;
    // The back buffer has another format: try the next one from the next frame on.
    Release();
    // The first failure moves format_ from 0 to 1, and the second reaches 2, the end of the list.
    if (++format_ >= static_cast<int>(std::size(kColorFormats))) {
        Log::Info("render", "the window cannot take a multisampled picture; drawing without multisampling");
        enabled_ = false;
    }
    return false;
}

}  // namespace vd
