// The consent screen, the main menu, the store links and the menu music.
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/sdk/ad_network_b.h"
#include "frontend_test_support.h"
#include "game/frontend/LinkScript.h"
#include "game/frontend/MainMenus.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/frontend/Sound.h"
#include "game/frontend/store_links.h"

namespace {

using fetest::FrontendTest;
using game::GameManager;
using game::LinkScript;
using game::MainMenus;
using game::PrivacyPolicy;

// The page expected when LinkScript keeps its default settings: the app page with the application
// identifier as the id parameter.
constexpr const char* kRatePage = "https://store.example.com/apps/details?id=com.brindlecove.firingpoint";
constexpr const char* kDeveloperPage = "https://store.example.com/apps/developer?id=Brindlecove";

// ---- Consent screen ----

class ConsentTest : public FrontendTest {
protected:
    // The screen moves on to "MainMenu" by loading it, so that scene is in the list.
    ConsentTest() { buildList({"Consent", "MainMenu", "WeaponSelection"}); }
    // The object is active from the start, so the screen begins in the next frame. A stored
    // consent has to be in place before that frame.
    PrivacyPolicy& consentScreen() { return object("Consent").addComponent<PrivacyPolicy>(); }
};

// One frame is enough for the screen to start, find the stored consent and have the menu loaded,
// without a call to Accept.
TEST_F(ConsentTest, GivenConsentSkipsTheScreenAtOnce) {
    store().set("accept", 1);
    consentScreen();
    frames(1);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
}

// Five idle frames must neither leave the screen nor pass a consent value to the ad network.
TEST_F(ConsentTest, WithoutConsentTheScreenStaysUntilAccept) {
    PrivacyPolicy& consent = consentScreen();
    frames(5);
    EXPECT_EQ(engine.activeScene().name(), "");
    EXPECT_FALSE(services.adsB().metaData("gdpr", "consent"));

    // Accept stores the answer and tells the ad network within the call. The scene change follows
    // in the next frame, so both are checked before it.
    consent.Accept();
    EXPECT_EQ(store().get("accept"), 1);
    EXPECT_EQ(services.adsB().metaData("gdpr", "consent"), std::optional<std::string>("true"));
    frames(1);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
}

TEST_F(ConsentTest, PrivacyPageOpensTheControlsAddressOrTheSettingsOne) {
    PrivacyPolicy& consent = consentScreen();
    consent.PrivacyPolicySite("https://brindlecove.example.com/privacy/v2");
    consent.PrivacyPolicySite("");
    consent.PrivacyPolicySite("file:///etc/passwd");  // the platform refuses anything but http(s)
    // Comparing the whole list also fixes the order of the two pages and shows that the third call
    // added no entry.
    EXPECT_EQ(services.platform().openedUrls(), (std::vector<std::string>{"https://brindlecove.example.com/privacy/v2",
                                                                          "https://brindlecove.example.com/privacy"}));
}

// ---- Main menu ----

class MainMenuTest : public FrontendTest {
protected:
    MainMenuTest() {
        buildList({"Consent", "MainMenu", "WeaponSelection"});
        engine::SceneObject& holder = screenHolder("Menu");
        menu = &holder.addComponent<MainMenus>();
        menu->ExitDialogue = &object("ExitDialogue", false);
        menu->earnedCoins = &object("EarnedCoins", false);
        menu->cashText = &label("Cash");
        // The template is inactive and tagged, and it carries the looping tune. The menu makes a
        // playing copy of it, so the tests can tell the copy from the template by its address.
        engine::SceneObject& templ = object("MusicTemplate", false);
        templ.setTag("sound");
        templ.addComponent<game::Sound>();
        auto& tune = templ.addComponent<engine::AudioSource>();
        tune.clip.name = "music";
        tune.loop = true;
        music = &templ;
        menu->MM_Sound = music;
    }
    void open() {
        // Values a test wants on the cash label must be stored before this line: activation reads
        // them, and the frame then runs the start steps.
        menu->object().setActive(true);
        frames(1);
    }
    std::string cashLabel() const { return menu->cashText->text; }

