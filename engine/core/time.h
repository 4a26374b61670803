// Frame clocks: scaled and unscaled frame time, game time, time since the scene loaded, real time, time scale.
#pragma once
#include <cstdint>

namespace engine {

/// Elapsed-time comparisons allow this many seconds, so a behaviour summing float frame times meets a wait of the
/// same length on the timer queue (sixty float sixtieths fall just short of one second).
inline constexpr double kElapsedTolerance = 1e-4;

/// True once ELAPSED seconds have reached WAIT, within kElapsedTolerance.
constexpr bool reached(double elapsed, double wait) {
    return elapsed + kElapsedTolerance >= wait;
}

class Time {
public:
    /// Scaled time of this frame (0 at time scale 0); during physics steps, the fixed step.
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Unscaled time of this frame.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since the game started.
    double time() const { return time_; }
    /// Scaled seconds since the current scene was loaded.
    double timeSinceLevelLoad() const { return time_ - sceneStart_; }
    /// Unscaled seconds since start (driven by the frame clock, so headless runs repeat).
    double realtimeSinceStartup() const { return realtime_; }
    /// The requested time scale; a change applies from the next frame.
    float timeScale() const { return requestedScale_; }
    /// The time scale the current frame runs at.
    float frameTimeScale() const { return frameScale_; }
    /// Requests a time scale (negative values are taken as 0).
    void setTimeScale(float scale) { requestedScale_ = scale < 0.f ? 0.f : scale; }
    /// Scaled length of one physics step.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    /// Frames begun since start.
    uint64_t frameCount() const { return frameCount_; }

    /// Starts a frame of DT unscaled seconds (engine only).
    void beginFrame(float dt) {
        frameScale_ = requestedScale_;
        unscaledDeltaTime_ = dt;
        deltaTime_ = dt * frameScale_;
        time_ += deltaTime_;
        realtime_ += dt;
        ++frameCount_;
    }
    /// Marks the start of a scene's clock (engine only).
    void markSceneLoaded() { sceneStart_ = time_; }
    /// Switches deltaTime to the fixed step while physics steps run (engine only).
    void setInPhysicsStep(bool on) { inPhysicsStep_ = on; }

private:
    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    float fixedDeltaTime_ = 0.02f;
    float requestedScale_ = 1.f;
    float frameScale_ = 1.f;
    double time_ = 0.0;
    double sceneStart_ = 0.0;
    double realtime_ = 0.0;
    uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
