// Moves its object along a SplinePath at a speed in units per second of scaled time, optionally facing along
// the path. At the end it wraps to the start (loop) or stops there, marks itself ended and sends its end
// message to its own object. pause() holds it where it is until resume().
#pragma once
#include <string>

#include "engine/kit/spline_path.h"

namespace engine {

class SplineFollower : public Behaviour {
public:
    // Scene data
    Ref<SplinePath> path;
    float speed = 5.f;  // negative runs backwards
    bool loop = true;
    bool orientToPath = true;
    float distance = 0.f;    // where it is along the path
    std::string endMessage;  // sent to its own object on reaching the end; empty: none

    /// Holds the follower where it is until resume().
    void pause() { paused_ = true; }
    /// Lets a paused follower move on.
    void resume() { paused_ = false; }
    /// True while paused.
    bool paused() const { return paused_; }
    /// True once it stopped at the end of a path it does not loop.
    bool ended() const { return ended_; }
    /// Goes back to the start of the path (the end when running backwards) and moves on afresh.
    void restart();
    /// Distance covered since it began or restarted (laps included).
    float travelled() const { return travelled_; }

    /// The fields and methods scene files and calls by name see.

    static void describe(TypeBuilder<SplineFollower>& type);

private:
    void onStart() override;
    void onFrame() override;
    void place(SplinePath& p);

    bool paused_ = false;
    bool ended_ = false;
    float travelled_ = 0.f;
    bool reportedNoPath_ = false;
};

}  // namespace engine
