// A recorded run: how it started (seed, level, launcher, frame time, the progress it began with) and, frame by
// frame, what the player's hands did. Played back, it gives the same run again, so a recording is a regression
// test. The file is JSON lines: a header, one line per frame with input, and the run's result lines.
#pragma once
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/run_options.h"

namespace app::autopilot {

/// One thing the hands did before a frame.
struct TraceOp {
    enum class Kind : uint8_t { Hold, Release, Tap, Look, Axis, Click };
    Kind kind = Kind::Tap;
    std::string name;         // the button or axis; for a click, the button's object path (for people reading)
    float value = 0.f;        // a look delta or an axis value
    std::string scene;        // a click: the scene that holds the button
    std::vector<int32_t> at;  // a click: child indices from the scene's roots down to the button's object
};

/// Everything that decides how a run goes, apart from its input.
struct RunSetup {
    uint32_t seed = 1;
    float dt = 1.f / 60.f;
    int32_t mode = 0;  // 0: the run starts in SCENE or at the first scene of the build list
    int32_t level = -1;
    int32_t gun = -1;
    std::string scene;
    Autoplay autoplay = Autoplay::Level;
    int32_t levels = 1;
    int64_t frameCap = 0;
    std::string ads = "ready";
    std::string platform = "desktop";
    std::string overlay;                   // absolute, or empty
    std::map<std::string, int32_t> store;  // the progress the run began with
};

/// A whole recording read back.
struct Trace {
    RunSetup setup;
    std::map<int64_t, std::vector<TraceOp>> frames;  // by frame index
    std::vector<std::string> results;                // the run's result lines, in order
};

/// Writes a recording as the run goes.
class TraceWriter {
public:
    /// Creates FILE and writes SETUP as its header; false with ERROR when the file cannot be written.
    bool open(const std::string& file, const RunSetup& setup, std::string& error);
    /// Adds the input done before frame INDEX (nothing when OPS is empty).
    void frame(int64_t index, const std::vector<TraceOp>& ops);
    /// Adds one result line of the run.
    void result(const std::string& line);
    /// Flushes and closes; false with ERROR when something could not be written.
    bool close(std::string& error);

private:
    std::ofstream out_;
    std::string file_;
    std::string line_;  // reused for every frame
};

/// Reads FILE into OUT; false with ERROR naming the file and the line when it is not a recording.
bool readTrace(const std::string& file, Trace& out, std::string& error);

/// The name --autoplay takes for KIND ("level", "revive", "flow").
const char* autoplayName(Autoplay kind);

}  // namespace app::autopilot
