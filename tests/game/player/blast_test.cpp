// The blast effects: the explosion's damage and push, the small straight-flying rocket, and the formation remover.
#include <algorithm>

#include "game/player/TransformForward.h"
#include "game/player/destroyer.h"
#include "game/player/explosionForce.h"
#include "player_test_support.h"

namespace playertest {
namespace {

/// Writes down every "Damage" it receives.
struct DamageProbe : engine::Behaviour {
    // One entry for each call, in order of arrival, so a test can tell two hits of 150 from one
    // hit of 300.
    std::vector<float> hits;
    void Damage(float damage) { hits.push_back(damage); }
    static void describe(engine::TypeBuilder<DamageProbe>& t) { t.method("Damage", &DamageProbe::Damage); }
};

class BlastTest : public PlayerTest {
protected:
    BlastTest() {
        engine::Registry::global().add<DamageProbe>("BlastTestProbe");
        // The names must match the ones blast() puts into explodeSounds.
        for (const char* clip : {"boom0", "boom1", "boom2"}) addClip(clip, 0.5f);
    }

    /// An explosion effect at AT; it begins on the next frame.
    game::explosionForce& blast(engine::Vec3 at) {
        engine::SceneObject& o = make("Explosion", nullptr, at);
        // With playOnAwake off, a playing source can only have been started by the effect.
        o.addComponent<engine::AudioSource>().playOnAwake = false;
        auto& effect = o.addComponent<game::explosionForce>();
        // Slot i starts out holding boom i. The sound test relies on this order to tell which slot
        // was drawn.
        effect.explodeSounds = {{"boom0"}, {"boom1"}, {"boom2"}};
        return effect;
    }
    /// A static ball of RADIUS at AT.
    engine::SceneObject& ball(const std::string& name, engine::Vec3 at, float radius = 0.5f,
                              engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = make(name, parent, at);
        o.addComponent<engine::SphereCollider>().radius = radius;
        return o;
    }
};

// ---- explosionForce ----

TEST_F(BlastTest, DamageGoesUpFromEveryColliderTheSphereTouchesOncePerCollider) {
    engine::SceneObject& truck = make("Truck", nullptr, {3.f, 0.f, 0.f});
    auto& hitTruck = truck.addComponent<DamageProbe>();
    engine::SceneObject& cab = make("Cab", &truck);
    ball("Front", {0.f, 0.f, 0.5f}, 0.5f, &cab);  // two levels below the receiver
    ball("Back", {0.f, 0.f, -0.5f}, 0.5f, &cab);
    ball("Trailer", {10.f, 0.f, 0.f}, 0.5f, &truck);  // outside the sphere
    engine::SceneObject& far = ball("Far", {0.f, 0.f, 8.f});
    auto& hitFar = far.addComponent<DamageProbe>();

    blast({});
    frames(1);
    // Front and Back give one entry each although both report to the same truck. A third entry
    // would mean Trailer was hit too, and a single one that hits are merged per receiver.
    EXPECT_EQ(hitTruck.hits, (std::vector<float>{150.f, 150.f}));
    EXPECT_TRUE(hitFar.hits.empty());
}

TEST_F(BlastTest, APlayerLosesHitPointsOnlyWhenTheBlastReachesItsCollider) {
    struct Case {
        engine::Vec3 at;
        float lost;
    };
    // A blast 3 away costs the full 150, while one 6 away on the ground or 8 up costs nothing. No
    // case expects a partial loss.
    const Case cases[] = {{{0.f, 1.f, 3.f}, 150.f}, {{0.f, 1.f, 6.f}, 0.f}, {{0.f, 8.f, 0.f}, 0.f}};
    // Regeneration is off so that the difference from 1000 is the blast's damage alone.
    Rig rig = buildRig(true, [](Rig& r) { r.controller->regen = 0.f; });
    seconds(1.f);
    // This is a reference into the controller: writing 1000 through it resets the player before
    // each case, and reading it gives what the blast left.
    float& hitpoints = field<float>(*rig.controller, "hitpoints");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "blast at " << c.at.x << ", " << c.at.y << ", " << c.at.z);
        hitpoints = 1000.f;
        blast(c.at);
        frames(1);
        EXPECT_FLOAT_EQ(1000.f - hitpoints, c.lost);
    }
}

