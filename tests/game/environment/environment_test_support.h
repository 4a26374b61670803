// A scene of the environment behaviours built in code, with every engine service and a fixed frame time.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/platform/progress.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine_services.h"
#include "engine/scene/engine.h"
#include "game/progress/GameManager.h"
#include "game/register_game_types.h"

namespace game::testing {

inline constexpr float kDt = 0.02f;

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::progress().deleteAll();
        GameManager::resetGlobals();
        registerGameTypes(engine::Registry::global());
        engine::random().seed(7);
    }

    /// A new object at POSITION, under PARENT when given; inactive ones wait for their fields before onCreate.
    engine::SceneObject& object(const std::string& name, engine::Vec3 position = {},
                                engine::SceneObject* parent = nullptr, bool active = true) {
        engine::SceneObject& o = engine.activeScene().createObject(name, parent);
        if (!active) o.setActive(false);
        o.transform().setPosition(position);
        return o;
    }
    /// A shared material NAME in the library.
    engine::MaterialPtr material(const std::string& name) { return services.render().materials().create(name); }
    /// A mesh renderer on O drawing the shared materials NAMES, one per slot.
    engine::MeshRenderer& renderer(engine::SceneObject& o, std::initializer_list<const char*> names) {
        auto& r = o.addComponent<engine::MeshRenderer>();
        r.meshAsset.name = "box";
        for (const char* n : names) r.materialNames.push_back({n});
        return r;
    }
    void frames(int n, float dt = kDt) { engine.runFrames(n, dt); }
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

    engine::Engine engine;
    engine::EngineServices services{engine};
};

/// True when A and B are within EPS in every component.
inline ::testing::AssertionResult near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ") within " << eps;
}

inline ::testing::AssertionResult near(engine::Color a, engine::Color b, float eps = 1e-4f) {
    if (std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps &&
        std::fabs(a.a - b.a) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") is not ("
                                         << b.r << ", " << b.g << ", " << b.b << ", " << b.a << ") within " << eps;
}

}  // namespace game::testing
