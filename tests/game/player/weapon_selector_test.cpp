// The weapon selector: taking out the chosen launcher, the labels, putting the weapon away on ladders, and the
// in-level inventory grid.
#include "player_test_support.h"

namespace playertest {
namespace {

// Indexes run from 0 to 32. The navigation test ends on picture 32, so a smaller count would break
// its table.
constexpr int kWeapons = 33;

class WeaponSelectorTest : public PlayerTest {
protected:
    /// The player with 33 weapons that only listen (the rig's launcher stays out of it), launcher GUN chosen.
    Rig buildSelector(int32_t gun, bool withFloor = true) {
        // Stored before the rig is built, so the choice is already there whenever the selector
        // reads it.
        engine::progress().set("SelectedGun", gun);
        engine::SceneObject& tile = engine.templateScene().createObject("Tile");
        // picture() reads the Image of the selector's tiles, so the template they come from needs
        // one.
        tile.addComponent<engine::Image>();
        return buildRig(withFloor, [&](Rig& r) {
            r.launcherObject->setActive(false);
            r.controller->ladderforward = {0.f, 0.f, 1.f};  // for the climbs that set climbladder by hand
            game::weaponselector& s = *r.selector;
            // Clearing first puts weapon i at index i here, in step with probes and weapons, so
            // tests can use one number for all three.
            s.Weapons.clear();
            for (int i = 0; i < kWeapons; ++i) {
                engine::SceneObject& w = make("Weapon" + std::to_string(i), r.camera);
                probes.push_back(&w.addComponent<WeaponProbe>());
                weapons.push_back(&w);
                s.Weapons.push_back(&w);
                // The sprite name carries the weapon's index, so a tile reading "w13" can be
                // checked as weapon 13.
                s.weaponsprites.push_back({"w" + std::to_string(i)});
            }
            s.weaponspritetemplate = &tile;
            s.mycanvas = &make("Canvas");
            s.ammotext = &make("AmmoText").addComponent<engine::Text>();
            s.grenadetext = &make("GrenadeText").addComponent<engine::Text>();
            engine::SceneObject& speaker = make("SelectorAudio");
            s.myaudio = &speaker.addComponent<engine::AudioSource>();
            s.myaudioSource = &speaker.addComponent<engine::AudioSource>();
            s.myaudio->playOnAwake = s.myaudioSource->playOnAwake = false;
            s.switchsound = {"reload"};
            s.uiswitchsound = {"ready"};
            s.uiswitchsound2 = {"empty"};
        });
    }

    // Reads one of the selector's tile references by field name. The result is null while that
    // reference is empty, which picture() and inventoryShown() both allow for.
    engine::SceneObject* tile(Rig& rig, const char* name) {
        return field<engine::Ref<engine::SceneObject>>(*rig.selector, name).get();
    }
    // A missing tile gives "?", which no sprite here is called, so the comparison fails with a
    // readable value instead of dereferencing null.
    std::string picture(Rig& rig, const char* name) {
        engine::SceneObject* t = tile(rig, name);
        return t ? t->getComponent<engine::Image>()->sprite.name : "?";
    }
    // The inventory counts as open only if the chosen tile exists and is itself active. A tile not
    // yet made and a hidden one both mean closed.
    bool inventoryShown(Rig& rig) {
        engine::SceneObject* chosen = tile(rig, "sUI");
        return chosen && chosen->activeSelf();
    }
    /// Holds axis NAME at VALUE until one navigation step has been taken (false if none within four seconds).
    bool navigate(Rig& rig, const char* name, float value) {
        // A reference, so the loop sees the selector move its next allowed time. That change is
        // the sign of a step, and it works even where the row or column would look the same.
        float& next = field<float>(*rig.selector, "nextselect");
        const float before = next;
        input().setAxis(name, value);
        bool stepped = false;
        for (int i = 0; i < 200 && !stepped; ++i) {
            frames(1);
            stepped = next != before;
        }
        // The axis is released and one frame run, so the next call starts from neutral and a held
        // axis cannot take a second step.
        input().setAxis(name, 0.f);
        frames(1);
        return stepped;
    }

