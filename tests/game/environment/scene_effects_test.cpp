// Environment sets, sky fading, flickering lights, random materials and activation events.
#include <set>

#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/ui/text.h"
#include "environment_test_support.h"
#include "game/environment/EnableDisableHelper.h"
#include "game/environment/FadeSkybox.h"
#include "game/environment/Lightflicker.h"
#include "game/environment/MaterialPass.h"
#include "game/environment/MaterialsSet.h"
#include "game/environment/Variations.h"

namespace game::testing {
namespace {

using engine::Color;

class VariationsTest : public EnvironmentTest {
protected:
    // materials and color are parallel lists, both indexed by currentSkybox, while levelNum
    // indexes env. The holder is inactive so that each test can set those indices before the
    // component wakes.
    void SetUp() override {
        EnvironmentTest::SetUp();
        for (const char* name : {"Dawn", "Storm", "Dusk"}) material(name);
        sun = &object("Sun").addComponent<engine::Light>();
        rain = &object("Rain", {}, nullptr, false);
        for (const char* name : {"Desert", "Harbour", "Forest"}) sets.push_back(&object(name));
        holder = &object("Variations", {}, nullptr, false);
        v = &holder->addComponent<Variations>();
        v->materials = {{"Dawn"}, {"Storm"}, {"Dusk"}};
        v->color = {Color::red(), Color::gray(), Color::blue()};
        v->directionalLight = sun;
        v->rain = rain;
        for (auto* s : sets) v->env.push_back(s);
    }
    std::string sky() { return services.render().environment().skyMaterialName(); }

