/*
 * Compiles the renderer's shader programs and looks up their uniform locations once, so drawing
 * needs no lookups by name. Each source is put together from shared pieces by make, and the
 * locations are read after every program has built. A failure stops the build and leaves its
 * reason in the error string.
 */
#include "engine/gfx/programs.h"

#include "engine/gfx/gl.h"
#include "engine/gfx/shader_sources.h"

namespace engine::gfx {
namespace {

// The values fill ViewUniforms by position, so their order must follow its fields. The same holds
// for the other uniform structs filled here.
ViewUniforms viewOf(const ShaderProgram& p) {
    return {p.uniform("uViewProj"), p.uniform("uCameraPos"), p.uniform("uFog"),        p.uniform("uFogColour"),
            p.uniform("uSunDir"),   p.uniform("uSunColour"), p.uniform("uAmbientSky"), p.uniform("uAmbientGround")};
}

// The common code goes first and the mesh inputs next, so that the program's own source can use
// both. Programs that are not drawn from meshes leave the inputs out.
bool make(ShaderProgram& program, const char* name, const char* source, GlslDialect dialect, std::string& error,
          bool mesh = false, const char* defines = "") {
    return program.build(name, std::string(shaders::kCommon) + (mesh ? shaders::kMeshInputs : "") + source, dialect,
                         error, defines);
}

SurfaceUniforms surfaceOf(const ShaderProgram& s) {
    return {viewOf(s),
            s.uniform("uColour"),
            s.uniform("uEmission"),
            s.uniform("uTexST"),
            s.uniform("uLit"),
            s.uniform("uTexture"),
            s.uniform("uLightCount"),
            s.uniform("uLightPos"),
            s.uniform("uLightColour"),
            s.uniform("uLightSpot")};
}

}  // namespace

bool Programs::build(GlslDialect dialect, std::string& error) {
    // The chain stops at the first program that fails, so a later one cannot overwrite its error.
    // The surface source is built twice, the second time with TEXTURED defined, giving two
    // programs with their own uniform locations.
    if (!make(surface, "surface", shaders::kSurface, dialect, error, true) ||
        !make(texturedSurface, "textured surface", shaders::kSurface, dialect, error, true, "#define TEXTURED 1\n") ||
        !make(water, "water", shaders::kWater, dialect, error, true) ||
        !make(sky, "sky", shaders::kSky, dialect, error) ||
        !make(particle, "particle", shaders::kParticle, dialect, error) ||
        !make(overlay, "overlay", shaders::kOverlay, dialect, error))
        return false;
    surfaceU = surfaceOf(surface);
    texturedSurfaceU = surfaceOf(texturedSurface);
    const ShaderProgram& w = water;
    waterU = {viewOf(w),
              w.uniform("uWaterColour"),
              w.uniform("uBubbleColour"),
              w.uniform("uAmplitude"),
              w.uniform("uSteepness"),
              w.uniform("uFrequency"),
              w.uniform("uSpeed"),
              w.uniform("uDirectionAB"),
              w.uniform("uDirectionCD"),
              w.uniform("uTime")};
    skyU = {viewOf(sky),
            sky.uniform("uInvViewProj"),
            sky.uniform("uTop"),
            sky.uniform("uHorizon"),
            sky.uniform("uGround"),
            sky.uniform("uSunGlow"),
            sky.uniform("uGrid")};
    particleU = {viewOf(particle), particle.uniform("uRight"), particle.uniform("uUp")};
    overlayScreen = overlay.uniform("uScreen");
    // glUniform1i writes to the program in use, so this one must be made current first. The
    // sampler keeps texture unit 0 from then on, and drawing has just to bind the texture there.
    texturedSurface.use();
    glUniform1i(texturedSurfaceU.texture, 0);
    glUseProgram(0);
    return true;
}

}  // namespace engine::gfx
