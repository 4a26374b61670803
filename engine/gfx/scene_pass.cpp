/*
 * Draws the 3D scene once per camera. draw() sets the shared GL state and walks the cameras; for
 * each, drawCamera() fills view_, the fog and the light fields, which the later steps read when
 * they set uniforms. gatherVisible() then sorts the surfaces in view into two lists and uploads
 * their matrices in exactly the order drawSurfaces() will consume them. That order is the main
 * contract: opaque first, blended second, with nextInstance_ carried from one call to the next.
 */
#include "engine/gfx/scene_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/gpu_mesh_cache.h"
#include "engine/gfx/gpu_texture_cache.h"
#include "engine/gfx/shader_sources.h"
#include "engine/render/camera.h"
#include "engine/render/cameras.h"
#include "engine/render/environment.h"
#include "engine/render/gerstner_waves.h"
#include "engine/render/particle_effect.h"
#include "engine/render/texture_library.h"
#include "engine/scene/engine.h"

namespace engine::gfx {
namespace {

// Display encoding as the shaders do it (gamma 2.2), for colours handed to them ready to mix.
Vec3 toDisplay(Color c) {
    // Negative channels are raised to 0 because pow of a negative base with this exponent is NaN.
    // A channel of 0.5 becomes about 0.73.
    auto e = [](float v) { return std::pow(std::max(v, 0.f), 1.f / 2.2f); };
    return {e(c.r), e(c.g), e(c.b)};
}
// Keeps the values unencoded, unlike toDisplay(), for light, ambient and material colours.
Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}
float luminance(Color c) {
    // The weights sum to 1, so a grey of 0.5 gives 0.5. Used here only to rank lights by
    // brightness.
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

void uniform3(int32_t at, Vec3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}
void uniform4(int32_t at, Vec4 v) {
    glUniform4f(at, v.x, v.y, v.z, v.w);
}
void uniform4(int32_t at, Color c) {
    glUniform4f(at, c.r, c.g, c.b, c.a);
}

// Scales the whole plane by its normal's length, so that inside() gets true distances to compare
// with a radius. A zero normal is returned unchanged to avoid dividing by zero.
Vec4 plane(Vec4 p) {
    const float n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return n > 0.f ? p / n : p;
}

// A sphere is rejected only when it lies wholly behind one plane: with radius 2, a centre 3 behind
// is out and one 1 behind stays. Near the frustum's corners some spheres outside still pass, which
// costs a draw but never loses a visible object.
bool inside(const View& view, Vec3 c, float r) {
    for (const Vec4& p : view.planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
    return true;
}

enum class Kind : uint8_t { Lit, Unlit, Water };

// The sky's grid over the screen: fine enough that its per-vertex gradient and glow look smooth.
constexpr int kSkyColumns = 32, kSkyRows = 18;

}  // namespace

View makeView(const Camera& camera) {
    View v;
    v.rect = camera.pixelRect();
    v.cullingMask = static_cast<uint32_t>(camera.cullingMask);
    const Transform& t = camera.transform();
    v.position = t.position();
    const Quat r = t.rotation();
    v.right = r * Vec3::right();
    v.up = r * Vec3::up();
    // Keeps the projection valid: the near distance can't reach 0 and the far one stays beyond it.
    // A near of 1 with a far of 0.5 gives a far of 2.
    const float nearClip = std::max(camera.nearClip, 0.01f);
    const float farClip = std::max(camera.farClip, nearClip * 2.f);
    // Our view looks along +z; GL's looks along −z, so the view flips z.
    Mat4 flip;
    flip.m[10] = -1.f;
    // Unit scale is used instead of the camera's own, so scaling the camera's transform doesn't
    // stretch the picture.
    const Mat4 view = flip * inverse(Mat4::trs(v.position, r, {1.f, 1.f, 1.f}));
    v.viewProj = Mat4::perspective(camera.usableFieldOfView(), camera.aspect(), nearClip, farClip) * view;
    v.invViewProj = inverse(v.viewProj);
    const Vec4 r0 = v.viewProj.row(0), r1 = v.viewProj.row(1), r2 = v.viewProj.row(2), r3 = v.viewProj.row(3);
    // Clip space keeps points with −w ≤ x ≤ w, so row 3 plus row 0 is the left plane and row 3
    // minus row 0 the right. Rows 1 and 2 give bottom, top, near and far the same way, all with
    // normals pointing inward.
    v.planes[0] = plane(r3 + r0);
    v.planes[1] = plane(r3 - r0);
    v.planes[2] = plane(r3 + r1);
    v.planes[3] = plane(r3 - r1);
    v.planes[4] = plane(r3 + r2);
    v.planes[5] = plane(r3 - r2);
    return v;
}

// The instance buffer's name is read once here and reused for each draw, so it must stay the same
// for the life of the pass. The stream buffer, programs and caches are held by reference and must
// outlive it too.
ScenePass::ScenePass(Programs& programs, GpuMeshCache& meshes, GpuTextureCache& textures, StreamBuffer& instances)
    : programs_(programs),
      meshes_(meshes),
      textures_(textures),
      instanceBuffer_(instances.id()),
      instances_(instances) {
    // Core profile GL refuses to draw without a vertex array bound, even when the shader reads no
    // attributes, as for the sky.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.id());
    // Two attributes of four floats share a 32-byte stride, at offsets 0 and 16: position with
    // size, then colour. drawParticles() must write its floats in this layout. The divisor of 1
    // advances them once per particle rather than once per vertex.
    for (uint32_t i = 0; i < 2; ++i) {
        glEnableVertexAttribArray(kModel + i);
        glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>(i * 4 * sizeof(float)));
        glVertexAttribDivisor(kModel + i, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ScenePass::~ScenePass() {
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteVertexArrays(1, &emptyVao_);
}

void ScenePass::draw(Engine& engine, const FrameScene& scene, bool debugColliders, FrameStats& stats) {
    const Cameras* cameras = engine.service<Cameras>();
    if (!cameras) return;
    textureLibrary_ = engine.service<TextureLibrary>();
    time_ = engine.time().timeSinceLevelLoad();
    cameras->drawOrder(cameras_);
    // What no camera covers is black; usually the first camera clears the whole screen itself.
    const Camera* first = cameras_.empty() ? nullptr : cameras_.front();
    const bool covered = first && (first->clearMode == CameraClear::Sky || first->clearMode == CameraClear::Colour) &&
                         first->pixelRect() == Vec4{0.f, 0.f, cameras->screenSize().x, cameras->screenSize().y};
    if (!covered) {
        // The scissor would limit the clear to its rectangle, and a closed depth mask would leave
        // the old depth in place.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a fragment at exactly the stored depth pass, including one at the far
    // value of 1 left by the clear.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_SCISSOR_TEST);
    glFrontFace(GL_CW);  // our front faces wind clockwise as they appear on screen
    for (const Camera* c : cameras_) {
        drawCamera(engine, *c, scene, debugColliders, stats);
        ++stats.cameras;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

void ScenePass::drawCamera(Engine& engine, const Camera& camera, const FrameScene& scene, bool debugColliders,
                           FrameStats& stats) {
    // Stored in the member, since gatherVisible(), useMaterial() and drawColliders() read it from
    // there.
    view_ = makeView(camera);
    const auto x = static_cast<GLint>(std::lround(view_.rect.x)), y = static_cast<GLint>(std::lround(view_.rect.y));
    const auto w = static_cast<GLsizei>(std::lround(view_.rect.z)), h = static_cast<GLsizei>(std::lround(view_.rect.w));
    // An empty rectangle draws nothing, though draw() still counts the camera.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so without the scissor a small camera would wipe the whole
    // screen.
    glScissor(x, y, w, h);

    Environment* env = engine.service<Environment>();
    const Fog fog = env ? env->fog() : Fog{};
    // The first component selects the fog: 0 off, 1 linear, 2 any other mode. Linear fog from 10
    // to 100 gives (1, 10, 100, density).
    fog_ = {fog.enabled ? (fog.mode == FogMode::Linear ? 1.f : 2.f) : 0.f, fog.start, fog.end, fog.density};
    fogColour_ = toDisplay(fog.colour);
    ambientSky_ = env ? rgb(env->ambientColour()) : Vec3{};
    ambientGround_ = env ? rgb(env->ambientGroundColour()) : Vec3{};
    // Runs once the camera's position is known, because lights are ranked by their distance from
    // it, and before any material uploads them.
    chooseLights(scene, view_);

    const MaterialPtr sky = env ? env->skyMaterial() : nullptr;
    glDepthMask(GL_TRUE);
    switch (camera.clearMode) {
        case CameraClear::Sky:
        // A sky camera clears colour as well, so its clear colour shows when the environment has
        // no sky material.
        case CameraClear::Colour: {
            const Vec3 c = toDisplay(camera.clearColour);
            glClearColor(c.x, c.y, c.z, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }

    gatherVisible(scene, stats);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Opaque surfaces write the depth that hides the sky, particles and blended surfaces behind
    // them. Those later steps test depth but don't write it, so they can't hide one another.
    drawSurfaces(scene, opaque_, false, stats);
    if (camera.clearMode == CameraClear::Sky && sky) drawSky(engine, view_, stats);
    drawParticles(scene, view_, stats);
    drawSurfaces(scene, blended_, true, stats);
    if (debugColliders) drawColliders(scene, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void ScenePass::gatherVisible(const FrameScene& scene, FrameStats& stats) {
    // Cull and sort: opaque by program, material and mesh (one batch each), blended farthest first.
    opaque_.clear();
    blended_.clear();
    const std::vector<SurfaceItem>& items = scene.surfaces();
    for (uint32_t i = 0; i < items.size(); ++i) {
        const SurfaceItem& it = items[i];
        if (!(it.layerBit & view_.cullingMask) || !inside(view_, it.centre, it.radius)) {
            ++stats.objectsCulled;
            continue;
        }
        // The squared distance sorts the same way as the distance and saves a square root.
        const float d = sqrLength(it.centre - view_.position);
        (it.material->blend() == BlendMode::Opaque ? opaque_ : blended_).push_back({i, d});
    }
    // Comparing addresses gives no meaningful order but puts equal materials and meshes side by
    // side, which drawSurfaces() needs for its runs. Within a run the nearest come first, so the
    // depth test can reject more of what lies behind.
    std::sort(opaque_.begin(), opaque_.end(), [&](const Visible& a, const Visible& b) {
        const SurfaceItem& p = items[a.item];
        const SurfaceItem& q = items[b.item];
        if (p.material != q.material) return p.material < q.material;
        if (p.mesh != q.mesh) return p.mesh < q.mesh;
        return a.distance < b.distance;
    });
    std::sort(blended_.begin(), blended_.end(),
              [](const Visible& a, const Visible& b) { return a.distance > b.distance; });

    // Every model matrix of this camera goes up in one buffer upload; the last one is the debug lines' identity.
    const size_t count = opaque_.size() + blended_.size() + 1;
    // Sixteen floats per matrix: 3 opaque and 2 blended surfaces make 6 matrices, 96 floats, with
    // the identity at index 5. It also keeps the buffer from being empty when nothing is visible.
    instanceData_.resize(count * 16);
    size_t at = 0;
    for (const std::vector<Visible>* list : {&opaque_, &blended_})
        for (const Visible& v : *list) std::copy_n(items[v.item].world.m, 16, &instanceData_[16 * at++]);
    std::copy_n(Mat4::identity().m, 16, &instanceData_[16 * at]);
    identityInstance_ = at;
    instances_.fill(instanceData_.data(), instanceData_.size() * sizeof(float));
    // Restarts the cursor for this camera's upload; the two drawSurfaces() calls then move it
    // through the matrices in list order.
    nextInstance_ = 0;
}

void ScenePass::drawColliders(const FrameScene& scene, FrameStats& stats) {
    debug_.build(scene, view_.cullingMask);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    programs_.surface.use();
    setViewUniforms(programs_.surfaceU.view, view_, false);
    glUniform4f(programs_.surfaceU.colour, 1.f, 1.f, 1.f, 1.f);
    glUniform3f(programs_.surfaceU.emission, 0.f, 0.f, 0.f);
    glUniform1i(programs_.surfaceU.lit, 0);
    // Must follow setViewUniforms(), which has just written the scene's fog; zero turns it off so
    // that distant lines keep their colour.
    glUniform4f(programs_.surfaceU.view.fog, 0.f, 0.f, 0.f, 0.f);
    debug_.draw(instanceBuffer_, identityInstance_, stats);
}

void ScenePass::setViewUniforms(const ViewUniforms& u, const View& view, bool additive) const {
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, view.viewProj.m);
    uniform3(u.cameraPos, view.position);
    uniform4(u.fog, fog_);
    // Additive light fades out into the distance instead of adding the fog's colour.
    uniform3(u.fogColour, additive ? Vec3{} : fogColour_);
    uniform3(u.sunDir, sunDir_);
    uniform3(u.sunColour, sunColour_);
    uniform3(u.ambientSky, ambientSky_);
    uniform3(u.ambientGround, ambientGround_);
}

void ScenePass::chooseLights(const FrameScene& scene, const View& view) {
    // The brightest directional light is the sun; the strongest of the rest at the view light the scene too.
    const LightItem* sun = nullptr;
    for (const LightItem& l : scene.lights())
        if (l.type == LightType::Directional && (!sun || luminance(l.radiance) > luminance(sun->radiance))) sun = &l;
    // Without a sun the direction still has unit length, and the black colour adds no light.
    sunDir_ = sun ? -sun->direction : Vec3::up();
    sunColour_ = sun ? rgb(sun->radiance) : Vec3{};
    const LightItem* chosen[shaders::kMaxLights] = {};
    float weight[shaders::kMaxLights] = {};
    int n = 0;
    for (const LightItem& l : scene.lights()) {
        if (&l == sun) continue;
        float w = luminance(l.radiance);
        if (l.type != LightType::Directional) {
            // A light's weight falls with distance measured against its range: at one range away
            // it is halved, at two it is a fifth. The floor on the squared range avoids dividing
            // by zero.
            const float d2 = sqrLength(l.position - view.position), r2 = std::max(l.range * l.range, 1e-4f);
            w /= 1.f + d2 / r2;
        }
        // Free slots fill first; after that a light must beat the weakest one kept. With four
        // slots weighing 5, 3, 8 and 4, a light of 6 replaces the 3, and a following 4 is dropped
        // because ties keep the earlier light.
        int slot = n < shaders::kMaxLights ? n++ : -1;
        if (slot < 0) {
            slot = static_cast<int>(std::min_element(weight, weight + n) - weight);
            if (weight[slot] >= w) continue;
        }
        chosen[slot] = &l;
        weight[slot] = w;
    }
    lightCount_ = n;
    for (int i = 0; i < n; ++i) {
        const LightItem& l = *chosen[i];
        const bool directional = l.type == LightType::Directional;
        const Vec3 p = directional ? -l.direction : l.position;
        // Four floats per light, so these 16-float arrays hold four lights and kMaxLights must not
        // exceed that. The fourth position component tells the kinds apart: 0 means xyz is the
        // direction towards the light, 1 means it is a place.
        lightPos_[4 * i] = p.x, lightPos_[4 * i + 1] = p.y, lightPos_[4 * i + 2] = p.z;
        lightPos_[4 * i + 3] = directional ? 0.f : 1.f;
        lightColour_[4 * i] = l.radiance.r, lightColour_[4 * i + 1] = l.radiance.g;
        lightColour_[4 * i + 2] = l.radiance.b, lightColour_[4 * i + 3] = std::max(l.range, 1e-3f);
        lightSpot_[4 * i] = l.direction.x, lightSpot_[4 * i + 1] = l.direction.y, lightSpot_[4 * i + 2] = l.direction.z;
        // Half the cone angle as a cosine: a 60° spot gives cos 30°, about 0.87. Other lights get
        // −2, which is below any cosine and so can't be mistaken for a cone.
        lightSpot_[4 * i + 3] =
            l.type == LightType::Spot ? std::cos(0.5f * std::clamp(l.spotAngle, 1.f, 179.f) * kDeg2Rad) : -2.f;
    }
}

// Selects the program from the shader's name and uploads all its uniforms. Line meshes are drawn
// unlit whatever the material asks for, and an unknown name is drawn lit with one warning per
// name, since reportedShaders_ remembers it.
void ScenePass::useMaterial(const Material& m, bool lines, bool& water) {
    const std::string& shader = m.shader();
    Kind kind = Kind::Lit;
    if (shader == "Unlit" || shader == "Sky")
        kind = Kind::Unlit;
    else if (shader == "Water")
        kind = lines ? Kind::Unlit : Kind::Water;
    else if (shader != "Lit" && reportedShaders_.insert(shader).second)
        log::warn("drawing: material {} names shader {}, which does not exist; drawn lit", m.name(), shader);
    water = kind == Kind::Water;
    const bool additive = m.blend() == BlendMode::Additive;
    if (water) {
        const WaterUniforms& u = programs_.waterU;
        programs_.water.use();
        setViewUniforms(u.view, view_, additive);
        Color deep = m.hasColor("_WaterColor") ? m.getColor("_WaterColor") : m.color();
        // Opacity comes from the main colour even when the water has a colour of its own.
        deep.a = m.color().a;
        uniform4(u.waterColour, deep);
        uniform3(u.bubbleColour,
                 rgb(m.hasColor("_BubbleColor") ? m.getColor("_BubbleColor") : m.getColor("_WaterColor")));
        uniform4(u.amplitude, m.getVector(waves::kAmplitude));
        uniform4(u.steepness, m.getVector(waves::kSteepness));
        uniform4(u.frequency, m.getVector(waves::kFrequency));
        uniform4(u.speed, m.getVector(waves::kSpeed));
        uniform4(u.directionAB, m.getVector(waves::kDirectionAB));
        uniform4(u.directionCD, m.getVector(waves::kDirectionCD));
        glUniform1f(u.time, waves::timeVector(static_cast<float>(time_)).y);
        return;
    }
    // A texture name of 0 selects the untextured program. Uniform locations belong to one program,
    // so the location set and the program must be chosen by the same test.
    const uint32_t texture = textures_.get(textureLibrary_, m.mainTexture());
    const SurfaceUniforms& u = texture ? programs_.texturedSurfaceU : programs_.surfaceU;
    (texture ? programs_.texturedSurface : programs_.surface).use();
    setViewUniforms(u.view, view_, additive);
    uniform4(u.colour, m.color());
    uniform3(u.emission, rgb(m.emission()));
    uniform4(u.texST, m.mainTextureTransform());
    glUniform1i(u.lit, kind == Kind::Lit && !lines ? 1 : 0);
    glUniform1i(u.lightCount, lightCount_);
    if (lightCount_ > 0) {
        // The count is in vec4s, one per light, not in floats.
        glUniform4fv(u.lightPos, lightCount_, lightPos_);
        glUniform4fv(u.lightColour, lightCount_, lightColour_);
        glUniform4fv(u.lightSpot, lightCount_, lightSpot_);
    }
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

// Moves the attribute pointers to the run's first matrix, because GL 3.3 and ES 3.0 have no
// base-instance draw. The buffer is bound first, as attribute pointers capture whichever buffer is
// bound when they are set.
void ScenePass::pointInstances(uint32_t vao, size_t firstInstance) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    bindInstanceSlots(firstInstance);
}

void ScenePass::drawSurfaces(const FrameScene& scene, const std::vector<Visible>& list, bool blended,
                             FrameStats& stats) {
    const std::vector<SurfaceItem>& items = scene.surfaces();
    const Material* bound = nullptr;
    bool boundLines = false, water = false;
    // Each pass handles one run and jumps to its end. Opaque items with material and mesh M/A,
    // M/A, M/B take two draws, of 2 and 1 instances, and set the material once.
    for (size_t i = 0; i < list.size();) {
        const SurfaceItem& first = items[list[i].item];
        // Blended surfaces draw one by one, in order; opaque ones run as long as mesh and material repeat.
        size_t end = i + 1;
        if (!blended)
            while (end < list.size() && items[list[end].item].material == first.material &&
                   items[list[end].item].mesh == first.mesh)
                ++end;
        const Material& m = *first.material;
        const bool lines = first.mesh->lines;
        // One material may serve both line and triangle meshes, which need different lighting and
        // culling, so a change of either sets it up again.
        if (&m != bound || lines != boundLines) {
            useMaterial(m, lines, water);
            bound = &m;
            boundLines = lines;
            if (m.doubleSided() || lines)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            if (blended) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, m.blend() == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                // Blended surfaces are tested against depth but don't write it, so that a near one
                // can't remove another seen through it.
                glDepthMask(GL_FALSE);
            }
        }
        pointInstances(first.mesh->vao, nextInstance_);
        const auto n = static_cast<GLsizei>(end - i);
        // For an indexed mesh vertexCount is the number of indices.
        if (first.mesh->indexed)
            glDrawElementsInstanced(first.mesh->primitive, first.mesh->vertexCount, GL_UNSIGNED_INT, nullptr, n);
        else
            glDrawArraysInstanced(first.mesh->primitive, 0, first.mesh->vertexCount, n);
        ++stats.drawCalls;
        stats.objectsDrawn += n;
        // Advances by the run's length, so the blended list starts at the matrix after the last
        // opaque one.
        nextInstance_ += end - i;
        i = end;
    }
    glDepthMask(GL_TRUE);
}

void ScenePass::drawSky(Engine& engine, const View& view, FrameStats& stats) {
    Environment* env = engine.service<Environment>();
    const MaterialPtr sky = env ? env->skyMaterial() : nullptr;
    if (!sky) return;
    const Material& m = *sky;
    // A sky without the gradient's colours is one colour: its main colour.
    const Color main = m.color();
    // Mixes the base colour towards the fade colour by the clamped rate: a channel of 0 fading to
    // 1 at 0.25 gives 0.25. Without a fade colour the base is used alone.
    auto pick = [&](std::string_view name, std::string_view fade) {
        const Color a = m.hasColor(name) ? m.getColor(name) : main;
        const float t = clamp01(m.getFloat("_FadeRate"));
        return rgb(m.hasColor(fade) ? lerp(a, m.getColor(fade), t) : a);
    };
    const SkyUniforms& u = programs_.skyU;
    programs_.sky.use();
    setViewUniforms(u.view, view, false);
    glUniformMatrix4fv(u.invViewProj, 1, GL_FALSE, view.invViewProj.m);
    uniform3(u.top, pick("_TopColor", "_FadeTopColor"));
    uniform3(u.horizon, pick("_HorizonColor", "_FadeHorizonColor"));
    uniform3(u.ground, pick("_GroundColor", "_FadeGroundColor"));
    glUniform1f(u.sunGlow, m.hasFloat("_SunGlow") ? m.getFloat("_SunGlow") : 0.f);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUniform2f(u.grid, static_cast<float>(kSkyColumns), static_cast<float>(kSkyRows));
    glBindVertexArray(emptyVao_);
    // Six vertices for each cell, 32 × 18 × 6 = 3456, with no vertex buffer behind them; the grid
    // uniform tells the shader how many cells there are.
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

// Gathers the particles of all effects on the camera's layers into one buffer and draws them with
// a single instanced call, in scene order.
void ScenePass::drawParticles(const FrameScene& scene, const View& view, FrameStats& stats) {
    particleData_.clear();
    for (const ParticleItem& item : scene.particles()) {
        if (!(item.layerBit & view.cullingMask)) continue;
        const bool world = item.effect->worldSpace;
        for (const Particle& p : item.effect->particles()) {
            // World-space effects already hold final positions; the others move with their item,
            // so their positions go through its transform.
            const Vec3 at = world ? p.position : item.world.transformPoint(p.position);
            const float data[8] = {at.x, at.y, at.z, p.size, p.colour.r, p.colour.g, p.colour.b, p.colour.a};
            particleData_.insert(particleData_.end(), data, data + 8);
        }
    }
    if (particleData_.empty()) return;
    const auto count = static_cast<GLsizei>(particleData_.size() / 8);
    particleBuffer_.fill(particleData_.data(), particleData_.size() * sizeof(float));
    const ParticleUniforms& u = programs_.particleU;
    programs_.particle.use();
    setViewUniforms(u.view, view, false);
    uniform3(u.right, view.right);
    uniform3(u.up, view.up);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleVao_);
    // Each instance is a four-vertex strip forming one quad, and the view's right and up vectors
    // let the shader turn it towards the camera.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    stats.particles += count;
}

}  // namespace engine::gfx
