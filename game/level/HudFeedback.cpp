#include "game/level/HudFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "game/checked.h"
#include "game/level/GamePlay.h"

namespace game {

void HudFeedback::describe(engine::TypeBuilder<HudFeedback>& type) {
    type.field("timer", &HudFeedback::timer)
        .field("kills", &HudFeedback::kills)
        .field("audio", &HudFeedback::audio)
        .field("tickSound", &HudFeedback::tickSound)
        .field("warnColour", &HudFeedback::warnColour)
        .field("killColour", &HudFeedback::killColour)
        .field("warnSeconds", &HudFeedback::warnSeconds)
        .field("pulseGrowth", &HudFeedback::pulseGrowth)
        .field("pulseTime", &HudFeedback::pulseTime);
}

void HudFeedback::onStart() {
    if (engine::Text* label = checked::live(timer, *this)) {
        timerSize_ = label->fontSize;
        timerColour_ = label->color;
    }
    if (engine::Text* label = checked::live(kills, *this)) {
        killsSize_ = label->fontSize;
        killsColour_ = label->color;
    }
    if (const GamePlay* game = GamePlay::find(engine())) lastKills_ = game->jetShot;
}

// Pulses run on unscaled time: a kill lands in slow motion and must still answer at once.
void HudFeedback::onFrame() {
    const float dt = time().unscaledDeltaTime();
    timerStep(dt);
    killsStep(dt);
}

// 1 at the start of a pulse, easing to 0 over pulseTime.
float HudFeedback::envelope(float since) const {
    if (pulseTime <= 0.f || since >= pulseTime) return 0.f;
    const float left = 1.f - since / pulseTime;
    return left * left;
}

void HudFeedback::timerStep(float dt) {
    engine::Text* label = checked::live(timer, *this);
    if (!label) return;
    const GamePlay* game = GamePlay::findFor(*this, "the timer's warning");
    // Red from the last seconds on, and still red once the time is out; a revive's fresh time ends it.
    const bool limited = game && game->timeLimited();
    const int32_t shown = limited ? shownSeconds(game->timeLeft()) : -1;
    const bool warning = limited && shown <= warnSeconds;

    // Each second shown while the countdown runs ticks once.
    timerSince_ += dt;
    if (warning && game->countingDown() && shown != lastShown_ && shown > 0) {
        timerSince_ = 0.f;
        if (engine::AudioSource* source = checked::live(audio, *this)) source->playOneShot(tickSound);
    }
    lastShown_ = shown;

    label->color = warning ? warnColour : timerColour_;
    const float grow = warning ? envelope(timerSince_) : 0.f;
    label->fontSize = engine::roundToInt(static_cast<float>(timerSize_) * (1.f + pulseGrowth * grow));
}

void HudFeedback::killsStep(float dt) {
    engine::Text* label = checked::live(kills, *this);
    if (!label) return;
    killsSince_ += dt;
    if (const GamePlay* game = GamePlay::find(engine())) {
        if (game->jetShot > lastKills_) killsSince_ = 0.f;
        lastKills_ = game->jetShot;
    }
    const float grow = envelope(killsSince_);
    label->color = engine::lerp(killsColour_, killColour, grow);
    label->fontSize = engine::roundToInt(static_cast<float>(killsSize_) * (1.f + pulseGrowth * grow));
}

}  // namespace game
