// The weapon screen.
#include "frontend_test_support.h"
#include "game/frontend/InventorySystem.h"

namespace {

using fetest::FrontendTest;
using game::InventorySystem;

// Drives the weapon screen through its activation and its button methods, and checks the stored
// progress, the widgets shown and the scene loaded. The constructor wires the component on an
// inactive holder; a test then fills the store or alters the lists, and open() activates the
// holder, which sets up the store and the display. currentIndex is the launcher on view, while
// SelectedGun in the store is the one chosen, and the two can differ.
class InventoryTest : public FrontendTest {
protected:
    InventoryTest() {
        buildList({"Consent", "MainMenu", "WeaponSelection", "LevelSelection"});
        engine::SceneObject& holder = screenHolder("Inventory");
        inv = &holder.addComponent<InventorySystem>();
        // One row per launcher, as fractions of a full bar in the order damage, range, accuracy,
        // clip size: the first launcher's range of 0.6 reads "60%".
        inv->weaponSpec = {{0.4f, 0.6f, 0.4f, 0.25f}, {0.45f, 0.7f, 0.6f, 0.25f}, {0.5f, 1.f, 0.9f, 0.25f}};
        inv->damage = &widget<engine::Image>("Damage");
        inv->range = &widget<engine::Image>("Range");
        inv->accuracy = &widget<engine::Image>("Accuracy");
        inv->clipSize = &widget<engine::Image>("ClipSize");
        inv->damagecount = &label("DamageText");
        inv->rangeCount = &label("RangeText");
        inv->accuracyCount = &label("AccuracyText");
        inv->clipSizecount = &label("ClipSizeText");
        // The models start shown and the locks, highlights and icons hidden, so the opening has to
        // switch objects both off and on to reach the expected patterns.
        inv->gunsModel = objects("Model", 3, true);
        inv->locked = objects("Lock", 3, false);
        inv->buyGun = &object("Buy", false);
        inv->nextScene = &object("GoOn", false);
        inv->prices = {0, 1500, 2500};
        inv->sceneName = "LevelSelection";
        inv->weaponText = &label("Name");
        inv->weaponName = {"Field Tube", "Scout Tube", "Long Tube"};
        inv->currentGun = objects("Highlight", 3, false);
        inv->selectedGunIcon = objects("Owned", 3, false);
        inv->purchaseGun = &object("NotEnoughCash", false);
        inv->succesfullyPurchased = &object("Purchased", false);
        inv->earnedCoins = &object("EarnedCoins", false);
        inv->priceText = &label("Price");
        inv->cashText = &label("Cash");
    }
    void open() { inv->object().setActive(true); }
    // Runs the activation again on a screen already open. On one that is still closed the first
    // call changes nothing and this equals open().
    void reopen() {
        inv->object().setActive(false);
        inv->object().setActive(true);
    }
    static std::vector<bool> pattern(const std::vector<engine::Ref<engine::SceneObject>>& list) {
        std::vector<bool> out;
        for (auto& o : list) out.push_back(shown(o));
        return out;
    }
    using Shown = std::vector<bool>;

