/*
 * Compiles two shader stages, links them into one program and reports the driver's log when a step
 * fails.
 */
#include "platform/desktop/GlProgram.h"

#include <epoxy/gl.h>

#include "platform/desktop/ShaderSource.h"

namespace vd {
namespace {

constexpr GLsizei kLogSize = 2048;  // bytes of a compiler message kept

// Returns 0 with the log in `error` on failure, having deleted the shader; on success the caller
// owns it.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[kLogSize] = {};
    glGetShaderInfoLog(shader, kLogSize, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view vertexSource, std::string_view fragmentSource, bool es, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, ShaderSource::ForContext(vertexSource, es), error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderSource::ForContext(fragmentSource, es), error);
    if (!fs) {
        // The vertex shader has already compiled, so it must be released here.
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion and go away with the program, so this is right
    // whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[kLogSize] = {};
    glGetProgramInfoLog(id_, kLogSize, nullptr, log);
    error = std::string("shader link: ") + log;
    // The failed program stays in id_ and the destructor deletes it.
    return false;
}

// GL gives -1 for a name that is not an active uniform, including one the linker removed as
// unused.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace vd
