// Where level play reaches behaviours of other subsystems: by their registered type names, so that this
// subsystem builds and runs before (and without) them. Only this file knows those names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace game::level {

/// The registered type names of the collaborators (tests point them at stand-ins).
struct Collaborators {
    std::string launcher = "RPG";
    std::string adMediator = "AdMediator";
    std::string linkScript = "LinkScript";
    std::string playerController = "playercontroller";
};
/// The names in use.
Collaborators& collaborators();

/// The single live behaviour registered as TYPE in the active or persistent scene, or null.
engine::Behaviour* findSingle(const engine::Engine& engine, std::string_view type);
/// AdMediator.instance.ShowInterstitial_B_A(); without a mediator CALLER logs a warning and carries on.
void showInterstitial(const engine::Behaviour& caller);
/// LinkScript.instance.Rate_Us(); without one CALLER logs a warning.
void rateUs(const engine::Behaviour& caller);

/// True when B is a launcher.
bool isLauncher(const engine::Behaviour& b);
/// The launcher on OBJECT, or null.
engine::Behaviour* launcherOn(const engine::SceneObject& object);
/// Sets the launcher's reserve `ammo`; false (logged for CALLER) when it has no such whole-number field.
bool setLauncherAmmo(engine::Behaviour& launcher, int32_t ammo, const engine::Behaviour& caller);
/// Sets the launcher's aimed field of view `aimFOV`; false (logged for CALLER) when it has no such number field.
bool setLauncherAimFov(engine::Behaviour& launcher, float fov, const engine::Behaviour& caller);

}  // namespace game::level
