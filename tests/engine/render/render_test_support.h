// Shared set-up for the rendering tests: an engine with the rendering services, the types registered, a log capture.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/log.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_model.h"
#include "engine/scene/engine.h"

namespace engine {
inline std::ostream& operator<<(std::ostream& os, Vec3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace engine

namespace rendertest {

inline ::testing::AssertionResult near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << eps << " of " << b;
}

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
