/*
 * Carries out the bindings of an interface event: each names a target object, a method and
 * optionally a component type and a fixed argument. invokeUiCalls() walks the list in order and
 * invokeOne() finds the matching behaviours by their registered type. A binding that can't be
 * carried out is logged with its owner, event and index, and the remaining ones still run.
 */
#include "engine/ui/ui_call.h"

#include "engine/core/log.h"

namespace engine {

void UiCall::describe(TypeBuilder<UiCall>& type) {
    type.field("target", &UiCall::target)
        .field("component", &UiCall::component)
        .field("method", &UiCall::method)
        .field("argument", &UiCall::argument)
        .field("boolArgument", &UiCall::boolArgument)
        .field("intArgument", &UiCall::intArgument)
        .field("floatArgument", &UiCall::floatArgument)
        .field("stringArgument", &UiCall::stringArgument)
        .field("objectArgument", &UiCall::objectArgument);
}

// Only the field chosen by argument counts; values left in the others are ignored.
Value UiCall::fixedArgument() const {
    switch (argument) {
        case UiArgument::None:
            return {};
        case UiArgument::Bool:
            return boolArgument;
        case UiArgument::Int:
            return intArgument;
        case UiArgument::Float:
            return floatArgument;
        case UiArgument::String:
            return stringArgument;
        case UiArgument::Object:
            return Ref<Object>(objectArgument.get());
    }
    return {};
}

namespace {

// Calls one binding; the number of methods it reached.
int invokeOne(const UiCall& call, const Behaviour& owner, std::string_view event, size_t index,
              const Value& eventValue) {
    SceneObject* target = call.target.get();
    if (!target) {
        // Slot 0 tells a target that was never set from one that has since disappeared.
        log::error("{}: {}[{}] calls {} on {}", owner.debugName(), event, index, call.method,
                   call.target.slotId() == 0 ? "no target" : "a target that is gone");
        return 0;
    }
    if (call.method.empty()) {
        log::error("{}: {}[{}] names no method", owner.debugName(), event, index);
        return 0;
    }
    // Checked against the registry first, so a misspelled type is reported as such and not as a
    // target lacking the method.
    if (!call.component.empty() && !Registry::global().find(call.component)) {
        log::error("{}: {}[{}] names component type {}, which does not exist", owner.debugName(), event, index,
                   call.component);
        return 0;
    }
    const Value fixed = call.fixedArgument();
    const bool hasFixed = call.argument != UiArgument::None;
    int called = 0;
    // Only the behaviours there when the event began: one added by a called method waits for the next event.
    const size_t count = target->behaviours().size();
    // The live size is tested as well, because a called method may shorten the list.
    for (size_t i = 0; i < count && i < target->behaviours().size(); ++i) {
        Behaviour& b = *target->behaviours()[i];
        const TypeInfo* type = b.type();
        if (b.isRemoving() || !type) continue;
        // Without a component name every behaviour having the method is called: two Text
        // components on the target both get setText, and the result is 2.
        if (!call.component.empty() && !type->isA(call.component)) continue;
        const MethodInfo* m = type->method(call.method);
        if (!m) continue;
        // Counts methods found, so a call that fails is logged once below and not again as a
        // missing method.
        ++called;
        // A fixed argument wins over the event's value. With None, a slider at 0.5 passes 0.5 to a
        // method that takes an argument and an empty Value to one that takes none.
        const bool passEventValue = !hasFixed && !m->argType.empty();
        if (!b.call(call.method, passEventValue ? eventValue : fixed))
            log::error("{}: {}[{}] could not call {}.{} on {}", owner.debugName(), event, index, type->name,
                       call.method, target->name());
    }
    if (called == 0)
        log::error("{}: {}[{}]: {} has no {}method {}", owner.debugName(), event, index, target->name(),
                   call.component.empty() ? std::string() : call.component + " ", call.method);
    return called;
}

}  // namespace

// Returns how many methods were reached over all bindings, failed calls included.
int invokeUiCalls(const std::vector<UiCall>& calls, const Behaviour& owner, std::string_view event,
                  const Value& eventValue) {
    if (calls.empty()) return 0;
    // A called method may edit the list it was called from (or remove the owner): walk a copy.
    const std::vector<UiCall> snapshot = calls;
    int called = 0;
    for (size_t i = 0; i < snapshot.size(); ++i) called += invokeOne(snapshot[i], owner, event, i, eventValue);
    return called;
}

}  // namespace engine
