// Contact and trigger events: once per pair per begin, to both sides, with the other's tag and layer.
#include "physics_test_support.h"

namespace engine::testing {
namespace {

class EventsTest : public PhysicsTest {};

TEST_F(EventsTest, ALandingSendsOneContactToEachSideWithTheOthersTagAndLayer) {
    SceneObject& ground = floor();
    ground.setTag("Ground");
    ground.setLayer(3);
    auto& groundLog = ground.addComponent<Recorder>();
    Rigidbody& rb = ball("Ball", {0, 2, 0}, 0.5f, 5);
    rb.object().setTag("Bomb");
    auto& ballLog = rb.object().addComponent<Recorder>();
    seconds(3.f);  // it lands, maybe bounces a little, and rests

    ASSERT_EQ(ballLog.contacts.size(), 1u) << "not repeated while they stay in contact";
    const Contact& c = ballLog.contacts[0];
    EXPECT_EQ(c.other.get(), &ground);
    EXPECT_EQ(c.otherTag, "Ground");
    EXPECT_EQ(c.otherLayer, 3);
    EXPECT_EQ(c.otherCollider.get(), ground.getComponent<BoxCollider>());
    EXPECT_EQ(c.thisCollider.get(), rb.object().getComponent<SphereCollider>());
    EXPECT_FALSE(c.otherRigidbody);
    EXPECT_NEAR(c.normal.y, 1.f, 1e-3f) << "from the other towards this side";
    EXPECT_NEAR(c.point.y, 0.f, 0.05f);
    EXPECT_LT(c.relativeVelocity.y, -5.f) << "it was falling at about 6 m/s";

    ASSERT_EQ(groundLog.contacts.size(), 1u);
    EXPECT_EQ(groundLog.contacts[0].otherTag, "Bomb");
    EXPECT_EQ(groundLog.contacts[0].otherLayer, 5);
    EXPECT_EQ(groundLog.contacts[0].otherRigidbody.get(), &rb);
    EXPECT_NEAR(groundLog.contacts[0].normal.y, -1.f, 1e-3f);
    EXPECT_GT(groundLog.contacts[0].relativeVelocity.y, 5.f);
}

TEST_F(EventsTest, EachTouchingPairBeginsOnceAndAgainAfterItParts) {
    SceneObject& ground = floor();
    auto& groundLog = ground.addComponent<Recorder>();
    Rigidbody& a = ball("A", {-2, 1, 0});
    ball("B", {2, 1, 0});
    seconds(2.f);
    EXPECT_EQ(groundLog.contacts.size(), 2u);
    a.setVelocity({0, 8, 0});  // up and down again: a second begin for that pair only
    seconds(3.f);
    ASSERT_EQ(groundLog.contacts.size(), 3u);
    EXPECT_EQ(groundLog.contacts[2].other->name(), "A");
}

// A fast small body that the solver turns aside within one step may end that step apart from what it hit; the
// solver's push still makes it a contact (a rocket glancing off a tank must hit it).
TEST_F(EventsTest, AFastBodyTurnedAsideInOneStepStillMakesAContact) {
    world.setGravity({0, 0, 0});
    SceneObject& tank = box("Tank", {0, 1.5f, 0}, {5, 3, 8});
    tank.addComponent<Rigidbody>().isKinematic = true;
    auto& tankLog = tank.addComponent<Recorder>();
    int deflected = 0;
    for (float speed : {150.f, 300.f, 500.f})
        for (float x = -2.6f; x <= 2.6f; x += 0.1f) {
            Rigidbody& shot = ball("Shot", {x, 1.5f, -40.f}, 0.25f);
            const Vec3 start{0, 0, speed};
            shot.setVelocity(start);
            const size_t before = tankLog.contacts.size();
            seconds(0.3f);
            if (angle(shot.velocity(), start) > 1.f) {
                ++deflected;
                EXPECT_EQ(tankLog.contacts.size(), before + 1) << "speed " << speed << ", offset " << x;
            }
            engine.destroy(shot.object());
            engine.runFrames(1, kStep);
        }
    EXPECT_GT(deflected, 10) << "the shots that met the tank";
}

TEST_F(EventsTest, ContactsReachTheRigidbodysObjectWhenTheColliderIsOnAChild) {
    floor();
    SceneObject& rocket = object("Rocket", {0, 2, 0});
    auto& rocketLog = rocket.addComponent<Recorder>();
    rocket.addComponent<Rigidbody>();
    SceneObject& nose = object("Nose", {0, 2, 0}, 0, &rocket);
    nose.addComponent<SphereCollider>();
    auto& noseLog = nose.addComponent<Recorder>();
    seconds(2.f);
    EXPECT_EQ(rocketLog.contacts.size(), 1u);
    EXPECT_EQ(noseLog.contacts.size(), 1u);
}

TEST_F(EventsTest, TriggersReportEnterAndExitForMovingBodiesOnly) {
    struct Case {
        const char* name;
        bool rigidbody;
        bool trigger;
        size_t events;
    };
    const Case cases[] = {
        {"a kinematic body driven through a trigger", true, true, 1},
        {"a static collider moved through a trigger", false, true, 0},
        {"a kinematic body driven through a static solid", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& zone = box("Zone", {0, 0, 0}, {2, 4, 2}, 16);
        zone.getComponent<BoxCollider>()->isTrigger = c.trigger;
        auto& zoneLog = zone.addComponent<Recorder>();
        SceneObject& car = box("Car", {-5, 0, 0});
        auto& carLog = car.addComponent<Recorder>();
        if (c.rigidbody) car.addComponent<Rigidbody>().isKinematic = true;
        for (int i = 0; i <= 50; ++i) {
            car.transform().setPosition({-5.f + 0.2f * static_cast<float>(i), 0, 0});
            engine.frame(kStep);
            if (i == 25) {
                EXPECT_EQ(zoneLog.entered.size(), c.events) << "inside";
                EXPECT_EQ(zoneLog.exited.size(), 0u) << "inside";
            }
        }
        EXPECT_EQ(zoneLog.entered.size(), c.events);
        EXPECT_EQ(zoneLog.exited.size(), c.events);
        EXPECT_EQ(carLog.entered.size(), c.events);
        EXPECT_EQ(carLog.exited.size(), c.events);
        if (c.events) {
            EXPECT_EQ(carLog.entered[0], "Zone");
        }
        EXPECT_TRUE(zoneLog.contacts.empty() && carLog.contacts.empty()) << "only a dynamic body makes contacts";
        engine.destroy(zone);
        engine.destroy(car);
        engine.frame(kStep);
    }
}

TEST_F(EventsTest, ADynamicBodyFallsThroughATriggerAndSendsBothEvents) {
    SceneObject& zone = box("Water", {0, 0, 0}, {10, 1, 10});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<Recorder>();
    ball("Splash", {0, 3, 0});
    seconds(2.f);
    EXPECT_EQ(zoneLog.entered, (std::vector<std::string>{"Splash"}));
    EXPECT_EQ(zoneLog.exited, (std::vector<std::string>{"Splash"}));
}

TEST_F(EventsTest, ATriggerOnARigidbodyMovesWithItWithoutBlocking) {
    SceneObject& ground = floor();
    auto& groundLog = ground.addComponent<Recorder>();
    Rigidbody& rb = ball("Ball", {0, 3, 0});
    SceneObject& sensor = object("Sensor", {0, 3, 0}, 0, &rb.object());
    sensor.addComponent<SphereCollider>().radius = 1.f;
    sensor.getComponent<SphereCollider>()->isTrigger = true;
    seconds(2.f);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f) << "the solid ball rests; its wider sensor does not";
    EXPECT_EQ(groundLog.entered, (std::vector<std::string>{"Sensor"}));
    EXPECT_EQ(groundLog.contacts.size(), 1u);
}

TEST_F(EventsTest, LeavingTheWorldEndsAPairSilently) {
    SceneObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<Recorder>();
    SceneObject& car = box("Car", {0, 0, 0});
    car.addComponent<Rigidbody>().isKinematic = true;
    engine.runFrames(3, kStep);
    ASSERT_EQ(zoneLog.entered.size(), 1u);
    car.setActive(false);
    engine.runFrames(3, kStep);
    EXPECT_TRUE(zoneLog.exited.empty());
    car.setActive(true);
    engine.runFrames(3, kStep);
    EXPECT_EQ(zoneLog.entered.size(), 2u) << "back in the world, it enters again";
}

TEST_F(EventsTest, TheLayerMatrixKeepsTriggersQuietToo) {
    world.setLayerCollision(16, 8, false);
    SceneObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, 16);
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<Recorder>();
    SceneObject& car = box("Car", {0, 0, 0}, {1, 1, 1}, 8);
    car.addComponent<Rigidbody>().isKinematic = true;
    engine.runFrames(3, kStep);
    EXPECT_TRUE(zoneLog.entered.empty());
    world.setLayerCollision(16, 8, true);
    engine.runFrames(3, kStep);
    EXPECT_EQ(zoneLog.entered.size(), 1u);
}

// Pairs between bodies that sleep are kept from step to step rather than worked out again: what a resting
// pile reports must still be right when something in it wakes, is edited, moved by code or taken away.
TEST_F(EventsTest, ARestingPileKeepsItsPairsUntilSomethingInItChanges) {
    SceneObject& ground = floor();
    auto& groundLog = ground.addComponent<Recorder>();
    SceneObject& zone = box("Zone", {6, 0.5f, 0}, {2, 1, 2});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<Recorder>();
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 3; ++i) {
        SceneObject& b = box("Box" + std::to_string(i), {static_cast<float>(i) * 3.f, 0.55f, 0});
        boxes.push_back(&b.addComponent<Rigidbody>());
    }
    boxes[2]->transform().setPosition({6, 0.55f, 0});  // the third box rests inside the zone
    seconds(5.f);
    for (Rigidbody* b : boxes) ASSERT_TRUE(b->isSleeping()) << b->object().name();
    ASSERT_EQ(groundLog.contacts.size(), 3u);
    ASSERT_EQ(zoneLog.entered.size(), 1u);
    seconds(1.f);
    EXPECT_EQ(groundLog.contacts.size(), 3u) << "nothing begins again while the pile rests";

