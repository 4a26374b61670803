// A scene owns its objects. Only a live scene (the active one, or the persistent one) runs hooks.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/scene_physics.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int32_t buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Position in the build list, or -1.
    int32_t buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }
    /// True while the scene runs hooks.
    bool live() const { return live_; }

    /// Creates an active object under PARENT (a root when null); its hooks run when the scene is live.
    SceneObject& createObject(std::string_view name, SceneObject* parent = nullptr);
    /// The root objects, in creation order.
    const std::vector<SceneObject*>& roots() const { return roots_; }
    /// Object by path from the root ("Level3/Spawner"), or null; inactive objects are found too.
    SceneObject* find(std::string_view path) const;
    /// First active object tagged TAG, or null.
    SceneObject* findWithTag(std::string_view tag) const;
    /// Every active object tagged TAG.
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    /// The first behaviour of type T on an active object, or null.
    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (SceneObject* r : roots_)
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every behaviour of type T on active objects (all objects when asked).
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (SceneObject* r : roots_) {
            auto part = r->getComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    /// Number of objects (all depths).
    size_t objectCount() const { return objects_.size(); }
    /// The scene's own gravity and layer collision matrix, given to the physics world when it becomes active.
    ScenePhysics& physics() { return physics_; }
    const ScenePhysics& physics() const { return physics_; }

private:
    friend class Engine;
    friend class SceneObject;

    void goLive();
    void adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> release(SceneObject& object);
    void addRoot(SceneObject& o) { roots_.push_back(&o); }
    void removeRoot(SceneObject& o);

    Engine& engine_;
    std::string name_;
    int32_t buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    ScenePhysics physics_;
};

}  // namespace engine
