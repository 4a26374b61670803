/*
 * Spawns vehicles in a cycle shared by three callbacks. onPhysicsStep uses up the ischeck permit
 * and starts the ObjectPool routine; the routine waits, makes one spawn attempt and gives the
 * permit back; onFrame reopens the startCalculate gate once the same wait has passed again and the
 * road has room. Copies become children of Parent, and that child count is what limits the next
 * spawn.
 */
#include "game/targets/ObjectPooling.h"

#include "engine/core/log.h"
#include "engine/kit/spline_follower.h"
#include "engine/math/random.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/targets/TankAi.h"

namespace game {

// onStart and onPhysicsStep start ObjectPool by this string, so a rename has to change every
// place.
void ObjectPooling::describe(engine::TypeBuilder<ObjectPooling>& type) {
    type.field("Custom", &ObjectPooling::Custom)
        .field("CustomCarAfterNum", &ObjectPooling::CustomCarAfterNum)
        .field("Cars", &ObjectPooling::Cars)
        .field("SpecialCars", &ObjectPooling::SpecialCars)
        .field("Parent", &ObjectPooling::Parent)
        .field("MaxOnRoad", &ObjectPooling::MaxOnRoad)
        .field("spawnAfterTime", &ObjectPooling::spawnAfterTime)
        .field("specialSpawnAfterTime", &ObjectPooling::specialSpawnAfterTime)
        .field("ischeck", &ObjectPooling::ischeck)
        .field("hitting", &ObjectPooling::hitting)
        .field("SpawnPos", &ObjectPooling::SpawnPos)
        .field("pathmanger", &ObjectPooling::pathmanger)
        .field("pathTank", &ObjectPooling::pathTank)
        .field("StartHealthCar", &ObjectPooling::StartHealthCar)
        .field("StartHealthBike", &ObjectPooling::StartHealthBike)
        .field("StartHealthJeep", &ObjectPooling::StartHealthJeep)
        .field("StartHealthTruck", &ObjectPooling::StartHealthTruck)
        .field("TotalSpecialSpawns", &ObjectPooling::TotalSpecialSpawns)
        .field("carSpeed", &ObjectPooling::carSpeed)
        .field("AverageRang", &ObjectPooling::AverageRang)
        .field("SpawnNumber", &ObjectPooling::SpawnNumber)
        .field("specialSpawns", &ObjectPooling::specialSpawns)
        .field("time", &ObjectPooling::time)
        .field("durations", &ObjectPooling::durations)
        .field("startCalculate", &ObjectPooling::startCalculate)
        .field("repeated", &ObjectPooling::repeated)
        .field("noOfRepeatetion", &ObjectPooling::noOfRepeatetion)
        .field("countRepeatDeaths", &ObjectPooling::countRepeatDeaths)
        .field("hitPoints", &ObjectPooling::hitPoints)
        .method("ObjectPool", &ObjectPooling::ObjectPool);
}

void ObjectPooling::onStart() {
    countRepeatDeaths = 0;
    // The first attempt needs an open gate, whatever value the scene data stored.
    startCalculate = true;
    startRoutine("ObjectPool", 0.f);  // the first vehicle comes at once
    hitting = false;
}

// Counts every direct child of Parent, vehicle or not, so other objects placed in the container
// take up room on the road.
int32_t ObjectPooling::onRoad() const {
    const engine::SceneObject* container = Parent.get();
    return container ? static_cast<int32_t>(container->children().size()) : 0;
}

void ObjectPooling::onPhysicsStep() {
    // Without a container the road cannot be counted, so nothing is scheduled at all.
    if (!checked::live(Parent, *this)) return;
    if (!Custom) {
        if (onRoad() < MaxOnRoad && ischeck) {
            ischeck = false;
            if (!hitting) startRoutine("ObjectPool", spawnAfterTime);
        }
        return;
    }
    // Tested before scheduling: with TotalSpecialSpawns at 3 and the counter starting from 0,
    // templates 0, 1 and 2 are used, then ordinary mode returns. The counter is not reset.
    if (specialSpawns >= TotalSpecialSpawns) {
        Custom = false;
        return;
    }
    // Special spawns do not look at the road here; the gate still waits for room.
    if (ischeck) {
        if (!hitting) startRoutine("ObjectPool", specialSpawnAfterTime);
        ischeck = false;
    }
}

void ObjectPooling::onFrame() {
    if (startCalculate) return;
    // Measured like the spawn routine's wait on the timer queue, so the gate is open when the routine wakes.
    const bool waited = engine::reached(time, durations);
    // On a full road the time stays at its reached value, so the gate opens on the first frame
    // that has room instead of waiting again.
    if (waited && Parent && onRoad() < MaxOnRoad) {
        startCalculate = true;
        time = 0.f;
    } else if (!waited) {
        time += engine().time().deltaTime();
    }
}

engine::Routine ObjectPooling::ObjectPool(float duration) {
    co_await engine::wait(duration);
    // Tested after the wait, because both flags can change while the routine sleeps.
    if (hitting || !startCalculate) {
        engine::log::debug("{}: no spawn (suspended {}, gate open {})", object().name(), hitting, startCalculate);
        co_return;
    }
    if (repeated) {
        // Leaving without setting ischeck is what ends the cycle, since onPhysicsStep cleared it
        // on scheduling.
        if (countRepeatDeaths >= noOfRepeatetion) co_return;  // the road has sent all it will
        // Counts attempts: one whose template turns out to be missing uses up a repetition as
        // well.
        ++countRepeatDeaths;
    }
    startCalculate = false;
    // The gate stays shut as long as the wait just finished. The first spawn waited 0 s, so its
    // gate can reopen on the next onFrame; a 5 s wait shuts it for 5 s.
    durations = duration;
    // Only repeated roads send tanks; elsewhere a tank template drives the spline like any vehicle.
    if (Custom) {
        spawnFrom(SpecialCars, specialSpawns, "SpecialCars");
        ischeck = true;
        ++specialSpawns;
    } else {
        spawnFrom(Cars, engine::random().range(0, static_cast<int32_t>(Cars.size())), "Cars");
        ischeck = true;
        ++SpawnNumber;
        // Equality makes the switch happen once, as SpawnNumber keeps growing after ordinary mode
        // returns. Counting from 0, a value of 5 switches after the fifth ordinary spawn, and 0
        // does not switch because the first test already sees 1.
        if (SpawnNumber == CustomCarAfterNum) Custom = true;
    }
}

void ObjectPooling::spawnFrom(const std::vector<engine::Ref<engine::SceneObject>>& list, int32_t index,
                              const char* field) {
    engine::SceneObject* templ = checked::liveAt(list, index, *this, field);
    if (!templ) return;
    if (repeated && templ->getComponent<TankAi>())
        spawnTank(*templ);
    else
        spawnPathVehicle(*templ, field);
}

void ObjectPooling::spawnPathVehicle(engine::SceneObject& templ, const char* field) {
    auto* follower = templ.getComponent<engine::SplineFollower>();
    // The path goes on the template, so the copy is created with it; the speed is set on the copy
    // alone. The template keeps the path afterwards, so a road sharing it depends on this
    // assignment before each copy.
    if (follower)
        follower->path = pathmanger;
    else
        checked::reportMissing(*this, field, "SplineFollower on the vehicle template " + templ.name());
    engine::SceneObject* copy = placeCopy(templ);
    if (!copy) return;
    if (auto* own = copy->getComponent<engine::SplineFollower>()) own->speed = static_cast<float>(carSpeed);
}

// Needs a template that has a TankAi, which spawnFrom has checked; the component is used here
// without a null test.
void ObjectPooling::spawnTank(engine::SceneObject& templ) {
    templ.getComponent<TankAi>()->path = pathTank;
    engine::SceneObject* copy = placeCopy(templ);
    TankAi* tank = copy ? copy->getComponent<TankAi>() : nullptr;
    if (!tank) return;
    tank->timeToMove = static_cast<float>(carSpeed);
    // Fills slots that BaseHits already has and does not lengthen the list, so the tank needs at
    // least as many entries as there are hitPoints.
    for (size_t i = 0; i < hitPoints.size(); ++i) {
        engine::Ref<engine::SceneObject>* slot =
            checked::at(tank->BaseHits, static_cast<int64_t>(i), *tank, "BaseHits (from ObjectPooling.hitPoints)");
        if (slot) *slot = hitPoints[i];
    }
}

// Returns null when the spawn point or the container is missing. A copy made outside the container
// would escape onRoad and with it the MaxOnRoad limit.
engine::SceneObject* ObjectPooling::placeCopy(engine::SceneObject& templ) {
    engine::SceneObject* at = checked::live(SpawnPos, *this);
    engine::SceneObject* container = checked::live(Parent, *this);
    if (!at || !container) return nullptr;
    return engine().instantiate(templ, at->transform().position(), engine::Quat::identity(), container);
}

}  // namespace game
