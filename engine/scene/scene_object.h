// Scene objects: a named node with tag, layer, active flag, transform, children and behaviours.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/interned.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "engine/scene/value.h"

namespace engine {

class Behaviour;
class Scene;
class Engine;
struct TypeInfo;

/// Who must receive a message sent by name.
enum class Receiver { Optional, Required };

class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string_view name);
    ~SceneObject() override;

    const std::string& name() const { return *name_; }
    void setName(std::string_view n) { name_ = &intern(n); }
    const std::string& tag() const { return *tag_; }
    void setTag(std::string_view t) { tag_ = &intern(t); }
    /// True when the tag is TAG.
    bool compareTag(std::string_view t) const { return *tag_ == t; }
    int32_t layer() const { return layer_; }
    /// Sets the layer (0..31; anything else is logged and ignored).
    void setLayer(int32_t layer);
    std::string_view debugName() const override { return *name_; }
    /// The path from the scene root ("Level3/Spawner").
    std::string path() const;

    /// Own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Own flag and every parent's.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; hooks run parent-first on activation, children-first on deactivation.
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// The parent, or null for a root.
    SceneObject* parent() const { return parent_; }
    /// Moves under PARENT (null: to the root); KEEP_WORLD keeps the world place, else the local values stay.
    void setParent(SceneObject* parent, bool keepWorld = true);
    const pool::Vector<SceneObject*>& children() const { return children_; }
    /// Child I, or null (logged) when there is none.
    SceneObject* child(size_t i) const;
    /// Descendant by a path of names ("Gun/Muzzle"), or null.
    SceneObject* find(std::string_view path) const;
    /// True when this is OTHER or below it.
    bool isChildOf(const SceneObject& other) const;

    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    /// Adds behaviour T; onCreate and onEnable run now when the object is active.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *b;
        attach(std::move(b));
        return ref;
    }
    /// Adds a behaviour of a registered type; null (logged) when the type is not a behaviour.
    Behaviour* addComponent(const TypeInfo& type);
    /// Adds an already made behaviour (the scene loader and copying use this).
    Behaviour& attach(std::unique_ptr<Behaviour> behaviour);

    /// First behaviour of type T on this object, or null.
    template <typename T>
    T* getComponent() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !isRemoving(*b)) return t;
        return nullptr;
    }
    /// Every behaviour of type T on this object.
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        getComponents<T>(out);
        return out;
    }
    /// The same, appended to OUT (any list of T*).
    template <typename T, typename List>
    void getComponents(List& out) const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !isRemoving(*b)) out.push_back(t);
    }
    /// First T on this object or a parent (active objects only, as found walking up).
    template <typename T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (o->activeInHierarchy_ || o == this)
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    /// First T on this object or below it, depth first (inactive ones too when asked).
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (SceneObject* c : children_)
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every T on this object and below it, depth first.
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    /// The same, appended to OUT (any list of T*): with a pooled list, nothing goes to the heap.
    template <typename T, typename List>
    void getComponentsInChildren(List& out, bool includeInactive = false) const {
        collect<T>(out, includeInactive);
    }
    /// Every behaviour attached, in attach order.
    const pool::Vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    /// Calls method NAME on every behaviour of this object; a required receiver that is missing is logged.
    bool sendMessage(std::string_view method, const Value& arg = {}, Receiver receiver = Receiver::Optional);
    /// The same on this object and then each parent up to the root.
    bool sendMessageUpwards(std::string_view method, const Value& arg = {}, Receiver receiver = Receiver::Optional);
    /// The same on this object and all its active children, depth first.
    bool broadcastMessage(std::string_view method, const Value& arg = {}, Receiver receiver = Receiver::Optional);

    /// True once removal has been requested.
    bool removing() const { return removing_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Behaviour;

    template <typename T, typename List>
    void collect(List& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !isRemoving(*b)) out.push_back(t);
        for (SceneObject* c : children_) c->template collect<T>(out, includeInactive);
    }
    static bool isRemoving(const Behaviour& b);
    int deliver(std::string_view method, const Value& arg);
    void updateActive(bool parentActive);
    void setActiveInHierarchy(bool on);
    void activateBehaviours();
    void deactivateBehaviours();

    Scene* scene_;
    const std::string* name_;  // interned: objects made from one template share their texts
    const std::string* tag_;
    int32_t layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool removing_ = false;
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    pool::Vector<SceneObject*> children_;
    pool::Vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace engine
