#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/gerstner_waves.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/gfx/gfx_test_support.h"

namespace {

using namespace engine;

class WaterTest : public gfxtest::GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        if (IsSkipped()) return;
        water = render.materials().create("Sea", "Water");
        water->setColor("_WaterColor", {0.05f, 0.2f, 0.35f, 1.f});
        water->setColor("_BubbleColor", {0.6f, 0.8f, 0.9f, 1.f});
        // Steepness 0 keeps every point above its rest place, so the height under a point is the wave's height.
        waves = {{0, 0, 0, 0},        {1.2f, 0.6f, 0.3f, 0.2f}, {0.15f, 0.3f, 0.45f, 0.6f}, {1.1f, 1.7f, 2.3f, 0.9f},
                 {1, 0.2f, -0.4f, 1}, {0.7f, -0.7f, 0.1f, 0.9f}};
        water->setVector(waves::kSteepness, waves.steepness);
        water->setVector(waves::kAmplitude, waves.amplitude);
        water->setVector(waves::kFrequency, waves.frequency);
        water->setVector(waves::kSpeed, waves.speed);
        water->setVector(waves::kDirectionAB, waves.directionAB);
        water->setVector(waves::kDirectionCD, waves.directionCD);
        auto& sea = make("Sea");
        sea.transform().setLocalScale({10, 1, 10});
        auto& r = sea.addComponent<MeshRenderer>();
        r.meshAsset = {"grid"};  // a vertex every 1.5625 units, one right under the camera
        r.materialNames = {{"Sea"}};
        auto& eye = make("Eye");
        eye.transform().setPosition({0, kHeightAbove, 0});
        eye.transform().setRotation(Quat::euler(90, 0, 0));  // straight down
        cam = &eye.addComponent<Camera>();
        cam->nearClip = 1.f;
        cam->farClip = 100.f;
    }

    // The height of the drawn surface straight under the camera, from the depth buffer.
    float drawnHeight() {
        target.readDepth(depth);
        // The four pixels around the centre straddle the point right under the camera.
        const float d =
            0.25f *
            (depth[(kHeight / 2 - 1) * kWidth + kWidth / 2 - 1] + depth[(kHeight / 2 - 1) * kWidth + kWidth / 2] +
             depth[(kHeight / 2) * kWidth + kWidth / 2 - 1] + depth[(kHeight / 2) * kWidth + kWidth / 2]);
        const float n = cam->nearClip, f = cam->farClip, ndc = 2.f * d - 1.f;
        const float distance = 2.f * f * n / ((f + n) - ndc * (f - n));
        return kHeightAbove - distance;
    }

    static constexpr float kHeightAbove = 20.f;
    MaterialPtr water;
    waves::GerstnerWaves waves;
    Camera* cam = nullptr;
    std::vector<float> depth;
};

TEST_F(WaterTest, TheDrawnSurfaceMovesWithTheSameWavesAsTheSamplers) {
    draw();
    const std::vector<uint8_t> before = pixels;
    const float t0 = static_cast<float>(engine.time().timeSinceLevelLoad());
    const float h0 = drawnHeight();
    EXPECT_NEAR(h0, waves::sampleWaves(waves, {0, 0}, t0).offset.y, 0.05f);

    for (int i = 0; i < 40; ++i) engine.frame(1.f / 60.f);
    draw();
    const float t1 = static_cast<float>(engine.time().timeSinceLevelLoad());
    const float h1 = drawnHeight();
    EXPECT_NEAR(h1, waves::sampleWaves(waves, {0, 0}, t1).offset.y, 0.05f);
    EXPECT_GT(std::fabs(h1 - h0), 0.2f) << "the surface rose or fell between the frames";
    size_t changed = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) changed += pixels[i + 2] != before[i + 2];
    EXPECT_GT(changed, pixels.size() / 4 / 10) << "the picture of the sea changed";

    // Flattened to no height (as the weather control does), it lies still at its rest plane.
    engine.activeScene().find("Sea")->transform().setLocalScale({10, 0, 10});
    draw();
    EXPECT_NEAR(drawnHeight(), 0.f, 0.02f);
    EXPECT_EQ(log.errors(), 0);
}

}  // namespace
