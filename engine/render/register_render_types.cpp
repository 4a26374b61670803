/*
 * Enters the rendering enums and component types into the registry under text names. Each string
 * is given apart from its C++ identifier, so renaming an identifier need not change the registered
 * name. A new enum value has to be added to its chain here before the registry knows it.
 */
#include "engine/render/register_render_types.h"

#include "engine/render/camera.h"
#include "engine/render/environment_settings.h"
#include "engine/render/light.h"
#include "engine/render/line_mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

void registerRenderTypes(Registry& registry) {
    registry.enumeration<CameraClear>("CameraClear")
        .value("Sky", CameraClear::Sky)
        .value("Colour", CameraClear::Colour)
        .value("Depth", CameraClear::Depth)
        .value("Nothing", CameraClear::Nothing);
    registry.enumeration<LightType>("LightType")
        .value("Directional", LightType::Directional)
        .value("Point", LightType::Point)
        .value("Spot", LightType::Spot);
    registry.enumeration<LineTopology>("LineTopology")
        .value("LineList", LineTopology::LineList)
        .value("LineStrip", LineTopology::LineStrip);
    registry.enumeration<FogMode>("FogMode")
        .value("Linear", FogMode::Linear)
        .value("Exponential", FogMode::Exponential);
    // Renderer, the base of MeshRenderer, gets no entry: its mesh() is pure virtual, so no object
    // of that type itself can exist.
    registry.add<Camera>("Camera");
    registry.add<Light>("Light");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.add<LineMesh>("LineMesh");
    registry.add<ParticleEffect>("ParticleEffect");
    registry.add<EnvironmentSettings>("EnvironmentSettings");
}

}  // namespace engine
