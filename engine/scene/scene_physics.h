// A scene's own physics settings, read from its file and handed to the physics world when the scene becomes
// active: the gravity and which layers collide. A scene that sets none gets the defaults.
#pragma once
#include <array>
#include <cstdint>

#include "engine/math/vec.h"

namespace engine {

struct ScenePhysics {
    Vec3 gravity{0.f, -9.81f, 0.f};
    std::array<uint32_t, 32> layerMasks;  // bit B of entry A: layers A and B collide

    ScenePhysics() { layerMasks.fill(0xFFFFFFFFu); }

    /// Lets layers A and B (both 0..31) collide or not, both ways.
    void setLayerCollision(int32_t a, int32_t b, bool collide) {
        const uint32_t bitA = 1u << a, bitB = 1u << b;
        auto& ma = layerMasks[static_cast<size_t>(a)];
        auto& mb = layerMasks[static_cast<size_t>(b)];
        ma = collide ? ma | bitB : ma & ~bitB;
        mb = collide ? mb | bitA : mb & ~bitA;
    }
    /// True when layers A and B (both 0..31) collide.
    bool layersCollide(int32_t a, int32_t b) const { return (layerMasks[static_cast<size_t>(a)] >> b) & 1u; }
};

}  // namespace engine
