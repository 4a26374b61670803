// The cameras of the running scenes: which one is the view, the order they draw in, and the screen size.
#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/ref.h"

namespace engine {

class Camera;
class Engine;

class Cameras {
public:
    /// Becomes ENGINE's Cameras service, taking in the cameras already enabled; it must not outlive ENGINE.
    explicit Cameras(Engine& engine);
    /// Withdraws the service.
    ~Cameras();
    Cameras(const Cameras&) = delete;
    Cameras& operator=(const Cameras&) = delete;

    /// The enabled camera of highest priority on an active object (ties: the later made), or null.
    Camera* view() const;
    /// Every enabled camera, lowest priority first (the order they draw in), into OUT.
    void drawOrder(std::vector<Camera*>& out) const;
    /// Number of enabled cameras.
    size_t count() const;

    /// The screen size in pixels.
    Vec2 screenSize() const { return screen_; }
    /// Sets the screen size; sizes that are not positive are logged and ignored.
    void setScreenSize(Vec2 size);

    /// Takes CAMERA in (cameras do this when enabled).
    void add(Camera& camera);
    /// Lets CAMERA go (cameras do this when disabled).
    void remove(Camera& camera);

    static constexpr Vec2 kDefaultScreen{1280.f, 720.f};

private:
    Engine& engine_;
    std::vector<Ref<Camera>> cameras_;
    Vec2 screen_ = kDefaultScreen;
};

}  // namespace engine
