// The one call that makes the rendering types known to the registry.
#pragma once
#include "engine/scene/registry.h"

namespace engine {

/// Registers Camera, Light, MeshRenderer, SkinnedMeshRenderer, LineMesh, ParticleEffect, EnvironmentSettings and
/// their enums; calling it again changes nothing.
void registerRenderTypes(Registry& registry);

}  // namespace engine
