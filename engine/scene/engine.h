// The engine: owns the clocks, the scenes and the timer queue, and runs one frame in a fixed order.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/timers.h"

namespace engine {

class HookProfiler;

/// A service that takes part in the frame: input latching, the physics world, the progress store, output.
class FrameService {
public:
    virtual ~FrameService() = default;
    /// Frame step 1: latch this frame's input.
    virtual void beginFrame(Engine&) {}
    /// Frame step 2, once per fixed step after the behaviours' physics steps: advance the world.
    virtual void physicsStep(Engine&, float /*step*/) {}
    /// Frame step 2, after each world step: deliver contact and trigger events.
    virtual void physicsEvents(Engine&) {}
    /// Frame step 7, after removals and a scene change.
    virtual void endFrame(Engine&) {}
    /// Frame step 8: present (desktop only).
    virtual void present(Engine&) {}
    /// A scene was just replaced.
    virtual void sceneChanged(Engine&) {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Registry& registry() { return Registry::global(); }
    SceneManager& scenes() { return sceneManager_; }
    TimerQueue& timers() { return timers_; }

    /// The scene the game plays in.
    Scene& activeScene() { return *active_; }
    /// Holder of objects that survive scene loads.
    Scene& persistentScene() { return *persistent_; }
    /// Holder of templates (prefabs): never live, never unloaded.
    Scene& templateScene() { return *templates_; }

    /// Runs one frame of DT unscaled seconds.
    void frame(float dt);
    /// Runs COUNT frames of DT each.
    void runFrames(int count, float dt);

    /// Copies TEMPLATE's hierarchy with its behaviours, re-pointing references inside it to the copy.
    SceneObject* instantiate(const SceneObject& templ, std::optional<Vec3> position = {},
                             std::optional<Quat> rotation = {}, SceneObject* parent = nullptr);
    /// Removes OBJECT and its children at the end of the frame (or after DELAY scaled seconds).
    void destroy(SceneObject& object, float delay = 0.f);
    /// Removes one behaviour at the end of the frame (or after DELAY scaled seconds).
    void destroy(Behaviour& behaviour, float delay = 0.f);
    /// Moves OBJECT's root to the persistent scene so it survives loads.
    void dontDestroyOnLoad(SceneObject& object);

    /// First active object tagged TAG in the active or persistent scene.
    SceneObject* findWithTag(std::string_view tag) const;
    /// Every active object tagged TAG in the active and persistent scenes.
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    /// The first behaviour of type T on an active object of the active or persistent scene.
    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const {
        if (T* t = active_->findObjectOfType<T>(includeInactive)) return t;
        return persistent_->findObjectOfType<T>(includeInactive);
    }
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        auto out = active_->findObjectsOfType<T>(includeInactive);
        auto more = persistent_->findObjectsOfType<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
        return out;
    }
    /// A registered behaviour by type name on an active object (the `#Type` reference).
    Behaviour* findBehaviourOfType(const TypeInfo& type, bool includeInactive = false) const;

    /// Replaces the active scene by NAME at the end of this frame; unknown names are logged and change nothing.
    bool loadScene(const std::string& name);
    /// The same by build index.
    bool loadScene(int32_t buildIndex);
    /// Replaces the active scene at the end of this frame by one named NAME that BUILDER fills (scenarios use it).
    void loadScene(const std::string& name, std::function<bool(Scene&)> builder);
    /// Starts an asynchronous load; null (logged) when NAME is unknown.
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
    /// Makes the first scene of the build list (or an empty one) active now, before the first frame.
    void startFirstScene();

    /// Adds a service to the frame; it must outlive the engine or be removed.
    void addFrameService(FrameService& s) { frameServices_.push_back(&s); }
    void removeFrameService(FrameService& s);

    /// Makes SERVICE the engine's T (the physics world, the input layer…); null withdraws it.
    template <typename T>
    void provide(T* service) {
        if (service)
            services_[std::type_index(typeid(T))] = service;
        else
            services_.erase(std::type_index(typeid(T)));
    }
    /// The engine's T, or null when none was provided.
    template <typename T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// Resumes OWNER's routine ROUTINE in the next frame that advances time.
    void scheduleNextFrame(Behaviour& owner, uint64_t routine) {
        frameWaits_.push_back({Ref<Behaviour>(&owner), routine, time_.frameCount()});
    }

    /// Runs F on behaviour B, catching and logging what it throws (an empty handle, say) as HOOK's fault.
    template <typename F>
    void guarded(Behaviour& b, const char* hook, F&& f);

    /// Starts or stops timing behaviours' hooks on CLOCK (nanoseconds; the steady clock when null); while on,
    /// the slowest are logged once a second.
    void setProfiling(bool on, int64_t (*clock)() = nullptr);
    /// The hook timer while profiling is on, else null.
    HookProfiler* profiler() const { return profiler_.get(); }

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Scene;

    // One hook's behaviours in creation order. A behaviour leaving it leaves a hole, closed after the pass.
    struct BehaviourList {
        std::vector<Behaviour*> items;
        bool holes = false;
    };

    void registerBehaviour(Behaviour& b);
    void mergeAdds();
    void unlist(Behaviour& b);
    void unlist(Behaviour& b, Behaviour::HookList which);
    void closeHoles(Behaviour::HookList which);
    void runPhysics();
    void runStarts();
    template <uint8_t Hook>
    void runHookList();
    template <uint8_t Hook, Behaviour::HookList Which, bool Profiled>
    void runHooks();
    template <typename F>
    void unprofiled(Behaviour& b, const char* hook, F&& f);
    void hookFailed(Behaviour& b, const char* hook, const std::exception& e);
    int64_t profileStart() const;
    void profileEnd(Behaviour& b, const char* hook, int64_t start);
    void runTimers();
    void endOfFrame();
    void requestRemoval(Object& target, bool& removing, float delay);
    void removeNow(SceneObject& object);
    void removeNow(Behaviour& behaviour);
    void swapScene(std::unique_ptr<Scene> next);
    void advanceAsyncLoad();

    Time time_;
    SceneManager sceneManager_;
    TimerQueue timers_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    std::vector<FrameService*> frameServices_;
    std::map<std::type_index, void*> services_;

    BehaviourList lists_[Behaviour::kHookLists];
    std::vector<Ref<Behaviour>> pendingAdds_;
    std::vector<Ref<Object>> pendingRemovals_, removalsRunning_;
    std::unique_ptr<Scene> pendingScene_;
    std::string pendingSceneName_;
    std::function<bool(Scene&)> pendingBuilder_;
    std::shared_ptr<AsyncLoad> asyncLoad_;
    std::unique_ptr<Scene> asyncScene_;
    struct FrameWait {
        Ref<Behaviour> owner;
        uint64_t routine;
        uint64_t frame;
    };
    std::vector<FrameWait> frameWaits_, frameWaitsRunning_;
    std::vector<SceneObject*> walkScratch_;  // snapshots of children while hooks may change them
    double physicsAccumulator_ = 0;
    std::unique_ptr<HookProfiler> profiler_;
};

template <typename F>
void Engine::unprofiled(Behaviour& b, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        hookFailed(b, hook, e);
    }
}

template <typename F>
void Engine::guarded(Behaviour& b, const char* hook, F&& f) {
    if (!profiler_) [[likely]] {
        unprofiled(b, hook, f);
        return;
    }
    const int64_t start = profileStart();
    unprofiled(b, hook, f);
    profileEnd(b, hook, start);
}

}  // namespace engine
