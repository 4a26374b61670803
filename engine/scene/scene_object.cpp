/*
 * Implements the object tree: activation, parenting, path lookup, behaviours and messages. An
 * object is active in the hierarchy when its own flag is on, its parent is active (or its scene
 * live, for a root) and it is not being removed; updateActive() spreads changes of that state and
 * runs the hooks through the engine's guarded(). Tree walks share one scratch stack in the engine,
 * and each must leave it at the size it found.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/watched.h"

namespace engine {

namespace {
const std::string& untagged() {
    static const std::string& text = intern("Untagged");
    return text;
}
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string_view name)
    : scene_(&scene), name_(&intern(name)), tag_(&untagged()) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const {
    return scene_->engine();
}

// Accepts 0 to 31 and keeps the old layer otherwise. Setting the same layer again returns before
// the edit is noted.
void SceneObject::setLayer(int32_t layer) {
    if (layer < 0 || layer > 31) {
        log::error("{}: layer {} is outside 0..31", *name_, layer);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    FieldEdits::note();  // the physics world filters pairs by the layer it last saw
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + *name_ : *name_;
}

bool SceneObject::isRemoving(const Behaviour& b) {
    return b.removing_;
}

// The flag is stored even when nothing else changes. Switching on a child of an inactive parent
// makes activeSelf_ true, but updateActive() still computes false and runs no hooks until the
// parent becomes active.
void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (removing_) return;
    updateActive(parent_ ? parent_->activeInHierarchy_ : scene_->live());
}

// Activation runs parent-first, deactivation children-first. A hook may change the tree under our feet,
// so children are walked from a copy and each step re-reads the current state.
void SceneObject::updateActive(bool parentActive) {
    const bool next = activeSelf_ && parentActive && !removing_;
    if (next == activeInHierarchy_) return;
    // The children are walked from a snapshot on the engine's scratch stack, which nested walks share.
    std::vector<SceneObject*>& stack = engine().walkScratch_;
    // Entries are reached by index because a nested walk can grow the vector and move its storage.
    // Nested walks work above this one's end and shrink back to their own mark.
    const size_t mark = stack.size();
    if (next) {
        setActiveInHierarchy(true);
        activateBehaviours();
        stack.insert(stack.end(), children_.begin(), children_.end());
        const size_t end = stack.size();
        // A hook may switch this object off again, in which case the remaining children must not
        // be activated. A child that was moved elsewhere is skipped.
        for (size_t i = mark; i < end && activeInHierarchy_; ++i)
            if (stack[i]->parent_ == this) stack[i]->updateActive(true);
    } else {
        stack.insert(stack.end(), children_.begin(), children_.end());
        const size_t end = stack.size();
        for (size_t i = mark; i < end; ++i)
            if (stack[i]->parent_ == this) stack[i]->updateActive(false);
        // onDisable runs while activeInHierarchy_ is still true; the flag drops only afterwards.
        deactivateBehaviours();
        setActiveInHierarchy(false);
    }
    stack.resize(mark);
}

void SceneObject::setActiveInHierarchy(bool on) {
    activeInHierarchy_ = on;
    for (auto& b : behaviours_) b->refreshActive();
}

// Runs onCreate once per behaviour, then onEnable if it is enabled. Both marks are set before
// their hook is called, so a nested activation does not call it again. The loop uses an index
// because a hook can attach more behaviours; attach() has already marked those it ran, so they are
// not repeated.
void SceneObject::activateBehaviours() {
    Engine& e = engine();
    for (size_t i = 0; i < behaviours_.size() && activeInHierarchy_; ++i) {
        Behaviour& b = *behaviours_[i];
        if (b.removing_) continue;
        if (!b.created_) {
            b.created_ = true;
            e.guarded(b, "onCreate", [&] { b.onCreate(); });
        }
        // onCreate may have disabled the behaviour or its object, so the state is read again.
        if (activeInHierarchy_ && b.enabled_ && !b.enabledCalled_) {
            b.enabledCalled_ = true;
            e.guarded(b, "onEnable", [&] { b.onEnable(); });
        }
    }
}

// onDisable goes only to behaviours whose onEnable was called. Routines are stopped after it, so
// one started inside onDisable ends too. created_ stays set, so the next activation runs onEnable
// without onCreate.
void SceneObject::deactivateBehaviours() {
    Engine& e = engine();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour& b = *behaviours_[i];
        if (b.enabledCalled_) {
            b.enabledCalled_ = false;
            e.guarded(b, "onDisable", [&] { b.onDisable(); });
        }
        b.stopAllRoutines();
    }
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // A cycle would make the parent walks in path() and isChildOf() endless.
    if (parent && (parent == this || parent->isChildOf(*this))) {
        log::error("{}: cannot become a child of {}, which is below it", *name_, *parent->name_);
        return;
    }
    if (parent && &parent->scene() != scene_) {
        log::error("{}: cannot become a child of {} in another scene", *name_, *parent->name_);
        return;
    }
    // World values are read before the links change, since they depend on the old parent.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        scene_->removeRoot(*this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        scene_->addRoot(*this);
    }
    transform_.touch();
    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3{1.f, 1.f, 1.f};
        // World scale 6 under a parent of scale 2 gives local scale 3. On an axis where the
        // parent's scale is 0 the world value is used undivided.
        auto safe = [](float a, float b) { return b != 0.f ? a / b : a; };
        transform_.setLocalScale({safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)});
    }
    // Comes last because it may run hooks, which should see the finished links and transform.
    if (!removing_) updateActive(parent_ ? parent_->activeInHierarchy_ : scene_->live());
}

SceneObject* SceneObject::child(size_t i) const {
    if (i >= children_.size()) {
        log::error("{}: no child {} (it has {})", *name_, i, children_.size());
        return nullptr;
    }
    return children_[i];
}

// Takes the first matching child at each level and does not go back. With two children named A, of
// which only the second holds B, "A/B" gives null. An empty path gives this object.
SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->children_)
            if (*c->name_ == part && !c->removing_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

// The walk starts at this object, so it counts as a child of itself.
bool SceneObject::isChildOf(const SceneObject& other) const {
    for (const SceneObject* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Behaviour* SceneObject::addComponent(const TypeInfo& type) {
    if (!type.isBehaviour || !type.create) {
        log::error("{}: {} is not a behaviour type", *name_, type.name);
        return nullptr;
    }
    return &attach(type.create());
}

// The object, type and list entry are set before any hook runs, so onCreate can use them. On an
// inactive object no hook runs here; activateBehaviours() does it later.
Behaviour& SceneObject::attach(std::unique_ptr<Behaviour> behaviour) {
    Behaviour& b = *behaviour;
    b.object_ = this;
    if (!b.type_) b.type_ = Registry::global().find(std::type_index(typeid(b)));
    b.refreshActive();
    behaviours_.push_back(std::move(behaviour));
    engine().registerBehaviour(b);
    if (activeInHierarchy_) {
        Engine& e = engine();
        b.created_ = true;
        e.guarded(b, "onCreate", [&] { b.onCreate(); });
        if (activeInHierarchy_ && b.enabled_ && !b.enabledCalled_ && !b.removing_) {
            b.enabledCalled_ = true;
            e.guarded(b, "onEnable", [&] { b.onEnable(); });
        }
    }
    return b;
}

// Counts behaviours whose type has the method, whatever call() makes of the argument. A behaviour
// without a registered type is skipped. The second loop bound covers a receiver that shortens the
// list.
int SceneObject::deliver(std::string_view method, const Value& arg) {
    int received = 0;
    const size_t count = behaviours_.size();  // behaviours added by a receiver wait for the next message
    for (size_t i = 0; i < count && i < behaviours_.size(); ++i) {
        Behaviour& b = *behaviours_[i];
        if (b.removing_ || !b.type_) continue;
        if (!b.type_->method(method)) continue;
        ++received;
        b.call(method, arg);
    }
    return received;
}

bool SceneObject::sendMessage(std::string_view method, const Value& arg, Receiver receiver) {
    int n = activeInHierarchy_ ? deliver(method, arg) : 0;
    if (n == 0 && receiver == Receiver::Required) log::error("{}: message {} has no receiver", *name_, method);
    return n > 0;
}

// Inactive objects are passed over, but the walk goes on to their parents.
bool SceneObject::sendMessageUpwards(std::string_view method, const Value& arg, Receiver receiver) {
    int n = 0;
    for (SceneObject* o = this; o; o = o->parent_)
        if (o->activeInHierarchy_) n += o->deliver(method, arg);
    if (n == 0 && receiver == Receiver::Required) log::error("{}: message {} has no receiver", *name_, method);
    return n > 0;
}

bool SceneObject::broadcastMessage(std::string_view method, const Value& arg, Receiver receiver) {
    int n = 0;
    // Depth first on the engine's scratch stack, above whatever walk is already under way.
    std::vector<SceneObject*>& todo = engine().walkScratch_;
    const size_t mark = todo.size();
    todo.push_back(this);
    while (todo.size() > mark) {
        SceneObject* o = todo.back();
        todo.pop_back();
        // Skipping an inactive object also skips everything below it.
        if (!o->activeInHierarchy_) continue;
        n += o->deliver(method, arg);
        // Pushed in reverse so the first child is popped first: with children A and B, A's whole
        // subtree is served before B. Children are read after delivery, so changes made by a
        // receiver count.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) todo.push_back(*it);
    }
    if (n == 0 && receiver == Receiver::Required) log::error("{}: message {} has no receiver", *name_, method);
    return n > 0;
}

}  // namespace engine
