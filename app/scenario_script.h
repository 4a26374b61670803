// A scenario step read and checked before anything runs: every value of the right type and in range, so that a
// mistake is one line naming the step instead of a crash or a wrapped number halfway through the run. The
// readers here are the shapes steps share; the scenario runner's table says which step uses which.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/field_path.h"
#include "engine/scene/engine.h"

namespace app {

/// The most frames one step may run (about four and a half hours at 60 frames a second).
constexpr int32_t kMaxStepFrames = 1'000'000;

/// What an expectation step wants of the value it finds.
struct Expectation {
    enum Kind { Equals, Near, Above, Below, Absent } kind = Equals;
    engine::Json want;
    double within = 1e-4;
    /// "600", "near 0.25", "above 3", "no key".
    std::string describe() const;
    /// True when FOUND is what is wanted (numbers compare with float tolerance).
    bool met(const engine::Json& found) const;
};

struct ScenarioStep {
    int index = 0;     // 1-based, for messages
    std::string kind;  // the action's name
    std::string text;  // its text argument: a scene, a key, a control, a path, a target
    std::optional<TargetText> target;
    engine::Json value;  // the store's or globals' object, a scene document, a value to set or an axis value
    std::vector<engine::Json> args;
    int32_t frames = 0;
    Expectation expect;
};

/// A scenario file, checked: `{"name": …, "seed": …, "dt": …, "steps": [ … ]}`.
struct Scenario {
    std::string name;
    uint32_t seed = 1;
    float dt = 1.f / 60.f;
    std::vector<ScenarioStep> steps;
};

/// What the readers know of the whole scenario.
struct ScriptContext {
    float dt = 1.f / 60.f;
};

/// Reads the value of key KIND in STEP (and the step's other keys) into OUT; false with WHY.
using StepReader = bool (*)(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);

/// `true` (wipe, restart).
bool readFlag(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// A non-empty text.
bool readText(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// An object of keys and 32-bit integers.
bool readStoreValues(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// An object of global names and values.
bool readObject(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// A whole number of frames from 0 to kMaxStepFrames.
bool readFrames(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// Seconds, turned into frames of the scenario's frame time.
bool readSeconds(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// A relative path of a scene file.
bool readScenePath(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// A scene document.
bool readSceneDocument(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// A method target and "args", a list of at most one argument.
bool readCall(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// A field target and the "value" to write.
bool readSet(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// A control name and its numeric "value".
bool readAxis(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// A target and what its value should be.
bool readExpectTarget(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// A text (a key, a global, a path) and what its value should be ("absent": true for a store key).
bool readExpectText(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);
/// A number the value should equal (expect-timescale).
bool readExpectNumber(const engine::Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why);

}  // namespace app
