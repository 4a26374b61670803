// What a ladder volume needs of the object that climbs it. The kit cannot know the game's player, so the
// player implements this and the volume finds it among the behaviours of the object tagged "Player".
#pragma once
#include "engine/math/vec.h"

namespace engine {

class LadderClimber {
public:
    virtual ~LadderClimber() = default;
    /// The climber is inside a ladder volume (true) or has left it (false).
    virtual void setOnLadder(bool inside) = 0;
    /// While inside: the ladder point to pull towards, the ladder's facing and the climbing direction.
    virtual void setLadderPose(Vec3 position, Vec3 forward, Vec3 climbDirection) = 0;
};

}  // namespace engine
