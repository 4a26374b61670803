// Drawing at 1280×720 offscreen, each frame finished before the next: a plain GL program of 500 lit cubes
// written here with raw calls (the reference), the same 500 cubes as a scene drawn by engine/gfx, and every
// scene of the build list. Mesa's software rasteriser runs on 2 threads unless LP_NUM_THREADS says otherwise.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/render_target.h"
#include "engine/math/mat4.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine_services.h"
#include "engine/scene/engine.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kCubes = 500;

// One offscreen GL 3.3 core context for the whole run.
struct Context {
    // The window stays hidden and tiny because the pictures go to a RenderTarget of their own
    // size; it exists to give the context something to belong to.
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    // SDL's reason when no context could be made; it ends up in the message of the skipped
    // benchmark.
    std::string why;

    Context() {
        // The final 0 keeps a value already set in the environment. Both variables must be in
        // place before SDL starts and the GL driver loads, since they are read then.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "2", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return;
        }
        // SDL applies these attributes when the window and context are created, so they have to
        // come first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Creating the context also makes it current on this thread, which the GL calls of the
        // benchmarks rely on. If the window failed, gl stays null and the window's own error is
        // reported.
        if (window) gl = SDL_GL_CreateContext(window);
        if (!gl) why = SDL_GetError();
    }
    // The context is made on the first call and then shared; a failed attempt is not repeated
    // either.
    static Context& get() {
        static Context c;
        return c;
    }
};

// On false the run is already marked as failed, and the caller must return before its first GL
// call.
bool needContext(benchmark::State& state) {
    if (Context::get().gl) return true;
    state.SkipWithError(("no GL 3.3 context: " + Context::get().why).c_str());
    return false;
}

// Where cube I of the grid stands: 25 across, 20 deep, all in view of a camera at the origin looking along +z.
engine::Vec3 cubePlace(int i) {
    // A layer holds 100 cubes, 25 across and 4 up, and five layers stand 12 units apart from z =
    // 30 to z = 78. Cube 137 is in column 12, row 1 and layer 1, which gives (0, -1, 42).
    return {static_cast<float>(i % 25) * 3.f - 36.f, static_cast<float>((i / 25) % 4) * 3.f - 4.f,
            30.f + static_cast<float>(i / 100) * 12.f};
}

// One text serves both stages, and the define added by compileStage picks the part to compile. A
// face turned away from the light keeps 0.35 of its colour and one facing it gets the full 1.0,
// before the gamma step.
const char* const kPlainShader = R"(#version 330 core
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec3 uColour;
out vec3 vColour;
void main() {
    vec3 n = normalize(mat3(uModel) * aNormal);
    float light = 0.35 + 0.65 * max(dot(n, normalize(vec3(0.3, 0.8, -0.5))), 0.0);
    vColour = pow(uColour * light, vec3(1.0 / 2.2));
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
#endif
#ifdef FRAGMENT
in vec3 vColour;
out vec4 fragColour;
void main() { fragColour = vec4(vColour, 1.0); }
#endif
)";

