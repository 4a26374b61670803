// Shared set-up for the front-end tests: an engine with every service, the game's types, a fresh store and fresh
// globals, and small builders for the widgets a screen points at.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/progress.h"
#include "engine/runtime/engine_services.h"
#include "engine/scene/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/progress/GameManager.h"
#include "game/register_game_types.h"

namespace fetest {

class FrontendTest : public ::testing::Test {
protected:
    FrontendTest() {
        game::registerGameTypes(engine::Registry::global());
        engine::progress().deleteAll();
        game::GameManager::resetGlobals();
    }
    ~FrontendTest() override {
        engine::progress().deleteAll();
        game::GameManager::resetGlobals();
    }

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

    /// The advert mediator on its own object, with the simulated networks' test accounts; null when not linked.
    engine::Behaviour* adMediator() {
        const engine::TypeInfo* type = engine::Registry::global().find("AdMediator");
        if (!type) return nullptr;
        engine::SceneObject& holder = object("Ads", false);
        engine::Behaviour* mediator = holder.addComponent(*type);
        const std::pair<const char*, const char*> ids[] = {{"appID", "test-app-a"},
                                                           {"placementID_Int", "Interstitial_A"},
                                                           {"placementID_Reward", "Rewarded_A"},
                                                           {"placementID_Banner", "Banner_A"},
                                                           {"gameIdB", "test-game-b"}};
        for (auto [name, value] : ids) {
            const engine::FieldInfo* f = type->field(name);
            if (!f || f->ops != &engine::fieldOps<std::string>()) {
                ADD_FAILURE() << "AdMediator." << name << " cannot be set";
                return nullptr;
            }
            *static_cast<std::string*>(f->access(type->self(mediator))) = value;
        }
        holder.setActive(true);
        return mediator;
    }
    /// The mediator's reward receiver (its field check), or nothing when it has no such field.
    static std::optional<int32_t> rewardReceiver(engine::Behaviour& mediator) {
        const engine::FieldInfo* f = mediator.type()->field("check");
        if (!f || f->ops != &engine::fieldOps<int32_t>()) return std::nullopt;
        return *static_cast<int32_t*>(f->access(mediator.type()->self(&mediator)));
    }

    engine::Engine engine;
    engine::EngineServices services{engine};
    engine::log::Capture log;
};

}  // namespace fetest
