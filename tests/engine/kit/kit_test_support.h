// Shared set-up for the kit tests: an engine with input and the rendering services, the types registered.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/kit/register_kit_types.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_model.h"
#include "engine/scene/engine.h"
#include "tests/support/printers.h"

namespace kittest {

using testsupport::near;

// Gives kit tests an engine with input and rendering attached and both sets of types registered,
// plus helpers to create objects and step time.
class KitTest : public ::testing::Test {
protected:
    KitTest() {
        engine::registerRenderTypes(engine.registry());
        engine::registerKitTypes(engine.registry());
    }

    engine::SceneObject& make(const std::string& name, engine::SceneObject* parent = nullptr) {
        return engine.activeScene().createObject(name, parent);
    }
    // Rounding keeps a quotient just under a whole number from losing a frame: 0.5 seconds at 0.02
    // gives 25.
    void run(float seconds, float dt = 0.02f) { engine.runFrames(static_cast<int>(std::lround(seconds / dt)), dt); }

    // Declared first, so it captures messages from the engine's construction through to its
    // destruction.
    engine::log::Capture log;
    engine::Engine engine;
    engine::Input input{engine};
    engine::RenderModel render{engine};
};

}  // namespace kittest
