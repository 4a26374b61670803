/*
 * Pairs each kit class with the string the registry is to know it by; a new kit class needs its
 * include and its add line here, and the list in the header kept in step.
 */
#include "engine/kit/register_kit_types.h"

#include "engine/kit/camera_look.h"
#include "engine/kit/ladder_volume.h"
#include "engine/kit/mesh_shatter.h"
#include "engine/kit/player_rotate.h"
#include "engine/kit/spline_follower.h"
#include "engine/kit/spline_path.h"
#include "engine/kit/target_marker.h"

namespace engine {

void registerKitTypes(Registry& registry) {
    registry.add<CameraLook>("CameraLook");
    registry.add<PlayerRotate>("PlayerRotate");
    registry.add<SplinePath>("SplinePath");
    registry.add<SplineFollower>("SplineFollower");
    registry.add<TargetMarker>("TargetMarker");
    registry.add<LadderVolume>("LadderVolume");
    registry.add<MeshShatter>("MeshShatter");
}

}  // namespace engine
