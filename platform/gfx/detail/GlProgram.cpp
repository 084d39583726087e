/*
 * Compiles a vertex and a fragment source and links them into an OpenGL program, returning its
 * name, or 0 with the compiler's or linker's log in error. Every shader it made, and the program
 * when linking fails, is deleted before it returns, so callers own only the program they get back;
 * error is written only on failure.
 */
#include "platform/gfx/detail/GlProgram.h"

#include <vector>

namespace gfx {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The log length counts the terminating null; at least one zeroed byte keeps data() a valid
    // empty string when there is no log.
    std::vector<char> log(size_t(length > 0 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint CompileStage(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    // The stage's name leads the message, since both stages report through the same error.
    error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint LinkGlProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error) {
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex)
        return 0;
    GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Shaders flagged for deletion while attached are kept by GL until the program goes, so they
    // can be deleted right after linking.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked)
        return program;
    error = "link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return 0;
}

}  // namespace gfx
