/*
 * Registers the light's scene fields with the type system, each under the same name as its member.
 */
#include "engine/render/light.h"

namespace engine {

void Light::describe(TypeBuilder<Light>& type) {
    type.field("lightType", &Light::lightType)
        .field("colour", &Light::colour)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("castShadows", &Light::castShadows);
}

}  // namespace engine
