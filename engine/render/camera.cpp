/*
 * Converts between world space, viewport units and screen pixels for a perspective view along +z,
 * and keeps the camera listed in the Cameras service while it is enabled. Both directions use the
 * same transform, usableFieldOfView() and pixelRect(), so a ray from screenPointToRay() leads back
 * through the point that worldToScreenPoint() projected. The screen size is read from the service
 * on each call, so results follow a resize at once.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/cameras.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {
// Incremented before use, so the first camera gets 1 and a later camera always has the higher
// number, which breaks priority ties.
uint64_t nextCameraSequence = 0;
}  // namespace

Camera::Camera() : sequence_(++nextCameraSequence) {}

void Camera::onEnable() {
    if (Cameras* cameras = engine().service<Cameras>())
        cameras->add(*this);
    else
        log::error("{}: Camera: no Cameras service; it cannot become the view", object().path());
}

void Camera::onDisable() {
    if (Cameras* cameras = engine().service<Cameras>()) cameras->remove(*this);
}

Vec2 Camera::screenSize() const {
    const Cameras* cameras = engine().service<Cameras>();
    return cameras ? cameras->screenSize() : Cameras::kDefaultScreen;
}

Vec4 Camera::pixelRect() const {
    const Vec2 s = screenSize();
    // Both corners are clamped before subtracting, so a rectangle hanging off the screen is cut
    // rather than shifted: x 0.75 with width 0.5 on 1280 pixels starts at 960 and is 320 wide.
    const float x0 = clamp01(viewportRect.x), y0 = clamp01(viewportRect.y);
    const float x1 = clamp01(viewportRect.x + viewportRect.z), y1 = clamp01(viewportRect.y + viewportRect.w);
    return {x0 * s.x, y0 * s.y, std::max(x1 - x0, 0.f) * s.x, std::max(y1 - y0, 0.f) * s.y};
}

float Camera::aspect() const {
    const Vec4 r = pixelRect();
    if (r.z > 0.f && r.w > 0.f) return r.z / r.w;
    // An empty viewport would divide by zero, so the whole screen's ratio stands in.
    const Vec2 s = screenSize();
    return s.x / s.y;
}

float Camera::usableFieldOfView() const {
    if (fieldOfView > 0.f && fieldOfView < 180.f) return fieldOfView;
    // NaN never equals itself; without the isnan pair a NaN field would log on every call.
    const bool same =
        fovReported_ && (fieldOfView == reportedFov_ || (std::isnan(fieldOfView) && std::isnan(reportedFov_)));
    if (!same) {
        log::error("{}: Camera: fieldOfView {} is outside (0, 180); 60 is used", object().path(), fieldOfView);
        reportedFov_ = fieldOfView;
        fovReported_ = true;
    }
    return 60.f;
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    const Vec3 local = inverse(t.rotation()) * (world - t.position());
    const float tanHalf = std::tan(0.5f * usableFieldOfView() * kDeg2Rad);
    // A point exactly in the camera's plane has no projection; nudging it keeps the result finite.
    const float z = std::fabs(local.z) < 1e-6f ? (local.z < 0.f ? -1e-6f : 1e-6f) : local.z;
    // Dividing by depth and the half extent gives -1..1, then remapped to 0..1. At 90 degrees
    // tanHalf is 1, so a point 5 up and 10 ahead has y 0.5 and lands at 0.75. The returned z is
    // the depth before nudging.
    const float x = local.x / (z * tanHalf * aspect());
    const float y = local.y / (z * tanHalf);
    return {(x + 1.f) * 0.5f, (y + 1.f) * 0.5f, local.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 v = worldToViewportPoint(world);
    const Vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

ScreenRay Camera::screenPointToRay(Vec2 screen) const {
    const Vec4 px = pixelRect();
    // A viewport without width or height has no position to divide by, so its centre is used.
    const float u = px.z > 0.f ? (screen.x - px.x) / px.z : 0.5f, v = px.w > 0.f ? (screen.y - px.y) / px.w : 0.5f;
    const float tanHalf = std::tan(0.5f * usableFieldOfView() * kDeg2Rad);
    const Vec3 local{(u * 2.f - 1.f) * tanHalf * aspect(), (v * 2.f - 1.f) * tanHalf, 1.f};
    const Quat r = transform().rotation();
    // The local vector has z = 1, so scaling it by nearClip puts the origin on the near plane
    // itself; normalising first would pull off-centre origins in front of it.
    return {transform().position() + r * (local * nearClip), normalized(r * local)};
}

void Camera::describe(TypeBuilder<Camera>& type) {
    type.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("priority", &Camera::priority)
        .field("clearMode", &Camera::clearMode)
        .field("clearColour", &Camera::clearColour)
        .field("cullingMask", &Camera::cullingMask)
        .field("viewportRect", &Camera::viewportRect);
}

}  // namespace engine
