/*
 * Finds the camera by tag first, then through the cameras service; a tagged object that has no
 * Camera also falls through to the service.
 */
#include "game/player/main_camera.h"

#include "engine/render/cameras.h"

namespace game::player {

engine::Camera* mainCamera(const engine::Engine& engine) {
    if (engine::SceneObject* tagged = engine.findWithTag("MainCamera"))
        if (auto* camera = tagged->getComponent<engine::Camera>()) return camera;
    auto* cameras = engine.service<engine::Cameras>();
    return cameras ? cameras->view() : nullptr;
}

}  // namespace game::player
