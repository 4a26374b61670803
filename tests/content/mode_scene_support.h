// One run of the shipped game on the shipped content, started as level selection starts a level: the store and
// the globals name the mode, the level and the launcher, then the mode scene loads behind the consent scene.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/game_host.h"
#include "engine/core/log.h"
#include "engine/kit/camera_look.h"
#include "engine/math/mathf.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "game/level/GamePlay.h"
#include "game/progress/GameManager.h"

namespace contenttest {

inline app::HostOptions memoryHost() {
    app::HostOptions o;
    o.memoryStore = true;
    return o;
}

struct ModeRun {
    ModeRun() { game::GameManager::resetGlobals(); }
    /// A run on a host made with OPTIONS (a progress file on disk, say).
    explicit ModeRun(app::HostOptions options) : host{std::move(options)} { game::GameManager::resetGlobals(); }
    ~ModeRun() { game::GameManager::resetGlobals(); }

    /// Loads level LEVEL of MODE with launcher GUN; false (with the reason) when the scene did not come up.
    ::testing::AssertionResult startLevel(int32_t mode, int32_t level, int32_t gun = 0) {
        host.store().set("SelectedMode", mode);
        host.store().set("SelectedLevel", level);
        host.store().set("SelectedGun", gun);
        game::GameManager::Mode = mode;
        game::GameManager::sceneno = mode;
        host.start();
        const std::string name = game::modeSceneName(mode);
        host.engine().loadScene(name);
        frames(2);
        if (host.engine().activeScene().name() != name) return ::testing::AssertionFailure() << name << " did not load";
        return ::testing::AssertionSuccess();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (aroundFrame) aroundFrame(true);
            host.engine().frame(dt);
            if (aroundFrame) aroundFrame(false);
        }
    }
    void seconds(float s) { frames(static_cast<int>(s / dt + 0.5f)); }
    game::GamePlay& controller() { return *host.engine().findObjectOfType<game::GamePlay>(); }
    engine::SceneObject* find(const std::string& path) { return host.engine().activeScene().find(path); }
    /// Clicks the button at PATH of the active scene, as a finger would; false when there is no live one.
    bool click(const std::string& path) {
        engine::SceneObject* o = find(path);
        engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr;
        return b && b->click();
    }
    /// The lines at warning level or above, one per line, for a failure message.
    std::string problems() const {
        std::string out;
        for (const std::string& l : log.lines())
            if (l.rfind("warning", 0) == 0 || l.rfind("error", 0) == 0 || l.rfind("critical", 0) == 0) out += l + "\n";
        return out;
    }

    engine::log::Capture log;
    app::GameHost host{memoryHost()};
    float dt = 1.f / 60.f;
    std::function<void(bool before)> aroundFrame;  // called just before and just after each frame
};

/// Turns the player's view onto TARGET, as a thumb on the look pad would.
inline void lookAt(ModeRun& run, engine::Vec3 target) {
    engine::SceneObject* camera = run.find("Game/Player/Camera");
    auto* look = camera->getComponent<engine::CameraLook>();
    const engine::Vec3 d = target - camera->transform().position();
    look->setYaw(std::atan2(d.x, d.z) * engine::kRad2Deg);
    look->setPitch(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::kRad2Deg);
}

/// Runs frames until READY holds, for at most SECONDS; false when it never did.
template <typename F>
bool waitFor(ModeRun& run, float seconds, F ready) {
    for (int f = 0; f < static_cast<int>(seconds / run.dt); ++f) {
        if (ready()) return true;
        run.frames(1);
    }
    return ready();
}

}  // namespace contenttest
