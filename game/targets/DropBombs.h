// DropBombs — an aircraft's bomb bay: the first bomb 10 s after it begins, then one every 8 to 15 s (drawn once).
// Ships' bombers drop guided bombs aimed at one of their hit points.
#pragma once
#include <vector>

#include "engine/scene/behaviour.h"

namespace game {

class DropBombs : public engine::Behaviour {
public:
    // Scene data
    engine::Ref<engine::SceneObject> Bomb;  // the bomb template
    engine::Ref<engine::SceneObject> Bomb2;
    engine::Ref<engine::SceneObject> bombPos;                 // where bombs appear
    bool ship = false;                                        // drop guided bombs
    std::vector<engine::Ref<engine::SceneObject>> hitPoints;  // guided bombs' destinations

    /// Drops one bomb.
    void DropBomb();

    static void describe(engine::TypeBuilder<DropBombs>& type);

private:
    void onStart() override;
};

}  // namespace game
