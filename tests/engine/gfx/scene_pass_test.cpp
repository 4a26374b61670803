/*
 * Builds small scenes, draws them offscreen and compares chosen pixels and the frame's statistics
 * with what the scene should give. The fixture's helpers make named cameras, cubes, materials, a
 * sky and a sun; cubes find their material by name. Each test sets up its scene, calls draw(),
 * then reads at() or centre(), which hold the last frame until the next draw(). Unlit materials
 * are used where an exact colour is expected, and lit ones where brightness only has to be higher
 * or lower.
 */
#include "engine/gfx/scene_pass.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/environment_settings.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture_library.h"
#include "tests/engine/gfx/gfx_test_support.h"

namespace {

using namespace engine;
using gfxtest::Rgb;

// The byte a linear channel V becomes on screen.
int shown(float v) {
    // Gamma 1 ÷ 2.2, then scaled to a byte: 0.2 becomes 0.481, which is 123.
    return static_cast<int>(std::lround(std::pow(v, 1.f / 2.2f) * 255.f));
}
Rgb shown(Color c) {
    return {shown(c.r), shown(c.g), shown(c.b)};
}

class ScenePassTest : public gfxtest::GfxTest {
protected:
    // An unrotated camera looks along +Z, so the tests put what it should see at a larger z.
    Camera& camera(const std::string& name, Vec3 at, float priority = 0.f) {
        auto& o = make(name);
        o.transform().setPosition(at);
        auto& cam = o.addComponent<Camera>();
        cam.priority = priority;
        return cam;
    }
    // The material is given by name only; a later change to the material of that name therefore
    // reaches each cube that uses it.
    MeshRenderer& cube(const std::string& name, Vec3 at, const std::string& material, Vec3 size = {1, 1, 1}) {
        auto& o = make(name);
        o.transform().setPosition(at);
        o.transform().setLocalScale(size);
        auto& r = o.addComponent<MeshRenderer>();
        r.meshAsset = {"box"};
        r.materialNames = {{material}};
        return r;
    }
    MaterialPtr material(const std::string& name, Color colour, const std::string& shader = "Lit") {
        MaterialPtr m = render.materials().create(name, shader);
        m->setColor(colour);
        return m;
    }
    // Takes two steps, since the environment knows its sky by material name: the material is
    // created under that name, then the environment is pointed at it.
    void sky(Color colour) {
        material("Sky", colour, "Sky");
        render.environment().setSkyMaterial(MaterialAsset{"Sky"});
    }
    void sun(Vec3 euler, float intensity = 1.f) {
        auto& o = make("Sun");
        o.transform().setRotation(Quat::euler(euler));
        o.addComponent<Light>().intensity = intensity;
    }
};

TEST_F(ScenePassTest, ARedCubeInFrontOfTheCameraIsRedAtTheCentreAndTheSkyShowsAtTheCorner) {
    const Color skyColour{0.2f, 0.45f, 0.8f, 1.f};
    sky(skyColour);
    // Sky and ground ambient are equal, so a difference in brightness between faces comes from the
    // sun.
    render.environment().setAmbientColour({0.3f, 0.3f, 0.3f, 1.f});
    render.environment().setAmbientGroundColour({0.3f, 0.3f, 0.3f, 1.f});
    sun({30, 20, 0});  // from behind the camera, over its shoulder
    camera("Eye", {0, 0, 0});
    material("Red", Color::red());
    cube("Cube", {0, 0, 4}, "Red");
    draw();

    const Rgb c = centre();
    EXPECT_GT(c.r, 150) << c;
    EXPECT_LT(c.g, 40) << c;
    EXPECT_LT(c.b, 40) << c;
    // Pixel (1, 1) lies well outside the cube; a difference of 2 allows for rounding on the way to
    // bytes.
    EXPECT_LE(at(1, 1).distance(shown(skyColour)), 2) << at(1, 1) << " is not the sky's colour " << shown(skyColour);
    // The sky is drawn too but is not counted as an object.
    EXPECT_EQ(graphics.stats().objectsDrawn, 1);
    EXPECT_EQ(log.errors(), 0);

    // Seen from behind, the cube is still solid: its faces wind outwards on every side.
    auto& back = camera("Back", {0, 0, 8}, 1.f);
    // From z = 8 the camera has to turn round to face the cube at z = 4. Its priority of 1 beats
    // Eye's 0, so the next frame is seen from here.
    back.transform().setRotation(Quat::euler(0, 180, 0));
    draw();
    EXPECT_GT(centre().r, 40) << centre();
    EXPECT_LT(centre().r, c.r) << "the side away from the sun is darker";
    EXPECT_LT(centre().b, 40) << centre();
}

TEST_F(ScenePassTest, TheSkyIsAGradientThatFadesToItsSecondLookByFadeRate) {
    // This local hides the fixture's sky() helper, so the test hands the material to the
    // environment itself.
    MaterialPtr sky = material("Sky", Color::white(), "Sky");
    sky->setColor("_TopColor", {0.1f, 0.2f, 0.6f, 1.f});
    sky->setColor("_HorizonColor", {0.8f, 0.85f, 0.9f, 1.f});
    sky->setColor("_GroundColor", {0.3f, 0.3f, 0.3f, 1.f});
    sky->setColor("_FadeTopColor", {0.6f, 0.1f, 0.1f, 1.f});
    render.environment().setSkyMaterial(MaterialAsset{"Sky"});
    camera("Eye", {0, 0, 0}).fieldOfView = 90.f;
    draw();
    // Row 45 of 90 has its centre half a pixel below the eye line, so it may already lean a little
    // to the ground colour; the horizon check allows 10 for that.
    const Rgb top = at(kWidth / 2, 0), horizon = at(kWidth / 2, kHeight / 2), below = at(kWidth / 2, kHeight - 1);
    EXPECT_GT(top.b, top.r + 40) << "blue at the top " << top;
    EXPECT_LE(horizon.distance(shown(Color{0.8f, 0.85f, 0.9f, 1.f})), 10) << "pale at the horizon " << horizon;
    EXPECT_LT(below.distance(shown(Color{0.3f, 0.3f, 0.3f, 1.f})), 12) << "grey below it " << below;

    // A rate of 1 is the full second look. Only the top colour was given one, so the top turns red
    // while the horizon must stay as it was.
    sky->setFloat("_FadeRate", 1.f);
    draw();
    EXPECT_GT(at(kWidth / 2, 0).r, at(kWidth / 2, 0).b + 40) << "faded to red at the top " << at(kWidth / 2, 0);
    EXPECT_LE(at(kWidth / 2, kHeight / 2).distance(horizon), 1) << "a colour without a faded look stays";
}

TEST_F(ScenePassTest, TheHighestPriorityCameraIsTheViewAndAViewportCameraDrawsOverIt) {
    sky({0.1f, 0.1f, 0.1f, 1.f});
    material("Red", Color::red(), "Unlit");
    material("Blue", Color::blue(), "Unlit");
    // The cubes stand 100 units apart, each straight ahead of one camera, so the colour at the
    // centre tells which camera drew last.
    cube("RedCube", {0, 0, 4}, "Red");
    cube("BlueCube", {100, 0, 4}, "Blue");
    Camera& main = camera("Main", {0, 0, 0}, 0.f);
    Camera& other = camera("Other", {100, 0, 0}, 1.f);
    draw();
    EXPECT_EQ(centre().distance({0, 0, 255}), 0) << "the higher priority draws last: " << centre();

    main.priority = 2.f;
    draw();
    EXPECT_EQ(centre().distance({255, 0, 0}), 0) << "the switch shows in the next frame: " << centre();

    // A weapon camera: drawn after the view into the right half of the screen, clearing depth only.
    other.priority = 5.f;
    // Other now has the highest priority, 5 against 2, yet Main still supplies the picture
    // beneath. Clearing only depth keeps Main's colours where Other draws nothing.
    other.clearMode = CameraClear::Depth;
    other.viewportRect = {0.5f, 0.f, 0.5f, 1.f};
    draw();
    // The right half spans x = 80 to 160, so its middle is x = 120.
    EXPECT_EQ(at(kWidth * 3 / 4, kHeight / 2).distance({0, 0, 255}), 0) << "its cube fills the middle of its half";
    // x = 20 is left of the viewport and clear of the red cube, so only the sky can show there.
    EXPECT_LE(at(kWidth / 4 - 20, kHeight / 2).distance(shown(Color{0.1f, 0.1f, 0.1f, 1.f})), 1)
        << "the view's sky still shows on the left";
    EXPECT_EQ(graphics.stats().cameras, 2);
}

TEST_F(ScenePassTest, FogTurnsAFarCubeTowardsTheFogColour) {
    sky({0.1f, 0.1f, 0.1f, 1.f});
    material("White", Color::white(), "Unlit");
    cube("Near", {-1, 0, 5}, "White");
    // Ten units wide around x = 8 and one deep, so its front face is at z = 49.5, the depth used
    // for the distance below.
    cube("Far", {8, 0, 50}, "White", {10, 10, 1});
    camera("Eye", {0, 0, 0});
    const Color fogColour{0.05f, 0.05f, 0.05f, 1.f};
    Fog fog;
    fog.enabled = true;
    fog.colour = fogColour;
    fog.start = 10.f;
    fog.end = 100.f;
    render.environment().setFog(fog);
    draw();
    const Rgb near = at(kWidth / 2 - 10, kHeight / 2);
    const Rgb far = at(kWidth / 2 + 12, kHeight / 2);
    EXPECT_EQ(near.distance({255, 255, 255}), 0) << "inside the fog's start: untouched " << near;
    // About 50 units away, a little under halfway into the fog: the display colours mix.
    const float amount = fog.amount(std::sqrt(8.f * 8.f + 49.5f * 49.5f));
    // The mix is made on display bytes, not linear values. The fog's 0.05 shows as 65, so an
    // amount of 0.446 would give 255 × 0.554 + 65 × 0.446, about 170. The margin of 3 leaves room
    // for the pixel not being exactly at the face's centre.
    const int expected = static_cast<int>(std::lround(255.f * (1 - amount) + shown(fogColour.r) * amount));
    EXPECT_NEAR(far.r, expected, 3) << far;
    EXPECT_LT(far.r, near.r) << "the far cube is darker";

    fog.enabled = false;
    render.environment().setFog(fog);
    draw();
    EXPECT_EQ(at(kWidth / 2 + 12, kHeight / 2).distance({255, 255, 255}), 0) << "without fog it is white";
}

TEST_F(ScenePassTest, AMaterialChangeShowsInTheNextFrameAndACopyOnlyOnItsRenderer) {
    sky({0.1f, 0.1f, 0.1f, 1.f});
    MaterialPtr paint = material("Paint", Color::red(), "Unlit");
    MeshRenderer& left = cube("Left", {-1, 0, 4}, "Paint");
    cube("Right", {1, 0, 4}, "Paint");
    camera("Eye", {0, 0, 0});
    draw();
    // 22 pixels to either side of the centre falls inside each cube's face.
    const int leftX = kWidth / 2 - 22, rightX = kWidth / 2 + 22;
    EXPECT_EQ(at(leftX, kHeight / 2).distance({255, 0, 0}), 0);
    EXPECT_EQ(graphics.stats().drawCalls, 2) << "two cubes of one material and mesh: one draw, and the sky";

    // Both cubes name the same material, so one change must recolour both without touching a
    // renderer.
    paint->setColor(Color::green());
    draw();
    EXPECT_EQ(at(leftX, kHeight / 2).distance({0, 255, 0}), 0) << at(leftX, kHeight / 2);
    EXPECT_EQ(at(rightX, kHeight / 2).distance({0, 255, 0}), 0) << at(rightX, kHeight / 2);

    // Asking the renderer for its material gives it a copy of its own, so from here Left no longer
    // follows Paint.
    left.material()->setColor(Color::blue());
    draw();
    EXPECT_EQ(at(leftX, kHeight / 2).distance({0, 0, 255}), 0) << "the renderer's own copy";
    EXPECT_EQ(at(rightX, kHeight / 2).distance({0, 255, 0}), 0) << "the shared one is untouched";
}

TEST_F(ScenePassTest, AMainTextureShowsAndItsOffsetMovesIt) {
    sky({0.1f, 0.1f, 0.1f, 1.f});
    // Two cells a side, so each cell covers half of the texture in both directions.
    render.textures().add(makeCheckerTexture("board", 8, Color::red(), Color::blue(), 2));
    MaterialPtr board = material("Board", Color::white(), "Unlit");
    board->setMainTexture({"board"});
    auto& quad = make("Quad");
    quad.transform().setPosition({0, 0, 2});
    quad.transform().setLocalScale({2, 2, 1});
    auto& r = quad.addComponent<MeshRenderer>();
    r.meshAsset = {"quad"};
    r.materialNames = {{"Board"}};
    camera("Eye", {0, 0, 0});
    draw();
    // The quad's four quarters are the checker's four cells.
    const Rgb left = at(kWidth / 2 - 20, kHeight / 2 - 20), right = at(kWidth / 2 + 20, kHeight / 2 - 20);
    // Either colour is accepted, since the test does not fix which cell lies in which corner; only
    // that neighbours differ matters.
    EXPECT_TRUE(left.distance({255, 0, 0}) < 8 || left.distance({0, 0, 255}) < 8) << left;
    EXPECT_GT(left.distance(right), 200) << "neighbouring quarters differ: " << left << " " << right;

    // Half the texture is one cell of two, so the left pixel must now show what the right one
    // showed before the move; right still holds the earlier frame's colour.
    board->setMainTextureOffset({0.5f, 0.f});
    draw();
    EXPECT_LT(at(kWidth / 2 - 20, kHeight / 2 - 20).distance(right), 8) << "half a texture along, the cells swap";

    // An undefined name must not stop the draw: the quad falls back to the material's plain white
    // and the problem is logged, once however many frames follow.
    board->setMainTexture({"missing"});
    draw();
    EXPECT_EQ(at(kWidth / 2 - 20, kHeight / 2 - 20).distance({255, 255, 255}), 0) << "drawn without it";
    EXPECT_EQ(log.count("texture missing is not defined"), 1);
    draw();
    EXPECT_EQ(log.count("texture missing is not defined"), 1) << "said once";
}

TEST_F(ScenePassTest, RepeatedObjectsShareOneDrawAndWhatIsOutOfViewIsCulled) {
    sky({0.1f, 0.1f, 0.1f, 1.f});
    material("Stone", Color::gray());
    material("Moss", Color::green());
    camera("Eye", {0, 0, 0});
    // Six columns by five rows, from (-2.5, -2) for i = 0 to (2.5, 2) for i = 29, all inside the
    // view at z = 12.
    for (int i = 0; i < 30; ++i)
        cube("Stone" + std::to_string(i), {float(i % 6) - 2.5f, float(i / 6) - 2.f, 12}, "Stone");
    for (int i = 0; i < 10; ++i) cube("Moss" + std::to_string(i), {float(i) - 4.5f, -3, 12}, "Moss");
    for (int i = 0; i < 5; ++i) cube("Behind" + std::to_string(i), {0, 0, -10.f - i}, "Stone");
    cube("Aside", {500, 0, 12}, "Moss");
    draw();
    // 30 stones and 10 mosses are in view; the five cubes behind the camera and the one far aside
    // make the 6 culled.
    EXPECT_EQ(graphics.stats().objectsDrawn, 40);
    EXPECT_EQ(graphics.stats().objectsCulled, 6);
    // One draw for Stone, one for Moss and one for the sky; the culled cubes share those materials
    // and add none.
    EXPECT_EQ(graphics.stats().drawCalls, 3) << "one per mesh and material, and the sky";
}

}  // namespace
