/*
 * Logs one error naming the behaviour and what it lacks, and does nothing else, so the caller has
 * to skip the step itself.
 */
#include "game/environment/environment_checks.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace game::environment {

void reportMissing(const engine::Behaviour& owner, std::string_view what) {
    engine::log::error("{}: has no {}; step skipped", who(owner), what);
}

}  // namespace game::environment
