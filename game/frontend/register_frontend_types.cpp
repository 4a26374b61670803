/*
 * Fills the registry with the front end's records and behaviours, pairing each class with a string
 * name. Those strings are the keys by which the registry's find looks a type up, so they must stay
 * stable even where the spelling is odd.
 */
#include "game/frontend/AnimatedDailog.h"
#include "game/frontend/InventorySystem.h"
#include "game/frontend/LevelBar.h"
#include "game/frontend/Level_Selection.h"
#include "game/frontend/LinkScript.h"
#include "game/frontend/MainMenus.h"
#include "game/frontend/OnOFfObject.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/frontend/SettingsMenu.h"
#include "game/frontend/SkipCutscene.h"
#include "game/frontend/Sound.h"
#include "game/frontend/soundplay.h"
#include "game/frontend/store_links.h"
#include "game/register_game_types.h"

namespace game {

void registerFrontendTypes(engine::Registry& registry) {
    // Records first: the behaviours below hold them as fields.
    registry.record<frontend::StoreLinks>("StoreLinks");
    // A nested record's name carries its owner's name and a dot; the owners themselves are added
    // further down.
    registry.record<Level_Selection::LevelStats>("Level_Selection.LevelStats");
    registry.record<Level_Selection::levelModes>("Level_Selection.levelModes");
    registry.record<InventorySystem::weaponSpecs>("InventorySystem.weaponSpecs");

    // A new behaviour needs its include and a line in this block, and a record it holds as a field
    // needs one above.
    registry.add<PrivacyPolicy>("PrivacyPolicy");
    registry.add<MainMenus>("MainMenus");
    registry.add<LinkScript>("LinkScript");
    registry.add<Sound>("Sound");
    registry.add<soundplay>("soundplay");
    registry.add<OnOFfObject>("OnOFfObject");
    registry.add<Level_Selection>("Level_Selection");
    registry.add<LevelBar>("LevelBar");
    registry.add<InventorySystem>("InventorySystem");
    registry.add<AnimatedDailog>("AnimatedDailog");
    registry.add<SkipCutscene>("SkipCutscene");
    registry.add<SettingsMenu>("SettingsMenu");
}

}  // namespace game
