/*
 * Renders each requested model to an offscreen target and hands the result to the sprite library
 * as a texture. For each picture a temporary engine is filled with the prefab, a camera and a
 * light, and the model's bounds decide where the camera stands. The shot is taken at twice the
 * final size on a key colour, then reduced to a picture with soft, transparent edges. One graphics
 * object serves all the pictures, and a failed picture does not stop the next.
 */
#include "app/desktop/model_pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/render_target.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material_files.h"
#include "engine/render/render_model.h"
#include "engine/render/renderer.h"
#include "engine/scene/content_library.h"
#include "engine/scene/engine.h"

namespace app {
namespace {

// The studio's backdrop: a colour no model uses, keyed out to leave the picture clear around the model.
constexpr engine::Color kKey{1.f, 0.f, 1.f, 1.f};
// Two samples each way give four per pixel, so an edge has five possible coverages, from 0 to 4.
constexpr int32_t kSupersample = 2;
constexpr float kFieldOfView = 20.f;

struct Box {
    // Starts inside out, so the first point added sets both corners and a box given no points is
    // recognised by min exceeding max.
    engine::Vec3 min{INFINITY, INFINITY, INFINITY}, max{-INFINITY, -INFINITY, -INFINITY};
    bool empty() const { return min.x > max.x; }
    void add(engine::Vec3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

Box boundsOf(engine::SceneObject& root) {
    Box box;
    for (engine::Renderer* r : root.getComponentsInChildren<engine::Renderer>()) {
        const auto mesh = r->mesh();
        if (!mesh) continue;
        const engine::MeshBounds& b = mesh->bounds;
        // The bits of i choose min or max per axis: 5 is max x, min y, max z. All eight corners
        // are needed because a rotated mesh box can have any of them outermost in world space.
        for (int i = 0; i < 8; ++i)
            box.add(r->transform().transformPoint(
                {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z}));
    }
    return box;
}

// Keys the backdrop out and averages each block of samples into one pixel, rows turned to start at the bottom.
engine::Texture develop(const std::vector<uint8_t>& shot, int32_t width, int32_t height, const std::string& name,
                        engine::Color background) {
    // Colour channels go from linear to sRGB to blend with the shot's bytes; alpha is a plain
    // fraction and is just scaled.
    const uint8_t bg[4] = {static_cast<uint8_t>(std::lround(engine::linearToSrgb(background.r) * 255.f)),
                           static_cast<uint8_t>(std::lround(engine::linearToSrgb(background.g) * 255.f)),
                           static_cast<uint8_t>(std::lround(engine::linearToSrgb(background.b) * 255.f)),
                           static_cast<uint8_t>(std::lround(std::clamp(background.a, 0.f, 1.f) * 255.f))};
    engine::Texture t;
    t.name = name;
    t.width = width / kSupersample;
    t.height = height / kSupersample;
    t.rgba.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
    for (int32_t y = 0; y < t.height; ++y)
        for (int32_t x = 0; x < t.width; ++x) {
            int sum[3] = {0, 0, 0}, covered = 0;
            for (int32_t sy = 0; sy < kSupersample; ++sy)
                for (int32_t sx = 0; sx < kSupersample; ++sx) {
                    const size_t i = (static_cast<size_t>(y * kSupersample + sy) * static_cast<size_t>(width) +
                                      x * kSupersample + sx) *
                                     4;
                    // The limits leave some slack around pure magenta instead of asking for exact
                    // bytes. Backdrop samples are left out of the sum, so no magenta bleeds into
                    // the edges.
                    const bool backdrop = shot[i] > 250 && shot[i + 1] < 5 && shot[i + 2] > 250;
                    if (backdrop) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += shot[i + static_cast<size_t>(c)];
                    ++covered;
                }
            uint8_t* p = &t.rgba[(static_cast<size_t>(t.height - 1 - y) * static_cast<size_t>(t.width) +
                                  static_cast<size_t>(x)) *
                                 4];
            // The model over the sprite's own background (clear unless it asks for one), edges blended.
            const int a = 255 * covered / (kSupersample * kSupersample);
            // With two of four samples covered, a is 127. A clear background keeps the result at
            // 127, while an opaque one adds 128 and gives 255.
            const int outA = a + bg[3] * (255 - a) / 255;
            for (int c = 0; c < 3; ++c) {
                const int model = covered ? sum[c] / covered : 0;
                // Dividing by the combined alpha stores the colour unmultiplied, so a half-covered
                // edge on a clear background keeps the model's full colour. Zero alpha skips the
                // division.
                p[c] = static_cast<uint8_t>(outA ? (model * a + bg[c] * bg[3] * (255 - a) / 255) / outA : 0);
            }
            p[3] = static_cast<uint8_t>(outA);
        }
    return t;
}

bool photograph(const engine::ModelPicture& m, const std::filesystem::path& root, engine::gfx::Graphics& graphics,
                engine::Texture& out) {
    // The render model and content library refer to this engine, so it is declared first and
    // destroyed last.
    engine::Engine studio;
    engine::RenderModel render(studio);
    engine::ContentLibrary content(studio, root);
    for (const engine::ContentError& e :
         engine::loadMaterialFolder(root / "materials", render.materials(), render.textures()))
        engine::log::warn("{}", e.text());
    engine::SceneObject* prefab = content.prefab(m.prefab);
    if (!prefab) {
        engine::log::error("sprite {}: model {} cannot be loaded; the sprite stays clear", m.sprite, m.prefab);
        return false;
    }
    // Yaw turns the model itself, while pitch is applied to the camera below, so the light keeps
    // its direction relative to the camera's heading.
    engine::SceneObject* model = studio.instantiate(*prefab, engine::Vec3{}, engine::Quat::euler(0.f, m.yaw, 0.f));
    if (!model) return false;
    const Box box = boundsOf(*model);
    if (box.empty()) {
        engine::log::error("sprite {}: model {} has nothing to draw", m.sprite, m.prefab);
        return false;
    }
    const engine::Vec3 centre = (box.min + box.max) * 0.5f;
    // Rounding comes before the doubling, so the reduction divides evenly: a size of 100 at scale
    // 1.5 gives 150, drawn at 300. A tiny size still gets one pixel.
    const int32_t width = std::max(1, static_cast<int32_t>(std::lround(m.size.x * m.scale))) * kSupersample;
    const int32_t height = std::max(1, static_cast<int32_t>(std::lround(m.size.y * m.scale))) * kSupersample;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The box as the camera sees it: far enough back that its corners fill the picture, whatever its shape.
    const engine::Quat view = engine::Quat::euler(m.pitch, 0.f, 0.f);
    const engine::Quat toView = engine::inverse(view);
    engine::Vec3 half{};
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner{i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                                  i & 4 ? box.max.z : box.min.z};
        // Corners are measured from the centre in the camera's axes, so half holds the extents
        // across, up and in depth as seen from the tilted view.
        const engine::Vec3 v = toView * (corner - centre);
        half = {std::max(half.x, std::fabs(v.x)), std::max(half.y, std::fabs(v.y)), std::max(half.z, std::fabs(v.z))};
    }
    const float tanHalf = std::tan(kFieldOfView * 0.5f * 3.14159265f / 180.f);
    // The larger of the two distances fits both width and height, with 8% to spare. Adding half.z
    // keeps the nearest face inside the view too. For half extents of 1 in a square picture, 1 /
    // 0.176 * 1.08 + 1 is about 7.1.
    const float distance = std::max(half.x / (tanHalf * aspect), half.y / tanHalf) * 1.08f + half.z;
    const float radius = std::max(engine::length(half), 1e-3f);

    auto& camObject = studio.activeScene().createObject("Camera");
    camObject.transform().setRotation(view);
    camObject.transform().setPosition(centre - view * engine::Vec3{0.f, 0.f, distance});
    auto& camera = camObject.addComponent<engine::Camera>();
    camera.fieldOfView = kFieldOfView;
    // The clip planes sit two half-diagonals either side of the centre, which encloses the box
    // from whatever angle; near is held at 0.01 or more.
    camera.nearClip = std::max(0.01f, distance - radius * 2.f);
    camera.farClip = distance + radius * 2.f;
    camera.clearMode = engine::CameraClear::Colour;
    camera.clearColour = kKey;
    auto& sun = studio.activeScene().createObject("Sun");
    sun.transform().setRotation(engine::Quat::euler(40.f, -35.f, 0.f));
    sun.addComponent<engine::Light>().intensity = 1.1f;
    render.environment().setAmbientColour({0.45f, 0.47f, 0.5f, 1.f});
    render.environment().setAmbientGroundColour({0.2f, 0.2f, 0.2f, 1.f});
    // Runs one engine frame with no time passing, after the scene is complete and before it is
    // drawn.
    studio.frame(0.f);

    engine::gfx::RenderTarget target;
    std::string error;
    if (!target.create(width, height, error)) {
        engine::log::error("sprite {}: {}", m.sprite, error);
        return false;
    }
    target.bind();
    graphics.render(studio, width, height);
    std::vector<uint8_t> shot;
    // The pixels must be read before the default target is bound again, and that binding puts
    // later drawing back on the window.
    target.read(shot);
    engine::gfx::RenderTarget::bindDefault();
    out = develop(shot, width, height, m.sprite, m.background);
    return true;
}

}  // namespace

int takeModelPictures(engine::SpriteLibrary& sprites, const std::filesystem::path& contentRoot,
                      engine::gfx::GlslDialect dialect) {
    const std::vector<engine::ModelPicture> wanted = sprites.modelPictures();
    // Returns before a second set of drawing resources is made for nothing.
    if (wanted.empty()) return 0;
    // A drawing of its own: the studio's meshes and the game's never share a cache, and no overlay draws here.
    engine::gfx::Graphics graphics;
    std::string error;
    if (!graphics.init(dialect, error)) {
        engine::log::error("model pictures: cannot draw: {}", error);
        return 0;
    }
    int taken = 0;
    for (const engine::ModelPicture& m : wanted) {
        engine::Texture picture;
        // The picture is moved to the library only after a successful shot, and counted only if
        // the library accepts it.
        if (photograph(m, contentRoot, graphics, picture) && sprites.setPicture(m.sprite, std::move(picture))) ++taken;
    }
    return taken;
}

}  // namespace app
