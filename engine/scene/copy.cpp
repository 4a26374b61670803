// Copying a template: the whole hierarchy with its behaviours' registered field values; references that
// pointed inside the template are re-pointed to the matching copies, references to the outside stay.
#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {

struct CopyPair {
    Behaviour* copy;
    const TypeInfo* type;
};

// COPY_ROOT is skipped where met: a copy made under its own original (or one of its children) is a child there.
void copyTree(const SceneObject& from, SceneObject& to, const SceneObject& copyRoot, RefRemap& map,
              pool::Vector<CopyPair>& pairs) {
    to.setTag(from.tag());
    to.setLayer(from.layer());
    to.transform().setLocalPosition(from.transform().localPosition());
    to.transform().setLocalRotation(from.transform().localRotation());
    to.transform().setLocalScale(from.transform().localScale());
    map.add(from, to);
    for (auto& b : from.behaviours()) {
        if (b->isRemoving()) continue;
        const TypeInfo* type = b->type();
        if (!type || !type->create) {
            log::error("{}: a behaviour of an unregistered type cannot be copied; left out", from.path());
            continue;
        }
        std::unique_ptr<Behaviour> copy = type->create();
        for (const FieldInfo& f : type->fields)
            f.ops->copy(f.access(type->self(copy.get())), f.access(type->self(const_cast<Behaviour*>(b.get()))));
        copy->setEnabled(b->enabled());
        map.add(*b, *copy);
        pairs.push_back({copy.get(), type});
        to.attach(std::move(copy));
    }
    for (SceneObject* c : from.children()) {
        if (c->removing() || c == &copyRoot) continue;
        SceneObject& child = to.scene().createObject(c->name(), &to);
        if (!c->activeSelf()) child.setActive(false);
        copyTree(*c, child, copyRoot, map, pairs);
    }
}

}  // namespace

SceneObject* Engine::instantiate(const SceneObject& templ, std::optional<Vec3> position, std::optional<Quat> rotation,
                                 SceneObject* parent) {
    Scene& target = parent ? parent->scene() : *active_;
    SceneObject& root = target.createObject(templ.name(), parent);
    // Built inactive so that no hook sees a half-made copy; activation below runs them parent-first.
    root.activeSelf_ = false;
    root.activeInHierarchy_ = false;
    RefRemap map;
    pool::Vector<CopyPair> pairs;
    copyTree(templ, root, root, map, pairs);
    for (auto& [copy, type] : pairs)
        for (const FieldInfo& f : type->fields)
            if (f.ops->remap) f.ops->remap(f.access(type->self(copy)), map);
    if (position) root.transform().setPosition(*position);
    if (rotation) root.transform().setRotation(*rotation);
    root.setActive(templ.activeSelf());
    return &root;
}

}  // namespace engine
