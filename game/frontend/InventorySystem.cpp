/*
 * Runs the weapon screen on top of the progress store, which holds ownership, prices, cash and the
 * launcher selected for play, while currentIndex holds the launcher on show. Opening seeds the
 * store and calls SelectGun, which redraws the model, statistics and price and ends in
 * UnlockCheck; Next and Previous swap the model and go to UnlockCheck directly. UnlockCheck turns
 * the stored ownership into the lock, buy and continue controls. Buying stores the lower cash,
 * then Unlocked stores the ownership and calls UnlockCheck again, so the controls follow the
 * store.
 */
#include "game/frontend/InventorySystem.h"

#include <cstdio>

#include "engine/math/mathf.h"
#include "engine/platform/progress.h"
#include "engine/scene/engine.h"
#include "game/ads/AdMediator.h"
#include "game/checked.h"
#include "game/frontend/video_reward.h"

namespace game {

// Refers to the instance whose onCreate ran last.
engine::Ref<InventorySystem> InventorySystem::inventorySystem;

namespace {

// Seeding, buying and the ownership test all build their keys through this helper and priceKey, so
// what one step writes the next one finds.
std::string gunKey(int64_t index) {
    return engine::ProgressStore::indexedKey("unlockedGun", static_cast<int32_t>(index));
}
std::string priceKey(int64_t index) {
    return engine::ProgressStore::indexedKey("price", static_cast<int32_t>(index));
}
}  // namespace

// Seven significant digits without trailing zeros: 0.5 gives "50%" and 0.125 gives "12.5%".
std::string statisticLabel(float value) {
    const float shown = value * 100.f;  // in single precision, as the statistic is held
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g%%", static_cast<double>(shown));
    return buffer;
}

void InventorySystem::weaponSpecs::describe(engine::TypeBuilder<weaponSpecs>& type) {
    type.field("damage", &weaponSpecs::damage)
        .field("range", &weaponSpecs::range)
        .field("accuracy", &weaponSpecs::accuracy)
        .field("clipSize", &weaponSpecs::clipSize);
}

void InventorySystem::describe(engine::TypeBuilder<InventorySystem>& type) {
    type.field("weaponSpec", &InventorySystem::weaponSpec)
        .field("damage", &InventorySystem::damage)
        .field("range", &InventorySystem::range)
        .field("accuracy", &InventorySystem::accuracy)
        .field("clipSize", &InventorySystem::clipSize)
        .field("damagecount", &InventorySystem::damagecount)
        .field("rangeCount", &InventorySystem::rangeCount)
        .field("accuracyCount", &InventorySystem::accuracyCount)
        .field("clipSizecount", &InventorySystem::clipSizecount)
        .field("gunsModel", &InventorySystem::gunsModel)
        .field("locked", &InventorySystem::locked)
        .field("selectedGun", &InventorySystem::selectedGun)
        .field("unlockGun", &InventorySystem::unlockGun)
        .field("buyGun", &InventorySystem::buyGun)
        .field("currentIndex", &InventorySystem::currentIndex)
        .field("nextScene", &InventorySystem::nextScene)
        .field("prices", &InventorySystem::prices)
        .field("Loading", &InventorySystem::Loading)
        .field("loadingcircle", &InventorySystem::loadingcircle)
        .field("sceneName", &InventorySystem::sceneName)
        .field("weaponText", &InventorySystem::weaponText)
        .field("weaponName", &InventorySystem::weaponName)
        .field("currentGun", &InventorySystem::currentGun)
        .field("selectedGunIcon", &InventorySystem::selectedGunIcon)
        .field("purchaseGun", &InventorySystem::purchaseGun)
        .field("succesfullyPurchased", &InventorySystem::succesfullyPurchased)
        .field("earnedCoins", &InventorySystem::earnedCoins)
        .field("priceText", &InventorySystem::priceText)
        .field("cashText", &InventorySystem::cashText)
        .method("SelectGun", &InventorySystem::SelectGun)
        .method("UnlockCheck", &InventorySystem::UnlockCheck)
        .method("Next", &InventorySystem::Next)
        .method("Previous", &InventorySystem::Previous)
        .method("gunProperties", &InventorySystem::gunProperties)
        .method("BuyGun", &InventorySystem::BuyGun)
        .method("Unlocked", &InventorySystem::Unlocked)
        .method("NextScene", &InventorySystem::NextScene)
        .method("Back2Main", &InventorySystem::Back2Main)
        .method("ActiveModel", &InventorySystem::ActiveModel)
        .method("commingSoon", &InventorySystem::commingSoon)
        .method("watchVideoAd", &InventorySystem::watchVideoAd)
        .method("GiveReward", &InventorySystem::GiveReward);
}

void InventorySystem::onCreate() {
    inventorySystem = this;
}

void InventorySystem::onEnable() {
    auto& store = engine::progress();
    if (!store.hasKey("CurrentGun")) {
        engine::log::info("{}: first opening of the weapon screen; launcher 0 is the starter", checked::who(*this));
        store.set("CurrentGun", 0);
        selectedGun = 0;
        currentIndex = 0;
        // Ownership is not seeded yet, so on an empty store this draws launcher 0 as locked; the
        // second SelectGun(0) below redraws it after the seeding.
        SelectGun(0);
    }
    // Only an empty store gets here: once launcher 0 is owned its key stays 1.
    if (store.get(gunKey(0)) == 0) {
        // The loop clears every flag, so the starter's 1 has to be written after it.
        for (int64_t i = 0; i < std::ssize(gunsModel); ++i) store.set(gunKey(i), 0);
        store.set(gunKey(selectedGun), 1);
    }
    // Nothing ever stores the bare "price", so the scene's prices reach the store at every opening.
    if (!store.hasKey("price")) {
        for (int64_t i = 0; i < std::ssize(prices); ++i) store.set(priceKey(i), prices[static_cast<size_t>(i)]);
    }
    // Each opening starts at launcher 0, whichever one was on show before, and when it is owned
    // UnlockCheck stores it as SelectedGun.
    SelectGun(0);
    showCash();
}

// Hides everything, then shows one entry, so it need not know what was on show before. gunsModel
// and currentGun are walked with the same index and must run in parallel, as must prices,
// weaponSpec, locked and weaponName.
void InventorySystem::SelectGun(int32_t value) {
    for (int64_t i = 0; i < std::ssize(gunsModel); ++i) {
        checked::setShownAt(gunsModel, i, false, *this);
        checked::setShownAt(currentGun, i, false, *this);
    }
    // Set before the statistics and the price are drawn, since both read it; BuyGun later charges
    // for this same index.
    currentIndex = value;
    checked::setShownAt(currentGun, value, true, *this);
    checked::setShownAt(gunsModel, value, true, *this);
    gunProperties(currentIndex);
    if (const int32_t* price = checked::at(prices, currentIndex, *this))
        checked::setLabel(priceText, std::to_string(*price), *this);
    UnlockCheck(value);
}

// Works from the stored flag alone. With a value other than 0 or 1 the lock and selection icons
// stay hidden and the buy and continue controls keep their last state.
void InventorySystem::UnlockCheck(int32_t index) {
    for (int64_t i = 0; i < std::ssize(locked); ++i) {
        checked::setShownAt(locked, i, false, *this);
        checked::setShownAt(selectedGunIcon, i, false, *this);
    }
    const int32_t owned = engine::progress().get(gunKey(index));
    engine::log::debug("{}: {} Current{}", checked::who(*this), owned, index);
    if (owned == 0) {
        checked::setShownAt(locked, index, true, *this);
        checked::setShown(buyGun, true, *this);
        checked::setShown(nextScene, false, *this);
    } else if (owned == 1) {
        // Displaying an owned launcher is what selects it for play.
        checked::setShownAt(locked, index, false, *this);
        checked::setShownAt(selectedGunIcon, index, true, *this);
        checked::setShown(buyGun, false, *this);
        engine::progress().set("SelectedGun", index);
        checked::setShown(nextScene, true, *this);
    }
    if (const std::string* name = checked::at(weaponName, index, *this)) checked::setLabel(weaponText, *name, *this);
}

void InventorySystem::Next() {
    const int64_t count = std::ssize(gunsModel);
    // Widened to 64 bits so that adding 1 cannot overflow. With 5 models, index 4 gives 5 >= 5 and
    // wraps to 0.
    currentIndex = int64_t{currentIndex} + 1 >= count ? 0 : currentIndex + 1;
    showModelOnly(currentIndex);
    UnlockCheck(currentIndex);
}

void InventorySystem::Previous() {
    const int64_t count = std::ssize(gunsModel);
    // The mirror of Next: with 5 models, index 0 gives -1 and wraps to 4.
    currentIndex = int64_t{currentIndex} - 1 < 0 ? static_cast<int32_t>(count - 1) : currentIndex - 1;
    showModelOnly(currentIndex);
    UnlockCheck(currentIndex);
}

// Browsing moves only the model: the highlight, statistics and price stay with the launcher chosen last.
void InventorySystem::showModelOnly(int64_t index) {
    for (int64_t i = 0; i < std::ssize(gunsModel); ++i) checked::setShownAt(gunsModel, i, false, *this);
    checked::setShownAt(gunsModel, index, true, *this);
}

// Draws each statistic twice from one raw value: 0.5 sets the bar's fill amount to 0.5 and its
// label to "50%". A launcher without specs leaves the bars and labels of the previous one.
void InventorySystem::gunProperties(int32_t gun) {
    const weaponSpecs* w = checked::at(weaponSpec, gun, *this);
    if (!w) return;
    // The three arrays share one order, damage, range, accuracy, clip size, and the loop pairs
    // them by position; a further statistic needs an entry in each and a higher loop bound.
    const engine::Ref<engine::Image>* bars[] = {&damage, &range, &accuracy, &clipSize};
    const engine::Ref<engine::Text>* labels[] = {&damagecount, &rangeCount, &accuracyCount, &clipSizecount};
    const float values[] = {w->damage, w->range, w->accuracy, w->clipSize};
    for (size_t i = 0; i < 4; ++i) {
        if (engine::Image* bar = checked::live(*bars[i], *this)) bar->setFillAmount(values[i]);
        checked::setLabel(*labels[i], statisticLabel(values[i]), *this);
    }
}

// Equal cash is enough. Ownership is not tested: the buy control is hidden for owned launchers.
void InventorySystem::BuyGun() {
    auto& store = engine::progress();
    // Charged from the store, while the label shows the scene's list; the two agree because
    // opening the screen copies the list into the store.
    const int32_t price = store.get(priceKey(currentIndex));
    const int32_t cash = store.get("Cash");
    if (price > cash) {
        checked::setShown(purchaseGun, true, *this);
        return;
    }
    // The difference is taken in 64 bits and then brought into the 32-bit range of the store: cash
    // 500 at a price of 300 stores 200. It must be stored before showCash so that the label is
    // drawn from the new amount.
    store.set("Cash", engine::clampToInt32(int64_t{cash} - price));
    showCash();
    Unlocked(currentIndex);
}

// The flag is stored first because UnlockCheck reads it back; in the other order the bought
// launcher would still be drawn as locked. The same call also makes it the launcher selected for
// play.
void InventorySystem::Unlocked(int32_t value) {
    engine::progress().set(gunKey(value), 1);
    engine::log::debug("{}: unlockedGun{} = {}", checked::who(*this), value, engine::progress().get(gunKey(value)));
    UnlockCheck(value);
    checked::setShown(succesfullyPurchased, true, *this);
}

// The interstitial does not hold the load: the next screen comes up behind the advert.
void InventorySystem::NextScene() {
    // Without a live mediator the advert is skipped and the load goes ahead.
    if (AdMediator* ads = AdMediator::instance.get()) ads->ShowInterstitial_B_A();
    engine().loadSceneAsync(sceneName);
}

void InventorySystem::Back2Main() {
    engine().loadScene("MainMenu");
}

// Touches only the model on show, so the others stay as they are.
void InventorySystem::ActiveModel(bool value) {
    checked::setShownAt(gunsModel, currentIndex, value, *this);
}

// Does nothing, but describe registers it by name, so the two have to be removed together.
void InventorySystem::commingSoon() {}

// Only asks for the video, under this screen's receiver constant; the coins are paid in
// GiveReward.
void InventorySystem::watchVideoAd() {
    frontend::askForRewardedVideo(frontend::kWeaponScreenReceiver);
}

void InventorySystem::GiveReward() {
    frontend::payVideoReward(*this, earnedCoins, cashText);
}

void InventorySystem::showCash() {
    frontend::showCash(*this, cashText);
}

}  // namespace game
