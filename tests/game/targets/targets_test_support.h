// The target tests' fixture: the shared level scene (one level, played from the start) with the advert mediator
// its failed ends ask for interstitials, and a player controller that only holds the fields targets read. Frames
// are 1/64 s, exact in binary, so waits and timers meet on whole frames.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/math/random.h"
#include "engine/physics/contact.h"
#include "game/player/playercontroller.h"
#include "tests/support/game_fixture.h"
#include "tests/support/level_builder.h"

namespace targets_test {

inline constexpr float kDt = 1.f / 64.f;

using testsupport::field;

class TargetsTest : public testsupport::GameTest {
protected:
    TargetsTest() : GameTest(kDt) {
        engine::random().seed(11);
        addAdMediator();
    }

    /// Removes the scene's objects, for the next case of a table (the mediator lives on in the persistent scene).
    void clearScene() {
        for (engine::SceneObject* root : engine.activeScene().roots()) engine.destroy(*root);
        frames(1);
    }

    /// A level controller playing level 0 of one level, TOTAL kills to win and the reserve released at
    /// ACTIVE_AFTER, full health (200).
    testsupport::LevelScene buildLevel(int32_t total = 10, int32_t activeAfter = 5) {
        game::GamePlay::LevelStats stats;
        stats.TotalTargets = total;
        stats.rocketsQuantity = 5;
        testsupport::LevelScene l = testsupport::buildLevelScene(*this, {stats}, nullptr, true);
        l.spawner().activeAfter = activeAfter;
        l.game->object().setActive(true);
        frames(1);
        return l;
    }

    /// A player controller that never runs (its object stays inactive): the fields tanks and aircraft read.
    game::playercontroller& playerFields() {
        engine::SceneObject& o = make("Player");
        o.setActive(false);
        game::playercontroller& pc = o.addComponent<game::playercontroller>();
        pc.upparBoydTexture = {{"upper0"}, {"upper1"}, {"upper2"}};
        pc.lowerBodyTexture = {{"lower0"}, {"lower1"}, {"lower2"}};
        pc.material = {{"TankUpper"}, {"TankLower"}};
        return pc;
    }

    /// Delivers a contact with OTHER (tagged TAG) to B, as the physics world would.
    static void touch(engine::Behaviour& b, engine::SceneObject& other, const std::string& tag = "Untagged") {
        engine::Contact c;
        c.other = other;
        c.otherTag = tag;
        b.onContact(c);
    }
};

}  // namespace targets_test
