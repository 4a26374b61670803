// A GL program built from one source holding both stages: the dialect's header goes first (#version 330 core on
// the desktop, #version 300 es on phones), then VERTEX or FRAGMENT is defined to pick the stage, then any
// defines that pick a variant of the program.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::gfx {

/// Which GLSL a context speaks.
enum class GlslDialect { Desktop330, Es300 };

/// The text the compiler sees for one stage (VERTEX true: the vertex stage) of SOURCE in DIALECT, with DEFINES
/// (lines of "#define …") after the header.
std::string stageSource(GlslDialect dialect, bool vertex, std::string_view source, std::string_view defines = {});

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links SOURCE (with DEFINES) as program NAME; false with the compiler's message in ERROR.
    bool build(std::string_view name, std::string_view source, GlslDialect dialect, std::string& error,
               std::string_view defines = {});
    /// The location of uniform NAME (-1 when the program has none; setting it is then a no-op).
    int32_t uniform(const char* name) const;
    /// Makes it the current program.
    void use() const;
    /// The GL program object (0 before a successful build).
    uint32_t id() const { return id_; }

private:
    uint32_t id_ = 0;
};

}  // namespace engine::gfx
