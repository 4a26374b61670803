/*
 * Brings a level's targets into play one after another by activating the entries of a list in
 * order, and keeps a register of those still in play. The frame step starts a delayed spawn when
 * spawncall is set and the register has room; a successful spawn sets the flag again, which forms
 * the chain. UnRegisterSpawnTarget takes a target out, making room for the next, and ends the wave
 * when the last one leaves. The reserve group is separate and depends on the kill count passed in.
 */
#include "game/level/Spawner.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/level/GamePlay.h"
#include "game/player/playercontroller.h"

namespace game {

void Spawner::describe(engine::TypeBuilder<Spawner>& type) {
    type.field("scenename", &Spawner::scenename)
        .field("target", &Spawner::target)
        .field("Targets", &Spawner::Targets)
        .field("planes", &Spawner::planes)
        .field("activeAfter", &Spawner::activeAfter)
        .field("spawnstartdelay", &Spawner::spawnstartdelay)
        .field("spawndelay", &Spawner::spawndelay)
        .field("totalspawn", &Spawner::totalspawn)
        .field("killdZombies", &Spawner::killdZombies)
        .field("WaveComplete", &Spawner::WaveComplete)
        .field("WaveStarts", &Spawner::WaveStarts)
        .field("spawnedamount", &Spawner::spawnedamount)
        .field("maxActiveNpcs", &Spawner::maxActiveNpcs)
        .field("spawncall", &Spawner::spawncall)
        .field("infinitePlanes", &Spawner::infinitePlanes)
        .field("TargetsList", &Spawner::TargetsList)
        .method("SpawnTargets", &Spawner::SpawnTargets)
        .method("WaveStarted", &Spawner::WaveStarted)
        .method("UnRegisterSpawnTarget", &Spawner::UnRegisterSpawnTarget);
}

// Both collaborators are looked up as the level scripts always did, though nothing here uses them yet.
void Spawner::onCreate() {
    playercontroller = engine().findObjectOfType<game::playercontroller>(true);
}

void Spawner::onStart() {
    game = GamePlay::find(engine());
}

void Spawner::onFrame() {
    // A negative cap is raised to 0 before the cast; otherwise it would become a huge unsigned
    // number and lift the limit.
    if (spawncall && TargetsList.size() < static_cast<size_t>(std::max(maxActiveNpcs, 0))) {
        // Cleared before the delay begins, or the following frames would each start another spawn
        // while this one waits.
        spawncall = false;
        startRoutine("SpawnTargets", static_cast<float>(spawndelay));
    }
}

engine::Routine Spawner::SpawnTargets(float duration) {
    co_await engine::wait(duration);
    // Checked after the wait, so it sees the count as it is then. The early returns leave
    // spawncall untouched: after a start from the frame step it stays false and the chain ends.
    if (spawnedamount >= totalspawn && !infinitePlanes) co_return;  // the wave is over
    if (infinitePlanes && static_cast<size_t>(spawnedamount) >= Targets.size()) {
        engine::log::debug("{}: every entry of Targets is out; the endless wave stops", checked::who(*this));
        co_return;
    }
    engine::SceneObject* next = checked::liveAt(Targets, spawnedamount, *this);
    if (!next) co_return;
    next->setActive(true);
    TargetsList.push_back(next);
    spawncall = true;
    ++spawnedamount;
}

engine::Routine Spawner::WaveStarted(float duration) {
    co_await engine::wait(duration);
    engine::invokeUiCalls(WaveStarts, *this, "WaveStarts");
}

void Spawner::UnRegisterSpawnTarget(engine::Ref<engine::SceneObject> leaving) {
    bool complete = false;
    for (auto it = TargetsList.begin(); it != TargetsList.end(); ++it) {
        engine::SceneObject* entry = it->get();
        engine::log::debug("{}: register entry {}, unregistering {}", checked::who(*this),
                           entry ? entry->name() : std::string("(gone)"),
                           leaving ? leaving->name() : std::string("(gone)"));
        // A target that is not in the register changes nothing, so reporting the same one twice
        // counts one kill.
        if (*it == leaving) {
            engine::log::debug("{}: {} leaves the register", checked::who(*this),
                               entry ? entry->name() : std::string("(gone)"));
            TargetsList.erase(it);
            ++killdZombies;
            // An empty register alone is not enough: with totalspawn 3, losing the second target
            // before the third appears gives 2 == 3, false, and the wave goes on.
            complete = TargetsList.empty() && spawnedamount == totalspawn && !infinitePlanes;
            break;
        }
    }
    // Run after the loop, so calls that change the register cannot disturb the iteration.
    if (complete) engine::invokeUiCalls(WaveComplete, *this, "WaveComplete");
}

// Only the first group in planes is used, and it comes up once kills reaches activeAfter; later
// calls just set it active again.
void Spawner::releaseReserve(int32_t kills) {
    if (kills < activeAfter || planes.empty()) return;
    if (engine::SceneObject* group = planes.front().get()) group->setActive(true);
}

}  // namespace game
