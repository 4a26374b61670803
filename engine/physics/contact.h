// What a behaviour learns when its object starts touching another: handed to Behaviour::onContact.
#pragma once
#include <cstdint>
#include <string>

#include "engine/math/vec.h"
#include "engine/scene/ref.h"

namespace engine {

class SceneObject;
class Collider;
class Rigidbody;

struct Contact {
    Ref<SceneObject> other;         // the other collider's object
    Ref<Collider> otherCollider;    // the other collider
    Ref<Collider> thisCollider;     // the receiving side's collider
    Ref<Rigidbody> otherRigidbody;  // the body the other collider moves with; empty when it is static
    std::string otherTag;           // the other object's tag when the contact began
    int32_t otherLayer = 0;         // the other object's layer when the contact began
    Vec3 point;                     // a world point where they touch
    Vec3 normal;                    // unit, pointing from the other towards this side
    Vec3 relativeVelocity;          // this side's velocity minus the other's, just before they met
};

}  // namespace engine
