// Breaks a hit object into flying pieces: explode() hides every renderer of the target and below it, takes
// its colliders out of the physics world and throws small physical boxes from inside its bounds, pushed out
// from its centre by an explosion force. After `lifetime` seconds of scaled time each piece shrinks away over
// `fadeTime` seconds and is removed. The shared one (`instance`) is the first to become active while there is
// none; another that becomes active meanwhile logs it and stays unregistered.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/behaviour.h"

namespace engine {

class MeshShatter : public Behaviour {
public:
    // Scene data
    int32_t debrisCount = 8;      // pieces per explosion, 0..256
    float debrisSize = 0.4f;      // edge length of a piece
    float debrisSpread = 1.f;     // half extent of the region the pieces start in when the target shows no mesh
    float force = 8.f;            // impulse on a piece at the centre, newton-seconds (pieces weigh 1 kg)
    float radius = 10.f;          // reach of the blast; the push falls off to nothing there (0: no falloff)
    float upwardsModifier = 1.f;  // the blast centre is lowered this much, so pieces fly upwards more
    float lifetime = 3.f;         // scaled seconds a piece stays whole
    float fadeTime = 2.f;         // scaled seconds it then takes to shrink away
    int32_t debrisLayer = 16;     // the pieces' layer (rockets look past it)

    /// The shared instance while it stays active; empty when there is none.
    static inline Ref<MeshShatter> instance;

    /// Hides TARGET, disables its colliders and throws debrisCount pieces; nothing when it is already hidden.
    void explode(SceneObject& target);
    /// The same by handle (the method "explode"); an empty handle is logged.
    void explode(Ref<SceneObject> target);
    /// Pieces thrown and not yet removed.
    size_t debrisAlive() const;

    /// The fields and methods scene files and calls by name see.
    static void describe(TypeBuilder<MeshShatter>& type);

private:
    struct Piece {
        Ref<SceneObject> root;   // the body; removed by a timer when its time is up
        Ref<SceneObject> shape;  // the drawn box under it, which shrinks (the collider keeps its size)
        double fadeStart = 0.0;  // scaled game time
        float fadeTime = 0.f;
        float size = 0.f;
    };

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    bool checkFields() const;
    void throwPiece(Scene& scene, const SceneObject& target, Vec3 centre, Vec3 half, MaterialPtr material);

    std::vector<Piece> pieces_;
};

}  // namespace engine
