/*
 * Builds a scene from JSON text and checks that the fields and references named there arrive in
 * the kit components. The types must be registered before the text is read, which the fixture's
 * constructor does. References are then compared by pointer with what the finished scene holds.
 */
#include "engine/kit/player_rotate.h"
#include "engine/kit/spline_follower.h"
#include "engine/kit/target_marker.h"
#include "engine/scene/content_library.h"
#include "tests/engine/kit/kit_test_support.h"

namespace {

using namespace engine;

class KitTypesTest : public kittest::KitTest {};

TEST_F(KitTypesTest, SceneFilesSetEveryKitComponent) {
    registerKitTypes(engine.registry());  // a second call changes nothing
    const TypeInfo* look = engine.registry().find("CameraLook");
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->method("dorecoil"), nullptr);
    // The registry also records the type of a message's argument, not just its name.
    EXPECT_EQ(look->method("dorecoil")->argType, "float");

    // The folder does not exist, so the scene has to come entirely from the text below.
    ContentLibrary lib(engine, "/nonexistent");
    Scene scene(engine, "S", -1);
    // "@Player/Camera#CameraLook" names an object by path and then a component on it, while a
    // plain "@Player" means the object itself. The first points from a parent to a child listed
    // later, so references must also resolve forwards.
    ASSERT_TRUE(lib.buildFromText(R"({"name": "S", "objects": [
        {"name": "Player", "components": [{"type": "PlayerRotate", "cameraLook": "@Player/Camera#CameraLook",
                                           "ladderForward": [1, 0, 0]}],
         "children": [{"name": "Camera", "components": [{"type": "CameraLook", "maxPitch": 70, "body": "@Player",
                                                          "horizontalAxis": "LookX"}]}]},
        {"name": "Road", "components": [{"type": "SplinePath", "points": [[0, 0, 0], [5, 0, 0]], "closed": true}]},
        {"name": "Car", "components": [{"type": "SplineFollower", "path": "@Road#SplinePath", "speed": 12,
                                        "loop": false, "endMessage": "Gone"},
                                       {"type": "TargetMarker", "colour": [0, 1, 0], "sprite": "arrow"}]}
    ]})",
                                  "kit.json", scene))
        << lib.errors()[0].text();
    auto* rotate = scene.find("Player")->getComponent<PlayerRotate>();
    auto* cameraLook = scene.find("Player/Camera")->getComponent<CameraLook>();
    EXPECT_EQ(rotate->cameraLook.get(), cameraLook);
    EXPECT_EQ(rotate->ladderForward, (Vec3{1, 0, 0}));
    EXPECT_EQ(cameraLook->maxPitch, 70.f);
    EXPECT_EQ(cameraLook->body.get(), scene.find("Player"));
    EXPECT_EQ(cameraLook->horizontalAxis, "LookX");
    auto* road = scene.find("Road")->getComponent<SplinePath>();
    EXPECT_EQ(road->points.size(), 2u);
    EXPECT_TRUE(road->closed);
    auto* follower = scene.find("Car")->getComponent<SplineFollower>();
    EXPECT_EQ(follower->path.get(), road);
    EXPECT_EQ(follower->speed, 12.f);
    EXPECT_FALSE(follower->loop);
    EXPECT_EQ(follower->endMessage, "Gone");
    auto* marker = scene.find("Car")->getComponent<TargetMarker>();
    // The text gives only three colour numbers, so the fourth has to match green's by default.
    EXPECT_EQ(marker->colour, Color::green());
    EXPECT_EQ(marker->sprite.name, "arrow");
}

}  // namespace