    std::vector<WeaponProbe*> probes;
    std::vector<engine::SceneObject*> weapons;
};

using Heard = std::vector<std::string>;

TEST_F(WeaponSelectorTest, TheChosenLauncherIsTakenOutHalfASecondAfterTheLevelBegins) {
    Rig rig = buildSelector(3);
    for (auto* w : weapons) ASSERT_FALSE(w->activeSelf()) << "every weapon is put away at creation";
    weapons[0]->setActive(true);  // messages reach active objects only: show weapon 0 so it can hear

    frames(1);
    const double begun = now();
    EXPECT_EQ(probes[0]->heard, Heard{"doRetract"}) << "weapon 0 is put away first";
    // Negative means not out yet. The loop gives up after 60 frames, and the assertion after it
    // then reports a weapon that never appeared.
    double out = -1.0;
    for (int i = 0; i < 60 && out < 0.0; ++i) {
        // Checked before the frame runs, so weapon 3 must have heard nothing up to the very frame
        // that shows it.
        ASSERT_TRUE(probes[3]->heard.empty());
        frames(1);
        if (weapons[3]->activeSelf()) out = now();
    }
    ASSERT_GT(out, 0.0);
    // The moment is only seen at frame ends, so one frame either way is allowed, plus a little for
    // rounding.
    EXPECT_NEAR(out - begun, 0.5, kDt + 1e-4);
    EXPECT_FALSE(weapons[0]->activeSelf());
    EXPECT_EQ(probes[3]->heard, Heard{"doNormal"});
    for (int i = 0; i < kWeapons; ++i) {
        if (i != 3) {
            EXPECT_FALSE(weapons[static_cast<size_t>(i)]->activeSelf()) << "weapon " << i;
        }
    }
}

// Scene data and scenarios reach PickAmmo by name with its two arguments.
TEST_F(WeaponSelectorTest, PickAmmoByNameGrowsAReserveAndTellsTheWeaponInHand) {
    Rig rig = buildSelector(3);
    // Longer than the half second the first take-out needs, so weapon 3 is in hand and has already
    // heard its doNormal.
    seconds(1.f);
    ASSERT_TRUE(weapons[3]->activeSelf());
    // Equal reserves make the sums easy to follow: 10 + 5 = 15 for weapon 3 in hand and for weapon
    // 4, which is not.
    rig.selector->WeaponsAmmo.assign(kWeapons, 10);
    probes[3]->heard.clear();

    EXPECT_TRUE(rig.selector->call("PickAmmo", int32_t{3}, int32_t{5}));
    EXPECT_EQ(rig.selector->WeaponsAmmo[3], 15);
    // The message carries the new total, 15, not the 5 that were added.
    EXPECT_EQ(probes[3]->heard, Heard{"pickAmmo 15"});
    EXPECT_TRUE(rig.selector->call("PickAmmo", int32_t{4}, int32_t{5}));
    EXPECT_EQ(rig.selector->WeaponsAmmo[4], 15) << "a weapon not in hand is only counted";
    EXPECT_EQ(probes[3]->heard.size(), 1u);
}

TEST_F(WeaponSelectorTest, ALauncherWithNoColumnInTheFirstRowIsTakenOutWithoutAComplaint) {
    // The first row holds weapons 0 to 3, so 20 has no place in it. Looking the launcher up there
    // must neither log anything nor stop the take-out.
    Rig rig = buildSelector(20);
    seconds(1.f);
    EXPECT_TRUE(weapons[20]->activeSelf());
    EXPECT_EQ(probes[20]->heard, Heard{"doNormal"});
    EXPECT_EQ(log.count("weaponselector"), 0) << "the grid's first row has four pictures, and that is fine";
}

TEST_F(WeaponSelectorTest, TheReserveLabelFollowsTheActiveWeaponWhenItsCountsChange) {
    Rig rig = buildSelector(3);
    Level level = buildLevel(rig.player, nullptr, 0);  // no rocket limit
    frames(2);
    ASSERT_TRUE(level.game->unlimitBullet);
    game::weaponselector& s = *rig.selector;
    engine::Text& label = *s.ammotext;
    EXPECT_EQ(s.grenadetext->text, "10");

    struct Case {
        bool unlimited;
        int32_t reserve;
        const char* text;
    };
    // A negative reserve blanks the label even when rockets are unlimited, so it is decided before
    // "Infinite". Zero is an ordinary count and shows as "0".
    const Case cases[] = {
        {true, 7, "Infinite"}, {false, 7, "7"}, {false, -1, ""}, {true, -1, ""}, {false, 0, "0"},
    };
    int32_t loaded = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "unlimited " << c.unlimited << ", reserve " << c.reserve);
        level.game->unlimitBullet = c.unlimited;
        s.WeaponsAmmo[3] = c.reserve;
        // The loaded count changes in each case because the label is rewritten only on a change of
        // count. The first two cases share reserve 7, so without this the second would still read
        // "Infinite".
        s.currentammo = ++loaded;
        frames(1);
        EXPECT_EQ(label.text, c.text);
    }

