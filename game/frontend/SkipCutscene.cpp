#include "game/frontend/SkipCutscene.h"

#include "engine/scene/engine.h"

namespace game {

void SkipCutscene::describe(engine::TypeBuilder<SkipCutscene>& type) {
    type.method("Skip", &SkipCutscene::Skip);
}

// No scene of the build bears this name; the scene manager logs that and nothing changes.
void SkipCutscene::Skip() {
    engine().loadScene("GamePlay");
}

}  // namespace game
