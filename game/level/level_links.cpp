/*
 * Turns a registered type name into a live behaviour, then calls a method or writes a field on it
 * by name. The one-off calls go through callSingle and the launcher setters through fieldOf. Both
 * look their target up afresh each time and keep no pointer, and the type names come from the one
 * table behind collaborators(), so a change there takes effect at the next lookup.
 */
#include "game/level/level_links.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "game/level/level_checks.h"

namespace game::level {
namespace {

// The member FIELD of B when B's registered type has one of C++ type F, else null.
template <typename F>
F* fieldOf(engine::Behaviour& b, std::string_view field) {
    const engine::TypeInfo* type = b.type();
    const engine::FieldInfo* f = type ? type->field(field) : nullptr;
    // Comparing the ops tables is the type check that the cast below relies on: a float field
    // asked for as int32_t gives null, not reinterpreted bytes.
    if (!f || f->ops != &engine::fieldOps<F>()) return nullptr;
    return static_cast<F*>(f->access(type->self(&b)));
}

bool callSingle(const engine::Behaviour& caller, std::string_view type, std::string_view method) {
    engine::Behaviour* target = findSingle(caller.engine(), type);
    if (!target) {
        engine::log::warn("{}: no {} in the game; {} skipped", who(caller), type, method);
        return false;
    }
    return target->call(method);
}

}  // namespace

Collaborators& collaborators() {
    static Collaborators names;
    return names;
}

engine::Behaviour* findSingle(const engine::Engine& engine, std::string_view type) {
    const engine::TypeInfo* info = engine::Registry::global().find(type);
    // An unregistered name and a registered type with no instance both come back as null, so
    // callers cannot tell the two apart.
    return info ? engine.findBehaviourOfType(*info, true) : nullptr;
}

void showInterstitial(const engine::Behaviour& caller) {
    callSingle(caller, collaborators().adMediator, "ShowInterstitial_B_A");
}

void rateUs(const engine::Behaviour& caller) {
    callSingle(caller, collaborators().linkScript, "Rate_Us");
}

bool isLauncher(const engine::Behaviour& b) {
    return b.type() && b.type()->isA(collaborators().launcher);
}

engine::Behaviour* launcherOn(const engine::SceneObject& object) {
    // A launcher already being removed is passed over, so a replacement on the same object is
    // found instead.
    for (auto& b : object.behaviours())
        if (isLauncher(*b) && !b->isRemoving()) return b.get();
    return nullptr;
}

bool setLauncherAmmo(engine::Behaviour& launcher, int32_t ammo, const engine::Behaviour& caller) {
    int32_t* field = fieldOf<int32_t>(launcher, "ammo");
    if (!field) {
        engine::log::error("{}: launcher {} has no whole-number field ammo; rockets not handed over", who(caller),
                           who(launcher));
        return false;
    }
    *field = ammo;
    return true;
}

bool setLauncherAimFov(engine::Behaviour& launcher, float fov, const engine::Behaviour& caller) {
    float* field = fieldOf<float>(launcher, "aimFOV");
    if (!field) {
        engine::log::error("{}: launcher {} has no number field aimFOV; zoom not applied", who(caller), who(launcher));
        return false;
    }
    *field = fov;
    return true;
}

}  // namespace game::level
