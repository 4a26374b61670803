/*
 * Turns the JSON of one scenario step into a ScenarioStep and later judges found values against
 * the expectation stored in it. The readers share one signature and look up step[out.kind], so the
 * caller must set out.kind to a key that the step holds before calling one. A reader returns true
 * with its part of the step filled in, or false with a phrase in why that says what was expected;
 * the step may then be half filled. The helpers in the unnamed namespace do the shared checks. At
 * run time, met() compares and describe() words the expectation.
 */
#include "app/scenario_script.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "app/run_options.h"
#include "engine/core/json_text.h"

namespace app {
namespace {

using engine::Json;

// Counted in bytes and inclusive: a text of exactly 4096 bytes still passes.
constexpr std::size_t kMaxText = 4096;

// A step's value in messages: short, so that a huge or deeply nested value never floods the output.
std::string shown(const Json& v) {
    // Lists and objects are only named, never dumped; a string keeps its JSON quotes, which count
    // towards the 40 bytes.
    std::string text = v.is_structured() ? (v.is_array() ? "a list" : "an object") : v.dump();
    return text.size() <= 40 ? text : text.substr(0, 40) + "...";
}

// True for numbers that fit a float, so narrowing one later cannot overflow: 1e39 is refused. NaN
// fails both comparisons and is refused too.
bool finiteFloat(const Json& v) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    return d >= -FLT_MAX && d <= FLT_MAX;
}

// Stored floats print with float noise (0.1f is 0.10000000149); equality allows for it.
bool jsonEquals(const Json& want, const Json& found) {
    // The tolerance is relative above 1 and absolute below it: wanting 600 allows 0.0006 either
    // way, wanting 0.1 allows 0.000001.
    if (want.is_number() && found.is_number()) {
        double w = want.get<double>(), f = found.get<double>();
        return std::fabs(w - f) <= 1e-6 * std::max(1.0, std::fabs(w));
    }
    if (want.is_array() && found.is_array()) {
        if (want.size() != found.size()) return false;
        for (size_t i = 0; i < want.size(); ++i)
            if (!jsonEquals(want[i], found[i])) return false;
        return true;
    }
    if (want.is_object() && found.is_object()) {
        // Only the wanted keys are compared, so extra keys in the found object do not matter;
        // lists, in contrast, must match in length.
        for (auto& [k, v] : want.items())
            if (!found.contains(k) || !jsonEquals(v, found[k])) return false;
        return true;
    }
    return want == found;
}

// Compares numbers, or lists of equal length element by element, with the bound itself included.
// Any other pairing, such as a number against a list, is not near.
bool numbersNear(const Json& a, const Json& b, double within) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= within;
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!numbersNear(a[i], b[i], within)) return false;
        return true;
    }
    return false;
}

// An empty list is refused, since it would compare as near to another empty list without checking
// a number.
bool numberOrNumbers(const Json& v) {
    if (v.is_array()) {
        for (const Json& e : v)
            if (!finiteFloat(e)) return false;
        return !v.empty();
    }
    return finiteFloat(v);
}

// Leaves out untouched on failure. Success means the text is not empty, which readScenePath relies
// on when it looks at the first character.
bool text(const Json& v, std::string& out) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty() || v.get_ref<const std::string&>().size() > kMaxText)
        return false;
    out = v.get<std::string>();
    return true;
}

// Keeps the raw text in out.text as well as the parsed target; when parsing fails, the parser's
// own message becomes why.
bool target(const Json& v, ScenarioStep& out, std::string& why) {
    if (!text(v, out.text)) return why = "a target text (Type.member, Path#Type.member or @Path.member)", false;
    std::string error;
    out.target = parseTarget(out.text, error);
    return out.target || (why = error, false);
}

