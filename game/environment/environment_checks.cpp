#include "game/environment/environment_checks.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace game::environment {

std::string who(const engine::Behaviour& b) {
    std::string name = b.type() ? b.type()->name : std::string("behaviour");
    if (b.objectRef()) name += " on " + b.object().path();
    return name;
}

void reportOutside(const engine::Behaviour& owner, std::string_view field, int64_t index, size_t size) {
    engine::log::error("{}: {}[{}] is outside the list ({} entries); step skipped", who(owner), field, index, size);
}

void reportEmpty(const engine::Behaviour& owner, std::string_view field) {
    engine::log::error("{}: {} is not set; step skipped", who(owner), field);
}

void reportEmpty(const engine::Behaviour& owner, std::string_view field, int64_t index) {
    engine::log::error("{}: {}[{}] is not set; step skipped", who(owner), field, index);
}

void reportMissing(const engine::Behaviour& owner, std::string_view what) {
    engine::log::error("{}: has no {}; step skipped", who(owner), what);
}

}  // namespace game::environment
