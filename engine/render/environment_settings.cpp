/*
 * Copies the component's sky, ambient and fog fields into the Environment service when it is
 * enabled. Fields changed afterwards take effect only when apply() runs again. Each call
 * overwrites all of these settings, so with several components the last one applied wins.
 */
#include "engine/render/environment_settings.h"

#include "engine/core/log.h"
#include "engine/render/environment.h"
#include "engine/scene/engine.h"

namespace engine {

void EnvironmentSettings::apply() {
    Environment* env = engine().service<Environment>();
    if (!env) {
        log::error("{}: EnvironmentSettings: no Environment service; the sky is not set", object().path());
        return;
    }
    env->setSkyMaterial(skyMaterial);
    env->setAmbientColour(ambientColour);
    env->setAmbientGroundColour(ambientGroundColour);
    // The values are matched to Fog's members by position, so reordering that struct means
    // reordering this list too.
    env->setFog({fog, fogColour, fogMode, fogStart, fogEnd, fogDensity});
}

void EnvironmentSettings::describe(TypeBuilder<EnvironmentSettings>& type) {
    type.field("skyMaterial", &EnvironmentSettings::skyMaterial)
        .field("ambientColour", &EnvironmentSettings::ambientColour)
        .field("ambientGroundColour", &EnvironmentSettings::ambientGroundColour)
        .field("fog", &EnvironmentSettings::fog)
        .field("fogColour", &EnvironmentSettings::fogColour)
        .field("fogMode", &EnvironmentSettings::fogMode)
        .field("fogStart", &EnvironmentSettings::fogStart)
        .field("fogEnd", &EnvironmentSettings::fogEnd)
        .field("fogDensity", &EnvironmentSettings::fogDensity)
        .method("apply", &EnvironmentSettings::apply);
}

}  // namespace engine
