// Shared set-up for the drawing tests: one offscreen GL 3.3 core context for the whole test binary (Mesa's
// software rasteriser when there is no display), an engine with the rendering model, and pixel read-back.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/render_target.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_model.h"
#include "engine/scene/engine.h"

namespace gfxtest {

/// The process's GL context, made on first use; `why` says what failed when there is none.
class GlContext {
public:
    static GlContext& get() {
        static GlContext context;
        return context;
    }
    bool ok() const { return context_ != nullptr; }
    const std::string& why() const { return why_; }

private:
    GlContext() {
        // No display is needed: the offscreen driver gives a real context, pinned to 3.3 so newer calls fail.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
        setenv("MESA_GLSL_VERSION_OVERRIDE", "330", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why_ = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("gfx test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            why_ = std::string("window: ") + SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) why_ = std::string("GL 3.3 core context: ") + SDL_GetError();
    }
    ~GlContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string why_;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    /// The largest channel difference to OTHER.
    int distance(Rgb o) const { return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)}); }
};

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/// An engine with the rendering model and a drawing of it into a small offscreen image.
class GfxTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 160, kHeight = 90;

    void SetUp() override {
        if (!GlContext::get().ok()) GTEST_SKIP() << "no GL 3.3 context can be made: " << GlContext::get().why();
        engine::registerRenderTypes(engine.registry());
        std::string error;
        ASSERT_TRUE(graphics.init(engine::gfx::GlslDialect::Desktop330, error)) << error;
        ASSERT_TRUE(target.create(kWidth, kHeight, error)) << error;
    }

    engine::SceneObject& make(const std::string& name, engine::SceneObject* parent = nullptr) {
        return engine.activeScene().createObject(name, parent);
    }

    /// Runs one frame of the engine and draws it; with FP_GFX_TEST_PICTURES set, also saves it there as a PNG.
    void draw() {
        engine.frame(1.f / 60.f);
        target.bind();
        graphics.render(engine, kWidth, kHeight);
        target.read(pixels);
        if (const char* dir = std::getenv("FP_GFX_TEST_PICTURES")) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string error;
            engine::gfx::writePng(std::string(dir) + "/" + test->name() + "_" + std::to_string(++drawn) + ".png",
                                  kWidth, kHeight, pixels, error);
        }
    }
    /// The pixel at (X, Y) from the top left.
    Rgb at(int32_t x, int32_t y) const {
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Rgb centre() const { return at(kWidth / 2, kHeight / 2); }

    engine::log::Capture log;
    engine::Engine engine;
    engine::RenderModel render{engine};
    engine::gfx::Graphics graphics;
    engine::gfx::RenderTarget target;
    std::vector<uint8_t> pixels;
    int drawn = 0;
};

}  // namespace gfxtest
