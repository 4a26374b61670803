// InventorySystem — the weapon screen: one launcher at a time with its model, name, four statistic bars, price and
// ownership; browse, buy with cash, earn 500 cash with a rewarded video, and go on with an owned launcher.
// Ownership, prices and the chosen launcher ("SelectedGun") live in the progress store.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class InventorySystem : public engine::Behaviour {
public:
    /// One launcher's statistics: fractions 0..1, drawn as bar fills and, × 100, as percentages.
    struct weaponSpecs {
        float damage = 0.f;
        float range = 0.f;
        float accuracy = 0.f;
        float clipSize = 0.f;

        static void describe(engine::TypeBuilder<weaponSpecs>& type);
    };

    /// The screen of the loaded scene; set at creation and kept (empty once the screen is gone).
    static engine::Ref<InventorySystem> inventorySystem;

    // Scene data. Lists by launcher all have one entry per launcher; gunsModel's length is the launcher count.
    std::vector<weaponSpecs> weaponSpec;
    engine::Ref<engine::Image> damage, range, accuracy, clipSize;
    engine::Ref<engine::Text> damagecount, rangeCount, accuracyCount, clipSizecount;
    std::vector<engine::Ref<engine::SceneObject>> gunsModel;
    std::vector<engine::Ref<engine::SceneObject>> locked;
    int32_t selectedGun = 0;  // owned from the first run
    int32_t unlockGun = 0;    // read by no operation
    engine::Ref<engine::SceneObject> buyGun;
    int32_t currentIndex = 0;  // the displayed launcher
    engine::Ref<engine::SceneObject> nextScene;
    std::vector<int32_t> prices;
    engine::Ref<engine::SceneObject> Loading, loadingcircle;  // not driven by any operation
    std::string sceneName;                                    // the level selection
    engine::Ref<engine::Text> weaponText;
    std::vector<std::string> weaponName;
    std::vector<engine::Ref<engine::SceneObject>> currentGun;       // highlight of the launcher chosen with SelectGun
    std::vector<engine::Ref<engine::SceneObject>> selectedGunIcon;  // mark of the owned, selected launcher
    engine::Ref<engine::SceneObject> purchaseGun;                   // notice: not enough cash
    engine::Ref<engine::SceneObject> succesfullyPurchased;
    engine::Ref<engine::SceneObject> earnedCoins;
    engine::Ref<engine::Text> priceText, cashText;

    /// Chooses and displays launcher VALUE: model, highlight, statistics, price and ownership.
    void SelectGun(int32_t value);
    /// Shows whether launcher INDEX is owned; an owned one becomes "SelectedGun".
    void UnlockCheck(int32_t index);
    /// Displays the next launcher, wrapping to the first.
    void Next();
    /// Displays the previous launcher, wrapping to the last.
    void Previous();
    /// Fills the statistic bars and labels of launcher SELECTEDGUN.
    void gunProperties(int32_t selectedGun);
    /// Buys the displayed launcher when the cash covers its price.
    void BuyGun();
    /// Marks launcher VALUE owned and selects it.
    void Unlocked(int32_t value);
    /// An interstitial advert, then on to level selection.
    void NextScene();
    /// Back to the main menu.
    void Back2Main();
    /// Shows or hides the displayed launcher's model.
    void ActiveModel(bool value);
    /// No effect.
    void commingSoon();
    /// Asks the advert mediator for a rewarded video that pays into this screen.
    void watchVideoAd();
    /// Pays a watched video: 500 cash and the earned-coins notice.
    void GiveReward();

    static void describe(engine::TypeBuilder<InventorySystem>& type);

private:
    void onCreate() override;
    void onEnable() override;

    void showModelOnly(int64_t index);
    void showCash();
};

/// A statistic as its label shows it: VALUE × 100 in general format with at most 7 significant digits, then "%".
std::string statisticLabel(float value);

}  // namespace game
