// Registers every physics type with the registry (idempotent).
#pragma once
#include "engine/scene/registry.h"

namespace engine {

/// Registers Collider, the five collider shapes, Rigidbody, CharacterMover, NavAgent and their enums and records.
void registerPhysicsTypes(Registry& registry);

}  // namespace engine
