/*
 * Runs a tank from its creation to its delayed removal. onStart puts it on the first waypoint,
 * draws its shot delay, aim point and texture, and starts the repeating FireBomb call; onFrame
 * then drives it, times the muzzle flash and points the turret. The index b links the driving
 * code: onStart sets it, drive advances it and LookRotation faces it. pickAimPoint feeds the
 * turret through basehitpoint. The path has to be assigned before onStart, which reads its
 * direction and length.
 */
#include "game/targets/TankAi.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/platform/progress.h"
#include "engine/render/material_library.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/level/GamePlay.h"
#include "game/level/Spawner.h"
#include "game/player/playercontroller.h"
#include "game/targets/PathDefiner.h"

namespace game {

namespace {

constexpr float kArrived = 0.3f;  // closer than this to a waypoint counts as there

}  // namespace

// onStart schedules FireBomb by this string, so a rename has to change both places.
void TankAi::describe(engine::TypeBuilder<TankAi>& type) {
    type.field("ship", &TankAi::ship)
        .field("agent", &TankAi::agent)
        .field("Points", &TankAi::Points)
        .field("BaseHits", &TankAi::BaseHits)
        .field("basehitpoint", &TankAi::basehitpoint)
        .field("FirePoint", &TankAi::FirePoint)
        .field("Bomb", &TankAi::Bomb)
        .field("MuzzleFlash", &TankAi::MuzzleFlash)
        .field("Turret", &TankAi::Turret)
        .field("speed", &TankAi::speed)
        .field("muzzle", &TankAi::muzzle)
        .field("activeTime", &TankAi::activeTime)
        .field("audios", &TankAi::audios)
        .field("fireshot", &TankAi::fireshot)
        .field("shotdelay", &TankAi::shotdelay)
        .field("playercontroller", &TankAi::playercontroller)
        .field("textureNum", &TankAi::textureNum)
        .field("targetMarker", &TankAi::targetMarker)
        .field("particleSystems", &TankAi::particleSystems)
        .field("b", &TankAi::b)
        .field("timeToMove", &TankAi::timeToMove)
        .field("path", &TankAi::path)
        .field("rotation", &TankAi::rotation)
        .field("startStop", &TankAi::startStop)
        .field("planeActivator", &TankAi::planeActivator)
        .method("Destroyed", &TankAi::Destroyed)
        .method("FireBomb", &TankAi::FireBomb)
        .method("RandomTexture", &TankAi::RandomTexture)
        .method("LookRotation", &TankAi::LookRotation);
}

void TankAi::onCreate() {
    // Looked up here because onStart already needs the controller's texture list.
    playercontroller = engine().findObjectOfType<game::playercontroller>(true);
    if (auto* marker = getComponent<engine::TargetMarker>()) targetMarker = marker;
}

void TankAi::onStart() {
    // Overrides the scene's value: a tank begins by driving.
    startStop = true;

    if (engine::SceneObject* root = checked::live(path, *this)) {
        const PathDefiner* definer = root->getComponent<PathDefiner>();
        if (!definer) checked::reportMissing(*this, path, "PathDefiner on " + root->path());
        // A root without a PathDefiner is reported and then driven forward.
        reversed_ = definer && definer->reversed;
        const auto last = static_cast<int32_t>(root->children().size()) - 1;
        const int32_t first = reversed_ ? last : 0;
        // The tank stands on one end and heads for the neighbour: with 5 waypoints, forward starts
        // at 0 and aims for 1, reversed starts at 4 and aims for 3. A path of one waypoint puts b
        // outside it, at 1 or -1, and drive then gets null from waypoint and does not move.
        b = reversed_ ? last - 1 : 1;
        if (engine::SceneObject* start = waypoint(first)) transform().setPosition(start->transform().position());
    }

    // The upper bound is left out, as the index draws below also rely on, so the delay is 4, 5, 6
    // or 7 whole seconds.
    shotdelay = static_cast<float>(engine::random().range(4, 8));

    audios = getComponent<engine::AudioSource>();
    if (!audios) checked::reportMissing(*this, audios, "AudioSource on the tank");
    // Gives the turret something to face before the first shot.
    pickAimPoint();

    // A boat skips the agent and its destination, but follows the waypoint path through drive like
    // a tank.
    if (!ship) {
        agent = getComponent<engine::NavAgent>();
        if (!agent) checked::reportMissing(*this, agent, "NavAgent on the tank");
        const auto pick = engine::random().range(0, static_cast<int32_t>(Points.size()));
        engine::SceneObject* destination = checked::liveAt(Points, pick, *this);
        if (agent && destination) agent->setDestination(destination->transform().position());
    }

    // Has to come before RandomTexture, which uses the number as an index.
    if (game::playercontroller* pc = checked::live(playercontroller, *this))
        textureNum = engine::random().range(0, static_cast<int32_t>(pc->upparBoydTexture.size()));

    // The first shot comes after one full delay, not at once.
    invokeRepeating("FireBomb", shotdelay, shotdelay);
    RandomTexture();
}

void TankAi::RandomTexture() {
    game::playercontroller* pc = checked::live(playercontroller, *this);
    if (!pc) return;
    auto* library = engine().service<engine::MaterialLibrary>();
    if (!library) {
        checked::reportMissing(*this, "playercontroller.material", "MaterialLibrary service");
        return;
    }
    // The first level of a mode always shows the second texture. The level is the one the controller plays (it
    // clamps a stored level the scene does not hold); only without a controller does the store say.
    const GamePlay* game = GamePlay::find(engine());
    const int32_t level = game ? game->SelectedLevels : engine::progress().get("SelectedLevel");
    // Level 0 gives index 1; level 3 with textureNum 2 gives index 2. One index serves both
    // texture lists, but textureNum was drawn from the size of the upper one, so the lower list
    // needs at least as many entries.
    const int32_t i = level == 0 ? 1 : textureNum;
    const std::string name = checked::who(*this);
    const engine::TextureAsset* upper =
        checked::at(pc->upparBoydTexture, i, *this, "playercontroller.upparBoydTexture");
    const engine::MaterialAsset* upperMaterial = checked::at(pc->material, 0, *this, "playercontroller.material");
    // Upper and lower body are handled separately, so a missing entry for one leaves the other
    // still applied.
    if (upper && upperMaterial) {
        engine::MaterialPtr m = library->resolve(*upperMaterial, name);
        m->setTexture("_MainTex", *upper);
        m->setTexture("_EmissionMap", *upper);
    }
    const engine::TextureAsset* lower =
        checked::at(pc->lowerBodyTexture, i, *this, "playercontroller.lowerBodyTexture");
    const engine::MaterialAsset* lowerMaterial = checked::at(pc->material, 1, *this, "playercontroller.material");
    if (lower && lowerMaterial) {
        engine::MaterialPtr m = library->resolve(*lowerMaterial, name);
        m->setTexture("_MainTex", *lower);
        m->setTexture("_EmissionMap", *lower);
    }
}

void TankAi::FireBomb() {
    engine::SceneObject* shell = checked::live(Bomb, *this);
    engine::SceneObject* from = checked::live(FirePoint, *this);
    // Without a shell template or a FirePoint the shell alone is skipped; sound, new aim point and
    // flash still follow.
    if (shell && from) engine().instantiate(*shell, from->transform().position(), from->transform().rotation());
    if (engine::AudioSource* source = audios.get()) source->playOneShot(fireshot);
    // Redrawn once the shell is out, so the turret faces the next point for the whole interval
    // before the next shot.
    pickAimPoint();
    muzzle = true;
    if (engine::SceneObject* flash = checked::live(MuzzleFlash, *this)) flash->setActive(true);
}

void TankAi::onFrame() {
    const float dt = time().deltaTime();
    if (startStop) drive(dt);

    if (muzzle && activeTime > 0.f) {
        // From 0.1 at 0.9 per second the flash lasts about 0.11 s: at 60 frames per second each
        // frame takes off 0.015, so it goes dark on the seventh. The timer is then refilled for
        // the next shot.
        activeTime -= 0.9f * dt;
        if (activeTime <= 0.f) {
            if (engine::SceneObject* flash = MuzzleFlash.get()) flash->setActive(false);
            muzzle = false;
            activeTime = 0.1f;
        }
    }

    if (engine::TargetMarker* marker = targetMarker.get()) {
        if (game::playercontroller* pc = checked::live(playercontroller, *this)) marker->setEnabled(!pc->actionCamera);
    }

    // Repeated each frame, because the tank moves and the last direction no longer meets the aim
    // point.
    engine::SceneObject* turret = checked::live(Turret, *this);
    engine::SceneObject* aim = checked::live(basehitpoint, *this);
    if (turret && aim) turret->transform().lookAt(aim->transform().position());
}

void TankAi::drive(float dt) {
    if (!checked::live(path, *this)) return;
    engine::SceneObject* w = waypoint(b);
    if (!w) return;
    const engine::Vec3 here = transform().position();
    const engine::Vec3 there = w->transform().position();
    // The frame that finds the tank within 0.3 units only advances b; driving goes on in the next
    // frame.
    if (engine::distance(here, there) >= kArrived) {
        engine::log::debug("{}: driving to waypoint {} ({})", object().name(), b, w->name());
        // With timeToMove 6 and a frame of 0.02 s, the step is at most 0.12 units.
        transform().setPosition(engine::moveTowards(here, there, timeToMove * dt));
        LookRotation();
        return;
    }
    // At the end of the path the tank stays where it is.
    const auto last = static_cast<int32_t>(path->children().size()) - 1;
    // With 5 waypoints b stops at 4 going forward and at 0 going back, so it stays a valid index.
    if (!reversed_ && b < last) ++b;
    if (reversed_ && b > 0) --b;
}

void TankAi::LookRotation() {
    engine::SceneObject* root = path.get();
    engine::SceneObject* w = root ? waypoint(b) : nullptr;
    if (!w) return;
    // The height difference is kept, so the hull also tilts toward a higher or lower waypoint.
    const engine::Vec3 towards = w->transform().position() - transform().position();
    if (engine::sqrLength(towards) < 1e-12f) return;  // on the waypoint: no direction to face
    // A speed of 2 in a frame of 0.02 s allows a turn of 0.04 radians, about 2.3 degrees.
    const engine::Vec3 facing = engine::rotateTowards(transform().forward(), towards, speed * time().deltaTime(), 0.f);
    if (engine::sqrLength(facing) < 1e-12f) return;
    transform().setRotation(engine::Quat::lookRotation(facing));
}

void TankAi::Destroyed() {
    // The rocket reports every contact; one tank is one kill however many of its colliders it touched.
    if (destroyed_) return;
    destroyed_ = true;

    if (!ship)
        if (engine::NavAgent* a = agent.get()) a->setEnabled(false);

    GamePlay* game = GamePlay::findFor(*this, "the kill report");
    // Tanks compare the kills made before this one.
    if (planeActivator && game)
        if (Spawner* spawner = game->levelSpawner(*this)) spawner->releaseReserve(game->jetShot);
    // Ends the repeating FireBomb, which could otherwise go on firing during the 5 s before
    // removal.
    cancelDelayedCalls();
    // Has to follow releaseReserve, so that jetShot is passed on without this kill;
    // JetHit::Destroyed counts first.
    if (game) game->UpdateKills();
    engine().destroy(object(), 5.f);
}

// Returns null without a path or for an index outside it, and reports the latter. The negative
// test comes before the cast, which would turn -1 into a huge unsigned number.
engine::SceneObject* TankAi::waypoint(int32_t index) {
    engine::SceneObject* root = path.get();
    if (!root) return nullptr;
    const auto& points = root->children();
    if (index < 0 || static_cast<size_t>(index) >= points.size()) {
        checked::reportOutside(*this, "path waypoints", index, points.size());
        return nullptr;
    }
    return points[static_cast<size_t>(index)];
}

// If no entry is found, the previous aim point stays. The same point may be drawn twice running.
void TankAi::pickAimPoint() {
    const auto pick = engine::random().range(0, static_cast<int32_t>(BaseHits.size()));
    if (const engine::Ref<engine::SceneObject>* entry = checked::at(BaseHits, pick, *this)) basehitpoint = *entry;
}

}  // namespace game
