// Targets written in a scene file come alive as the scene data says.
#include "engine/anim/animator.h"
#include "engine/scene/content_library.h"
#include "game/targets/TankAi.h"
#include "game/targets/TargetAi.h"
#include "targets_test_support.h"

namespace {

// The tank refers to its path and aim point by "@" names, which must resolve to objects of this
// same text. The two figures give their state in both accepted forms, by name ("DEATH") and by
// number (3, checked below as RUN). The path is reversed, so its first point to drive from is W2
// at z = 10.
constexpr const char* kScene = R"({"name": "Road", "objects": [
    {"name": "Path", "components": [{"type": "PathDefiner", "reversed": true}], "children": [
        {"name": "W0", "position": [0, 0, 0], "components": [{"type": "Waypoint"}]},
        {"name": "W1", "position": [0, 0, 5], "components": [{"type": "Waypoint"}]},
        {"name": "W2", "position": [0, 0, 10], "components": [{"type": "Waypoint"}]}]},
    {"name": "Tank", "components": [{"type": "TankAi", "ship": true, "path": "@Path", "timeToMove": 2,
                                     "BaseHits": ["@Path/W0"], "planeActivator": true}]},
    {"name": "Soldier", "components": [
        {"type": "Animator", "parameters": [{"name": "Sit"}, {"name": "HeadShot"}, {"name": "BodyShot"}]},
        {"type": "TargetAi", "state": "DEATH", "headshot": true}]},
    {"name": "Figure", "components": [{"type": "TargetAi", "state": 3}]}
]})";

class TargetSceneTest : public targets_test::TargetsTest {};

TEST_F(TargetSceneTest, ATankAndAFigureFromASceneFile) {
    // The scene is built from text in memory, so the library's folder does not have to exist.
    engine::ContentLibrary library(engine, "/nonexistent");
    engine.loadScene("Road", [&](engine::Scene& s) {
        const bool built = library.buildFromText(kScene, "road.json", s);
        // Each library error becomes a test failure of its own, so a bad entry is shown with its
        // text and not just as a missing object later.
        for (const auto& e : library.errors()) ADD_FAILURE() << e.text();
        return built;
    });
    frames(2);
    engine::Scene& scene = engine.activeScene();
    ASSERT_EQ(scene.name(), "Road");

    auto* tank = scene.find("Tank")->getComponent<game::TankAi>();
    ASSERT_NE(tank, nullptr);
    EXPECT_TRUE(tank->planeActivator);
    // The tank may already have left its start: 2 units per second over two frames of 1/64 s is
    // 0.0625 units, which is the tolerance here.
    EXPECT_NEAR(tank->transform().position().z, 10.f, 2.f * 2.f * targets_test::kDt + 1e-4f)
        << "a reversed path starts at its last waypoint";

    auto* soldier = scene.find("Soldier")->getComponent<game::TargetAi>();
    auto* animator = scene.find("Soldier")->getComponent<engine::Animator>();
    EXPECT_EQ(soldier->state, game::TargetAi::State::DEATH);
    // The soldier enters its starting state by itself. DEATH with headshot set must pick HeadShot
    // and leave BodyShot off.
    EXPECT_TRUE(animator->getBool("HeadShot"));
    EXPECT_FALSE(animator->getBool("BodyShot"));
    EXPECT_EQ(scene.find("Figure")->getComponent<game::TargetAi>()->state, game::TargetAi::State::RUN);
}

}  // namespace