TEST_F(BlastTest, RigidBodiesArePushedAwayFromALoweredCentreWithFalloff) {
    struct Case {
        float x;                // distance from the blast along x
        engine::Vec3 velocity;  // after one 0.02 s step: 200 × (1 − x ÷ 5) along (x, 3, 0), for 1 kg
    };
    // The push starts 3 below the blast, while the falloff uses the distance from the blast
    // itself. For x = 1 the speed is 200 × 0.8 × 0.02 = 3.2 along (1, 3, 0) ÷ √10, about (1.01,
    // 3.04). For x = 4 it is 0.8 along (4, 3, 0) ÷ 5, which gives (0.64, 0.48).
    const Case cases[] = {
        {1.f, engine::Vec3{1.f, 3.f, 0.f} * (200.f * 0.8f * 0.02f / std::sqrt(10.f))},
        {4.f, engine::Vec3{0.8f, 0.6f, 0.f} * (200.f * 0.2f * 0.02f)},
        {8.f, {}},  // out of reach
    };
    // Without gravity the velocity read at the end comes from the blast alone.
    physics.setGravity({});
    std::vector<engine::Rigidbody*> bodies;
    for (const Case& c : cases) {
        // bodies.size() is still this crate's own index here, so the crates stand at z = 0, 10 and
        // 20. With a radius of 5, no blast reaches a neighbour's crate.
        engine::SceneObject& o = ball("Crate", {c.x, 0.f, 10.f * static_cast<float>(bodies.size())}, 0.25f);
        bodies.push_back(&o.addComponent<engine::Rigidbody>());
    }
    // The radius can still be set after blast() returns, because the effect does not act before
    // the next frame. Blast i shares its z with crate i.
    for (size_t i = 0; i < bodies.size(); ++i) blast({0.f, 0.f, 10.f * static_cast<float>(i)}).radius = 5.f;
    frames(2);  // the blasts begin, then one physics step moves the bodies
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "crate at " << cases[i].x);
        const engine::Vec3 v = bodies[i]->velocity();
        EXPECT_NEAR(v.x, cases[i].velocity.x, 1e-3f);
        EXPECT_NEAR(v.y, cases[i].velocity.y, 1e-3f);
        EXPECT_NEAR(v.z, 0.f, 1e-3f);
    }
}

TEST_F(BlastTest, TheEffectTurnsPlaysASoundFromBeyondSlot0AndRemovesItself) {
    game::explosionForce& effect = blast({});
    effect.myrotation = {0.f, 90.f, 0.f};
    effect.waitTime = 2.f;
    // The reference turns false once the object is destroyed. The last checks ask it instead of
    // effect or source, which must not be used after the removal.
    engine::Ref<engine::SceneObject> object(&effect.object());
    auto* source = effect.object().getComponent<engine::AudioSource>();
    frames(1);

    // A yaw of 90 degrees turns forward from +z to +x, so x near 1 shows that myrotation was
    // applied.
    const engine::Vec3 forward = effect.transform().forward();
    EXPECT_NEAR(forward.x, 1.f, 1e-4f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NE(source->clip.name, "boom0") << "slot 0 is never drawn";
    EXPECT_EQ(effect.explodeSounds.at(0), source->clip) << "the sound just played moves to slot 0";
    std::vector<std::string> names;
    // Sorting removes the order, so this compares contents only: moving the played clip to slot 0
    // must neither lose nor double a clip.
    for (const auto& clip : effect.explodeSounds) names.push_back(clip.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"boom0", "boom1", "boom2"}));
    EXPECT_GE(source->pitch, 0.9f);
    EXPECT_LE(source->pitch, 1.f);

    // One frame has already run, so this reaches about 1.92 s, just short of the 2 s waitTime. The
    // next 0.2 s goes past it.
    seconds(1.9f);
    EXPECT_TRUE(object);
    seconds(0.2f);
    EXPECT_FALSE(object);
}

// ---- TransformForward ----

TEST_F(BlastTest, ASmallRocketLeavesItsParentAndFliesFasterTheLongerTheGameHasRun) {
    engine::SceneObject& carrier = make("Carrier", nullptr, {0.f, 0.f, 5.f});
    // The carrier's yaw makes its forward +x. The rocket gets no rotation of its own, so flying
    // along x later shows that it kept its world rotation when it left the carrier.
    carrier.transform().setRotation(engine::Quat::euler(0.f, 90.f, 0.f));
    engine::SceneObject& small = make("Small", &carrier, {0.f, 1.f, 0.f});
    const engine::Vec3 placed = small.transform().position();
    auto& mover = small.addComponent<game::TransformForward>();
    // No frame has run yet: the rocket is detached as soon as the component is added, and its
    // world position must survive that.
    EXPECT_EQ(small.parent(), nullptr);
    EXPECT_NEAR(engine::distance(small.transform().position(), placed), 0.f, 1e-5f);

    mover.speed = 0.5f;
    for (int i = 0; i < 3; ++i) {
        seconds(1.f);
        const engine::Vec3 from = small.transform().position();
        frames(1);
        const engine::Vec3 step = small.transform().position() - from;
        // The step for one frame is the running time times the speed, without the frame's length
        // as a factor. At 2 s of running time and speed 0.5 the rocket moves 1 unit in that frame.
        EXPECT_NEAR(step.x, engine.time().realtimeSinceStartup() * 0.5, 1e-3) << "running time × speed, along x";
        EXPECT_NEAR(step.y, 0.f, 1e-5f);
        EXPECT_NEAR(step.z, 0.f, 1e-5f);
    }
}

