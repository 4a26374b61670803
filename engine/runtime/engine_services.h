// Every engine service one run needs, made for an engine and handed to it: input, physics, audio, the
// rendering libraries, the advert and analytics simulations and the platform. Destroyed before the engine.
#pragma once
#include <memory>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/render/render_model.h"
#include "engine/scene/engine.h"
#include "engine/sdk/ad_network_a.h"
#include "engine/sdk/ad_network_b.h"
#include "engine/sdk/analytics_sdk.h"

namespace engine {

/// Registers every engine component, record and enum type (idempotent).
void registerEngineTypes(Registry& registry);

class EngineServices {
public:
    /// Makes and provides every service for ENGINE.
    explicit EngineServices(Engine& engine);
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    Input& input() { return input_; }
    RenderModel& render() { return render_; }
    PhysicsWorld& physics() { return physics_; }
    Audio& audio() { return audio_; }
    Platform& platform() { return platform_; }
    AdNetworkA& adsA() { return adsA_; }
    AdNetworkB& adsB() { return adsB_; }
    AnalyticsSdk& analytics() { return analytics_; }

    /// Sets how both simulated advert networks behave.
    void setAdPolicy(AdPolicy policy);

private:
    Engine& engine_;
    Platform platform_;
    Input input_;
    PhysicsWorld physics_;
    RenderModel render_;
    Audio audio_;
    AdNetworkA adsA_;
    AdNetworkB adsB_;
    AnalyticsSdk analytics_;
};

}  // namespace engine
