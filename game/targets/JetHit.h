// JetHit — the destruction report of an aircraft, or of any other target that counts without being a tank: a
// kill for a target, the wrong-target end for a civilian. It can bring the level's reserve group or follow-up
// groups into play and tells its formation's remover that one more member is down.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/kit/target_marker.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/behaviour.h"

namespace game {

class GamePlay;
class destroyer;
class playercontroller;

class JetHit : public engine::Behaviour {
public:
    // Scene data
    bool CivilianJet = false;  // its destruction fails the level
    bool spliner = false;
    engine::Ref<engine::TargetMarker> targetMarker;  // found on the object or a parent; else the scene's value
    bool planeActivator = false;  // release the level's reserve group by the kill rule, else activePlanes
    std::vector<engine::Ref<engine::SceneObject>> activePlanes;  // follow-up groups
    bool failer = false;                                         // reaching the end of a road does not fail the level
    engine::Ref<engine::ParticleEffect> particleSystems;         // played on destruction

    /// A rocket destroyed it: a kill or the wrong-target end, groups released, marker gone. Only the first call counts.
    void Destroyed();

    /// True once Destroyed has reported this target.
    bool destroyed() const { return destroyed_; }

    static void describe(engine::TypeBuilder<JetHit>& type);

private:
    void onStart() override;
    void onFrame() override;

    engine::Ref<GamePlay> game;
    engine::Ref<game::playercontroller> playercontroller;
    int32_t counter = 0;
    engine::Ref<game::destroyer> destroyer;
    bool destroyed_ = false;
};

}  // namespace game
