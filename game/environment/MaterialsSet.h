// MaterialsSet — gives its renderer one of a list of materials, chosen at random each time it becomes active,
// so a re-activated object may change its look.
#pragma once
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/asset.h"
#include "engine/scene/behaviour.h"

namespace game {

class MaterialsSet : public engine::Behaviour {
public:
    // Scene data
    std::vector<engine::MaterialAsset> materials;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    static void describe(engine::TypeBuilder<MaterialsSet>& type);

private:
    void onEnable() override;
};

}  // namespace game
