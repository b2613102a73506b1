#pragma once
// A linked GL shader program built from GLSL ES 3.00 sources (adapted to desktop GL when the
// context is not ES). Needs a current GL context for its whole life.

#include <string>
#include <string_view>

namespace vd {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with `error` set when either stage or the link fails.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, bool es, std::string& error);
    unsigned id() const { return id_; }
    int Uniform(const char* name) const;

private:
    unsigned id_ = 0;
};

}  // namespace vd
