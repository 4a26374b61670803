// Scene loads (by name, by index, asynchronous with held activation), objects that survive loads, and lookups.
#include <gtest/gtest.h>

#include "scene_test_support.h"

using namespace engine;

namespace {

// Drives scene loads frame by frame and checks which objects are alive, active and findable
// before, during and after the swap. The fixture registers two small scenes, Alpha and Beta, and
// starts in Alpha; a test asks for a load, then runs a frame to make it happen. Probe behaviours
// count their frames or report their destruction, while Ref handles show whether an object is
// gone. The last test uses a bare engine to check lookups by tag, type and path.
class SceneTestLifeProbe : public Behaviour {
public:
    int frames = 0;
    bool* destroyed = nullptr;  // set by the test to learn of onDestroy after the behaviour is gone
    void onFrame() override { ++frames; }
    void onDestroy() override {
        // The pointer is null unless a test sets it, as with the probe that Alpha's builder puts
        // on the crate.
        if (destroyed) *destroyed = true;
    }
};

// A second, empty type, so that a search by type can be checked to tell one probe from another.
class SceneTestOtherProbe : public Behaviour {};

class SceneLoads : public ::testing::Test {
protected:
    void SetUp() override {
        // Position in this list is the build index: Alpha is 0 and Beta is 1, as the load cases
        // below expect.
        engine.scenes().setBuildList({"Alpha", "Beta"});
        engine.scenes().addBuilder("Alpha", [](Scene& s) {
            s.createObject("Player").setTag("Player");
            s.createObject("Crate").addComponent<SceneTestLifeProbe>();
        });
        engine.scenes().addBuilder("Beta", [](Scene& s) { s.createObject("Gate").setTag("Gate"); });
        // Comes last, since starting Alpha needs both the list and its builder. Each test thus
        // begins with Player and Crate in the active scene.
        engine.startFirstScene();
    }
    Engine engine;
};

TEST_F(SceneLoads, ByNameOrIndexSwapAtTheEndOfTheFrame) {
    struct Case {
        std::function<bool(Engine&)> load;
        const char* scene;
        int32_t index;
    };
    // The order matters: starting from Alpha, the cases go to Beta, Alpha and Beta again, so every
    // one of them changes the scene. The checks after the loop rely on ending in Beta.
    const Case cases[] = {
        {[](Engine& e) { return e.loadScene("Beta"); }, "Beta", 1},
        {[](Engine& e) { return e.loadScene(int32_t{0}); }, "Alpha", 0},
        {[](Engine& e) { return e.loadScene(int32_t{1}); }, "Beta", 1},
    };
    for (const Case& c : cases) {
        // A copy of the name, to compare after the request; true from the load means it was
        // accepted, not that the scene has changed.
        const std::string before = engine.activeScene().name();
        EXPECT_TRUE(c.load(engine));
        EXPECT_EQ(engine.activeScene().name(), before);  // not yet
        engine.frame(0.01f);
        EXPECT_EQ(engine.activeScene().name(), c.scene);
        EXPECT_EQ(engine.activeScene().buildIndex(), c.index);
        EXPECT_TRUE(engine.activeScene().live());
    }
    EXPECT_NE(engine.findWithTag("Gate"), nullptr);
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
    // The swap came at the end of the last frame and no frame has run since, so the time is
    // exactly zero.
    EXPECT_DOUBLE_EQ(engine.time().timeSinceLevelLoad(), 0.0);
}

TEST_F(SceneLoads, AnUnknownSceneIsOneErrorAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<bool(Engine&)> load;
    };
    // The asynchronous form reports failure with a null pointer; comparing it with nullptr lets
    // all four cases share one check for false.
    const Case cases[] = {
        {"name", [](Engine& e) { return e.loadScene("Nowhere"); }},
        {"index", [](Engine& e) { return e.loadScene(int32_t{7}); }},
        {"negative index", [](Engine& e) { return e.loadScene(int32_t{-1}); }},
        {"async", [](Engine& e) { return e.loadSceneAsync("Nowhere") != nullptr; }},
    };
    for (const Case& c : cases) {
        // The active scene's name alone would not reveal a reload of Alpha. This handle would,
        // since the old player would be gone.
        Ref<SceneObject> player(engine.findWithTag("Player"));
        log::Capture capture;
        EXPECT_FALSE(c.load(engine)) << c.what;
        // Loads take effect at the end of a frame, so a request wrongly left in the queue would
        // show up here.
        engine.runFrames(2, 0.01f);
        EXPECT_EQ(capture.errors(), 1) << c.what;
        EXPECT_EQ(engine.activeScene().name(), "Alpha") << c.what;
        EXPECT_TRUE(player) << c.what;
    }
}

