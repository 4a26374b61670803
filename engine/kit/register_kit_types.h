// The one call that makes the kit types known to the registry.
#pragma once
#include "engine/scene/registry.h"

namespace engine {

/// Registers CameraLook, PlayerRotate, SplinePath, SplineFollower, TargetMarker, LadderVolume and MeshShatter; calling
/// it again changes nothing.
void registerKitTypes(Registry& registry);

}  // namespace engine
