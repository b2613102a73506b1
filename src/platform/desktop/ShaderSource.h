#pragma once
// The renderer's shaders, written once as GLSL ES 3.00 and adapted to the context in use: a
// desktop GL 3.3 core context gets "#version 330 core" in place of the ES version line.

#include <string>
#include <string_view>

namespace vd {

class ShaderSource {
public:
    // The lit-shape shaders (GLSL ES 3.00), with `defines` ("#define NAME VALUE" lines) that
    // choose the variant (see ShapeProgram) put right after the version line.
    static std::string ShapeVertex(std::string_view defines);
    static std::string ShapeFragment(std::string_view defines);
    // The shadow map's depth-only shaders.
    static std::string_view DepthVertex();
    static std::string_view DepthFragment();
    // The screen-edge overlay (a full-screen triangle drawn without vertex buffers).
    static std::string_view EdgeVertex();
    static std::string_view EdgeFragment();

    // `source` for an ES context as it is; for desktop GL with its version line replaced.
    static std::string ForContext(std::string_view source, bool es);
};

}  // namespace vd