TEST_F(SceneLoads, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    // The shared pointer keeps the load's record readable after the swap, when progress and isDone
    // are checked once more.
    std::shared_ptr<AsyncLoad> load = engine.loadSceneAsync("Beta");
    ASSERT_NE(load, nullptr);
    // Set before any frame runs, so the load is held from its first frame on.
    load->allowSceneActivation = false;
    EXPECT_EQ(load->progress, 0.f);
    // Progress jumps from 0 to 0.9 in the first frame and stays there; ten frames show that the
    // hold doesn't lapse by itself.
    for (int i = 0; i < 10; ++i) {
        engine.frame(0.01f);
        EXPECT_FLOAT_EQ(load->progress, 0.9f) << "frame " << i;
        EXPECT_FALSE(load->isDone);
        EXPECT_EQ(engine.activeScene().name(), "Alpha");
        EXPECT_EQ(engine.findWithTag("Gate"), nullptr);  // built, but not live yet
    }
    load->allowSceneActivation = true;
    // With the scene already built, one frame is enough to go from 0.9 to 1 and make Beta active.
    engine.frame(0.01f);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(load->progress, 1.f);
    EXPECT_EQ(engine.activeScene().name(), "Beta");
    EXPECT_NE(engine.findWithTag("Gate"), nullptr);
}

TEST_F(SceneLoads, ASurvivingObjectKeepsRunningWhileTheRestGoes) {
    SceneObject* player = engine.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    // Gun is a child of Player and carries the probe, so keeping it has to bring its parent along.
    SceneObject& gun = engine.activeScene().createObject("Gun", player);
    auto& keeper = gun.addComponent<SceneTestLifeProbe>();
    auto* crate = engine.activeScene().find("Crate")->getComponent<SceneTestLifeProbe>();
    ASSERT_NE(crate, nullptr);
    bool keeperDestroyed = false, crateDestroyed = false;
    keeper.destroyed = &keeperDestroyed;
    crate->destroyed = &crateDestroyed;
    // The raw crate pointer is of no use once Alpha is unloaded; the handles can still be asked
    // whether their target exists.
    Ref<SceneTestLifeProbe> crateRef(*crate), keeperRef(keeper);

    engine.dontDestroyOnLoad(gun);  // the whole root goes, not only the child
    EXPECT_EQ(&player->scene(), &engine.persistentScene());
    EXPECT_EQ(&gun.scene(), &engine.persistentScene());
    // Alpha held Player, Gun and Crate; the first two have moved, which leaves the crate.
    EXPECT_EQ(engine.activeScene().objectCount(), 1u);
    engine.frame(0.01f);
    // Read after one frame in the persistent scene. The load frame and two more follow, hence
    // framesBefore + 3 below: the keeper misses no frame during the swap.
    const int framesBefore = keeper.frames;

    engine.loadScene("Beta");
    engine.frame(0.01f);
    EXPECT_EQ(engine.activeScene().name(), "Beta");
    EXPECT_FALSE(crateRef);
    EXPECT_TRUE(crateDestroyed);
    // Must hold before gun and keeper are used again, as both references would otherwise dangle.
    ASSERT_TRUE(keeperRef);
    EXPECT_FALSE(keeperDestroyed);
    EXPECT_TRUE(gun.activeInHierarchy());
    EXPECT_EQ(gun.parent(), player);
    engine.runFrames(2, 0.01f);
    EXPECT_EQ(keeper.frames, framesBefore + 3);

    // Lookups see both the active and the persistent scene.
    EXPECT_EQ(engine.findWithTag("Player"), player);
    EXPECT_NE(engine.findWithTag("Gate"), nullptr);
    // The crate's probe went with Alpha, so the keeper is the one left to find.
    EXPECT_EQ(engine.findObjectOfType<SceneTestLifeProbe>(), &keeper);
}

