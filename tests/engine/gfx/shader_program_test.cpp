/*
 * Checks how one shader source is turned into vertex and fragment stages for desktop GL and OpenGL
 * ES, that the engine's programs build in both dialects, and what a failed build reports.
 */
#include "engine/gfx/shader_program.h"

#include <epoxy/gl.h>

#include "engine/gfx/programs.h"
#include "tests/engine/gfx/gfx_test_support.h"

namespace {

using namespace engine::gfx;

TEST(ShaderSource, OneSourceServesBothStagesUnderEitherHeader) {
    const std::string desktop = stageSource(GlslDialect::Desktop330, true, "void main() {}\n");
    // Searching backwards from position 0 can only match at the start, so this tests a prefix;
    // GLSL needs the version line first.
    EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u);
    EXPECT_NE(desktop.find("#define VERTEX"), std::string::npos);
    const std::string phone = stageSource(GlslDialect::Es300, false, "void main() {}\n");
    EXPECT_EQ(phone.rfind("#version 300 es\n", 0), 0u);
    // ES fragment shaders have no default precision for float, so the header must give one.
    EXPECT_NE(phone.find("precision highp float;"), std::string::npos);
    EXPECT_NE(phone.find("#define FRAGMENT"), std::string::npos);
}

// Building needs the fixture's GL context; the source test above only handles text.
class ProgramsTest : public gfxtest::GfxTest {};

TEST_F(ProgramsTest, EveryProgramBuildsForTheDesktopAndForPhonesWhereTheDriverTakesTheirShaders) {
    Programs desktop;
    std::string error;
    EXPECT_TRUE(desktop.build(GlslDialect::Desktop330, error)) << error;
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
        GTEST_SKIP() << "this driver compiles no OpenGL ES 3 shaders in a desktop context";
    Programs phone;
    EXPECT_TRUE(phone.build(GlslDialect::Es300, error)) << error;
}

TEST_F(ProgramsTest, ACompileErrorNamesTheProgramAndTheStage) {
    ShaderProgram p;
    std::string error;
    // Only the fragment half uses an undeclared name, so the error must blame that stage.
    EXPECT_FALSE(p.build("broken",
                         "#ifdef FRAGMENT\nout vec4 c; void main() { c = undefined; }\n#endif\n"
                         "#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n",
                         GlslDialect::Desktop330, error));
    EXPECT_EQ(error.rfind("broken fragment shader: ", 0), 0u) << error;
    EXPECT_EQ(p.id(), 0u);
}

}  // namespace
