// Shared set-up for the front-end tests: the game fixture (an engine with every service, the game's types, a fresh
// store and fresh globals) and small builders for the widgets a screen points at.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/AdMediator.h"
#include "tests/support/game_fixture.h"

namespace fetest {

class FrontendTest : public testsupport::GameTest {
protected:
    FrontendTest() : GameTest(0.02f) {}

    engine::Scene& scene() { return engine.activeScene(); }
    engine::ProgressStore& store() { return engine::progress(); }

    /// A new object, shown or hidden.
    engine::SceneObject& object(const std::string& name, bool active = true, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = scene().createObject(name, parent);
        o.setActive(active);
        return o;
    }
    /// A new object carrying T.
    template <typename T>
    T& widget(const std::string& name) {
        return object(name).addComponent<T>();
    }
    /// A label showing TEXT.
    engine::Text& label(const std::string& name, const std::string& text = "scene") {
        engine::Text& t = widget<engine::Text>(name);
        t.text = text;
        return t;
    }
    /// COUNT objects NAME0, NAME1, …, shown or hidden.
    std::vector<engine::Ref<engine::SceneObject>> objects(const std::string& name, int count, bool active) {
        std::vector<engine::Ref<engine::SceneObject>> out;
        for (int i = 0; i < count; ++i) out.emplace_back(&object(name + std::to_string(i), active));
        return out;
    }
    /// The holder of a screen controller, inactive so its fields can be set before its first activation.
    engine::SceneObject& screenHolder(const std::string& name) { return object(name, false); }

    void frames(int count, float dt = 0.02f) { engine.runFrames(count, dt); }
    /// Runs frames of DT until the scaled game clock has reached SECONDS.
    void runUntil(double seconds, float dt = 0.02f) {
        while (engine.time().time() < seconds) engine.frame(dt);
    }
    /// Adds empty scenes made in code under NAMES, in build order.
    void buildList(const std::vector<std::string>& names) {
        engine.scenes().setBuildList(names);
        for (const std::string& n : names) engine.scenes().addBuilder(n, [](engine::Scene&) {});
    }

    static bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }

    /// The advert mediator on its own object, with the simulated networks' test accounts.
    game::AdMediator& adMediator() { return object("Ads").addComponent<game::AdMediator>(); }
};

}  // namespace fetest
