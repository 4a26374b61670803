#include "game/frontend/InventorySystem.h"

#include <cstdio>

#include "engine/platform/progress.h"
#include "engine/scene/engine.h"
#include "game/frontend/frontend_checks.h"
#include "game/frontend/frontend_links.h"

namespace game {

engine::Ref<InventorySystem> InventorySystem::inventorySystem;

namespace {
constexpr int32_t kRewardCash = 500;
constexpr int32_t kWeaponScreenReceiver = 0;  // AdMediator.check: the reward goes to the weapon screen

std::string gunKey(int64_t index) {
    return engine::ProgressStore::indexedKey("unlockedGun", static_cast<int32_t>(index));
}
std::string priceKey(int64_t index) {
    return engine::ProgressStore::indexedKey("price", static_cast<int32_t>(index));
}
}  // namespace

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
        engine::log::info("{}: first opening of the weapon screen; launcher 0 is the starter", frontend::who(*this));
        store.set("CurrentGun", 0);
        selectedGun = 0;
        currentIndex = 0;
        SelectGun(0);
    }
    // Only an empty store gets here: once launcher 0 is owned its key stays 1.
    if (store.get(gunKey(0)) == 0) {
        for (int64_t i = 0; i < std::ssize(gunsModel); ++i) store.set(gunKey(i), 0);
        store.set(gunKey(selectedGun), 1);
    }
    // Nothing ever stores the bare "price", so the scene's prices reach the store at every opening.
    if (!store.hasKey("price")) {
        for (int64_t i = 0; i < std::ssize(prices); ++i) store.set(priceKey(i), prices[static_cast<size_t>(i)]);
    }
    SelectGun(0);
    showCash();
}

void InventorySystem::SelectGun(int32_t value) {
    for (int64_t i = 0; i < std::ssize(gunsModel); ++i) {
        frontend::setShownAt(gunsModel, i, false, *this, "gunsModel");
        frontend::setShownAt(currentGun, i, false, *this, "currentGun");
    }
    currentIndex = value;
    frontend::setShownAt(currentGun, value, true, *this, "currentGun");
    frontend::setShownAt(gunsModel, value, true, *this, "gunsModel");
    gunProperties(currentIndex);
    if (const int32_t* price = frontend::at(prices, currentIndex, *this, "prices"))
        frontend::setLabel(priceText, std::to_string(*price), *this, "priceText");
    UnlockCheck(value);
}

void InventorySystem::UnlockCheck(int32_t index) {
    for (int64_t i = 0; i < std::ssize(locked); ++i) {
        frontend::setShownAt(locked, i, false, *this, "locked");
        frontend::setShownAt(selectedGunIcon, i, false, *this, "selectedGunIcon");
    }
    const int32_t owned = engine::progress().get(gunKey(index));
    engine::log::debug("{}: {} Current{}", frontend::who(*this), owned, index);
    if (owned == 0) {
        frontend::setShownAt(locked, index, true, *this, "locked");
        frontend::setShown(buyGun, true, *this, "buyGun");
        frontend::setShown(nextScene, false, *this, "nextScene");
    } else if (owned == 1) {
        // Displaying an owned launcher is what selects it for play.
        frontend::setShownAt(locked, index, false, *this, "locked");
        frontend::setShownAt(selectedGunIcon, index, true, *this, "selectedGunIcon");
        frontend::setShown(buyGun, false, *this, "buyGun");
        engine::progress().set("SelectedGun", index);
        frontend::setShown(nextScene, true, *this, "nextScene");
    }
    if (const std::string* name = frontend::at(weaponName, index, *this, "weaponName"))
        frontend::setLabel(weaponText, *name, *this, "weaponText");
}

void InventorySystem::Next() {
    const int64_t count = std::ssize(gunsModel);
    currentIndex = int64_t{currentIndex} + 1 >= count ? 0 : currentIndex + 1;
    showModelOnly(currentIndex);
    UnlockCheck(currentIndex);
}

void InventorySystem::Previous() {
    const int64_t count = std::ssize(gunsModel);
    currentIndex = int64_t{currentIndex} - 1 < 0 ? static_cast<int32_t>(count - 1) : currentIndex - 1;
    showModelOnly(currentIndex);
    UnlockCheck(currentIndex);
}

// Browsing moves only the model: the highlight, statistics and price stay with the launcher chosen last.
void InventorySystem::showModelOnly(int64_t index) {
    for (int64_t i = 0; i < std::ssize(gunsModel); ++i) frontend::setShownAt(gunsModel, i, false, *this, "gunsModel");
    frontend::setShownAt(gunsModel, index, true, *this, "gunsModel");
}

void InventorySystem::gunProperties(int32_t gun) {
    const weaponSpecs* w = frontend::at(weaponSpec, gun, *this, "weaponSpec");
    if (!w) return;
    const std::pair<const engine::Ref<engine::Image>*, const char*> bars[] = {
        {&damage, "damage"}, {&range, "range"}, {&accuracy, "accuracy"}, {&clipSize, "clipSize"}};
    const float values[] = {w->damage, w->range, w->accuracy, w->clipSize};
    const std::pair<const engine::Ref<engine::Text>*, const char*> labels[] = {{&damagecount, "damagecount"},
                                                                               {&rangeCount, "rangeCount"},
                                                                               {&accuracyCount, "accuracyCount"},
                                                                               {&clipSizecount, "clipSizecount"}};
    for (size_t i = 0; i < 4; ++i) {
        if (engine::Image* bar = frontend::live(*bars[i].first, *this, bars[i].second)) bar->setFillAmount(values[i]);
        frontend::setLabel(*labels[i].first, statisticLabel(values[i]), *this, labels[i].second);
    }
}

// Equal cash is enough. Ownership is not tested: the buy control is hidden for owned launchers.
void InventorySystem::BuyGun() {
    auto& store = engine::progress();
    const int32_t price = store.get(priceKey(currentIndex));
    const int32_t cash = store.get("Cash");
    if (price > cash) {
        frontend::setShown(purchaseGun, true, *this, "purchaseGun");
        return;
    }
    store.set("Cash", frontend::clampToInt32(int64_t{cash} - price));
    showCash();
    Unlocked(currentIndex);
}

void InventorySystem::Unlocked(int32_t value) {
    engine::progress().set(gunKey(value), 1);
    engine::log::debug("{}: unlockedGun{} = {}", frontend::who(*this), value, engine::progress().get(gunKey(value)));
    UnlockCheck(value);
    frontend::setShown(succesfullyPurchased, true, *this, "succesfullyPurchased");
}

// The interstitial does not hold the load: the next screen comes up behind the advert.
void InventorySystem::NextScene() {
    frontend::showInterstitial(*this);
    engine().loadSceneAsync(sceneName);
}

void InventorySystem::Back2Main() {
    engine().loadScene("MainMenu");
}

void InventorySystem::ActiveModel(bool value) {
    frontend::setShownAt(gunsModel, currentIndex, value, *this, "gunsModel");
}

void InventorySystem::commingSoon() {}

void InventorySystem::watchVideoAd() {
    frontend::showRewardedFor(*this, kWeaponScreenReceiver);
}

void InventorySystem::GiveReward() {
    frontend::setShown(earnedCoins, true, *this, "earnedCoins");
    engine::progress().set("Cash", frontend::clampToInt32(int64_t{engine::progress().get("Cash")} + kRewardCash));
    showCash();
}

void InventorySystem::showCash() {
    frontend::setLabel(cashText, std::to_string(engine::progress().get("Cash")), *this, "cashText");
}

}  // namespace game
