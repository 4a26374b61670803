// Behaviours: the logic attached to scene objects. Override only the hooks you need.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/registry.h"
#include "engine/scene/routine.h"
#include "engine/scene/value.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;
class Time;
struct Contact;  // physics
class Collider;  // physics

/// Identifies a started routine of a behaviour; 0 is none.
using RoutineId = uint64_t;

class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override;

    /// The object this behaviour is attached to.
    SceneObject& object() const { return *object_; }
    /// A handle to that object.
    Ref<SceneObject> objectRef() const;
    /// The object's transform.
    Transform& transform() const;  // inline below, once SceneObject is known
    /// The engine running this behaviour's scene.
    Engine& engine() const;
    /// The engine's clocks.
    Time& time() const;
    /// The registered type, or null for an unregistered C++ type.
    const TypeInfo* type() const { return type_; }
    std::string_view debugName() const override;

    /// Own enabled flag.
    bool enabled() const { return enabled_; }
    /// Enables or disables; onEnable/onDisable run when that changes whether it is active.
    void setEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    /// Calls own method NAME after DELAY seconds of scaled time; an unknown name is logged at once.
    void invoke(std::string_view method, float delay);
    /// Calls own method NAME after DELAY, then every INTERVAL seconds of scaled time.
    void invokeRepeating(std::string_view method, float delay, float interval);
    /// Drops every pending delayed call of this behaviour.
    void cancelDelayedCalls();
    /// True while a delayed call of NAME is pending (any, when NAME is empty).
    bool isInvoking(std::string_view method = {}) const;

    /// Starts a routine now (it runs until its first wait); its id, or 0 when the object is inactive.
    RoutineId startRoutine(Routine routine);
    /// Starts the routine-returning method NAME with an optional argument.
    RoutineId startRoutine(std::string_view method, const Value& arg = {});
    /// Stops one routine.
    void stopRoutine(RoutineId id);
    /// Stops every routine started by method NAME.
    void stopRoutine(std::string_view method);
    /// Stops every routine of this behaviour.
    void stopAllRoutines();
    /// Number of routines still running.
    size_t routineCount() const { return routines_.size(); }

    /// True once onCreate has run.
    bool isCreated() const { return created_; }
    /// True once removal has been requested.
    bool isRemoving() const { return removing_; }

    /// Calls own registered method NAME with ARG (and SECOND, for a method of two) now; false (logged) when there
    /// is none or an argument does not fit.
    bool call(std::string_view method, const Value& arg = {}, const Value& second = {});

    /// Component of type T on the same object, or null.
    template <typename T>
    T* getComponent() const;

    /// The hooks. Every base version takes the behaviour off that hook's list, so only overrides cost.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFrame() { hookUnused(kFrameList, kHookFrame); }
    virtual void onPhysicsStep() { hookUnused(kPhysicsList, kHookPhysics); }
    virtual void onContact(const Contact&) {}
    virtual void onTrigger(const Collider&) {}
    virtual void onTriggerExit(const Collider&) {}
    virtual void onGui() { hookUnused(kGuiList, kHookGui); }
    virtual void onDestroy() {}

    enum : uint8_t { kHookFrame = 1, kHookPhysics = 2, kHookGui = 4, kHookAll = 7 };
    /// The engine's per-hook lists a behaviour can be on.
    enum HookList : uint8_t { kFrameList, kPhysicsList, kGuiList, kStartList, kHookLists };

private:
    friend class SceneObject;
    friend class Engine;
    friend struct WaitSeconds;
    friend struct NextFrame;
    friend struct Routine::promise_type;

    struct RunningRoutine {
        RoutineId id;
        Routine::Handle handle;
        std::string method;  // when started by name
        bool running = false;
        bool cancelled = false;
    };

    // A base hook runs once: it takes the behaviour off that hook's list for good.
    void hookUnused(HookList list, uint8_t hook);
    // Enabled and the object active: kept up to date wherever either changes, so the frame loop reads one flag.
    void refreshActive();
    RunningRoutine* findRoutine(RoutineId id);
    void stopRoutines(const std::string_view* method);  // those started by METHOD, or all when null
    void resumeRoutine(RoutineId id);
    void destroyRoutines();
    RoutineId startRoutineNamed(Routine routine, std::string method);

    static constexpr uint32_t kUnlisted = UINT32_MAX;

    // What the frame loop reads comes first, next to the object's table pointer.
    uint8_t hooks_ = kHookAll;
    bool activeAndEnabled_ = false;
    bool started_ = false;
    bool removing_ = false;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    uint32_t cancelEpoch_ = 0;    // delayed calls scheduled under an older epoch were cancelled
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    Engine* listedIn_ = nullptr;  // the engine whose hook lists hold this behaviour
    uint32_t listSlot_[kHookLists] = {kUnlisted, kUnlisted, kUnlisted, kUnlisted};
    std::vector<RunningRoutine, pool::Allocator<RunningRoutine>> routines_;
    RoutineId lastRoutineId_ = 0;
};

}  // namespace engine

#include "engine/scene/scene_object.h"

namespace engine {
inline Transform& Behaviour::transform() const {
    return object_->transform();
}
template <typename T>
T* Behaviour::getComponent() const {
    return object().getComponent<T>();
}
}  // namespace engine