    InventorySystem* inv = nullptr;
};

TEST_F(InventoryTest, FreshStoreSetsUpTheStarterLauncher) {
    store().set("Cash", 90);
    open();
    EXPECT_EQ(InventorySystem::inventorySystem.get(), inv);
    EXPECT_TRUE(store().hasKey("CurrentGun"));
    EXPECT_EQ(store().get("CurrentGun"), 0);
    EXPECT_EQ(store().get("unlockedGun0"), 1);
    // The keys are checked apart from their values, so that a zero has to be really written to the
    // store.
    EXPECT_TRUE(store().hasKey("unlockedGun1") && store().hasKey("unlockedGun2"));
    EXPECT_EQ(store().get("unlockedGun1"), 0);
    EXPECT_EQ(store().get("unlockedGun2"), 0);
    EXPECT_EQ(store().get("price0"), 0);
    EXPECT_EQ(store().get("price1"), 1500);
    EXPECT_EQ(store().get("price2"), 2500);
    EXPECT_TRUE(store().hasKey("SelectedGun"));
    EXPECT_EQ(store().get("SelectedGun"), 0);

    EXPECT_EQ(inv->currentIndex, 0);
    EXPECT_EQ(pattern(inv->gunsModel), (Shown{true, false, false}));
    EXPECT_EQ(pattern(inv->currentGun), (Shown{true, false, false}));
    EXPECT_EQ(pattern(inv->selectedGunIcon), (Shown{true, false, false}));
    EXPECT_EQ(pattern(inv->locked), (Shown{false, false, false}));
    EXPECT_FALSE(shown(inv->buyGun));
    EXPECT_TRUE(shown(inv->nextScene));
    EXPECT_EQ(inv->weaponText->text, "Field Tube");
    EXPECT_EQ(inv->priceText->text, "0");
    EXPECT_EQ(inv->cashText->text, "90");
}

TEST_F(InventoryTest, PricesReachTheStoreAtEveryOpening) {
    open();
    // The list is the source of the prices: the 1500 stored by the first opening gives way to 1800
    // at the next.
    inv->prices[1] = 1800;
    reopen();
    EXPECT_EQ(store().get("price1"), 1800);
}

TEST_F(InventoryTest, BuyingNeedsCashAtLeastThePrice) {
    struct Case {
        int32_t cash;
        bool buys;
        int32_t cashAfter;
    };
    // The price is 1500. Exactly that much buys and leaves 0, one less is refused and keeps its
    // 1499, and 4000 leaves 2500.
    for (Case c : {Case{1500, true, 0}, Case{1499, false, 1499}, Case{4000, true, 2500}}) {
        SCOPED_TRACE("cash " + std::to_string(c.cash));
        // Also forgets the launcher bought in the case before. It has to precede reopen(), which
        // writes the starting keys again; the two message panels are hidden by hand for the same
        // reason.
        store().deleteAll();
        store().set("Cash", c.cash);
        inv->purchaseGun->setActive(false);
        inv->succesfullyPurchased->setActive(false);
        reopen();
        inv->SelectGun(1);
        ASSERT_TRUE(shown(inv->buyGun));
        inv->BuyGun();
        EXPECT_EQ(store().get("Cash"), c.cashAfter);
        EXPECT_EQ(inv->cashText->text, std::to_string(c.buys ? c.cashAfter : c.cash));
        EXPECT_EQ(store().get("unlockedGun1"), c.buys ? 1 : 0);
        EXPECT_EQ(store().get("SelectedGun"), c.buys ? 1 : 0);
        EXPECT_EQ(shown(inv->purchaseGun), !c.buys);
        EXPECT_EQ(shown(inv->succesfullyPurchased), c.buys);
        EXPECT_EQ(shown(inv->nextScene), c.buys);
        EXPECT_EQ(shown(inv->locked[1]), !c.buys);
        EXPECT_EQ(shown(inv->selectedGunIcon[1]), c.buys);
    }
}

TEST_F(InventoryTest, NextAndPreviousWrapAround) {
    open();
    inv->Previous();
    EXPECT_EQ(inv->currentIndex, 2);
    EXPECT_EQ(pattern(inv->gunsModel), (Shown{false, false, true}));
    inv->Next();
    EXPECT_EQ(inv->currentIndex, 0);
    EXPECT_EQ(pattern(inv->gunsModel), (Shown{true, false, false}));
    // Three steps over three launchers, 0 to 1 to 2 and back to 0.
    inv->Next();
    inv->Next();
    inv->Next();
    EXPECT_EQ(inv->currentIndex, 0);
}

TEST_F(InventoryTest, BrowsingToALockedLauncherLeavesTheChoiceAndTheDetailsAlone) {
    open();
    inv->Next();
    EXPECT_EQ(inv->currentIndex, 1);
    EXPECT_EQ(pattern(inv->gunsModel), (Shown{false, true, false}));
    EXPECT_EQ(pattern(inv->locked), (Shown{false, true, false}));
    EXPECT_TRUE(shown(inv->buyGun));
    EXPECT_FALSE(shown(inv->nextScene));
    EXPECT_EQ(inv->weaponText->text, "Scout Tube");
    EXPECT_EQ(store().get("SelectedGun"), 0);
    // Highlight, statistics and price still describe the launcher chosen with SelectGun.
    EXPECT_EQ(pattern(inv->currentGun), (Shown{true, false, false}));
    // The launcher on view would give "1500" here and "70%" below.
    EXPECT_EQ(inv->priceText->text, "0");
    EXPECT_EQ(inv->rangeCount->text, "60%");
}

TEST_F(InventoryTest, ReopeningSelectsTheFirstLauncherAgain) {
    open();
    // Written after the opening, so SelectGun has to look up ownership when called; a launcher
    // still locked would not become the stored choice.
    store().set("unlockedGun2", 1);
    inv->SelectGun(2);
    EXPECT_EQ(store().get("SelectedGun"), 2);
    reopen();
    EXPECT_EQ(store().get("SelectedGun"), 0);
    EXPECT_EQ(inv->currentIndex, 0);
}

TEST_F(InventoryTest, StatisticBarsAndLabels) {
    inv->weaponSpec[2] = {0.8f, 0.625f, 0.75f, 1.f};
    open();
    // Launcher 2 is still locked in this fresh store, yet SelectGun fills in its bars, labels and
    // price, which browsing with Next or Previous does not.
    inv->SelectGun(2);
    EXPECT_FLOAT_EQ(inv->damage->fillAmount(), 0.8f);
    EXPECT_FLOAT_EQ(inv->range->fillAmount(), 0.625f);
    EXPECT_EQ(inv->damagecount->text, "80%");
    EXPECT_EQ(inv->rangeCount->text, "62.5%");
    EXPECT_EQ(inv->accuracyCount->text, "75%");
    EXPECT_EQ(inv->clipSizecount->text, "100%");
    EXPECT_EQ(inv->priceText->text, "2500");
}

TEST(StatisticLabel, GeneralFormatOfTheSinglePrecisionPercentage) {
    // Whole percentages carry no decimal point and no trailing zeros. 0.45f lies slightly below
    // 0.45 and still has to read "45%", while 0.1234567f keeps seven significant digits.
    const std::pair<float, const char*> cases[] = {
        {0.8f, "80%"}, {0.625f, "62.5%"}, {0.75f, "75%"},    {0.45f, "45%"},
        {0.f, "0%"},   {1.f, "100%"},     {0.333f, "33.3%"}, {0.1234567f, "12.34567%"}};
    for (auto [value, text] : cases) EXPECT_EQ(game::statisticLabel(value), text) << value;
}

TEST_F(InventoryTest, AWatchedVideoPaysExactly500) {
    store().set("Cash", 20);
    open();
    inv->GiveReward();
    EXPECT_EQ(store().get("Cash"), 520);
    EXPECT_EQ(inv->cashText->text, "520");
    EXPECT_TRUE(shown(inv->earnedCoins));
}

TEST_F(InventoryTest, AVideoWatchedHerePaysThisScreenAndTheInterstitialDoesNotHoldTheLoad) {
    game::AdMediator& mediator = adMediator();
    store().set("Cash", 20);
    open();
    runUntil(engine.time().time() + 2.0);
    // The two seconds before this give the networks time to load. The call sets the mediator's
    // check to 0, which directs the reward to this screen, and the 500 arrives once the video has
    // run: 20 + 500 = 520.
    inv->watchVideoAd();
    EXPECT_EQ(mediator.check, 0);
    runUntil(engine.time().time() + 6.0);
    EXPECT_EQ(store().get("Cash"), 520);
    EXPECT_TRUE(shown(inv->earnedCoins));

    runUntil(engine.time().time() + 2.0);  // the networks load again after a show
    inv->NextScene();
    // The advert is up as soon as NextScene returns, and three frames later the new scene is
    // active without anything having closed the advert.
    EXPECT_TRUE(services.adsB().showing());
    EXPECT_EQ(services.adsB().shownKind(), engine::AdKind::Interstitial);
    frames(3);
    EXPECT_EQ(engine.activeScene().name(), "LevelSelection");
}

TEST_F(InventoryTest, WithoutAMediatorNextSceneStillGoesOn) {
    open();
    inv->NextScene();
    frames(3);
    EXPECT_EQ(engine.activeScene().name(), "LevelSelection");
}

TEST_F(InventoryTest, ModelToggleAndTheWayBack) {
    open();
    inv->ActiveModel(false);
    EXPECT_FALSE(shown(inv->gunsModel[0]));
    inv->ActiveModel(true);
    EXPECT_TRUE(shown(inv->gunsModel[0]));
    inv->commingSoon();
    inv->Back2Main();
    frames(1);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
}

TEST_F(InventoryTest, MismatchedListsAreLoggedNotFatal) {
    // Leaves two names and two prices for three launchers, so index 2 is valid for the models but
    // past the end of both lists. Index 9 further down is past the end of the models too.
    inv->weaponName.pop_back();
    inv->prices.pop_back();
    open();
    log.clear();
    inv->Previous();  // to launcher 2, which has no name
    EXPECT_GE(log.count("weaponName[2]"), 1);
    inv->SelectGun(2);
    EXPECT_GE(log.count("prices[2]"), 1);
    inv->SelectGun(9);
    EXPECT_GE(log.count("gunsModel[9]"), 1);
}

}  // namespace