    // Lifted by code: the pair parts; put back, it begins again.
    boxes[0]->transform().setPosition({0, 3, 0});
    seconds(3.f);
    EXPECT_EQ(groundLog.contacts.size(), 4u);
    EXPECT_EQ(groundLog.contacts.back().other->name(), "Box0");

    // A sleeping box whose collider grows is rebuilt; the pair it was part of does not begin twice.
    boxes[1]->object().getComponent<BoxCollider>()->size = {1.2f, 1.2f, 1.2f};
    seconds(3.f);
    EXPECT_EQ(groundLog.contacts.size(), 4u);

    // The box in the zone is switched off while it sleeps: the trigger pair ends silently, and comes back.
    boxes[2]->object().setActive(false);
    seconds(1.f);
    EXPECT_TRUE(zoneLog.exited.empty());
    boxes[2]->object().setActive(true);
    seconds(3.f);
    EXPECT_EQ(zoneLog.entered.size(), 2u);
    EXPECT_EQ(groundLog.contacts.size(), 5u) << "back in the world, it lands again";
    ASSERT_TRUE(boxes[2]->isSleeping());
    // Taken away for good while asleep, the zone's pair just ends too; the rest of the pile carries on.
    engine.destroy(boxes[2]->object());
    seconds(1.f);
    EXPECT_TRUE(zoneLog.exited.empty());
    EXPECT_EQ(groundLog.contacts.size(), 5u);
}

// A receiver that deactivates what it hits, like a target destroyed on impact.
struct Smasher : Behaviour {
    int hits = 0;
    void onContact(const Contact& c) override {
        ++hits;
        c.other->setActive(false);
    }
};

TEST_F(EventsTest, AReceiverMayChangeTheWorldWhileEventsAreDelivered) {
    SceneObject& ground = floor();
    auto& smasher = ground.addComponent<Smasher>();
    Rigidbody& a = ball("A", {-1, 1, 0});
    Rigidbody& b = ball("B", {1, 1, 0});
    seconds(1.f);
    EXPECT_EQ(smasher.hits, 2);
    EXPECT_FALSE(a.object().activeSelf());
    EXPECT_FALSE(b.object().activeSelf());
    EXPECT_EQ(world.bodyCount(), 1u);
}

}  // namespace
}  // namespace engine::testing