    MainMenus* menu = nullptr;
    // A handle rather than a plain pointer, because it becomes empty when the scene holding the
    // template is replaced and can still be passed on afterwards.
    engine::Ref<engine::SceneObject> music;
};

TEST_F(MainMenuTest, OpeningShowsCashSetsTimeScaleAndRegistersTheMenu) {
    store().set("Cash", 1234);
    // Levels can end with time frozen at scale 0. Opening the menu has to set it back to 1, or
    // scaled time would stay stopped.
    engine.time().setTimeScale(0.f);
    open();
    EXPECT_EQ(cashLabel(), "1234");
    EXPECT_EQ(MainMenus::instance.get(), menu);
    EXPECT_EQ(engine.time().timeScale(), 1.f);
}

TEST_F(MainMenuTest, MenuMusicIsCopiedOnceAndSurvivesLoads) {
    open();
    std::vector<engine::SceneObject*> playing = engine.findAllWithTag("sound");
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_NE(playing[0], music.get());
    // After one more frame the copy belongs to the persistent scene, which is what lets it outlive
    // the load below.
    frames(1);
    EXPECT_EQ(&playing[0]->scene(), &engine.persistentScene());

    // A menu opened later finds the music already playing and copies nothing.
    engine.loadScene("MainMenu");
    frames(1);
    auto& again = object("Menu2", false).addComponent<MainMenus>();
    again.MM_Sound = music;  // a handle into the old scene: empty now, and not needed
    again.cashText = &label("Cash2");
    again.object().setActive(true);
    frames(2);
    // One hit covers both halves: the first copy came through the load, and the second menu did
    // not add another.
    EXPECT_EQ(engine.findAllWithTag("sound").size(), 1u);
}

TEST_F(MainMenuTest, DeleteKeyWipesEverythingButNosAndKeepsTheOldCashLabel) {
    // Six keys of different kinds, all set to 7, so that a wipe that forgets one shows up in the
    // comparison of the whole store.
    for (const char* key : {"Cash", "accept", "rateus", "UnlockedLevel1", "unlockedGun0", "counter"})
        store().set(key, 7);
    open();
    ASSERT_EQ(cashLabel(), "7");
    services.input().pressKey(engine::Key::Delete);
    frames(1);
    // Nos is not among the keys set above, yet it has to be present with 0 afterwards: the wipe is
    // followed by a write.
    EXPECT_EQ(store().values(), (std::map<std::string, int32_t>{{"Nos", 0}}));
    EXPECT_EQ(cashLabel(), "7");

    // The label catches up only when the menu becomes active again.
    menu->object().setActive(false);
    menu->object().setActive(true);
    EXPECT_EQ(cashLabel(), "0");
}

TEST_F(MainMenuTest, EscapeOpensAndClosesTheExitDialogue) {
    open();
    // The same key opens and closes the dialogue, and check must follow it on both presses.
    for (bool expected : {true, false}) {
        services.input().pressKey(engine::Key::Escape);
        frames(1);
        EXPECT_EQ(menu->ExitDialogue->activeSelf(), expected);
        EXPECT_EQ(menu->check, expected);
    }
    // The dialogue buttons have to keep the dialogue and check in step just as the key does,
    // ending with both off.
    menu->Exit_Dialogue();
    menu->Exit_No();
    EXPECT_FALSE(menu->ExitDialogue->activeSelf());
    EXPECT_FALSE(menu->check);
    menu->Exit_Yes();
    EXPECT_TRUE(services.platform().quitRequested());
}

TEST_F(MainMenuTest, TheTwentyFirstFreeCoinsTapSetsTheCash) {
    store().set("Cash", 300);
    open();
    // Twenty taps leave the store as it was. The 21st sets the cash to 1000000, and a later tap
    // does so again, since the tap count is not started over.
    for (int i = 0; i < 20; ++i) menu->FreeCoins();
    EXPECT_EQ(store().get("Cash"), 300);
    EXPECT_FALSE(store().hasKey("UnlockedLevel"));

    menu->FreeCoins();
    EXPECT_EQ(store().get("Cash"), 1000000);
    EXPECT_EQ(store().get("UnlockedLevel"), 19);
    // The 19 goes under the plain key "UnlockedLevel". The level screen reads the key with the
    // mode number appended, and none of those four may appear.
    for (int mode = 1; mode <= 4; ++mode)
        EXPECT_FALSE(store().hasKey(engine::ProgressStore::indexedKey("UnlockedLevel", mode)));

    store().set("Cash", 40);  // spent
    menu->FreeCoins();
    EXPECT_EQ(store().get("Cash"), 1000000);  // set again, not added
}

TEST_F(MainMenuTest, AWatchedVideoPaysExactly500AndShowsTheNotice) {
    store().set("Cash", 250);
    open();
    // The amount is added to the stored cash, 250 + 500 = 750, and the label follows in the same
    // call, without a frame in between.
    menu->GiveReward();
    EXPECT_EQ(store().get("Cash"), 750);
    EXPECT_EQ(cashLabel(), "750");
    EXPECT_TRUE(menu->earnedCoins->activeSelf());
}

TEST_F(MainMenuTest, RewardNeverWrapsTheStoredCash) {
    // 2147483600 + 500 is more than a 32-bit integer can hold, so the sum has to stop at
    // 2147483647 instead of turning negative.
    store().set("Cash", 2147483600);
    open();
    menu->GiveReward();
    EXPECT_EQ(store().get("Cash"), 2147483647);
}

TEST_F(MainMenuTest, WithoutAMediatorTheVideoButtonDoesNothing) {
    store().set("Cash", 100);
    open();
    menu->watchVideoAd();
    // The long run gives a delayed payment the time to show up, should the button start one
    // without a mediator.
    frames(300);
    EXPECT_EQ(store().get("Cash"), 100);
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(MainMenuTest, AVideoWatchedFromTheMenuPaysTheMenu500) {
    game::AdMediator& mediator = adMediator();
    store().set("Cash", 100);
    open();
    // runUntil takes a point in time, not a duration, so the current time is added here and below.
    runUntil(engine.time().time() + 2.0);  // both networks load their placements
    menu->watchVideoAd();
    EXPECT_EQ(mediator.check, 1);
    runUntil(engine.time().time() + 6.0);  // the video plays out
    EXPECT_EQ(store().get("Cash"), 600);
    EXPECT_EQ(cashLabel(), "600");
    EXPECT_TRUE(menu->earnedCoins->activeSelf());
}

// Two flags are involved: Sound_Check belongs to one menu screen, GameManager::sound is shared. A
// press acts on the screen's own flag and then writes the shared one.
TEST_F(MainMenuTest, SoundToggleFollowsTheScreensOwnFlag) {
    open();
    menu->Sound();
    EXPECT_TRUE(services.audio().paused());
    EXPECT_FALSE(GameManager::sound);
    EXPECT_FALSE(menu->Sound_Check);
    menu->Sound();
    EXPECT_FALSE(services.audio().paused());
    EXPECT_TRUE(GameManager::sound);

    // Back on the menu with sound off: the new screen starts at "on", so the first press pauses again.
    menu->Sound();
    auto& again = object("Menu2", false).addComponent<MainMenus>();
    again.cashText = &label("Cash2");
    again.object().setActive(true);
    EXPECT_TRUE(again.Sound_Check);
    // The new screen believes the sound is on, so its first press pauses audio that is already
    // paused; it takes a second press to hear anything.
    again.Sound();
    EXPECT_TRUE(services.audio().paused());
    again.Sound();
    EXPECT_FALSE(services.audio().paused());
    EXPECT_TRUE(GameManager::sound);
}

TEST_F(MainMenuTest, PlayGoesOnToTheWeaponScreen) {
    open();
    menu->Play();
    frames(3);
    EXPECT_EQ(engine.activeScene().name(), "WeaponSelection");
}

TEST_F(MainMenuTest, StoreLinksGoThroughTheLinkScriptAndGameLinkOpensItsAddress) {
    open();
    menu->Rate_Us();  // no LinkScript yet: a warning, nothing opened
    EXPECT_TRUE(services.platform().openedUrls().empty());

    object("Links").addComponent<LinkScript>();
    // LinkScript registers itself as the shared instance when it starts, so a frame has to pass
    // before the menu can reach it.
    frames(1);
    menu->Rate_Us();
    menu->MoreGames();
    // GameLink opens the address it is given, while the two calls above take theirs from
    // LinkScript.
    menu->GameLink("https://store.example.com/apps/details?id=com.brindlecove.other");
    EXPECT_EQ(services.platform().openedUrls(),
              (std::vector<std::string>{kRatePage, kDeveloperPage,
                                        "https://store.example.com/apps/details?id=com.brindlecove.other"}));
}

// ---- LinkScript ----

class LinkScriptTest : public FrontendTest {
protected:
    LinkScript& links(const std::string& name) { return object(name).addComponent<LinkScript>(); }
};

TEST_F(LinkScriptTest, RateUsOpensTheAppPageAndRemembersTheVisit) {
    struct Case {
        std::optional<int32_t> before;
        int32_t after;
    };
    links("Links");
    frames(1);
    // The flag may be unset, 0 or already 1. In each case the page opens and the flag ends at 1,
    // so an earlier visit does not block another one.
    for (Case c : {Case{std::nullopt, 1}, Case{0, 1}, Case{1, 1}}) {
        store().deleteAll();
        if (c.before) store().set("rateus", *c.before);
        // The platform keeps adding to one list of opened pages, so each row checks that it grew
        // by exactly one.
        const size_t opened = services.platform().openedUrls().size();
        LinkScript::instance->Rate_Us();
        EXPECT_EQ(store().get("rateus"), c.after);
        ASSERT_EQ(services.platform().openedUrls().size(), opened + 1);
        EXPECT_EQ(services.platform().openedUrls().back(), kRatePage);
    }
}

TEST_F(LinkScriptTest, AddressesComeFromTheSettingsAndThePlatformsIdentifier) {
    // The space and the ampersand would break a query, so they must come out as %20 and %26. The
    // app page already has a query, so the id is joined with "&" and not with "?".
    services.platform().setApplicationIdentifier("com.brindlecove.firing point&beta");
    LinkScript& l = links("Links");
    l.links.appPage = "https://shop.example.org/app?lang=en";
    l.links.developerId = "Brindle Cove";
    frames(1);
    l.Rate_Us();
    l.MoreGames();
    EXPECT_EQ(services.platform().openedUrls(),
              (std::vector<std::string>{"https://shop.example.org/app?lang=en&id=com.brindlecove.firing%20point%26beta",
                                        "https://store.example.com/apps/developer?id=Brindle%20Cove"}));
}

TEST_F(LinkScriptTest, ASecondLinkScriptRemovesItselfAndTheFirstSurvivesLoads) {
    // The next scene brings its own LinkScript, as happens when a scene containing one is loaded
    // while the first is still alive.
    engine.scenes().addBuilder("Next", [](engine::Scene& s) { s.createObject("Links2").addComponent<LinkScript>(); });
    LinkScript& first = links("Links");
    frames(1);
    ASSERT_EQ(LinkScript::instance.get(), &first);

    engine.loadScene("Next");
    frames(3);
    EXPECT_EQ(LinkScript::instance.get(), &first);
    EXPECT_EQ(&first.object().scene(), &engine.persistentScene());
    engine::SceneObject* second = engine.activeScene().find("Links2");
    // The newcomer must give up its component but leave its object in the scene, since the object
    // may carry other things.
    ASSERT_NE(second, nullptr);  // only the behaviour went
    EXPECT_EQ(second->getComponent<LinkScript>(), nullptr);
}

TEST(StoreLinks, QueryValuesArePercentEncoded) {
    using game::frontend::withQuery;
    // Letters, digits and the signs . - _ ~ pass unchanged.
    EXPECT_EQ(withQuery("https://a.example.com/p", "id", "com.x-y_z~1"), "https://a.example.com/p?id=com.x-y_z~1");
    // Encoding works on the UTF-8 bytes, so "é" becomes the two groups %C3 and %A9, and the slash
    // is encoded too.
    EXPECT_EQ(withQuery("https://a.example.com/p?x=1", "id", "a b/é"), "https://a.example.com/p?x=1&id=a%20b%2F%C3%A9");
}

}  // namespace
