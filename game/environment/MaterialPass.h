// MaterialPass — gives its renderer one of a list of materials, chosen at random once at start.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/asset.h"
#include "engine/scene/behaviour.h"

namespace game {

class MaterialPass : public engine::Behaviour {
public:
    // Scene data
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::vector<engine::MaterialAsset> materials;
    int32_t materialToChange = 0;  // not read

    static void describe(engine::TypeBuilder<MaterialPass>& type);

private:
    void onStart() override;

    int32_t index = 0;  // the chosen material
};

}  // namespace game
