/*
 * Holds the services of one run as members, all built on one shared engine. The constructor
 * registers the component types, offers the platform to the engine and tells audio where to
 * listen. The destructor withdraws the platform again.
 */
#include "engine/runtime/engine_services.h"

#include "engine/anim/register_anim_types.h"
#include "engine/audio/register_audio_types.h"
#include "engine/input/register_input_types.h"
#include "engine/kit/register_kit_types.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/camera.h"
#include "engine/render/register_render_types.h"
#include "engine/sdk/register_sdk_types.h"
#include "engine/ui/register_ui_types.h"

namespace engine {

void registerEngineTypes(Registry& registry) {
    registerInputTypes(registry);
    registerPhysicsTypes(registry);
    registerUiTypes(registry);
    registerAudioTypes(registry);
    registerAnimTypes(registry);
    registerRenderTypes(registry);
    registerKitTypes(registry);
    registerSdkTypes(registry);
}

EngineServices::EngineServices(Engine& engine)
    : engine_(engine),
      input_(engine),
      physics_(engine),
      render_(engine),
      audio_(engine),
      adsA_(engine),
      adsB_(engine),
      analytics_(engine) {
    registerEngineTypes(engine.registry());
    engine.provide<Platform>(&platform_);
    // The ears are where the eyes are: the view camera's object.
    audio_.setListenerFinder([this]() -> SceneObject* {
        // The view is looked up again at every call, so no camera pointer is kept here; without a
        // view the finder answers null.
        Camera* view = render_.cameras().view();
        return view ? &view->object() : nullptr;
    });
}

EngineServices::~EngineServices() {
    // Takes back only its own platform: if another was provided since, that one stays in place.
    if (engine_.service<Platform>() == &platform_) engine_.provide<Platform>(nullptr);
}

void EngineServices::setAdPolicy(AdPolicy policy) {
    adsA_.setPolicy(policy);
    adsB_.setPolicy(policy);
}

}  // namespace engine