// At most one of equals, near (with within), above and below, or absent where ABSENT is allowed.
bool expectation(const Json& s, Expectation& out, bool absent, std::string& why) {
    int given = 0;
    // Each key present adds one, so a step with both near and above counts 2 and is refused, as is
    // a step with none. The branches below can then index the key they found; a const Json must
    // not be indexed by a missing key.
    for (const char* k : {"equals", "near", "above", "below", "absent"}) given += s.contains(k);
    if (given != 1) return why = "exactly one of equals, near, above or below", false;
    if (s.contains("within") && !s.contains("near")) return why = "within goes with near", false;
    if (s.contains("equals")) {
        out = {Expectation::Equals, s["equals"]};
    } else if (s.contains("near")) {
        // This assignment resets within to its default of 1e-4, so a within from the step has to
        // be read after it.
        out = {Expectation::Near, s["near"]};
        if (!numberOrNumbers(out.want)) return why = "near takes a number or a list of numbers", false;
        if (s.contains("within")) {
            if (!finiteFloat(s["within"]) || s["within"].get<double>() < 0)
                return why = "within takes a number of 0 or more", false;
            out.within = s["within"].get<double>();
        }
    } else if (s.contains("above") || s.contains("below")) {
        const bool above = s.contains("above");
        out = {above ? Expectation::Above : Expectation::Below, s[above ? "above" : "below"]};
        if (!finiteFloat(out.want)) return why = std::string(above ? "above" : "below") + " takes a number", false;
    } else {
        if (!absent) return why = "absent is only for expect-store", false;
        // Writing "absent": false is an error rather than a way to ask that the key exists.
        if (s["absent"] != true) return why = "absent takes true", false;
        out = {Expectation::Absent, {}};
    }
    return true;
}

}  // namespace

std::string Expectation::describe() const {
    switch (kind) {
        case Equals:
            return want.dump();
        case Near:
            return "near " + want.dump();
        case Above:
            return "above " + want.dump();
        case Below:
            return "below " + want.dump();
        case Absent:
            return "no key";
    }
    return {};
}

// The wanted value was checked when the step was read, so only the found value's type is tested
// here. Above and Below are strict: 3 does not meet "above 3". Absent is met by null, so the
// caller passes null for a missing key.
bool Expectation::met(const Json& found) const {
    switch (kind) {
        case Equals:
            return jsonEquals(want, found);
        case Near:
            return numbersNear(want, found, within);
        case Above:
            return found.is_number() && found.get<double>() > want.get<double>();
        case Below:
            return found.is_number() && found.get<double>() < want.get<double>();
        case Absent:
            return found.is_null();
    }
    return false;
}

bool readFlag(const Json& step, ScenarioStep& out, const ScriptContext&, std::string& why) {
    return step[out.kind] == true || (why = "true, not " + shown(step[out.kind]), false);
}

bool readText(const Json& step, ScenarioStep& out, const ScriptContext&, std::string& why) {
    return text(step[out.kind], out.text) || (why = "a name, not " + shown(step[out.kind]), false);
}

bool readStoreValues(const Json& step, ScenarioStep& out, const ScriptContext&, std::string& why) {
    const Json& v = step[out.kind];
    if (!v.is_object()) return why = "an object of keys and integers", false;
    // An empty object passes, unlike in readObject. The first value that fails is named with its
    // key.
    for (auto& [key, value] : v.items())
        if (!engine::jsonInt32(value))
            return why = "the value of " + key + " is not a 32-bit integer: " + shown(value), false;
    out.value = v;
    return true;
}

bool readObject(const Json& step, ScenarioStep& out, const ScriptContext&, std::string& why) {
    const Json& v = step[out.kind];
    if (!v.is_object() || v.empty()) return why = "an object of names and values", false;
    out.value = v;
    return true;
}

// Zero frames is allowed; a fraction, a negative count or anything above the limit is not.
bool readFrames(const Json& step, ScenarioStep& out, const ScriptContext&, std::string& why) {
    auto n = engine::jsonInt32(step[out.kind]);
    if (!n || *n < 0 || *n > kMaxStepFrames)
        return why = "a whole number of frames from 0 to " + std::to_string(kMaxStepFrames) + ", not " +
                     shown(step[out.kind]),
               false;
    out.frames = *n;
    return true;
}

