/*
 * Runs the weapon switching of a level from onFrame. onCreate reads the chosen launcher and sizes
 * the per-weapon lists; onStart then builds the grid and its five tiles and takes that launcher
 * out. While the inventory is open, a frame runs navigate, wrapIndices, showTiles and paintTiles
 * in that order, and paintTiles turns the grid cell into weaponIndex, the index the routines
 * receive. The routines wait between a message and the hiding or showing of a weapon, so onFrame
 * starts them on a change of a flag and not on its state.
 */
#include "game/player/weaponselector.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/progress.h"
#include "engine/scene/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/checked.h"
#include "game/level/GamePlay.h"
#include "game/player/playercontroller.h"

namespace game {
namespace {

// The inventory grid: rows of weapon pictures by their index in weaponsprites.
const std::array<std::initializer_list<int32_t>, 7> kRows = {{
    {0, 1, 2, 3},
    {4, 5, 6, 7, 8},
    {9, 10, 11, 12},
    {13, 14, 15, 16, 17, 18, 32},
    {19, 20, 21, 22},
    {23, 24, 25, 26, 27, 28, 29},
    {30, 31},
}};
// One more than the highest index in kRows, which is 32 at the end of the fourth row; a larger
// index there needs a larger number here.
constexpr int32_t kPicturesNeeded = 33;

// Wraps by one length at most, enough for a neighbour one or two places past the end: with n = 7,
// 7 becomes 0 and 8 becomes 1. Values further out stay out of range, so wrapIndices clamps
// afterwards.
int32_t wrapUp(int32_t i, int32_t n) {
    return i > n - 1 ? i - n : (i < 0 ? i + n : i);
}

}  // namespace

// Working state such as currentrow and the tiles is described next to the scene data, while
// categorieslist, oldinventoryOn, hideTarget and the old label counts are not.
void weaponselector::describe(engine::TypeBuilder<weaponselector>& type) {
    type.field("Weapons", &weaponselector::Weapons)
        .field("HaveWeapons", &weaponselector::HaveWeapons)
        .field("WeaponsAmmo", &weaponselector::WeaponsAmmo)
        .field("grenade", &weaponselector::grenade)
        .field("lastGrenade", &weaponselector::lastGrenade)
        .field("selectInterval", &weaponselector::selectInterval)
        .field("nextselect", &weaponselector::nextselect)
        .field("previousWeapon", &weaponselector::previousWeapon)
        .field("switchsound", &weaponselector::switchsound)
        .field("myaudioSource", &weaponselector::myaudioSource)
        .field("canswitch", &weaponselector::canswitch)
        .field("hideweapons", &weaponselector::hideweapons)
        .field("oldhideweapons", &weaponselector::oldhideweapons)
        .field("ammotext", &weaponselector::ammotext)
        .field("grenadetext", &weaponselector::grenadetext)
        .field("currentammo", &weaponselector::currentammo)
        .field("AIM", &weaponselector::AIM)
        .field("mycanvas", &weaponselector::mycanvas)
        .field("inventoryOn", &weaponselector::inventoryOn)
        .field("uiswitchsound", &weaponselector::uiswitchsound)
        .field("uiswitchsound2", &weaponselector::uiswitchsound2)
        .field("myaudio", &weaponselector::myaudio)
        .field("selectColor", &weaponselector::selectColor)
        .field("deselectColor", &weaponselector::deselectColor)
        .field("selectedrowColor", &weaponselector::selectedrowColor)
        .field("selectedposition", &weaponselector::selectedposition)
        .field("vertical1", &weaponselector::vertical1)
        .field("vertical2", &weaponselector::vertical2)
        .field("horizontal1", &weaponselector::horizontal1)
        .field("horizontal2", &weaponselector::horizontal2)
        .field("weaponsprites", &weaponselector::weaponsprites)
        .field("weaponspritetemplate", &weaponselector::weaponspritetemplate)
        .field("currentweapon", &weaponselector::currentweapon)
        .field("currentrow", &weaponselector::currentrow)
        .field("vUI1", &weaponselector::vUI1)
        .field("vUI2", &weaponselector::vUI2)
        .field("hUI1", &weaponselector::hUI1)
        .field("hUI2", &weaponselector::hUI2)
        .field("sUI", &weaponselector::sUI)
        .field("hUI1number", &weaponselector::hUI1number)
        .field("hUI2number", &weaponselector::hUI2number)
        .field("vUI1number", &weaponselector::vUI1number)
        .field("vUI2number", &weaponselector::vUI2number)
        .field("weaponIndex", &weaponselector::weaponIndex)
        .field("Aim", &weaponselector::Aim)
        .field("Aim2", &weaponselector::Aim2)
        .method("showAIM", &weaponselector::showAIM)
        .method("InitCurrentWeaponAmmo", &weaponselector::InitCurrentWeaponAmmo)
        .method("UpdateCurrentWeaponAmmo", &weaponselector::UpdateCurrentWeaponAmmo)
        .method("playSwithSound", &weaponselector::playSwithSound)
        .method("selectWeapon", &weaponselector::selectWeapon)
        .method("hidecurrentWeapon", &weaponselector::hidecurrentWeapon)
        .method("unhidecurrentWeapon", &weaponselector::unhidecurrentWeapon)
        .method("PickAmmo", &weaponselector::PickAmmo);
}

// ---- Level start ----

void weaponselector::onCreate() {
    game = GamePlay::find(engine());
    playercontrol = getComponent<playercontroller>();
    // Every weapon starts hidden, so the routine started in onStart decides which one is seen
    // first.
    for (auto& weapon : Weapons)
        if (weapon) weapon->setActive(false);
    grenade = 10;
    currentweapon = weaponIndex = engine::progress().get("SelectedGun");
    canswitch = true;
    HaveWeapons.assign(Weapons.size(), true);
    // Only an empty list is filled, so reserves that came with the scene are kept. Its length
    // matches Weapons, which lets one index serve both lists.
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
}

void weaponselector::onStart() {
    // currentweapon still holds SelectedGun here, an index into Weapons; it becomes a column of
    // the grid once the inventory opens.
    startRoutine(selectWeapon(currentweapon));
    inventoryOn = oldinventoryOn = false;
    currentrow = 0;
    hUI1number = 1;
    hUI2number = 2;
    // The neighbours are left unwrapped: launcher 3 gives 4 and 5, and wrapIndices turns them into
    // 0 and 1 of the four-entry first row before they are used as indices.
    vUI1number = currentweapon + 1;
    vUI2number = currentweapon + 2;
    // Has to come before the tiles, because picture() hands out pointers into categorieslist,
    // which buildGrid clears and refills.
    buildGrid();

    // The grid is fixed, so every picture but the chosen one exists. A launcher from 4 on has no column in
    // row 0: its tile starts blank (it is hidden) and is painted when the inventory first opens.
    const auto picture = [&](int32_t row, int32_t entry) -> const engine::SpriteAsset* {
        const auto& pictures = categorieslist[static_cast<size_t>(row)];
        return entry >= 0 && entry < std::ssize(pictures) ? &pictures[static_cast<size_t>(entry)] : nullptr;
    };
    // These pictures only fill the tiles until paintTiles replaces them; the colours of the four
    // neighbour tiles are set here and nowhere later.
    vUI1 = makeTile(selectedrowColor, picture(0, 1), vertical1);
    vUI2 = makeTile(selectedrowColor, picture(0, 2), vertical2);
    hUI1 = makeTile(deselectColor, picture(1, 0), horizontal1);
    hUI2 = makeTile(deselectColor, picture(2, 0), horizontal2);
    sUI = makeTile(selectColor, picture(currentrow, currentweapon), selectedposition);
    showTiles(false, false);
}

// Copies the pictures row by row in the order of kRows. A missing picture becomes a blank entry
// instead of being left out, so the columns after it keep their places and no row is ever empty:
// with 32 pictures the fourth row still has seven entries, the last one blank.
void weaponselector::buildGrid() {
    if (std::ssize(weaponsprites) < kPicturesNeeded)
        engine::log::error("{}: weaponsprites holds {} pictures, the inventory grid needs {}; the rest stay blank",
                           checked::who(*this), weaponsprites.size(), kPicturesNeeded);
    categorieslist.clear();
    for (const auto& row : kRows) {
        auto& pictures = categorieslist.emplace_back();
        for (int32_t i : row)
            pictures.push_back(i < std::ssize(weaponsprites) ? weaponsprites[static_cast<size_t>(i)]
                                                             : engine::SpriteAsset{});
    }
}

// Returns null when the template, the canvas or the copy is missing. The tile's Ref is then empty,
// which showTiles and paintTiles test before using it.
engine::SceneObject* weaponselector::makeTile(engine::Color tint, const engine::SpriteAsset* picture, engine::Vec2 at) {
    engine::SceneObject* templ = checked::live(weaponspritetemplate, *this);
    engine::SceneObject* canvas = checked::live(mycanvas, *this);
    if (!templ || !canvas) return nullptr;
    engine::SceneObject* tile = engine().instantiate(*templ, engine::Vec3{}, engine::Quat{});
    if (!tile) return nullptr;
    tile->setParent(canvas, false);
    if (auto* img = tile->getComponent<engine::Image>()) {
        img->color = tint;
        // Without a picture the copy keeps the sprite of the template.
        if (picture) img->sprite = *picture;
    } else {
        checked::reportMissing(*this, weaponspritetemplate, "Image on the tile");
    }
    // A tile without a UiRect is placed by its local position instead, with z at 0.
    if (auto* rect = tile->getComponent<engine::UiRect>())
        rect->anchoredPosition = at;
    else
        tile->transform().setLocalPosition({at.x, at.y, 0.f});
    return tile;
}

// ---- Operations ----

void weaponselector::showAIM(bool show) {
    checked::setShown(AIM, show, *this);
}

void weaponselector::InitCurrentWeaponAmmo(int32_t amountAmmo) {
    // Covers a call made while the list is still empty, with the same zero reserves as onCreate.
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
    if (int32_t* reserve = checked::at(WeaponsAmmo, currentweapon, *this)) *reserve += amountAmmo;
}

void weaponselector::UpdateCurrentWeaponAmmo(int32_t amountAmmo) {
    if (int32_t* reserve = checked::at(WeaponsAmmo, currentweapon, *this)) *reserve = amountAmmo;
}

// The reserve changes for whichever weapon is named, but only the one at currentweapon is told. It
// receives the new total, not the amount picked up: a reserve of 20 and a pickup of 5 send 25.
void weaponselector::PickAmmo(int32_t weaponNumber, int32_t amountAmmo) {
    int32_t* reserve = checked::at(WeaponsAmmo, weaponNumber, *this);
    if (!reserve) return;
    *reserve += amountAmmo;
    if (weaponNumber != currentweapon) return;
    if (engine::SceneObject* weapon = checked::liveAt(Weapons, weaponNumber, *this))
        weapon->sendMessage("pickAmmo", *reserve, engine::Receiver::Required);
}

// Uses myaudioSource, while the sounds of opening the inventory and moving in the grid go through
// myaudio.
void weaponselector::playSwithSound() {
    if (auto* source = checked::live(myaudioSource, *this)) source->playOneShot(switchsound, 1.f);
}

// ---- Every frame ----

void weaponselector::onFrame() {
    auto* input = engine().service<engine::Input>();
    playercontroller* player = playercontrol.get();

    // The reserve label is rewritten only when a count changes.
    if (const int32_t* reserve = checked::at(WeaponsAmmo, currentweapon, *this)) {
        // Both old counts start at -1 and currentammo at 10, so with these defaults the first
        // frame writes the label.
        if (currentammo != oldAmmo || *reserve != oldTotalAmmo) {
            oldAmmo = currentammo;
            oldTotalAmmo = *reserve;
            if (auto* label = checked::live(ammotext, *this)) {
                // Looks the level up again when onCreate did not get one.
                const GamePlay* level = game ? game.get() : GamePlay::find(engine());
                // Tested before unlimitBullet, so a reserve of -1 leaves the label empty even in a
                // level with unlimited bullets.
                if (*reserve == -1)
                    label->text.clear();
                else if (level && level->unlimitBullet)
                    label->text = "Infinite";
                else
                    label->text = std::to_string(*reserve);
            }
        }
    }
    if (auto* label = checked::live(grenadetext, *this)) label->text = std::to_string(grenade);

    // Opening and closing; never inside a ladder volume.
    if (input && input->buttonPressed("Inventory") && canswitch && !(player && player->climbladder)) {
        inventoryOn = !inventoryOn;
        if (auto* source = checked::live(myaudio, *this)) source->playOneShot(switchsound);
    }

    // Opening puts the weapon in hand away; closing takes the chosen one out.
    if (inventoryOn != oldinventoryOn) {
        // oldinventoryOn is brought up to date in both branches further down, so one change starts
        // one routine.
        if (inventoryOn)
            startRoutine(hidecurrentWeapon(weaponIndex));
        else
            startRoutine(selectWeapon(weaponIndex));
    }

    if (inventoryOn) {
        // Written in every frame, here and in the closed branch, so a value set elsewhere lasts
        // only until this method next runs.
        if (player) player->respondstoInput = false;
        // navigate may leave indices one step outside the grid. wrapIndices must follow before
        // rowLength and paintTiles use them, since paintTiles indexes without a check.
        navigate();
        wrapIndices();
        showTiles(true, rowLength(currentrow) >= 3);  // a row of two has no second neighbour to show
        paintTiles();
        // Stored before Fire1 is read. If it came after, the change to false would be stored at
        // once, the next frame would see no difference and selectWeapon would not start.
        oldinventoryOn = inventoryOn;
        if (input && input->buttonPressed("Fire1")) {
            playSwithSound();
            inventoryOn = false;  // the choice is taken out next frame, when the closing is seen
        }
    } else {
        showTiles(false, false);
        if (player) player->respondstoInput = true;
        oldinventoryOn = inventoryOn;
    }

    // Ladders: one routine per change of the flag. A flip back while a routine still waits starts the opposite one
    // (both wait the same 0.15 s, so the later flip decides): a brief brush with a ladder does not leave the
    // weapon put away.
    if (hideweapons != hideTarget) {
        // Updated when the routine starts, not when it ends; otherwise each frame of the 0.15 s
        // wait would start another one.
        hideTarget = hideweapons;
        if (hideweapons)
            startRoutine(hidecurrentWeapon(weaponIndex));
        else
            startRoutine(unhidecurrentWeapon(weaponIndex));
    }
}

// Moves at most one cell per frame and leaves the wrapping to wrapIndices. Holding an axis repeats
// the move each time the interval has passed.
void weaponselector::navigate() {
    auto* input = engine().service<engine::Input>();
    if (!input) return;
    // Read anew before each axis, so a row step that has just moved nextselect ahead also blocks a
    // column step in the same frame.
    const auto ready = [&] { return time().time() > nextselect && canswitch && !hideweapons; };
    const auto step = [&](const engine::ClipAsset& sound) {
        // At time 10 with an interval of 2, nextselect becomes 12 and the next step needs a time
        // later than that.
        nextselect = static_cast<float>(time().time()) + selectInterval;
        if (auto* source = checked::live(myaudio, *this)) source->playOneShot(sound);
    };
    // A new row starts at its first column, since the old column may not exist there: rows hold
    // from two to seven pictures.
    const auto rowStep = [&](int32_t by) {
        step(uiswitchsound);
        currentweapon = 0;
        currentrow += by;
        hUI1number = currentrow + 1;
        hUI2number = currentrow + 2;
    };
    // Changes the column and both its neighbours together, so all three wrap by the same row
    // length.
    const auto columnStep = [&](int32_t by) {
        step(uiswitchsound2);
        currentweapon += by;
        vUI1number = currentweapon + 1;
        vUI2number = currentweapon + 2;
    };

    // Left goes to the next row and right to the previous one; the left test comes first.
    const float h = input->axis("Horizontal");
    if (ready() && h < 0.f)
        rowStep(+1);
    else if (ready() && h > 0.f)
        rowStep(-1);
    // Up goes to the previous column, down to the next.
    const float v = input->axis("Vertical");
    if (ready() && v > 0.f)
        columnStep(-1);
    else if (ready() && v < 0.f)
        columnStep(+1);
}

// Brings the cell and its four neighbour indices back into the grid. Stepping on from row 6 gives
// row 7 with neighbours 8 and 9, which become 0, 1 and 2; stepping back from row 0 gives -1 with
// neighbours 0 and 1, and only the row changes, to 6.
void weaponselector::wrapIndices() {
    const auto rows = static_cast<int32_t>(categorieslist.size());
    if (rows == 0) return;
    if (currentrow > rows - 1)
        currentrow -= rows;
    else if (currentrow < 0)
        currentrow = rows - 1;
    hUI1number = wrapUp(hUI1number, rows);
    hUI2number = wrapUp(hUI2number, rows);
    currentrow = std::clamp(currentrow, 0, rows - 1);
    hUI1number = std::clamp(hUI1number, 0, rows - 1);
    hUI2number = std::clamp(hUI2number, 0, rows - 1);

    // Taken after currentrow is settled, because the columns wrap by the length of the new row.
    const int32_t length = rowLength(currentrow);
    if (currentweapon < 0)
        currentweapon = length - 1;
    else if (currentweapon > length - 1)
        currentweapon = 0;
    vUI1number = wrapUp(vUI1number, length);
    vUI2number = wrapUp(vUI2number, length);
    // Never below 0, since std::clamp needs an upper bound that is not under the lower one.
    const int32_t last = std::max(length - 1, 0);
    currentweapon = std::clamp(currentweapon, 0, last);
    // Needed when a long row is left for a short one: neighbours 5 and 6 of the seven-entry row
    // wrap once to 3 and 4 in the row of two, and the clamp brings both to 1.
    vUI1number = std::clamp(vUI1number, 0, last);
    vUI2number = std::clamp(vUI2number, 0, last);
}

// Needs indices that wrapIndices has put in range, and rows with at least one picture, because
// front() is called on the neighbouring rows.
void weaponselector::paintTiles() {
    const auto& row = categorieslist[static_cast<size_t>(currentrow)];
    const auto paint = [](const engine::Ref<engine::SceneObject>& tile, const engine::SpriteAsset& picture) {
        if (engine::SceneObject* t = tile.get())
            if (auto* img = t->getComponent<engine::Image>()) img->sprite = picture;
    };
    if (engine::SceneObject* chosen = sUI.get())
        if (auto* img = chosen->getComponent<engine::Image>()) img->color = selectColor;
    const engine::SpriteAsset& picture = row[static_cast<size_t>(currentweapon)];
    paint(sUI, picture);
    // A neighbouring row is shown by its first picture, the one a step into that row lands on.
    paint(hUI1, categorieslist[static_cast<size_t>(hUI1number)].front());
    paint(hUI2, categorieslist[static_cast<size_t>(hUI2number)].front());
    paint(vUI1, row[static_cast<size_t>(vUI1number)]);
    paint(vUI2, row[static_cast<size_t>(vUI2number)]);

    // Finds the weapon by comparing pictures, so the pictures in weaponsprites must differ: of two
    // equal ones the first index wins. Row 3, column 6 shows picture 32 and gives weaponIndex 32.
    // When nothing matches, the former index stays.
    const auto found = std::find(weaponsprites.begin(), weaponsprites.end(), picture);
    if (found != weaponsprites.end()) weaponIndex = static_cast<int32_t>(found - weaponsprites.begin());
}

// A row outside the grid counts as empty, which also hides the second neighbour in onFrame.
int32_t weaponselector::rowLength(int32_t row) const {
    return row >= 0 && row < std::ssize(categorieslist) ? static_cast<int32_t>(categorieslist[row].size()) : 0;
}

// vUI2 is handled apart because in a row of two the second neighbour would be the chosen picture
// again: from column 0, 0 + 2 wraps to 0.
void weaponselector::showTiles(bool on, bool secondNeighbour) {
    for (auto* tile : {&vUI1, &hUI1, &hUI2, &sUI})
        if (engine::SceneObject* t = tile->get()) t->setActive(on);
    if (engine::SceneObject* t = vUI2.get()) t->setActive(on && secondNeighbour);
}

// ---- Taking weapons out and putting them away ----

void weaponselector::setShown(int32_t index, bool on) {
    if (engine::SceneObject* weapon = checked::liveAt(Weapons, index, *this)) weapon->setActive(on);
}

void weaponselector::sendTo(int32_t index, const char* message) {
    if (engine::SceneObject* weapon = checked::liveAt(Weapons, index, *this)) weapon->broadcastMessage(message);
}

// Hides before it shows, so when both indices are the same the weapon ends up visible; the other
// order would leave it hidden.
engine::Routine weaponselector::selectWeapon(int32_t index) {
    sendTo(previousWeapon, "doRetract");
    co_await engine::wait(0.5f);
    setShown(previousWeapon, false);
    setShown(index, true);
    sendTo(index, "doNormal");
}

// Used for opening the inventory and for ladders. The message goes out first, which leaves the
// weapon active for 0.15 s after doRetract.
engine::Routine weaponselector::hidecurrentWeapon(int32_t index) {
    sendTo(index, "doRetract");
    co_await engine::wait(0.15f);
    setShown(index, false);
    oldhideweapons = hideweapons;
}

engine::Routine weaponselector::unhidecurrentWeapon(int32_t index) {
    co_await engine::wait(0.15f);
    setShown(index, true);
    // Sent after the weapon is active again, in the same order as in selectWeapon.
    sendTo(index, "doNormal");
    oldhideweapons = hideweapons;
}

}  // namespace game