GLuint compileStage(GLenum stage, const char* define) {
    std::string text = kPlainShader;
    // GLSL wants the version directive ahead of everything else, so the define goes in just after
    // the first line break.
    text.insert(text.find('\n') + 1, std::string("#define ") + define + "\n");
    GLuint s = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// The reference: what a hand-written program spends on the same picture, one draw call per cube.
void BM_Plain500LitCubes(benchmark::State& state) {
    if (!needContext(state)) return;
    engine::gfx::RenderTarget target;
    std::string error;
    target.create(kWidth, kHeight, error);
    GLuint program = glCreateProgram();
    GLuint vs = compileStage(GL_VERTEX_SHADER, "VERTEX"), fs = compileStage(GL_FRAGMENT_SHADER, "FRAGMENT");
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    std::vector<float> vertices;
    const engine::Mesh box = engine::makeBox();
    // The indexed box is unrolled to one entry per index, position then normal, because the loop
    // below draws without an index buffer.
    for (uint32_t i : box.indices) {
        const engine::Vec3 p = box.positions[i], n = box.normals[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Six floats make a vertex, so the stride is 24 bytes and the normal begins 12 bytes in.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    engine::Mat4 flip;
    // Element 10 scales z in this column-major matrix. The cubes lie along +z while a GL
    // projection looks along -z, so z is mirrored. Mirroring also reverses the winding on screen,
    // which is why the loop sets clockwise as the front face; changing one without the other would
    // cull the outer faces.
    flip.m[10] = -1.f;
    const engine::Mat4 viewProj = engine::Mat4::perspective(60.f, float(kWidth) / kHeight, 0.3f, 1000.f) * flip;
    const GLint uViewProj = glGetUniformLocation(program, "uViewProj"),
                uModel = glGetUniformLocation(program, "uModel"), uColour = glGetUniformLocation(program, "uColour");
    // Place, turn and scale match those in BM_Ours500LitCubes, so both benchmarks draw the same
    // geometry. The matrices are worked out before timing starts.
    std::vector<engine::Mat4> models;
    for (int i = 0; i < kCubes; ++i)
        models.push_back(engine::Mat4::trs(cubePlace(i), engine::Quat::euler(0, float(i * 7), 0), {2, 2, 2}));
    for (auto _ : state) {
        target.bind();
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glClearColor(0.5f, 0.7f, 0.9f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glUniformMatrix4fv(uViewProj, 1, GL_FALSE, viewProj.m);
        glUniform3f(uColour, 0.6f, 0.3f, 0.2f);
        glBindVertexArray(vao);
        for (const engine::Mat4& m : models) {
            glUniformMatrix4fv(uModel, 1, GL_FALSE, m.m);
            // 36 vertices are the box's six faces at two triangles each; the number must follow
            // the mesh if that changes.
            glDrawArrays(GL_TRIANGLES, 0, 36);
        }
        // GL may return from draw calls long before the pixels exist. Waiting here puts the
        // drawing itself inside the measured time, not just the submitting of it.
        glFinish();
    }
    state.counters["draw_calls"] = kCubes;
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
}
// Wall time is used because the software rasteriser draws on worker threads, whose work the main
// thread's CPU time would leave out.
BENCHMARK(BM_Plain500LitCubes)->Unit(benchmark::kMillisecond)->UseRealTime();

// Draws ENGINE with GRAPHICS each iteration, finished; reports what the frame drew.
void drawLoop(benchmark::State& state, engine::Engine& engine, engine::gfx::Graphics& graphics) {
    engine::gfx::RenderTarget target;
    std::string error;
    target.create(kWidth, kHeight, error);
    for (auto _ : state) {
        target.bind();
        // No engine frame runs in this loop, so every iteration draws the same state of the scene
        // and the counters read afterwards describe that one picture.
        graphics.render(engine, kWidth, kHeight);
        glFinish();
    }
    state.counters["draw_calls"] = graphics.stats().drawCalls;
    state.counters["objects"] = graphics.stats().objectsDrawn;
}

void BM_Ours500LitCubes(benchmark::State& state) {
    if (!needContext(state)) return;
    engine::Engine engine;
    engine::EngineServices services(engine);
    engine::gfx::Graphics graphics;
    std::string error;
    // Needs the current GL context that needContext has just made certain of.
    if (!graphics.init(engine::gfx::GlslDialect::Desktop330, error)) return state.SkipWithError(error.c_str());
    engine::MaterialPtr m = services.render().materials().create("Brick");
    m->setColor({0.6f, 0.3f, 0.2f, 1.f});
    // The eye is left at its default pose, because cubePlace lays the grid out for a camera at the
    // origin looking along +z.
    auto& eye = engine.activeScene().createObject("Eye");
    auto& camera = eye.addComponent<engine::Camera>();
    // The same background colour as the clear in the plain program.
    camera.clearMode = engine::CameraClear::Colour;
    camera.clearColour = {0.5f, 0.7f, 0.9f, 1.f};
    auto& sun = engine.activeScene().createObject("Sun");
    sun.transform().setRotation(engine::Quat::euler(50, 150, 0));
    sun.addComponent<engine::Light>();
    for (int i = 0; i < kCubes; ++i) {
        auto& o = engine.activeScene().createObject("Cube");
        o.transform().setPosition(cubePlace(i));
        o.transform().setRotation(engine::Quat::euler(0, float(i * 7), 0));
        o.transform().setLocalScale({2, 2, 2});
        auto& r = o.addComponent<engine::MeshRenderer>();
        r.meshAsset = {"box"};
        // Refers by name to the material created above; the two strings must agree.
        r.materialNames = {{"Brick"}};
    }
    // One untimed frame lets the new components start before anything is drawn.
    engine.frame(1.f / 60.f);
    drawLoop(state, engine, graphics);
}
BENCHMARK(BM_Ours500LitCubes)->Unit(benchmark::kMillisecond)->UseRealTime();

// A shipped scene as the game shows it after a second of play.
void BM_Scene(benchmark::State& state, const std::string& scene) {
    if (!needContext(state)) return;
    app::HostOptions options;
    options.memoryStore = true;
    app::GameHost game(options);
    engine::gfx::Graphics graphics;
    std::string error;
    if (!graphics.init(engine::gfx::GlslDialect::Desktop330, error)) return state.SkipWithError(error.c_str());
    // Set before the game starts, so its first frames already work with the size of the picture
    // drawn later.
    game.services().render().cameras().setScreenSize({float(kWidth), float(kHeight)});
    game.start();
    game.engine().loadScene(scene);
    // 60 steps of 1/60 s are the second of play; they are neither drawn nor timed.
    for (int i = 0; i < 60; ++i) game.engine().frame(1.f / 60.f);
    drawLoop(state, game.engine(), graphics);
}

// Every scene of the build list, so the heaviest one is always among them.
const bool kScenesRegistered = [] {
    // This initialiser runs before main, so the scenes are registered by the time the library
    // picks what to run. Parsing is told not to throw: a missing or broken file yields something
    // that is not an object, and then no scene benchmark is added while the others still run.
    std::ifstream in(app::findContentRoot() / "build.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("scenes")) return false;
    // Entries that are not strings are passed over. Each scene gets its own benchmark name, so a
    // filter can select a single one.
    for (const auto& s : doc["scenes"])
        if (s.is_string())
            benchmark::RegisterBenchmark(("BM_Scene/" + s.get<std::string>()).c_str(), BM_Scene, s.get<std::string>())
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    return true;
}();

}  // namespace
