// A scene with a physics world, built in code and stepped with the engine's fixed physics step.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/nav_agent.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/register_physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/engine.h"

namespace engine::testing {

inline constexpr float kStep = 0.02f;

/// Writes down every physics event its object receives.
struct Recorder : Behaviour {
    std::vector<Contact> contacts;
    std::vector<std::string> entered, exited;  // the other collider's object names

    void onContact(const Contact& c) override { contacts.push_back(c); }
    void onTrigger(const Collider& other) override { entered.push_back(other.object().name()); }
    void onTriggerExit(const Collider& other) override { exited.push_back(other.object().name()); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { registerPhysicsTypes(engine.registry()); }

    SceneObject& object(const std::string& name, Vec3 position, int32_t layer = 0, SceneObject* parent = nullptr) {
        SceneObject& o = engine.activeScene().createObject(name, parent);
        o.transform().setPosition(position);
        o.setLayer(layer);
        return o;
    }
    /// A box collider of SIZE on a new object.
    SceneObject& box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, int32_t layer = 0) {
        SceneObject& o = object(name, position, layer);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    /// A static floor whose top is at y = TOP.
    SceneObject& floor(float top = 0.f, Vec3 size = {40, 1, 40}, Vec3 centre = {}) {
        return box("Floor", {centre.x, top - size.y * 0.5f, centre.z}, size);
    }
    /// A dynamic sphere of RADIUS on a new object.
    Rigidbody& ball(const std::string& name, Vec3 position, float radius = 0.5f, int32_t layer = 0) {
        SceneObject& o = object(name, position, layer);
        o.addComponent<SphereCollider>().radius = radius;
        return o.addComponent<Rigidbody>();
    }
    void seconds(float s) { engine.runFrames(static_cast<int>(s / kStep + 0.5f), kStep); }

    Engine engine;
    PhysicsWorld world{engine};
};

}  // namespace engine::testing
