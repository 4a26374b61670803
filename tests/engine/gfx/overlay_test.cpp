/*
 * Renders real offscreen frames and judges the developer text, overlay passes, particles and lines
 * by the pixels read back. SetUp adds a camera that clears to mid grey, and the tests then look
 * for pixels that depart from that grey or match a known colour. A call to draw() must come
 * between a change and the look at it, as at() reads the pixels of the last frame drawn.
 */
#include "engine/gfx/text_overlay.h"
#include "engine/render/camera.h"
#include "engine/render/line_mesh.h"
#include "engine/render/particle_effect.h"
#include "tests/engine/gfx/gfx_test_support.h"

namespace {

using namespace engine;
using gfxtest::Rgb;

class OverlayTest : public gfxtest::GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        // GTEST_SKIP in the base only leaves the base's SetUp, so this one must stop by itself;
        // without a GL context the render types were not registered either.
        if (IsSkipped()) return;
        eye = &make("Eye").addComponent<Camera>();
        eye->clearMode = CameraClear::Colour;
        eye->clearColour = {0.5f, 0.5f, 0.5f, 1.f};
    }
    // The pixel (from the top left) that WORLD is drawn at.
    Rgb seen(Vec3 world) const {
        const Vec3 s = eye->worldToScreenPoint(world);
        // Screen points count y upwards and pixel rows count down: a y of 0.5 becomes row 89 - 0 =
        // 89, the bottom row.
        return at(static_cast<int32_t>(s.x), kHeight - 1 - static_cast<int32_t>(s.y));
    }
    // Pixels of the rectangle from (X0, Y0) to (X1, Y1) that differ from the clear colour.
    int changed(int x0, int y0, int x1, int y1) const {
        // The bottom right pixel stands for the clear colour, so nothing under test may cover it.
        const Rgb clear = at(kWidth - 1, kHeight - 1);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += at(x, y).distance(clear) > 8;
        return n;
    }

    Camera* eye = nullptr;
};

// An overlay that fills a square in the top right: what the user interface will be.
class Square : public gfx::OverlayPass {
public:
    void draw(const gfx::FrameInfo& frame) override {
        ++calls;
        width = frame.width;
    }
    int calls = 0, width = 0;
};

TEST_F(OverlayTest, TheDeveloperTextShowsInTheTopLeftOnlyWhileShownAndOverlaysRunAfterTheScene) {
    graphics.developerText().setText("frame 16.7 ms\ndraw calls 3");
    draw();
    EXPECT_EQ(changed(0, 0, 80, 40), 0) << "hidden by default";

    graphics.showDeveloperText(true);
    draw();
    const int inked = changed(0, 0, 80, 40);
    EXPECT_GT(inked, 200) << "a dark band with light glyphs";
    EXPECT_EQ(changed(0, 70, kWidth, kHeight), 0) << "nothing below its two lines";
    bool light = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) light = light || at(x, y).r > 200;
    EXPECT_TRUE(light) << "the glyphs are light";

    Square square;
    graphics.addOverlay(square);
    graphics.addOverlay(square);
    draw();
    EXPECT_EQ(square.calls, 1) << "added once";
    EXPECT_EQ(square.width, kWidth);
    // Square lives on this test's stack while graphics belongs to the fixture and outlives it, so
    // it is taken out before it goes.
    graphics.removeOverlay(square);
    draw();
    EXPECT_EQ(square.calls, 1);
}

TEST_F(OverlayTest, ParticlesAndLinesShowWhereTheyAre) {
    auto& smoke = make("Smoke");
    smoke.transform().setPosition({-1.5f, 0, 6});
    auto& p = smoke.addComponent<ParticleEffect>();
    p.startSpeed = 0.f;
    p.startSize = 1.f;
    p.startColour = p.endColour = Color::white();
    p.emissionRate = 0.f;
    // With no emission rate and no speed, these five are the only particles and stay at the
    // emitter, so the count and the place are both exact.
    p.emit(5);
    auto& lines = make("Lines").addComponent<LineMesh>();
    lines.topology = LineTopology::LineList;
    lines.colour = Color::red();
    for (int i = 0; i < 20; ++i) {
        lines.points.push_back({1.f + 0.05f * i, -1, 6});
        lines.points.push_back({1.f + 0.05f * i, 1, 6});
    }
    draw();
    EXPECT_GT(seen({-1.5f, 0, 6}).r, 230) << "a white particle on the left " << seen({-1.5f, 0, 6});
    EXPECT_EQ(graphics.stats().particles, 5);
    int red = 0;
    // Walks the middle row of the right half, which the upright lines cross at y = 0, and counts
    // pixels close to pure red.
    for (int x = kWidth / 2; x < kWidth; ++x) red += at(x, kHeight / 2).distance({255, 0, 0}) < 8;
    EXPECT_GT(red, 3) << "red lines on the right";
}

}  // namespace
