// The compiled programs and where their uniforms live, looked up once when they are built.
#pragma once
#include <string>

#include "engine/gfx/shader_program.h"

namespace engine::gfx {

/// What every scene program reads about the view and the light.
struct ViewUniforms {
    int32_t viewProj = -1, cameraPos = -1, fog = -1, fogColour = -1;
    int32_t sunDir = -1, sunColour = -1, ambientSky = -1, ambientGround = -1;
};

struct SurfaceUniforms {
    ViewUniforms view;
    int32_t colour = -1, emission = -1, texST = -1, lit = -1, texture = -1;
    int32_t lightCount = -1, lightPos = -1, lightColour = -1, lightSpot = -1;
};

struct WaterUniforms {
    ViewUniforms view;
    int32_t waterColour = -1, bubbleColour = -1, amplitude = -1, steepness = -1, frequency = -1, speed = -1;
    int32_t directionAB = -1, directionCD = -1, time = -1;
};

struct SkyUniforms {
    ViewUniforms view;
    int32_t invViewProj = -1, top = -1, horizon = -1, ground = -1, sunGlow = -1, grid = -1;
};

struct ParticleUniforms {
    ViewUniforms view;
    int32_t right = -1, up = -1;
};

class Programs {
public:
    /// Compiles every program for DIALECT; false with the first compiler message in ERROR.
    bool build(GlslDialect dialect, std::string& error);

    ShaderProgram surface, texturedSurface, water, sky, particle, overlay;
    SurfaceUniforms surfaceU, texturedSurfaceU;
    WaterUniforms waterU;
    SkyUniforms skyU;
    ParticleUniforms particleU;
    int32_t overlayScreen = -1;
};

}  // namespace engine::gfx
