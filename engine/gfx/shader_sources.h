// The GLSL of every program, one source each (see shader_program.h for how the stages are picked).
#pragma once

namespace engine::gfx::shaders {

/// What every program below starts with: the view, fog and display-encoding uniforms and helpers.
extern const char* const kCommon;
/// The vertex inputs of mesh programs: the GpuVertex slots and the instance's model matrix.
extern const char* const kMeshInputs;
/// Lit and unlit surfaces and lines (after kMeshInputs): lighting per vertex on flat normals, fog, display
/// encoding; with TEXTURED defined, times the main texture (a separate program: most surfaces have none).
extern const char* const kSurface;
/// Water (after kMeshInputs): the four Gerstner waves in the vertex stage, lit per vertex and held flat per
/// triangle.
extern const char* const kWater;
/// The sky: a gradient from the ground through the horizon to the top, with the sun's glow, behind everything.
extern const char* const kSky;
/// Particles: camera-facing soft squares, one instance per particle.
extern const char* const kParticle;
/// Flat 2D colour in pixels, for overlays.
extern const char* const kOverlay;

/// The number of extra lights (besides the sun) the surface programs take.
inline constexpr int kMaxLights = 4;

}  // namespace engine::gfx::shaders