    // A text the selector would not write itself: if it survives two frames with steady counts,
    // nothing rewrote the label.
    label.text = "stale";
    frames(2);
    EXPECT_EQ(label.text, "stale") << "rewritten only when a count changes";
    // Only the reserve changes here, from 0 to 12, which shows that it triggers a rewrite without
    // the loaded count.
    s.WeaponsAmmo[3] = 12;
    frames(1);
    EXPECT_EQ(label.text, "12");
}

TEST_F(WeaponSelectorTest, ClimbingPutsTheWeaponInHandAwayAndTakesItOutAfter) {
    Rig rig = buildSelector(3, false);  // in the air, so a ladder volume holds the player
    seconds(1.f);
    ASSERT_TRUE(weapons[3]->activeSelf());
    probes[3]->heard.clear();

    rig.controller->climbladder = true;
    frames(1);
    // The weapon is told to retract at once but stays active for now, which leaves time for the
    // retraction before it is hidden.
    EXPECT_EQ(probes[3]->heard, Heard{"doRetract"});
    EXPECT_TRUE(weapons[3]->activeSelf());
    seconds(0.16f);
    EXPECT_FALSE(weapons[3]->activeSelf()) << "away 0.15 s later";
    // The climb goes on for another second, long enough to reveal a retract message sent again
    // while the ladder flag stays set.
    seconds(1.f);
    EXPECT_EQ(probes[3]->heard, Heard{"doRetract"}) << "once per climb";

    rig.controller->climbladder = false;
    frames(1);
    EXPECT_FALSE(weapons[3]->activeSelf());
    // Coming off the ladder has the same short delay: the weapon is still hidden after one frame
    // and back after 0.16 s.
    seconds(0.16f);
    EXPECT_TRUE(weapons[3]->activeSelf());
    EXPECT_EQ(probes[3]->heard, (Heard{"doRetract", "doNormal"}));

    // A brush with a ladder shorter than the routine: the later change decides, and the weapon comes back.
    probes[3]->heard.clear();
    rig.controller->climbladder = true;
    frames(2);
    rig.controller->climbladder = false;
    seconds(0.5f);
    EXPECT_TRUE(weapons[3]->activeSelf());
    ASSERT_FALSE(probes[3]->heard.empty());
    // Only the last message is checked. How many retracts and take-outs a brush produces is left
    // open, as long as it ends with the weapon out.
    EXPECT_EQ(probes[3]->heard.back(), "doNormal");
}

