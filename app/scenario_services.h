// The scenario steps that drive engine services: input, the advert simulation and the platform id.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/engine.h"
#include "engine/scene/field_json.h"

namespace app {

class ScenarioServices {
public:
    explicit ScenarioServices(engine::Engine& engine) : engine_(engine) {}
    /// Carries out ACTION ("hold", "release", "tap", "axis", "key", "ads", "platform") on NAME (an axis also takes
    /// VALUE, a float); false with WHY.
    bool apply(const std::string& action, const std::string& name, float value, std::string& why);

private:
    engine::Engine& engine_;
};

}  // namespace app
