/*
 * Registers the enums, records and behaviours of clip and state animation with the registry under
 * fixed names, from plain values up to the types built from them.
 */
#include "engine/anim/register_anim_types.h"

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"

namespace engine {

// Enum values are listed by hand, so a new one is registered only if it gets a line here.
void registerAnimTypes(Registry& registry) {
    registry.enumeration<AnimationWrapMode>("AnimationWrapMode")
        .value("Once", AnimationWrapMode::Once)
        .value("Loop", AnimationWrapMode::Loop)
        .value("ClampForever", AnimationWrapMode::ClampForever);
    registry.enumeration<AnimationEventArgument>("AnimationEventArgument")
        .value("None", AnimationEventArgument::None)
        .value("Float", AnimationEventArgument::Float)
        .value("Int", AnimationEventArgument::Int)
        .value("String", AnimationEventArgument::String);
    registry.enumeration<AnimatorParameterType>("AnimatorParameterType")
        .value("Bool", AnimatorParameterType::Bool)
        .value("Float", AnimatorParameterType::Float)
        .value("Int", AnimatorParameterType::Int)
        .value("Trigger", AnimatorParameterType::Trigger);
    // Records before the behaviours whose fields hold them.
    registry.record<AnimationEventInfo>("AnimationEventInfo");
    registry.record<AnimationClipInfo>("AnimationClipInfo");
    registry.record<AnimatorParameter>("AnimatorParameter");
    // Holds a list of AnimationEventInfo, registered above.
    registry.record<AnimatorState>("AnimatorState");
    registry.add<ClipPlayer>("ClipPlayer");
    // Its two lists hold AnimatorParameter and AnimatorState records.
    registry.add<Animator>("Animator");
}

}  // namespace engine
