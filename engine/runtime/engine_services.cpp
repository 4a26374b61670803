#include "engine/runtime/engine_services.h"

#include "engine/input/register_input_types.h"
#include "engine/sdk/register_sdk_types.h"
#include "engine/ui/register_ui_types.h"

namespace engine {

void registerEngineTypes(Registry& registry) {
    registerInputTypes(registry);
    registerUiTypes(registry);
    registerSdkTypes(registry);
}

EngineServices::EngineServices(Engine& engine)
    : engine_(engine), input_(engine), adsA_(engine), adsB_(engine), analytics_(engine) {
    registerEngineTypes(engine.registry());
    engine.provide<Platform>(&platform_);
}

EngineServices::~EngineServices() {
    if (engine_.service<Platform>() == &platform_) engine_.provide<Platform>(nullptr);
}

void EngineServices::setAdPolicy(AdPolicy policy) {
    adsA_.setPolicy(policy);
    adsB_.setPolicy(policy);
}

}  // namespace engine
