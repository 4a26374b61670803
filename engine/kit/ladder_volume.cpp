/*
 * Tracks which player colliders are inside the volume and keeps each player's climber informed.
 * Trigger events add and remove entries, onFrame drops entries that ended silently and sends the
 * pose again, and onDisable empties the list. Entries are per collider but the climber is told per
 * player, so it hears that it has left only when its last collider is gone. Entries are taken out
 * before the climber is called, so a hook that comes back here finds the list up to date.
 */
#include "engine/kit/ladder_volume.h"

#include "engine/core/log.h"
#include "engine/kit/ladder_climber.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"

namespace engine {

void LadderVolume::describe(TypeBuilder<LadderVolume>& type) {
    type.field("ladderPoint", &LadderVolume::ladderPoint)
        .field("forward", &LadderVolume::forward)
        .field("climbDirection", &LadderVolume::climbDirection);
}

// Looks at every collider before judging, since one trigger among several is enough. It only logs;
// the volume goes on working with whatever events it gets.
void LadderVolume::onStart() {
    bool anyCollider = false, anyTrigger = false;
    for (const auto& b : object().behaviours())
        if (const auto* c = dynamic_cast<const Collider*>(b.get())) {
            anyCollider = true;
            anyTrigger = anyTrigger || c->isTrigger;
        }
    if (!anyCollider)
        log::error("{}: LadderVolume: no collider on this object; the player is never seen inside", object().path());
    else if (!anyTrigger)
        log::error("{}: LadderVolume: its collider is not a trigger (isTrigger); the player is never seen inside",
                   object().path());
}

// The collider's own object is tried first, then the object of its rigidbody, so an untagged part
// of the player's body counts as the player.
SceneObject* LadderVolume::playerOf(const Collider& collider) {
    if (collider.object().compareTag("Player")) return &collider.object();
    if (Rigidbody* body = collider.attachedRigidbody(); body && body->object().compareTag("Player"))
        return &body->object();
    return nullptr;
}

void LadderVolume::onTrigger(const Collider& other) {
    SceneObject* player = playerOf(other);
    if (!player) return;
    // A further event for a collider already listed changes nothing.
    for (const Occupant& o : inside_)
        if (o.collider.get() == &other) return;
    inside_.push_back({Ref<Collider>(const_cast<Collider*>(&other)), Ref<SceneObject>(player)});
    // At once, so the climber knows within this physics step, before any frame hook reads it.
    sendPose(*player);
}

// Matches by collider and does not ask for the tag again, so an entry still ends if the tag
// changed meanwhile. With two colliders inside, the first exit leaves holds true and nothing is
// sent; the second sends the leave.
void LadderVolume::onTriggerExit(const Collider& other) {
    for (size_t i = 0; i < inside_.size(); ++i) {
        if (inside_[i].collider.get() != &other) continue;
        SceneObject* player = inside_[i].player.get();
        inside_.erase(inside_.begin() + static_cast<std::ptrdiff_t>(i));
        if (player && !holds(*player)) sendLeft(*player);
        return;
    }
}

// A pair whose collider leaves the world (deactivated, disabled, removed) ends without an exit event, so the
// occupants are checked here every frame.
void LadderVolume::onFrame() {
    if (inside_.empty()) return;
    // The same answer serves all occupants; when it is false, every entry is dropped below.
    const bool volumeLive = ownTriggerInWorld();
    for (size_t i = 0; i < inside_.size();) {
        if (volumeLive && stillInside(inside_[i])) {
            ++i;
            continue;
        }
        SceneObject* player = inside_[i].player.get();
        // The next entry moves into slot i, so i must not advance here.
        inside_.erase(inside_.begin() + static_cast<std::ptrdiff_t>(i));
        if (player && !holds(*player)) sendLeft(*player);
    }
    // Indexes and a size read anew each round keep this loop valid if a climber's hook changes
    // inside_.
    for (size_t i = 0; i < inside_.size(); ++i) {
        SceneObject* player = inside_[i].player.get();
        bool seen = false;  // a player with two colliders inside gets one pose
        for (size_t j = 0; j < i && !seen; ++j) seen = inside_[j].player.get() == player;
        if (player && !seen) sendPose(*player);
    }
}

void LadderVolume::onDisable() {
    std::vector<Occupant> leaving;
    leaving.swap(inside_);  // a climber's hook may re-enter this volume
    for (size_t i = 0; i < leaving.size(); ++i) {
        SceneObject* player = leaving[i].player.get();
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j) seen = leaving[j].player.get() == player;
        // No need to ask holds: the whole list is leaving, and seen already limits this to one
        // call per player.
        if (player && !seen) sendLeft(*player);
    }
}

// One trigger in the world is enough. Triggers that are all out of it give false, which empties
// the list in onFrame.
bool LadderVolume::ownTriggerInWorld() const {
    bool anyTrigger = false;
    for (const auto& b : object().behaviours())
        if (const auto* c = dynamic_cast<const Collider*>(b.get()); c && c->isTrigger) {
            if (c->inWorld()) return true;
            anyTrigger = true;
        }
    // Without a trigger of its own (already reported) the events come from elsewhere; trust them.
    return !anyTrigger;
}

// The collider may sit on another object than the player, so both are checked; a null reference
// counts as gone.
bool LadderVolume::stillInside(const Occupant& o) const {
    const Collider* c = o.collider.get();
    const SceneObject* p = o.player.get();
    return c && p && c->inWorld() && p->activeInHierarchy();
}

bool LadderVolume::holds(const SceneObject& player) const {
    for (const Occupant& o : inside_)
        if (o.player.get() == &player) return true;
    return false;
}

// Takes the first climber that is not being removed. The flag is shared by all players, so only
// the first one without a climber is logged.
LadderClimber* LadderVolume::climberOf(SceneObject& player) {
    for (const auto& b : player.behaviours())
        if (!b->isRemoving())
            if (auto* climber = dynamic_cast<LadderClimber*>(b.get())) return climber;
    // Once for the volume: a scene fault, not an event worth a line per frame.
    if (!reportedNoClimber_)
        log::error("{}: LadderVolume: {} has no LadderClimber behaviour; the ladder does nothing for it",
                   object().path(), player.path());
    reportedNoClimber_ = true;
    return nullptr;
}

void LadderVolume::sendPose(SceneObject& player) {
    LadderClimber* climber = climberOf(player);
    if (!climber) return;
    const Vec3 own = transform().position();
    // Without a ladder point the target keeps the player's own height: a volume at (2, 0, 5) and a
    // player at height 1.3 give (2, 1.3, 5), which pulls sideways only.
    const Vec3 point =
        ladderPoint ? ladderPoint->transform().position() : Vec3{own.x, player.transform().position().y, own.z};
    const Vec3 facing = sqrLength(forward) > 0.f ? forward : transform().forward();
    Vec3 climb = climbDirection;
    // Written as a negation so that a NaN direction also falls back to up.
    if (!(sqrLength(climb) > 0.f)) {
        if (!reportedNoDirection_)
            log::error("{}: LadderVolume: climbDirection has no length; climbing goes straight up", object().path());
        reportedNoDirection_ = true;
        climb = Vec3::up();
    }
    // Sent with every pose, hence again each frame while inside, so a climber must accept repeated
    // calls with true.
    climber->setOnLadder(true);
    climber->setLadderPose(point, facing, climb);
}

void LadderVolume::sendLeft(SceneObject& player) {
    if (LadderClimber* climber = climberOf(player)) climber->setOnLadder(false);
}

}  // namespace engine
