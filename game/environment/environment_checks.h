// Checked access to the scene data of the environment behaviours: an index outside a list, an empty handle or a
// missing component is logged as an error naming the behaviour and the field, and the caller skips the step.
// Frame steps report each fault once (through Reported), so a broken scene does not flood the log.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/checked.h"

namespace game::environment {

using namespace engine::checked;  // at, live, liveAt, report…, who

/// Logs that OWNER needs WHAT (a component, a service) and has none.
void reportMissing(const engine::Behaviour& owner, std::string_view what);

/// Which faults a behaviour has already logged: each bit is one fault, reported the first time only.
class Reported {
public:
    /// True the first time BIT is asked for (log then), false after.
    bool first(uint32_t bit) {
        const bool fresh = (bits_ & bit) == 0;
        bits_ |= bit;
        return fresh;
    }
    /// Forgets BIT, so the fault is logged again should it come back.
    void clear(uint32_t bit) { bits_ &= ~bit; }

private:
    uint32_t bits_ = 0;
};

}  // namespace game::environment
