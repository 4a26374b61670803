// A notice the player can close ("purchased", "not enough cash", a locked chapter): it hides its own object when
// the player taps anywhere (the pointer side calls close) or by itself after a few seconds of real time.
#pragma once
#include "engine/scene/behaviour.h"

namespace engine {

class Notice : public Behaviour {
public:
    // Scene data
    float seconds = 3.f;  // real seconds it stays up; 0 or less: until tapped

    /// Hides the notice's object now.
    void close();
    /// True while the notice is up.
    bool shown() const { return isActiveAndEnabled(); }

    static void describe(TypeBuilder<Notice>& type);

private:
    void onEnable() override;
    void onFrame() override;

    double shownAt_ = 0.0;
};

}  // namespace engine
