// One run of the game for a test: an engine with every service, the engine's and the game's types registered, and
// the store and the game globals as a fresh process has them, before the test and after it.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/progress.h"
#include "engine/runtime/engine_services.h"
#include "engine/scene/engine.h"
#include "game/ads/AdMediator.h"
#include "game/progress/GameManager.h"
#include "game/register_game_types.h"
#include "tests/support/printers.h"

namespace testsupport {

/// Puts the process back as a fresh start leaves it: every type registered, an empty store, the globals reset.
inline void freshProcess() {
    engine::registerEngineTypes(engine::Registry::global());
    game::registerGameTypes(engine::Registry::global());
    engine::progress().deleteAll();
    game::GameManager::resetGlobals();
}

/// The registered field NAME of B as F, for private state a test reads or sets up (the scenario runner's way in);
/// the test fails when B's type has no such field of that type.
template <typename F>
F& field(engine::Behaviour& b, std::string_view name) {
    const engine::TypeInfo* type = b.type();
    const engine::FieldInfo* f = type ? type->field(name) : nullptr;
    if (!f || f->ops != &engine::fieldOps<F>()) {
        ADD_FAILURE() << "no field " << name << " of that type";
        static F none{};
        return none;
    }
    return *static_cast<F*>(f->access(type->self(&b)));
}

/// An engine with every service, stepped by a fixed frame time.
struct GameRun {
    explicit GameRun(float frameTime) : dt(frameTime) {}

    /// A new object NAME at the origin of PARENT (or of the world), shown or hidden.
    engine::SceneObject& make(const std::string& name, engine::SceneObject* parent = nullptr, bool active = true) {
        engine::SceneObject& o = engine.activeScene().createObject(name, parent);
        o.setActive(active);
        return o;
    }
    /// A new object NAME under PARENT at world POSITION, shown or hidden.
    engine::SceneObject& make(const std::string& name, engine::SceneObject* parent, engine::Vec3 position,
                              bool active = true) {
        engine::SceneObject& o = make(name, parent, active);
        o.transform().setPosition(position);
        return o;
    }
    /// A template (prefab) object: copied, never run.
    engine::SceneObject& prefab(const std::string& name) { return engine.templateScene().createObject(name); }
    /// Runs N frames of dt.
    void frames(int n) { engine.runFrames(n, dt); }
    /// Runs SECONDS of frames of dt (rounded to whole frames).
    void seconds(float s) { frames(static_cast<int>(std::lround(s / dt))); }
    /// The advert mediator with its networks started; interstitials load at once and play until counted.
    game::AdMediator& addAdMediator() {
        services.adsB().settings().loadSeconds = 0.01f;
        game::AdMediator& m = make("Ads").addComponent<game::AdMediator>();
        engine.runFrames(2, dt);
        return m;
    }
    /// Interstitials network B has started so far; each is closed once counted, so the next one can play.
    int interstitials() {
        if (services.adsB().showing() && services.adsB().shownKind() == engine::AdKind::Interstitial) {
            ++interstitials_;
            services.adsB().closeNow();
        }
        return interstitials_;
    }
    /// Scaled game time so far.
    double now() const { return engine.time().time(); }
    /// Live root objects of the active scene named NAME (copies keep their template's name).
    int count(const std::string& name) {
        int n = 0;
        for (engine::SceneObject* o : engine.activeScene().roots()) n += o->name() == name && !o->removing();
        return n;
    }

    engine::Engine engine;
    engine::EngineServices services{engine};
    float dt;

private:
    int interstitials_ = 0;
};

/// A test over one run of the game, in a fresh process state.
class GameTest : public ::testing::Test, public GameRun {
protected:
    explicit GameTest(float frameTime) : GameRun(frameTime) { freshProcess(); }
    ~GameTest() override {
        engine::progress().deleteAll();
        game::GameManager::resetGlobals();
    }

    engine::log::Capture log;
};

}  // namespace testsupport
