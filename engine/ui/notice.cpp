#include "engine/ui/notice.h"

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"

namespace engine {

void Notice::describe(TypeBuilder<Notice>& type) {
    type.field("seconds", &Notice::seconds).method("close", &Notice::close);
}

void Notice::close() {
    object().setActive(false);
}

void Notice::onEnable() {
    shownAt_ = time().realtimeSinceStartup();
}

void Notice::onFrame() {
    // Real time: a notice over a paused game (time scale 0) still goes away.
    if (seconds > 0.f && time().realtimeSinceStartup() - shownAt_ >= static_cast<double>(seconds)) close();
}

}  // namespace engine