TEST_F(WeaponSelectorTest, TheInventoryOpensAndClosesOnInventoryAndHoldsThePlayerWhileOpen) {
    Rig rig = buildSelector(3);
    seconds(1.f);
    ASSERT_TRUE(weapons[3]->activeSelf());
    ASSERT_FALSE(inventoryShown(rig));
    probes[3]->heard.clear();

    input().tap("Inventory");
    frames(1);
    EXPECT_TRUE(inventoryShown(rig));
    EXPECT_FALSE(rig.controller->respondstoInput);
    EXPECT_EQ(probes[3]->heard, Heard{"doRetract"});
    EXPECT_EQ(picture(rig, "sUI"), "w3") << "the launcher in hand is the chosen tile";
    seconds(0.2f);
    EXPECT_FALSE(weapons[3]->activeSelf());

    // Walking input moves nothing while it is open (switching is barred here so it does not navigate either).
    const engine::Vec3 at = rig.player->transform().position();
    rig.selector->canswitch = false;
    input().setAxis("Vertical", 1.f);
    seconds(0.5f);
    input().setAxis("Vertical", 0.f);
    // Allowed again before the second tap, because Inventory is ignored while switching is barred.
    rig.selector->canswitch = true;
    EXPECT_NEAR(engine::length(rig.player->transform().position() - at), 0.f, 1e-3f);
    // The tile still shows w3, so the held axis did not navigate either.
    EXPECT_EQ(picture(rig, "sUI"), "w3");

    input().tap("Inventory");
    frames(1);
    EXPECT_FALSE(inventoryShown(rig));
    EXPECT_TRUE(rig.controller->respondstoInput);
    // Closing starts another delayed take-out, so the wait covers more than half a second before
    // the weapon is expected.
    seconds(0.6f);
    EXPECT_TRUE(weapons[3]->activeSelf());
    EXPECT_EQ(probes[3]->heard.back(), "doNormal");
}

TEST_F(WeaponSelectorTest, InventoryIsIgnoredWhileClimbingOrWhileSwitchingIsBarred) {
    Rig rig = buildSelector(3, false);
    seconds(1.f);
    struct Case {
        bool climbing, canswitch;
    };
    // Each case sets just one obstacle, climbing alone and then barred switching alone, so neither
    // can hide a missing check for the other.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "climbing " << c.climbing << ", canswitch " << c.canswitch);
        rig.controller->climbladder = c.climbing;
        rig.selector->canswitch = c.canswitch;
        frames(1);
        input().tap("Inventory");
        frames(2);
        EXPECT_FALSE(inventoryShown(rig));
        EXPECT_TRUE(rig.controller->respondstoInput);
    }
    rig.controller->climbladder = false;
    rig.selector->canswitch = true;
    // The same tap now has to work. Otherwise the two cases above could pass simply because the
    // inventory never opens in this rig.
    input().tap("Inventory");
    frames(2);
    EXPECT_TRUE(inventoryShown(rig)) << "and it opens once both allow it";
}

TEST_F(WeaponSelectorTest, HoldingLeftStepsOneRowPerSelectIntervalAndWrapsFromTheLastRow) {
    Rig rig = buildSelector(0);
    frames(10);
    input().tap("Inventory");
    frames(1);
    ASSERT_TRUE(inventoryShown(rig));

    input().setAxis("Horizontal", -1.f);
    // Time and new row of each change. Frames on which the row stays the same are not recorded, so
    // gaps between entries are the step intervals.
    std::vector<std::pair<double, int32_t>> steps;
    int32_t row = 0;
    // Long enough for seven intervals of about two seconds, the seventh being the wrap back to row
    // 0.
    for (int i = 0; i < 900; ++i) {
        frames(1);
        const int32_t now_ = field<int32_t>(*rig.selector, "currentrow");
        if (now_ != row) steps.emplace_back(now(), now_);
        row = now_;
    }
    input().setAxis("Horizontal", 0.f);
    ASSERT_GE(steps.size(), 7u);
    EXPECT_GT(steps[0].first, 2.0) << "nothing before the first interval is over";
    for (size_t k = 0; k < steps.size(); ++k) {
        // Rows count up from 1 and wrap after 6: step 5 gives 6 % 7 = 6, and step 6 gives 7 % 7 =
        // 0.
        EXPECT_EQ(steps[k].second, static_cast<int32_t>((k + 1) % 7)) << "step " << k;
        if (k > 0) {
            EXPECT_GT(steps[k].first - steps[k - 1].first, 2.0 - 1e-6) << "step " << k;
            // A step can only happen on a frame, so it may come slightly late. Two frames of slack
            // are allowed, but almost none for coming early.
            EXPECT_LE(steps[k].first - steps[k - 1].first, 2.0 + 2 * kDt) << "step " << k;
        }
    }
}