    engine::Light* sun = nullptr;
    engine::SceneObject* rain = nullptr;
    std::vector<engine::SceneObject*> sets;
    engine::SceneObject* holder = nullptr;
    Variations* v = nullptr;
};

// A new object is made for each case, and the fixture's own holder stays inactive, so one
// component alone decides which sets remain on.
TEST_F(VariationsTest, KeepsOnlyTheLevelsEnvironmentSet) {
    struct Case {
        const char* name;
        bool envLevel;
        bool keptWasActive;
        bool keptAfter;
    };
    const Case cases[] = {
        {"envLevel switches the kept set on", true, false, true},
        {"without envLevel an inactive kept set stays off", false, false, false},
        {"without envLevel an active kept set stays on", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is switched on first, so the two unwanted sets have to be turned off by the
        // component; the kept one then gets the state the case asks for.
        for (auto* s : sets) s->setActive(true);
        sets[1]->setActive(c.keptWasActive);
        engine::SceneObject& o = object("Variations", {}, nullptr, false);
        auto& each = o.addComponent<Variations>();
        each.env = v->env;
        each.levelNum = 1;
        each.envLevel = c.envLevel;
        each.materials = v->materials;
        each.color = v->color;
        each.directionalLight = sun;
        o.setActive(true);  // creation
        // No frame has run yet, so the sets must already be chosen during activation. The sky,
        // light and rain are checked in other tests after a frame.
        EXPECT_FALSE(sets[0]->activeSelf());
        EXPECT_FALSE(sets[2]->activeSelf());
        EXPECT_EQ(sets[1]->activeSelf(), c.keptAfter);
        engine.destroy(o);
        engine.frame(kDt);
    }
}

TEST_F(VariationsTest, PicksTheSkyTheLightColourAndTheRainAtStart) {
    struct Case {
        int32_t sky;
        bool lightoff;
        const char* material;
        Color light;
        bool rain;
    };
    // The rows separate two independent rules. Index 1 brings rain whether or not lightoff is set,
    // and lightoff leaves the light white whichever sky is chosen.
    const Case cases[] = {
        {0, false, "Dawn", Color::red(), false},
        {1, false, "Storm", Color::gray(), true},
        {2, true, "Dusk", Color::white(), false},
        {1, true, "Storm", Color::white(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        // White is not in the colour list, so finding it afterwards means the light was left
        // alone. The rain is reset as well, because the component is expected to switch it on and
        // an earlier case may have done so.
        sun->colour = Color::white();
        rain->setActive(false);
        v->currentSkybox = c.sky;
        v->lightoff = c.lightoff;
        holder->setActive(true);
        engine.frame(kDt);
        EXPECT_EQ(sky(), c.material);
        EXPECT_EQ(sun->colour, c.light);
        EXPECT_EQ(rain->activeSelf(), c.rain) << "only the second sky brings rain";
        // The choice is made at start, so a used component would not choose again. It is replaced,
        // and the frame in between lets the removal finish before the next one is added. The new
        // component has no env entries, as this test does not look at the sets.
        engine.destroy(*v);
        holder->setActive(false);
        engine.frame(kDt);
        v = &holder->addComponent<Variations>();
        v->materials = {{"Dawn"}, {"Storm"}, {"Dusk"}};
        v->color = {Color::red(), Color::gray(), Color::blue()};
        v->directionalLight = sun;
        v->rain = rain;
    }
}

TEST_F(VariationsTest, IndicesOutsideTheListsAreLoggedAndSkipped) {
    // The lists have three entries, so 3 is the first index past the end, the value a check
    // written with "greater than" would let through.
    v->currentSkybox = 3;
    v->envLevel = true;
    v->levelNum = 5;
    // A known sky is set beforehand, so the test can show that a skipped index leaves the current
    // one in place.
    services.render().environment().setSkyMaterial(engine::MaterialAsset{"Dusk"});
    engine::log::Capture log;
    holder->setActive(true);
    engine.frame(kDt);
    EXPECT_EQ(log.count("env[5] is outside the list (3 entries)"), 1);
    EXPECT_EQ(log.count("materials[3] is outside the list (3 entries)"), 1);
    EXPECT_EQ(log.count("color[3] is outside the list (3 entries)"), 1);
    EXPECT_EQ(sky(), "Dusk");
    for (auto* s : sets) EXPECT_FALSE(s->activeSelf()) << "every set but the missing one goes off";
}

class FadeSkyboxTest : public EnvironmentTest {
protected:
    // The fader gets no material of its own. It takes the environment's sky, which therefore has
    // to be set before the first frame.
    void SetUp() override {
        EnvironmentTest::SetUp();
        sky = material("Sky");
        services.render().environment().setSkyMaterial(engine::MaterialAsset{"Sky"});
        fade = &object("Fader").addComponent<FadeSkybox>();
    }
    float rate() const { return sky->getFloat("_FadeRate"); }
    engine::MaterialPtr sky;
    FadeSkybox* fade = nullptr;
};

// The timer gains 1 every five seconds. Up to 1 the rate equals the timer, and after that it is 2
// minus the timer: at 7.5 seconds the timer is 1.5 and the rate 0.5.
TEST_F(FadeSkyboxTest, FadesOverFiveSecondsAndBackOverFiveMore) {
    seconds(2.5f);
    EXPECT_NEAR(rate(), 0.5f, 1e-4f);
    seconds(2.5f);
    EXPECT_NEAR(rate(), 1.f, 1e-4f);
    EXPECT_EQ(testsupport::field<engine::MaterialAsset>(*fade, "skyBoxMat").name, "Sky") << "scene data sees it";
    seconds(2.5f);
    EXPECT_NEAR(rate(), 0.5f, 1e-4f);
    seconds(2.5f);
    EXPECT_NEAR(rate(), 0.f, 1e-4f);
    // The timer keeps counting through the way back instead of being reset at the top, so ten
    // seconds leave it at 2.
    EXPECT_NEAR(fade->timer, 2.f, 1e-4f);
}

TEST_F(FadeSkyboxTest, StandsStillAtTimeScaleZero) {
    seconds(1.f);
    const float before = rate();
    // Frames still run at time scale zero, so the fade has to advance by scaled time. The timer
    // stays at 0.2, the value one second gives.
    engine.time().setTimeScale(0.f);
    seconds(3.f);
    EXPECT_EQ(rate(), before);
    EXPECT_NEAR(fade->timer, 0.2f, 1e-4f);
}

// This uses the plain fixture, where no sky is assigned. Five frames give the message several
// chances to repeat, and the total error count rules out a different error beside it.
TEST_F(EnvironmentTest, FadeSkyboxWithoutASkyLogsOnce) {
    engine::log::Capture log;
    object("Fader").addComponent<FadeSkybox>();
    frames(5);
    EXPECT_EQ(log.errors(), 1);
    EXPECT_EQ(log.count("FadeSkybox on Fader: has no sky material"), 1);
}

TEST_F(EnvironmentTest, LightflickerStaysWithinItsBoundsAndIsSteadyWhenTheyMeet) {
    engine::SceneObject& lamp = object("Lamp");
    auto& light = lamp.addComponent<engine::Light>();
    auto& flicker = lamp.addComponent<Lightflicker>();
    EXPECT_EQ(flicker.minFlickerIntensity, 0.5f);
    EXPECT_EQ(flicker.maxFlickerIntensity, 2.5f);
    // Distinct intensities are collected because staying in range proves little by itself: a light
    // stuck at 1 would pass both bounds.
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        engine.frame(kDt);
        EXPECT_GE(light.intensity, 0.5f);
        EXPECT_LE(light.intensity, 2.5f);
        seen.insert(light.intensity);
    }
    EXPECT_GT(seen.size(), 100u) << "it flickers";

    // The bounds are changed after start and must take effect on the next frame. With no width
    // between them the result has to be exactly 1.25, without rounding drift.
    flicker.minFlickerIntensity = flicker.maxFlickerIntensity = 1.25f;
    for (int i = 0; i < 50; ++i) {
        engine.frame(kDt);
        ASSERT_EQ(light.intensity, 1.25f);
    }
}

TEST_F(EnvironmentTest, NeighbouringLightsFlickerOnTheirOwn) {
    auto& a = object("A").addComponent<engine::Light>();
    a.object().addComponent<Lightflicker>();
    auto& b = object("B").addComponent<engine::Light>();
    b.object().addComponent<Lightflicker>();
    int differ = 0;
    // Two lights fed from one shared value would never differ. Asking for more than 40 of 50
    // frames still allows a few chance matches.
    for (int i = 0; i < 50; ++i) {
        engine.frame(kDt);
        differ += a.intensity != b.intensity;
    }
    EXPECT_GT(differ, 40);
}

TEST_F(EnvironmentTest, MaterialPassPicksOneMaterialOnceAtStart) {
    for (const char* name : {"Red", "Green", "Blue", "Gold"}) material(name);
    // The one-entry list pins down the edge of the random range, where the only valid index is 0;
    // the longer list tests a real choice.
    for (const std::vector<const char*>& choice :
         {std::vector<const char*>{"Gold"}, std::vector<const char*>{"Red", "Green", "Blue"}}) {
        SCOPED_TRACE(choice.size());
        engine::SceneObject& car = object("Car");
        auto& body = renderer(car, {"Gold"});
        auto& pass = car.addComponent<MaterialPass>();
        pass.meshRenderer = &body;
        for (const char* n : choice) pass.materials.push_back({n});
        engine::log::Capture log;
        engine.frame(kDt);
        int32_t index = -1;
        // The index is read through the type's field table. Starting from −1 makes a copy that
        // wrote nothing fail the range check below.
        pass.type()->field("index")->ops->copy(&index, pass.type()->field("index")->access(&pass));
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int32_t>(choice.size()));
        EXPECT_EQ(body.materialNames[0].name, choice[static_cast<size_t>(index)]);
        EXPECT_EQ(log.count("material index " + std::to_string(index)), 1);
        if (choice.size() == 1) {
            EXPECT_EQ(index, 0);
        }
        // Gold is not among the three colours, so in that case a second pick in the next frames
        // would overwrite it and show.
        body.materialNames[0].name = "Gold";
        frames(3);
        EXPECT_EQ(body.materialNames[0].name, "Gold") << "chosen once";
        engine.destroy(car);
        engine.frame(kDt);
    }
}

TEST_F(EnvironmentTest, MaterialsSetPicksAgainAtEveryActivation) {
    for (const char* name : {"Red", "Green", "Blue", "Gold"}) material(name);
    engine::SceneObject& car = object("Car", {}, nullptr, false);
    auto& body = renderer(car, {"Gold"});
    auto& set = car.addComponent<MaterialsSet>();
    set.meshRenderer = &body;
    set.materials = {{"Red"}, {"Green"}, {"Blue"}};
    std::set<std::string> picked;
    // No frame is run in this loop, so the pick has to happen inside setActive, unlike
    // MaterialPass, which chooses at start.
    for (int i = 0; i < 20; ++i) {
        car.setActive(true);
        picked.insert(body.materialNames[0].name);
        car.setActive(false);
    }
    // The sum counts how many list names were seen. If Gold had remained even once, picked would
    // hold a name the sum lacks and the two sides would differ.
    EXPECT_TRUE(picked.count("Red") + picked.count("Green") + picked.count("Blue") == picked.size());
    // If the three are equally likely, twenty identical picks have a chance of 1 in 3 to the power
    // 19, so the test does not depend on luck.
    EXPECT_GE(picked.size(), 2u) << "a re-activated object may change its material";
}

TEST_F(EnvironmentTest, AnEmptyMaterialListIsLoggedAndTheRendererKeepsItsMaterial) {
    material("Gold");
    engine::SceneObject& car = object("Car", {}, nullptr, false);
    auto& body = renderer(car, {"Gold"});
    car.addComponent<MaterialPass>().meshRenderer = &body;
    car.addComponent<MaterialsSet>().meshRenderer = &body;
    engine::log::Capture log;
    // Both steps are needed: activation triggers MaterialsSet, and the frame after it triggers
    // MaterialPass.
    car.setActive(true);
    engine.frame(kDt);
    EXPECT_EQ(log.count("MaterialPass on Car: materials[0] is outside the list (0 entries)"), 1);
    EXPECT_EQ(log.count("MaterialsSet on Car: materials[0] is outside the list (0 entries)"), 1);
    EXPECT_EQ(body.materialNames[0].name, "Gold");
}

TEST_F(EnvironmentTest, EnableDisableHelperRaisesItsReactionsOnEachChange) {
    // The label is separate from the door, so it stays active and can take the call made while the
    // door is being switched off.
    engine::SceneObject& label = object("Label");
    auto& text = label.addComponent<engine::Text>();
    engine::SceneObject& door = object("Door", {}, nullptr, false);
    auto& helper = door.addComponent<EnableDisableHelper>();
    auto say = [&](const char* words) {
        engine::UiCall call;
        call.target = &label;
        call.component = "Text";
        call.method = "setText";
        call.argument = engine::UiArgument::String;
        call.stringArgument = words;
        return call;
    };
    helper.OnEnabler = {say("open")};
    helper.OnDisabler = {say("shut")};
    door.setActive(true);
    EXPECT_EQ(text.text, "open");
    door.setActive(false);
    EXPECT_EQ(text.text, "shut");
    // The text is cleared so that the second "open" must come from a new call. The reactions run
    // inside setActive, which is why no frame is needed.
    text.text.clear();
    door.setActive(true);
    EXPECT_EQ(text.text, "open");
}

}  // namespace
}  // namespace game::testing
