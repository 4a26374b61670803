/*
 * Projects the marked point, this object's position plus offset, through the current view camera.
 * Service and camera are looked up on each call, so a change of view shows at once.
 */
#include "engine/kit/target_marker.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/cameras.h"
#include "engine/scene/engine.h"

namespace engine {

void TargetMarker::onEnable() {
    if (!engine().service<Cameras>())
        log::error("{}: TargetMarker: no Cameras service; it is never on screen", object().path());
}

Vec3 TargetMarker::screenPosition() const {
    const Cameras* cameras = engine().service<Cameras>();
    const Camera* view = cameras ? cameras->view() : nullptr;
    // The negative z matches what offScreen() rejects, so callers testing z need no separate case
    // for a missing camera.
    if (!view) return {0.f, 0.f, -1.f};
    return view->worldToScreenPoint(transform().position() + offset);
}

bool TargetMarker::offScreen() const {
    const Cameras* cameras = engine().service<Cameras>();
    const Camera* view = cameras ? cameras->view() : nullptr;
    if (!view) return true;
    const Vec3 s = view->worldToScreenPoint(transform().position() + offset);
    const Vec2 screen = view->screenSize();
    // z at or below 0 is not in front of the camera; points exactly on the screen's border count
    // as visible.
    return s.z <= 0.f || s.x < 0.f || s.y < 0.f || s.x > screen.x || s.y > screen.y;
}

void TargetMarker::describe(TypeBuilder<TargetMarker>& type) {
    type.field("colour", &TargetMarker::colour)
        .field("size", &TargetMarker::size)
        .field("sprite", &TargetMarker::sprite)
        .field("offset", &TargetMarker::offset);
}

}  // namespace engine
