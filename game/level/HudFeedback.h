// HudFeedback — the level HUD answering play: in the last seconds the timer turns red and pulses with a tick
// each second, and the kill counter pulses on every kill.
#pragma once
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/math/color.h"
#include "engine/scene/asset.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/text.h"

namespace game {

class HudFeedback : public engine::Behaviour {
public:
    // Scene data
    engine::Ref<engine::Text> timer, kills;
    engine::Ref<engine::AudioSource> audio;  // the HUD's own: bomb hits stop the level controller's source
    engine::ClipAsset tickSound;
    engine::Color warnColour{0.9f, 0.22f, 0.21f, 1.f};  // the timer's colour in the last seconds
    engine::Color killColour{1.f, 0.84f, 0.49f, 1.f};   // the counter's flash on a kill
    int32_t warnSeconds = 10;                           // shown seconds from which the timer warns
    float pulseGrowth = 0.3f;                           // a pulse's peak size over the label's own
    float pulseTime = 0.35f;                            // seconds a pulse takes to settle

    static void describe(engine::TypeBuilder<HudFeedback>& type);

private:
    void onStart() override;
    void onFrame() override;

    void timerStep(float dt);
    void killsStep(float dt);
    float envelope(float since) const;

    int32_t timerSize_ = 0, killsSize_ = 0;  // the labels' own font sizes
    engine::Color timerColour_, killsColour_;
    int32_t lastShown_ = -1;  // the timer's last shown whole seconds; -1 before the countdown runs
    int32_t lastKills_ = 0;
    float timerSince_ = 1e9f, killsSince_ = 1e9f;  // seconds since each label's last pulse
};

}  // namespace game
