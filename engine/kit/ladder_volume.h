// A ladder: a trigger volume that, while an object tagged "Player" stays inside it, hands the LadderClimber
// among that object's behaviours the ladder's pose every frame, and tells it once when it has left. Leaving
// is the trigger's exit, or the player, the volume or its collider becoming inactive. A player already inside
// when only this behaviour is enabled again is seen at its next entry (no new trigger event comes before).
#pragma once
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

class LadderClimber;

class LadderVolume : public Behaviour {
public:
    // Scene data
    Ref<SceneObject> ladderPoint;        // pull point; unset: this object's x and z at the player's height
    Vec3 forward{};                      // the ladder's facing in world axes; zero: this object's forward
    Vec3 climbDirection{0.f, 1.f, 0.f};  // world direction of climbing up

    /// True while an object tagged "Player" is inside.
    bool occupied() const { return !inside_.empty(); }

    /// The fields and methods scene files and calls by name see.
    static void describe(TypeBuilder<LadderVolume>& type);

private:
    struct Occupant {
        Ref<Collider> collider;  // the player's collider that entered
        Ref<SceneObject> player;
    };

    void onStart() override;
    void onDisable() override;
    void onFrame() override;
    void onTrigger(const Collider& other) override;
    void onTriggerExit(const Collider& other) override;

    /// The object tagged "Player" that COLLIDER belongs to (its own object or its body's), or null.
    static SceneObject* playerOf(const Collider& collider);
    LadderClimber* climberOf(SceneObject& player);
    bool ownTriggerInWorld() const;
    bool stillInside(const Occupant& o) const;
    bool holds(const SceneObject& player) const;
    void sendPose(SceneObject& player);
    void sendLeft(SceneObject& player);

    std::vector<Occupant> inside_;
    bool reportedNoClimber_ = false;
    bool reportedNoDirection_ = false;
};

}  // namespace engine
