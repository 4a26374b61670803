// A scene of the environment behaviours built in code, with every engine service and a fixed frame time.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/game_fixture.h"

namespace game::testing {

inline constexpr float kDt = 0.02f;

class EnvironmentTest : public testsupport::GameTest {
protected:
    EnvironmentTest() : GameTest(kDt) { engine::random().seed(7); }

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
    void frames(int n, float frameTime = kDt) { engine.runFrames(n, frameTime); }
};

using testsupport::near;

}  // namespace game::testing
