// The camera the player looks through, which the launcher zooms and the player controller bobs.
#pragma once
#include "engine/render/camera.h"
#include "engine/scene/engine.h"

namespace game::player {

/// The camera on the object tagged "MainCamera", else the view camera, else null.
engine::Camera* mainCamera(const engine::Engine& engine);

}  // namespace game::player
