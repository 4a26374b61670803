// A binding of a user-interface event (a button's click, a slider's change) to a method called by name on the
// behaviours of a target object, through the registry.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

/// Which fixed argument a binding passes.
enum class UiArgument : int32_t { None, Bool, Int, Float, String, Object };

struct UiCall {
    Ref<SceneObject> target;
    std::string component;  // a registered type name; empty: every behaviour of the target with the method
    std::string method;
    UiArgument argument = UiArgument::None;
    bool boolArgument = false;
    int32_t intArgument = 0;
    float floatArgument = 0.f;
    std::string stringArgument;
    Ref<SceneObject> objectArgument;  // may name the binding's own object, as a wave entry does when it leaves

    /// The fixed argument as a dynamic value (none when ARGUMENT is None).
    Value fixedArgument() const;

    static void describe(TypeBuilder<UiCall>& type);
};

/// Calls every binding of CALLS, in order, for OWNER's EVENT; a method taking an argument gets the binding's fixed
/// argument, else EVENTVALUE. A binding that cannot be called is logged naming OWNER. Returns the methods called.
int invokeUiCalls(const std::vector<UiCall>& calls, const Behaviour& owner, std::string_view event,
                  const Value& eventValue = {});

}  // namespace engine
