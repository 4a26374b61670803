// Shared set-up for the rendering tests: an engine with the rendering services, the types registered, a log capture.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_model.h"
#include "engine/scene/engine.h"
#include "tests/support/printers.h"

namespace rendertest {

using testsupport::near;

class RenderTest : public ::testing::Test {
protected:
    RenderTest() { engine::registerRenderTypes(engine.registry()); }

    engine::SceneObject& make(const std::string& name, engine::SceneObject* parent = nullptr) {
        return engine.activeScene().createObject(name, parent);
    }

    engine::log::Capture log;
    engine::Engine engine;
    engine::RenderModel render{engine};
};

}  // namespace rendertest
