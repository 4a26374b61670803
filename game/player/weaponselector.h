// weaponselector — the player's weapons in a level: takes out the launcher chosen on the weapon screen, keeps the
// reserve and grenade counts and their labels, shows the aim cross, puts the weapon away on ladders, and runs the
// in-level inventory grid through which the player switches weapons. Weapons hear from it only by message:
// "doRetract", "doNormal" and "pickAmmo".
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/math/color.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/text.h"

namespace game {

class GamePlay;
class playercontroller;

class weaponselector : public engine::Behaviour {
public:
    // Scene data
    std::vector<engine::Ref<engine::SceneObject>> Weapons;  // indexed like "SelectedGun" and weaponsprites
    std::vector<bool> HaveWeapons;                          // rebuilt at creation, every entry true
    std::vector<int32_t> WeaponsAmmo;                       // reserve per weapon; −1 shows an empty label
    int32_t grenade = 0;
    float lastGrenade = 0.f;  // time since level load of the last throw
    float selectInterval = 2.f;
    engine::ClipAsset switchsound;
    engine::Ref<engine::AudioSource> myaudioSource;
    bool canswitch = false;    // cleared by the launcher while it reloads
    bool hideweapons = false;  // written by the player controller: true on a ladder
    engine::Ref<engine::Text> ammotext;
    engine::Ref<engine::Text> grenadetext;
    int32_t currentammo = 10;                         // the active weapon's loaded count, written by the launcher
    engine::Ref<engine::SceneObject> AIM;             // the aim cross, with the image the launcher sets
    engine::Ref<engine::SceneObject> mycanvas;        // parent of the inventory tiles
    engine::ClipAsset uiswitchsound, uiswitchsound2;  // between rows, within a row
    engine::Ref<engine::AudioSource> myaudio;
    engine::Color selectColor, deselectColor, selectedrowColor;
    engine::Vec2 selectedposition, vertical1, vertical2, horizontal1, horizontal2;
    std::vector<engine::SpriteAsset> weaponsprites;  // one picture per weapon
    engine::Ref<engine::SceneObject> weaponspritetemplate;
    engine::SpriteAsset Aim, Aim2;  // the aim cross off and on target

    /// Shows or hides the aim cross.
    void showAIM(bool show);
    /// Adds AMOUNTAMMO to the active weapon's reserve (making the reserve list first when there is none).
    void InitCurrentWeaponAmmo(int32_t amountAmmo);
    /// Sets the active weapon's reserve.
    void UpdateCurrentWeaponAmmo(int32_t amountAmmo);
    /// Adds AMOUNTAMMO to weapon WEAPONNUMBER's reserve; the active weapon hears "pickAmmo" with the new count.
    void PickAmmo(int32_t weaponNumber, int32_t amountAmmo);
    /// The confirm sound.
    void playSwithSound();
    /// Puts the previous weapon away and, 0.5 s later, takes weapon INDEX out.
    engine::Routine selectWeapon(int32_t index);
    /// Puts weapon INDEX away (0.15 s).
    engine::Routine hidecurrentWeapon(int32_t index);
    /// Takes weapon INDEX out again after 0.15 s.
    engine::Routine unhidecurrentWeapon(int32_t index);

    static void describe(engine::TypeBuilder<weaponselector>& type);

private:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void buildGrid();
    engine::SceneObject* makeTile(engine::Color tint, const engine::SpriteAsset* picture, engine::Vec2 at);
    void showTiles(bool on, bool secondNeighbour);
    void navigate();
    void wrapIndices();
    void paintTiles();
    void setShown(int32_t index, bool on);
    void sendTo(int32_t index, const char* message);
    int32_t rowLength(int32_t row) const;

    float nextselect = 2.f;
    int32_t previousWeapon = 0;
    bool oldhideweapons = false;
    int32_t oldAmmo = -1, oldTotalAmmo = -1;
    bool inventoryOn = false;
    int32_t currentweapon = 0;
    int32_t currentrow = 0;
    engine::Ref<engine::SceneObject> vUI1, vUI2, hUI1, hUI2, sUI;
    int32_t hUI1number = 0, hUI2number = 0, vUI1number = 0, vUI2number = 0;
    int32_t weaponIndex = 0;
    bool oldinventoryOn = false;
    std::vector<std::vector<engine::SpriteAsset>> categorieslist;
    engine::Ref<playercontroller> playercontrol;
    engine::Ref<GamePlay> game;
    bool hideTarget = false;  // where the last ladder routine started leaves the weapon: true put away
};

}  // namespace game
