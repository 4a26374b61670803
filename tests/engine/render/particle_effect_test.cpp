/*
 * Runs particle effects on simulated frames and checks emission, lifetime, capacity, motion and
 * activation through particle counts and states. An effect can emit without being in a cycle, so
 * playing and emitting are separate: it plays while particles live, even after emission has ended.
 * Time advances in fixed steps of 0.05 seconds, which makes the expected counts repeatable.
 */
#include "engine/render/particle_effect.h"

#include "tests/engine/render/render_test_support.h"

namespace {

using namespace engine;

class ParticleTest : public rendertest::RenderTest {
protected:
    ParticleEffect& effect(bool playOnAwake = false) {
        auto& o = make("Smoke");
        // The object is inactive while the component is added and set up, so playOnAwake already
        // has its final value when activation reads it.
        o.setActive(false);
        auto& e = o.addComponent<ParticleEffect>();
        e.playOnAwake = playOnAwake;
        e.startLifetime = 1.f;
        o.setActive(true);
        return e;
    }
    // Rounds to whole frames, since a plain cast would lose one whenever the division lands just
    // below an integer.
    void run(float seconds) { engine.runFrames(static_cast<int>(std::lround(seconds / 0.05f)), 0.05f); }
};

TEST_F(ParticleTest, EmittedParticlesPlayUntilTheirLifetimeEnds) {
    ParticleEffect& e = effect();
    EXPECT_FALSE(e.isPlaying());
    e.emit(7);
    EXPECT_EQ(e.particleCount(), 7u);
    EXPECT_TRUE(e.isPlaying()) << "live particles count as playing";
    EXPECT_FALSE(e.isEmitting());
    run(0.9f);
    EXPECT_EQ(e.particleCount(), 7u);
    EXPECT_TRUE(e.isPlaying());
    // This brings the total to 1.05 s, one frame past the lifetime of 1 s.
    run(0.15f);
    EXPECT_EQ(e.particleCount(), 0u);
    EXPECT_FALSE(e.isPlaying());

    e.emit(-1);
    EXPECT_EQ(log.count("Smoke: ParticleEffect: emit(-1) asks for a negative count"), 1);
}

TEST_F(ParticleTest, ACycleEmitsAtItsRateThenEndsWhenItsParticlesDie) {
    ParticleEffect& e = effect();
    e.looping = false;
    e.duration = 2.f;
    e.emissionRate = 10.f;
    e.burstCount = 3;
    e.play();
    EXPECT_EQ(e.particleCount(), 3u) << "the burst goes out at once";
    // Emission ends at 2 s and the last particles live until about 3 s, so 2.5 s falls between the
    // two and 3.5 s is after both.
    run(2.5f);
    EXPECT_FALSE(e.isEmitting()) << "a cycle that does not loop ends";
    EXPECT_TRUE(e.isPlaying()) << "while its last particles live";
    run(1.f);
    EXPECT_FALSE(e.isPlaying());

    // Lifetime longer than the cycle keeps every particle, so the count shows what was emitted.
    e.startLifetime = 10.f;
    e.burstCount = 0;
    e.play();
    // Runs a second past the cycle to show that emission stops at its end: 2 * 10 = 20 particles,
    // not 30.
    run(3.f);
    EXPECT_EQ(e.particleCount(), 20u) << "2 s at 10 per second";

    e.looping = true;
    e.play();
    run(1.f);
    e.stop();
    const size_t out = e.particleCount();
    run(1.f);
    EXPECT_EQ(e.particleCount(), out) << "stopped: nothing new, the old ones live on";
    EXPECT_TRUE(e.isPlaying());
    e.clear();
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(ParticleTest, TheArrayNeverGrowsPastItsCapacity) {
    ParticleEffect& e = effect();
    e.maxParticles = 5;
    e.emit(3);
    // Of these four particles two fit, because 3 are already alive and the limit is 5.
    e.emit(4);
    EXPECT_EQ(e.particleCount(), 5u);
    // A negative limit is logged and treated as zero, which also removes the five particles that
    // were alive.
    e.maxParticles = -2;
    e.emit(1);
    EXPECT_EQ(e.particleCount(), 0u);
    EXPECT_EQ(log.count("maxParticles -2 is outside"), 1);
}

TEST_F(ParticleTest, ParticlesFlyOutInTheConeAroundForwardAndFall) {
    ParticleEffect& e = effect();
    e.transform().setPosition({0, 5, 0});
    e.transform().setRotation(Quat::euler(0, 90, 0));  // forward is +x
    e.spreadAngle = 20.f;
    e.startSpeed = 4.f;
    e.emit(200);
    // After the turn, forward coincides with Vec3::right(), so angles are measured from that.
    for (const Particle& p : e.particles()) {
        EXPECT_LE(angle(p.velocity, Vec3::right()), 20.f + 1e-3f);
        EXPECT_NEAR(length(p.velocity), 4.f, 1e-4f);
        EXPECT_EQ(p.position, (Vec3{0, 5, 0}));
    }
    e.clear();
    e.startSpeed = 0.f;
    e.gravity = 1.f;
    e.emit(1);
    run(0.5f);
    ASSERT_EQ(e.particleCount(), 1u);
    // Speed after half a second is 9.81 * 0.5, about 4.9 downwards.
    EXPECT_NEAR(e.particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
    // The exact fall is 0.5 * 9.81 * 0.25, about 1.23. Moving in steps differs slightly from that,
    // so 90 percent of it is enough.
    EXPECT_LT(e.particles()[0].position.y, 5.f - 0.5f * 9.81f * 0.25f * 0.9f);
}

TEST_F(ParticleTest, ItStandsStillAtTimeScaleZeroAndClearsWhenDeactivated) {
    ParticleEffect& e = effect();
    e.emit(4);
    engine.time().setTimeScale(0.f);
    // Five seconds is far beyond the lifetime of 1 s, so the particles survive only because scaled
    // time stands still.
    run(5.f);
    EXPECT_EQ(e.particleCount(), 4u);
    engine.time().setTimeScale(1.f);

    // Set while the object is active, this has no effect until the next activation.
    e.playOnAwake = true;
    e.object().setActive(false);
    EXPECT_FALSE(e.isPlaying()) << "an inactive effect shows nothing";
    e.object().setActive(true);
    EXPECT_TRUE(e.isEmitting()) << "play on awake starts it with each activation";
}

}  // namespace