// Notes what the engine looks like from the hooks of a scene that is being unloaded.
class SceneTestFarewell : public Behaviour {
public:
    static std::vector<std::string>& seen() {
        // Static, because the behaviour itself is destroyed before the test reads the lines.
        static std::vector<std::string> lines;
        return lines;
    }
    void onDisable() override { look("onDisable"); }
    void onDestroy() override { look("onDestroy"); }

private:
    void look(const char* hook) {
        // The search by tag skips inactive objects, so "without player" shows that Player was
        // already switched off when the hook ran. The probe on the crate is missing from the text
        // for the same reason.
        SceneObject* player = engine().findWithTag("Player");
        seen().push_back(std::string(hook) + " in " + engine().activeScene().name() + (player ? " with" : " without") +
                         " player" + (engine().findObjectOfType<SceneTestLifeProbe>() ? ", probe" : ""));
    }
};

TEST_F(SceneLoads, HooksOfTheOutgoingSceneCanStillLookThingsUp) {
    SceneTestFarewell::seen().clear();
    engine.activeScene().createObject("Leaving").addComponent<SceneTestFarewell>();
    engine.loadScene("Beta");
    engine.frame(0.01f);
    ASSERT_EQ(engine.activeScene().name(), "Beta");
    // The old scene is still the active one while its own hooks run; its objects are already inactive.
    EXPECT_EQ(SceneTestFarewell::seen(),
              (std::vector<std::string>{"onDisable in Alpha without player", "onDestroy in Alpha without player"}));
}

TEST(SceneLookups, FindByTagAndByTypeSkipInactiveUnlessAsked) {
    Engine engine;
    Scene& scene = engine.activeScene();
    SceneObject& a = scene.createObject("a");
    SceneObject& b = scene.createObject("b");
    SceneObject& hidden = scene.createObject("hidden", &b);
    SceneObject& kept = scene.createObject("kept");
    for (SceneObject* o : {&a, &hidden, &kept}) o->setTag("Target");
    hidden.addComponent<SceneTestOtherProbe>();
    auto& keptProbe = kept.addComponent<SceneTestOtherProbe>();
    // Only b is switched off; hidden becomes inactive through its parent, which the lookups must
    // notice as well.
    b.setActive(false);
    engine.dontDestroyOnLoad(kept);

    EXPECT_EQ(engine.findWithTag("Target"), &a);
    // The active scene's matches come before those of the persistent scene, where kept now lives.
    EXPECT_EQ(engine.findAllWithTag("Target"), (std::vector<SceneObject*>{&a, &kept}));
    EXPECT_EQ(engine.findWithTag("Nobody"), nullptr);
    EXPECT_EQ(engine.findObjectOfType<SceneTestOtherProbe>(), &keptProbe);
    // Passing true includes inactive objects. The hidden probe then wins over keptProbe because
    // the active scene is searched first.
    EXPECT_EQ(engine.findObjectOfType<SceneTestOtherProbe>(true), hidden.getComponent<SceneTestOtherProbe>());
    EXPECT_EQ(engine.findObjectsOfType<SceneTestOtherProbe>().size(), 1u);
    EXPECT_EQ(engine.findObjectsOfType<SceneTestOtherProbe>(true).size(), 2u);
    EXPECT_EQ(engine.findObjectOfType<SceneTestLifeProbe>(true), nullptr);

    b.setActive(true);
    EXPECT_EQ(engine.findAllWithTag("Target").size(), 3u);
    // No frame runs after this call, so the lookups must skip an object that is merely marked for
    // removal. With b active again, hidden is the next match for the tag.
    engine.destroy(a);  // on its way out: no longer found
    EXPECT_EQ(engine.findWithTag("Target"), &hidden);
    EXPECT_EQ(scene.find("b/hidden"), &hidden);
    EXPECT_EQ(scene.find("a"), nullptr);
}

}  // namespace
