/*
 * Holds references to the registered cameras and answers from them which is the view and in what
 * order they draw. Cameras register and leave through the engine's service, and each query also
 * skips null references and inactive cameras, so stale entries do no harm. One comparison,
 * drawsBefore(), serves both view() and drawOrder(), so the view is the last camera drawn.
 */
#include "engine/render/cameras.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"

namespace engine {

Cameras::Cameras(Engine& engine) : engine_(engine) {
    engine_.provide<Cameras>(this);
    // Cameras enabled before this service existed found nothing to register with, so they are
    // collected here.
    for (Camera* c : engine_.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) add(*c);
}

Cameras::~Cameras() {
    // If another instance has since become the service, its registration must stay.
    if (engine_.service<Cameras>() == this) engine_.provide<Cameras>(nullptr);
}

namespace {
bool drawsBefore(const Camera& a, const Camera& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.creationSequence() < b.creationSequence();
}
}  // namespace

Camera* Cameras::view() const {
    Camera* best = nullptr;
    for (const Ref<Camera>& r : cameras_) {
        Camera* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!best || drawsBefore(*best, *c)) best = c;
    }
    return best;
}

void Cameras::drawOrder(std::vector<Camera*>& out) const {
    out.clear();
    for (const Ref<Camera>& r : cameras_)
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return drawsBefore(*a, *b); });
}

size_t Cameras::count() const {
    return static_cast<size_t>(std::count_if(cameras_.begin(), cameras_.end(),
                                             [](const Ref<Camera>& r) { return r && r->isActiveAndEnabled(); }));
}

void Cameras::setScreenSize(Vec2 size) {
    // Negated comparisons also refuse NaN, which a test for <= 0 would let through.
    if (!(size.x > 0.f) || !(size.y > 0.f)) {
        log::error("cameras: screen size {}×{} is not positive; it stays {}×{}", size.x, size.y, screen_.x, screen_.y);
        return;
    }
    screen_ = size;
}

void Cameras::add(Camera& camera) {
    Ref<Camera> ref(&camera);
    // Adding twice keeps one entry; a duplicate would be drawn and counted twice.
    if (std::find(cameras_.begin(), cameras_.end(), ref) != cameras_.end()) return;
    std::erase_if(cameras_, [](const Ref<Camera>& r) { return !r; });
    cameras_.push_back(ref);
}

void Cameras::remove(Camera& camera) {
    Ref<Camera> ref(&camera);
    std::erase_if(cameras_, [&](const Ref<Camera>& r) { return !r || r == ref; });
}

}  // namespace engine
