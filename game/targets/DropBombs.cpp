/*
 * Drops copies of a bomb template on a repeating timer started in onStart. With ship set, DropBomb
 * also picks a random hit point and hands it to the copy's bombAttack.
 */
#include "game/targets/DropBombs.h"

#include "engine/math/random.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/targets/bombAttack.h"

namespace game {

namespace {
constexpr float kFirstDrop = 10.f;
}

void DropBombs::describe(engine::TypeBuilder<DropBombs>& type) {
    type.field("Bomb", &DropBombs::Bomb)
        .field("Bomb2", &DropBombs::Bomb2)
        .field("bombPos", &DropBombs::bombPos)
        .field("ship", &DropBombs::ship)
        .field("hitPoints", &DropBombs::hitPoints)
        .method("DropBomb", &DropBombs::DropBomb);
}

void DropBombs::onStart() {
    // Drawn once per aircraft: an interval of 12 gives drops at 10, 22 and 34 s.
    const auto interval = static_cast<float>(engine::random().range(8, 16));
    // Calls DropBomb by name, so the string must match the one in describe.
    invokeRepeating("DropBomb", kFirstDrop, interval);
}

void DropBombs::DropBomb() {
    engine::SceneObject* bomb = checked::live(Bomb, *this);
    engine::SceneObject* from = checked::live(bombPos, *this);
    if (!bomb || !from) return;
    engine::SceneObject* target = nullptr;
    if (ship) {
        // The upper bound is excluded: three hit points give 0 to 2.
        const auto pick = engine::random().range(0, static_cast<int32_t>(hitPoints.size()));
        target = checked::liveAt(hitPoints, pick, *this);
        if (!target) return;  // a guided bomb without a destination would hang in the air
    }
    engine::SceneObject* copy = engine().instantiate(*bomb, from->transform().position(), engine::Quat::identity());
    // A plain bomb needs nothing more once it is placed.
    if (!ship || !copy) return;
    if (auto* guided = copy->getComponent<bombAttack>()) {
        guided->hitPOint = target;
        guided->value = true;
    } else {
        checked::reportMissing(*this, Bomb, "bombAttack on the guided bomb template");
    }
}

}  // namespace game