TEST_F(WeaponSelectorTest, NavigationWrapsRowsAndColumnsAndTheConfirmedChoiceIsTakenOut) {
    Rig rig = buildSelector(0);
    // A short interval keeps the later steps quick. It does not shorten the first wait, which is
    // why two seconds still pass below.
    rig.selector->selectInterval = 0.1f;
    seconds(2.1f);  // past the first navigation time
    input().tap("Inventory");
    frames(1);
    ASSERT_TRUE(inventoryShown(rig));

    struct Step {
        const char* axis;
        float value;
        int32_t row, weapon;
        const char *chosen, *next1, *next2, *row1, *row2;  // next2 "" when hidden
    };
    // Steps run in order, each from where the last one ended. Vertical moves along a row and
    // Horizontal changes rows, with 1 going back and -1 going forward. After the row of two, the
    // third tile stands on column 0, and row changes keep that: row 1 reads w4, w5, w4. A vertical
    // step lays the columns out afresh, so the last one reads w32, w13, w14.
    const Step steps[] = {
        {"Vertical", 1.f, 0, 3, "w3", "w0", "w1", "w4", "w9"},      // up from the first column wraps to the last
        {"Vertical", -1.f, 0, 0, "w0", "w1", "w2", "w4", "w9"},     // down from the last wraps to the first
        {"Horizontal", 1.f, 6, 30, "w30", "w31", "", "w0", "w4"},   // right from row 0: the last row, of two
        {"Horizontal", -1.f, 0, 0, "w0", "w1", "w0", "w4", "w9"},   // left from the last row: row 0 again
        {"Horizontal", -1.f, 1, 4, "w4", "w5", "w4", "w9", "w13"},  // column tiles keep their columns
        {"Horizontal", -1.f, 2, 9, "w9", "w10", "w9", "w13", "w19"},
        {"Horizontal", -1.f, 3, 13, "w13", "w14", "w13", "w19", "w23"},
        {"Vertical", 1.f, 3, 32, "w32", "w13", "w14", "w19", "w23"},  // row 3 ends with picture 32
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.axis << " " << s.value << " to row " << s.row);
        // Stops the test if no step was taken, since the later expectations all build on this
        // position.
        ASSERT_TRUE(navigate(rig, s.axis, s.value));
        EXPECT_EQ(field<int32_t>(*rig.selector, "currentrow"), s.row);
        EXPECT_EQ(field<int32_t>(*rig.selector, "weaponIndex"), s.weapon);
        EXPECT_EQ(picture(rig, "sUI"), s.chosen);
        EXPECT_EQ(picture(rig, "vUI1"), s.next1);
        // A row of two has nothing left for the third tile, so it must be hidden, and its picture
        // is then not compared.
        EXPECT_EQ(tile(rig, "vUI2")->activeSelf(), *s.next2 != '\0');
        if (*s.next2) {
            EXPECT_EQ(picture(rig, "vUI2"), s.next2);
        }
        EXPECT_EQ(picture(rig, "hUI1"), s.row1);
        EXPECT_EQ(picture(rig, "hUI2"), s.row2);
        EXPECT_TRUE(tile(rig, "vUI1")->activeSelf());
    }

    input().tap("Fire1");
    frames(2);
    EXPECT_FALSE(inventoryShown(rig)) << "Fire1 confirms and closes";
    seconds(0.6f);
    EXPECT_TRUE(weapons[32]->activeSelf());
    // Moving over the grid sends no weapon messages: weapon 32 hears of its choice once, after the
    // inventory has closed.
    EXPECT_EQ(probes[32]->heard, Heard{"doNormal"});
    EXPECT_FALSE(weapons[0]->activeSelf());
}

}  // namespace
}  // namespace playertest