bool readSeconds(const Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why) {
    const Json& v = step[out.kind];
    // The frame count is checked, not the seconds: 1e30 seconds must not wrap into a negative count.
    const double frames = v.is_number() ? framesFor(v.get<double>(), ctx.dt) : -1;
    // Written as a negated range so that NaN is refused as well; a value that is not a number
    // arrives as -1 and fails here too. At the default frame time the limit is about 16667
    // seconds.
    if (!(frames >= 0 && frames <= kMaxStepFrames))
        return why = "seconds from 0 to " + std::to_string(kMaxStepFrames * static_cast<double>(ctx.dt)) +
                     " (at most " + std::to_string(kMaxStepFrames) + " frames), not " + shown(v),
               false;
    // The range check above guarantees that the count fits an int32_t.
    out.frames = static_cast<int32_t>(frames);
    return true;
}

bool readScenePath(const Json& step, ScenarioStep& out, const ScriptContext&, std::string& why) {
    if (!text(step[out.kind], out.text)) return why = "the path of a scene file", false;
    if (out.text[0] == '/') return why = "a path relative to the scenario's folder", false;
    return true;
}

bool readSceneDocument(const Json& step, ScenarioStep& out, const ScriptContext&, std::string& why) {
    const Json& v = step[out.kind];
    if (!v.is_object()) return why = "a scene object with \"name\" and \"objects\"", false;
    out.value = v;
    return true;
}

// Without "args" the call has an empty argument list. An argument may also be null, and a string
// may be empty, unlike the texts read by text().
bool readCall(const Json& step, ScenarioStep& out, const ScriptContext&, std::string& why) {
    if (!target(step[out.kind], out, why)) return false;
    if (out.target->kind == TargetText::Object) return why = "a call goes to a behaviour: Type.method", false;
    if (!step.contains("args")) return true;
    const Json& args = step["args"];
    if (!args.is_array() || args.size() > 2) return why = "args: a list of up to two arguments", false;
    for (const Json& a : args) {
        // Whole numbers must pass jsonInt32; the float branch takes only numbers written as
        // floats, so 3000000000 is refused instead of slipping through as a float.
        bool ok = a.is_boolean() || a.is_null() ||
                  (a.is_string() && a.get_ref<const std::string&>().size() <= kMaxText) || engine::jsonInt32(a) ||
                  (a.is_number_float() && finiteFloat(a));
        if (!ok) return why = "args: a 32-bit integer, a float, a string or a boolean, not " + shown(a), false;
        out.args.push_back(a);
    }
    return true;
}

// Any JSON value is accepted here, null included; its type is not compared with the target's.
bool readSet(const Json& step, ScenarioStep& out, const ScriptContext&, std::string& why) {
    if (!target(step[out.kind], out, why)) return false;
    if (!step.contains("value")) return why = "a \"value\" to set", false;
    out.value = step["value"];
    return true;
}

bool readAxis(const Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why) {
    if (!readText(step, out, ctx, why)) return false;
    if (!step.contains("value") || !finiteFloat(step["value"])) return why = "an axis needs a numeric \"value\"", false;
    out.value = step["value"];
    return true;
}

// Passes false for absent, so a target must be given a value to compare with.
bool readExpectTarget(const Json& step, ScenarioStep& out, const ScriptContext&, std::string& why) {
    return target(step[out.kind], out, why) && expectation(step, out.expect, false, why);
}

// Only the expect-store action may use absent; the other actions sharing this reader get an error
// for it.
bool readExpectText(const Json& step, ScenarioStep& out, const ScriptContext& ctx, std::string& why) {
    return readText(step, out, ctx, why) && expectation(step, out.expect, out.kind == "expect-store", why);
}

// The number sits directly under the action's key, so no equals key is needed; it is compared with
// the same tolerance as equals.
bool readExpectNumber(const Json& step, ScenarioStep& out, const ScriptContext&, std::string& why) {
    if (!finiteFloat(step[out.kind])) return why = "a number, not " + shown(step[out.kind]), false;
    out.expect = {Expectation::Equals, step[out.kind]};
    return true;
}

}  // namespace app
