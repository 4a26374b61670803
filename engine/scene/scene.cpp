/*
 * Owns a scene's objects of all depths in one list, and keeps plain pointers to the parentless
 * ones in a second. Roots made before goLive() start inactive and are activated from there,
 * parents first; roots made afterwards start active. Moving an object to another scene takes
 * release() here and adopt() there, while the root list is updated separately.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/scene/behaviour.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int32_t buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Children before parents, so no behaviour outlives the object it reads.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
}

SceneObject& Scene::createObject(std::string_view name, SceneObject* parent) {
    // A parent from another scene is ignored and the object becomes a root here.
    if (parent && &parent->scene() != this) parent = nullptr;
    auto object = std::make_unique<SceneObject>(*this, name);
    SceneObject& o = *object;
    objects_.push_back(std::move(object));
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        // The flag is set directly because there are no behaviours to notify yet; attach() runs
        // their hooks later.
        o.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&o);
        o.activeInHierarchy_ = live_;
    }
    return o;
}

SceneObject* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* r : roots_) {
        if (r->name() != first || r->removing()) continue;
        if (slash == std::string_view::npos) return r;
        // Roots may share a name, so a failed search below one moves on to the next.
        if (SceneObject* found = r->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy() && !o->removing() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy() && !o->removing() && o->tag() == tag) out.push_back(o.get());
    return out;
}

void Scene::goLive() {
    if (live_) return;
    live_ = true;
    // Hooks may add or remove roots, so a copy is walked and each entry is checked again.
    auto roots = roots_;
    for (SceneObject* r : roots)
        if (r->parent_ == nullptr && &r->scene() == this) r->updateActive(true);
}

void Scene::adopt(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
}

// Hands over this one object, without its children; null when the scene does not own it.
std::unique_ptr<SceneObject> Scene::release(SceneObject& object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &object; });
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::removeRoot(SceneObject& o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
}

}  // namespace engine
