/*
 * Copies the wave settings of a tile's material, and the tile's height, into one of this object's
 * own materials, so the two surfaces share the same waves. The copy runs at start, on every frame
 * while update is set, and whenever updateParam is called by name. All lookups are tested before
 * the first write, so a failed one leaves the target as it was.
 */
#include "game/environment/Water4Line.h"

#include "engine/render/gerstner_waves.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void Water4Line::describe(engine::TypeBuilder<Water4Line>& type) {
    type.field("water4Tile", &Water4Line::water4Tile)
        .field("materialId", &Water4Line::materialId)
        .field("update", &Water4Line::update)
        .method("updateParam", &Water4Line::updateParam);
}

void Water4Line::onStart() {
    updateParam();
}

void Water4Line::onFrame() {
    if (update) updateParam();
}

void Water4Line::updateParam() {
    engine::MeshRenderer* tileRef = water4Tile.get();
    // An unset tile is accepted without a report, unlike the faults below.
    if (!tileRef) return;
    engine::SceneObject& tile = tileRef->object();
    engine::MeshRenderer* tileRenderer = tile.getComponent<engine::MeshRenderer>();
    engine::MeshRenderer* own = getComponent<engine::MeshRenderer>();
    if (!tileRenderer) {
        checked::reportLacking(*this, "MeshRenderer on water4Tile");
        return;
    }
    if (!own) {
        checked::reportLacking(*this, "MeshRenderer");
        return;
    }
    // Valid ids run from 0 to materialCount() - 1, so an object without materials rejects every
    // id.
    if (materialId < 0 || static_cast<size_t>(materialId) >= own->materialCount()) {
        checked::reportOutside(*this, materialId, materialId, own->materialCount());
        return;
    }
    engine::MaterialPtr source = tileRenderer->material();
    engine::MaterialPtr target = own->material(materialId);
    if (!source || !target) return;  // the renderer has logged why

    // Amplitude is a height, so it follows the tile's vertical scale: 0.3 on a tile scaled by 2
    // becomes 0.6. The other wave settings are copied unscaled.
    const float S = tile.transform().lossyScale().y;
    target->setFloat("_SurfaceHeight", tile.transform().position().y);
    target->setVector(engine::waves::kSteepness, source->getVector(engine::waves::kSteepness));
    target->setVector(engine::waves::kAmplitude, source->getVector(engine::waves::kAmplitude) * S);
    target->setVector(engine::waves::kFrequency, source->getVector(engine::waves::kFrequency));
    target->setVector(engine::waves::kSpeed, source->getVector(engine::waves::kSpeed));
    target->setVector(engine::waves::kDirectionAB, source->getVector(engine::waves::kDirectionAB));
    target->setVector(engine::waves::kDirectionCD, source->getVector(engine::waves::kDirectionCD));
}

}  // namespace game
