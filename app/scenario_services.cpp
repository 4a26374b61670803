#include "app/scenario_services.h"

namespace app {

bool ScenarioServices::apply(const std::string& action, const engine::Json&, std::string& why) {
    (void)engine_;
    why = action + " needs the engine services, which this build does not have yet";
    return false;
}

}  // namespace app
