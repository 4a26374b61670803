// OnOFfObject — switches a thunder sound off 16 s after activation and on again 40 s later, for ever.
#pragma once
#include "engine/audio/audio_source.h"
#include "engine/scene/behaviour.h"

namespace game {

class OnOFfObject : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> thunder;  // the cycle switches its enabled flag

    /// Starts one more thunder cycle.
    void OnSound();
    /// One cycle: 16 s as it is, thunder off, 40 s, thunder on, then the next cycle.
    engine::Routine offSound();

    static void describe(engine::TypeBuilder<OnOFfObject>& type);

private:
    void onEnable() override;
    void switchThunder(bool on);
};

}  // namespace game
