#include "engine/scene/checked.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace engine {

std::string who(const Behaviour& b) {
    std::string name = b.type() ? b.type()->name : std::string("behaviour");
    if (b.objectRef()) name += " on " + b.object().path();
    return name;
}

void reportOutside(const Behaviour& owner, std::string_view field, int64_t index, size_t size) {
    log::error("{}: {}[{}] is outside the list ({} entries); step skipped", who(owner), field, index, size);
}

void reportEmpty(const Behaviour& owner, std::string_view field) {
    log::error("{}: {} is not set; step skipped", who(owner), field);
}

void reportEmpty(const Behaviour& owner, std::string_view field, int64_t index) {
    log::error("{}: {}[{}] is not set; step skipped", who(owner), field, index);
}

}  // namespace engine