TEST_F(BlastTest, ASmallRocketExplodesOnAnythingOutsideLayer16) {
    struct Case {
        int32_t layer;
        bool explodes;
    };
    const Case cases[] = {{16, false}, {0, true}, {19, true}};
    // The template lives in the template scene and is not part of the count below, which expects 0
    // when nothing exploded.
    engine::SceneObject& blastTemplate = engine.templateScene().createObject("SmallBlast");
    float x = -5.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layer " << c.layer);
        // The spots are x = 0, 5 and 10. Crates are not destroyed between cases, so the spacing
        // keeps an old one off the next rocket.
        x += 5.f;  // each case on its own spot
        engine::SceneObject& small = ball("Small", {x, 0.f, 0.f}, 0.3f);
        // The rocket is turned so that the later check of the blast's forward can fail: a blast
        // that took over this yaw would not face +z.
        small.transform().setRotation(engine::Quat::euler(0.f, 45.f, 0.f));
        small.addComponent<game::TransformForward>().explosion = &blastTemplate;
        const engine::Ref<engine::SceneObject> smallRef(&small);
        // Both balls have radius 0.3, so they touch when the crate's centre is down to y = 0.6.
        // The limit of 0.7 below therefore proves contact in the case without an explosion.
        engine::SceneObject& crate = ball("Crate", {x, 1.f, 0.f}, 0.3f);  // falls on it
        crate.setLayer(c.layer);
        crate.addComponent<engine::Rigidbody>();

        seconds(1.f);
        EXPECT_EQ(!smallRef, c.explodes);
        EXPECT_EQ(count("SmallBlast"), c.explodes ? 1 : 0);
        if (c.explodes) {
            engine::SceneObject* made = nullptr;
            for (auto* o : engine.activeScene().roots())
                if (o->name() == "SmallBlast") made = o;
            ASSERT_TRUE(made);
            EXPECT_NEAR(made->transform().position().x, x, 1e-4f) << "where the small rocket was";
            EXPECT_NEAR(made->transform().forward().z, 1.f, 1e-5f) << "with no rotation";
            // The blast is removed so that the next case counts from zero again.
            engine.destroy(*made);
        } else {
            EXPECT_LT(crate.transform().position().y, 0.7f) << "the crate did land on it";
            engine.destroy(small);
        }
        frames(1);
    }
}

// ---- destroyer ----

TEST_F(BlastTest, AFormationGoes3sAfterTheReportThatCompletesIt) {
    struct Case {
        int32_t totalObjects;
        int reports;  // the last one completes the formation
    };
    // A total of 0 is completed by the first report, just like a total of 1, so the count has to
    // reach or pass the total rather than equal it.
    const Case cases[] = {{3, 3}, {0, 1}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "totalObjects " << c.totalObjects);
        engine::SceneObject& root = make("Formation");
        engine::Ref<engine::SceneObject> member(&make("Jet", &root));
        auto& remover = root.addComponent<game::destroyer>();
        remover.totalObjects = c.totalObjects;
        remover.counter = 7;  // the count starts when the formation begins
        // The count is cleared in this frame, so reports may only come after it. A 7 left standing
        // would already exceed each total used here.
        frames(1);
        const engine::Ref<engine::SceneObject> formation(&root);

        // This makes all reports but the last: two for a total of 3, none for the others. The 5 s
        // that follow are longer than the 3 s delay, so a removal scheduled too early would show.
        for (int i = 1; i < c.reports; ++i) remover.counterCalculate();
        seconds(5.f);
        ASSERT_TRUE(formation) << "not complete yet";
        remover.counterCalculate();
        // The wait is capped at 5 s, so a formation that stays fails the checks instead of hanging
        // the test. The accepted delay is 3 s up to just under 3.04 s.
        const double completed = now();
        while (formation && now() - completed < 5.0) frames(1);
        EXPECT_FALSE(formation);
        EXPECT_FALSE(member) << "the members go with it";
        EXPECT_GE(now() - completed, 3.0 - 1e-4);
        EXPECT_LT(now() - completed, 3.0 + 2 * kDt);
    }
}

TEST_F(BlastTest, AReportAfterTheFormationIsCompleteSchedulesTheRemovalAgain) {
    engine::SceneObject& root = make("Formation");
    auto& remover = root.addComponent<game::destroyer>();
    remover.totalObjects = 3;
    frames(1);
    const engine::Ref<engine::SceneObject> formation(&root);
    for (int i = 0; i < 3; ++i) remover.counterCalculate();
    const double completed = now();
    seconds(1.f);
    // The number of timers is taken after the first removal was scheduled, so one more means that
    // the fourth report added its own.
    const size_t pending = engine.timers().size();
    remover.counterCalculate();
    EXPECT_EQ(remover.counter, 4);
    EXPECT_EQ(engine.timers().size(), pending + 1);
    while (formation && now() - completed < 5.0) frames(1);
    // The second removal would come due about 4 s after completion. Ending before 3.04 s shows
    // that the late report did not postpone the first one.
    EXPECT_LT(now() - completed, 3.0 + 2 * kDt) << "the first removal still holds";
}

}  // namespace
}  // namespace playertest
