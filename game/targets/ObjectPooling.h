// ObjectPooling — a road's traffic: vehicles created one at a time at a spawn point, at most MaxOnRoad of them
// on the road (the children of one container), a run of special vehicles after a number of ordinary ones, and
// nothing new while the rocket chase camera runs. In repeated mode the road also sends tanks, up to a limit.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/kit/spline_path.h"
#include "engine/scene/behaviour.h"

namespace game {

class ObjectPooling : public engine::Behaviour {
public:
    // Scene data
    bool Custom = false;                                        // special mode: vehicles come in order from SpecialCars
    int32_t CustomCarAfterNum = 0;                              // ordinary spawns after which special mode begins
    std::vector<engine::Ref<engine::SceneObject>> Cars;         // ordinary templates, one drawn per spawn
    std::vector<engine::Ref<engine::SceneObject>> SpecialCars;  // special templates, in order
    engine::Ref<engine::SceneObject> Parent;                    // container: the vehicles on the road
    int32_t MaxOnRoad = 2;
    float spawnAfterTime = 5.f;         // wait before an ordinary spawn
    float specialSpawnAfterTime = 0.f;  // wait before a special spawn
    bool ischeck = false;               // a further spawn may be scheduled
    bool hitting = false;               // spawning is suspended (rocket chase)
    engine::Ref<engine::SceneObject> SpawnPos;
    engine::Ref<engine::SplinePath> pathmanger;  // given to spline-following vehicles
    engine::Ref<engine::SceneObject> pathTank;   // waypoint path root given to tanks
    int32_t StartHealthCar = 10;
    int32_t StartHealthBike = 10;
    int32_t StartHealthJeep = 10;
    int32_t StartHealthTruck = 10;
    int32_t TotalSpecialSpawns = 0;  // special spawns before ordinary mode returns
    int32_t carSpeed = 0;            // every vehicle's speed (a tank's timeToMove)
    bool repeated = false;           // at most noOfRepeatetion spawns, tanks allowed
    int32_t noOfRepeatetion = 0;
    std::vector<engine::Ref<engine::SceneObject>> hitPoints;  // copied into every spawned tank's BaseHits

    /// After DURATION seconds, makes one spawn attempt.
    engine::Routine ObjectPool(float duration);

    static void describe(engine::TypeBuilder<ObjectPooling>& type);

private:
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;

    void spawnFrom(const std::vector<engine::Ref<engine::SceneObject>>& list, int32_t index, const char* field);
    void spawnPathVehicle(engine::SceneObject& templ, const char* field);
    void spawnTank(engine::SceneObject& templ);
    engine::SceneObject* placeCopy(engine::SceneObject& templ);
    int32_t onRoad() const;

    int32_t AverageRang = 0;
    int32_t SpawnNumber = 0;        // ordinary spawns made
    int32_t specialSpawns = 0;      // special spawns made: the next special template
    float time = 0.f;               // spawn-gate timer
    float durations = 0.f;          // its length: the wait of the last spawn
    bool startCalculate = false;    // the spawn gate is open
    int32_t countRepeatDeaths = 0;  // spawns made in repeated mode
};

}  // namespace game
