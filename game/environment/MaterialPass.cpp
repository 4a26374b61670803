#include "game/environment/MaterialPass.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/scene/engine.h"
#include "game/environment/environment_checks.h"

namespace game {

void MaterialPass::describe(engine::TypeBuilder<MaterialPass>& type) {
    type.field("meshRenderer", &MaterialPass::meshRenderer)
        .field("materials", &MaterialPass::materials)
        .field("materialToChange", &MaterialPass::materialToChange)
        .field("index", &MaterialPass::index);
}

void MaterialPass::onStart() {
    index = engine::random().range(0, static_cast<int32_t>(materials.size()));
    engine::log::info("{}: material index {}", environment::who(*this), index);
    const engine::MaterialAsset* chosen = environment::at(materials, index, *this, "materials");
    engine::MeshRenderer* renderer = environment::live(meshRenderer, *this, "meshRenderer");
    if (chosen && renderer) renderer->setMaterial(*chosen);
}

}  // namespace game
