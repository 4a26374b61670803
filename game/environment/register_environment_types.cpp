/*
 * Hands the registry one enumeration and the environment behaviours, each under a string equal to
 * its class name. A new behaviour of this group needs its include above and its own line below.
 */
#include "game/environment/EnableDisableHelper.h"
#include "game/environment/FadeSkybox.h"
#include "game/environment/Lightflicker.h"
#include "game/environment/MaterialPass.h"
#include "game/environment/MaterialsSet.h"
#include "game/environment/Rain.h"
#include "game/environment/RainySetting.h"
#include "game/environment/Variations.h"
#include "game/environment/Water4Line.h"
#include "game/environment/WaterHeight.h"
#include "game/environment/WaterLineHeightCtrl.h"
#include "game/environment/WaterSplashes.h"
#include "game/environment/WeatherDemo.h"
#include "game/register_game_types.h"

namespace game {

void registerEnvironmentTypes(engine::Registry& registry) {
    // Each string is tied to its enumerator and not to a position, so reordering the enum does not
    // shift the names.
    registry.enumeration<LineMeshType>("LineMeshType")
        .value("LineStrip", LineMeshType::LineStrip)
        .value("Ring", LineMeshType::Ring)
        .value("Lines", LineMeshType::Lines);
    // The template argument picks the type and the string its registered name. Nothing here checks
    // that the two agree, so renaming a class leaves its string as it was.
    registry.add<WaterHeight>("WaterHeight");
    registry.add<Water4Line>("Water4Line");
    registry.add<WaterLineHeightCtrl>("WaterLineHeightCtrl");
    registry.add<WaterSplashes>("WaterSplashes");
    registry.add<Rain>("Rain");
    registry.add<RainySetting>("RainySetting");
    registry.add<WeatherDemo>("WeatherDemo");
    registry.add<Variations>("Variations");
    registry.add<FadeSkybox>("FadeSkybox");
    registry.add<Lightflicker>("Lightflicker");
    registry.add<MaterialPass>("MaterialPass");
    registry.add<MaterialsSet>("MaterialsSet");
    registry.add<EnableDisableHelper>("EnableDisableHelper");
}

}  // namespace game
