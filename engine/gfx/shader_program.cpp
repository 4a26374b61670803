/*
 * Turns one GLSL source into a linked GL program. build() compiles the text twice, once per stage,
 * with a prefix from stageSource() that selects the dialect and the stage, then links the two. The
 * object owns the linked program, and uniform() and use() work on whichever build last succeeded.
 */
#include "engine/gfx/shader_program.h"

#include <vector>

#include "engine/gfx/gl.h"

namespace engine::gfx {

// The version line must come first in GLSL, and ES fragment shaders have no default float
// precision. DEFINES must end with a newline when it isn't empty, because the source follows it
// directly.
std::string stageSource(GlslDialect dialect, bool vertex, std::string_view source, std::string_view defines) {
    std::string out = dialect == GlslDialect::Desktop330
                          ? "#version 330 core\n"
                          : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    out += vertex ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n";
    out += defines;
    out += source;
    return out;
}

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminator, so 0 or 1 means an empty log; the zero-filled
    // buffer then yields an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// Returns 0 on failure, which GL never uses as a shader's name.
GLuint compile(GLenum stage, const std::string& text, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::build(std::string_view name, std::string_view source, GlslDialect dialect, std::string& error,
                          std::string_view defines) {
    std::string message;
    GLuint vs = compile(GL_VERTEX_SHADER, stageSource(dialect, true, source, defines), message);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + message;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, stageSource(dialect, false, source, defines), message);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + message;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(name) + " program: " + infoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // The old program is replaced only after the new one links, so a failed rebuild leaves the
    // previous one usable.
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

int32_t ShaderProgram::uniform(const char* name) const {
    // GL ignores uniform writes to location −1, so callers may set a uniform the program lacks.
    return id_ ? glGetUniformLocation(id_, name) : -1;
}

void ShaderProgram::use() const {
    glUseProgram(id_);
}

}  // namespace engine::gfx
