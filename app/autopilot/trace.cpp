/*
 * Writes a run to a file of JSON lines and reads it back. TraceWriter puts the setup on the first
 * line at open(), then adds lines for frames with input and for results; close() reports whether
 * the writing worked. readTrace() goes through the same lines, using readSetup() for the header
 * and readOp() for each input, and stops at the first bad one. Writer and reader share the format
 * only by agreement, so a change to a key, a kind name or the shape of an input must be made on
 * both sides.
 */
#include "app/autopilot/trace.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/scene/field_json.h"

namespace app::autopilot {

namespace {

using engine::Json;
// This is the key in the header that marks a recording, and its value, 1, is the format number
// readSetup() insists on.
constexpr const char* kFormat = "firingpoint-replay";
constexpr engine::JsonLimits kLineLimits{1u << 20, 16};  // one line of a recording

// These words are stored in recordings, and kindFromName() compares against them, so renaming one
// makes existing files unreadable.
const char* kindName(TraceOp::Kind k) {
    switch (k) {
        case TraceOp::Kind::Hold:
            return "hold";
        case TraceOp::Kind::Release:
            return "release";
        case TraceOp::Kind::Tap:
            return "tap";
        case TraceOp::Kind::Look:
            return "look";
        case TraceOp::Kind::Axis:
            return "axis";
        case TraceOp::Kind::Click:
            return "click";
    }
    return "?";
}

bool kindFromName(const std::string& name, TraceOp::Kind& out) {
    // A new kind must be added to this list as well as to kindName(), or it could be written but
    // not read. OUT is left alone when no name matches.
    for (auto k : {TraceOp::Kind::Hold, TraceOp::Kind::Release, TraceOp::Kind::Tap, TraceOp::Kind::Look,
                   TraceOp::Kind::Axis, TraceOp::Kind::Click})
        if (name == kindName(k)) return out = k, true;
    return false;
}

void appendString(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
            out += esc;
        } else {
            // Bytes from 0x80 up pass through unchanged. The unsigned cast above keeps them from
            // looking like negative values below 0x20.
            out += c;
        }
    }
    out += '"';
}

// The float as the double it is, in full: read back as a double it converts to the same float exactly.
void appendFloat(std::string& out, float v) {
    char text[40];
    // Seventeen significant digits are enough to restore a double exactly: 0.1f is written as
    // 0.10000000149011612. A shorter form could shift an aim slightly on replay.
    std::snprintf(text, sizeof text, "%.17g", static_cast<double>(v));
    out += text;
}

Json setupJson(const RunSetup& s) {
    Json store = Json::object();
    for (const auto& [key, value] : s.store) store[key] = value;
    // A list made up of pairs that each begin with a string becomes a JSON object. The key
    // "frames" holds the frame cap here, not the recorded frames.
    return Json{{kFormat, 1},
                {"seed", s.seed},
                {"dt", static_cast<double>(s.dt)},
                {"mode", s.mode},
                {"level", s.level},
                {"gun", s.gun},
                {"scene", s.scene},
                {"autoplay", autoplayName(s.autoplay)},
                {"levels", s.levels},
                {"frames", s.frameCap},
                {"ads", s.ads},
                {"platform", s.platform},
                {"overlay", s.overlay},
                {"store", store}};
}

bool readSetup(const Json& j, RunSetup& s, std::string& why) {
    // The comma form, used throughout the readers, sets the message first and then returns false.
    if (!j.is_object() || j.value(kFormat, 0) != 1) return why = "the first line is not a recording's header", false;
    // at() throws when a key is missing and get() when the type does not fit. The handler below
    // turns both into a message, though S may be partly filled by then.
    try {
        s.seed = j.at("seed").get<uint32_t>();
        s.dt = static_cast<float>(j.at("dt").get<double>());
        s.mode = j.at("mode").get<int32_t>();
        s.level = j.at("level").get<int32_t>();
        s.gun = j.at("gun").get<int32_t>();
        s.scene = j.at("scene").get<std::string>();
        const std::string kind = j.at("autoplay").get<std::string>();
        if (kind == "level")
            s.autoplay = Autoplay::Level;
        else if (kind == "revive")
            s.autoplay = Autoplay::Revive;
        else if (kind == "flow")
            s.autoplay = Autoplay::Flow;
        else
            return why = "autoplay is level, revive or flow, not " + kind, false;
        s.levels = j.at("levels").get<int32_t>();
        s.frameCap = j.at("frames").get<int64_t>();
        s.ads = j.at("ads").get<std::string>();
        s.platform = j.at("platform").get<std::string>();
        s.overlay = j.at("overlay").get<std::string>();
        for (const auto& [key, value] : j.at("store").items()) s.store[key] = value.get<int32_t>();
    } catch (const Json::exception& e) {
        return why = std::string("header: ") + e.what(), false;
    }
    // Writing the range as a negated "inside" test also rejects NaN, which fails both comparisons.
    // A dt of 1/60 passes and 0 does not.
    if (!(s.dt >= 0.0001f && s.dt <= 1.f) || s.frameCap < 0) return why = "header: dt or frames out of range", false;
    return true;
}

// Fills OP from one array whose length depends on its kind: two items for hold, release and tap,
// three for look and axis, four for a click. OP must be new, since click indices are appended to
// op.at.
bool readOp(const Json& j, TraceOp& op, std::string& why) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_string() || !j[1].is_string())
        return why = "an input is [kind, name, …]", false;
    if (!kindFromName(j[0].get<std::string>(), op.kind)) return why = "unknown input " + j[0].dump(), false;
    op.name = j[1].get<std::string>();
    switch (op.kind) {
        case TraceOp::Kind::Look:
        case TraceOp::Kind::Axis:
            if (j.size() != 3 || !j[2].is_number()) return why = op.name + ": a number is missing", false;
            op.value = static_cast<float>(j[2].get<double>());
            return true;
        case TraceOp::Kind::Click:
            if (j.size() != 4 || !j[2].is_string() || !j[3].is_array())
                return why = "a click is [\"click\", path, scene, [indices]]", false;
            op.scene = j[2].get<std::string>();
            for (const Json& i : j[3]) {
                if (!i.is_number_integer() || i.get<int64_t>() < 0) return why = "a click index is not an index", false;
                op.at.push_back(i.get<int32_t>());
            }
            return true;
        default:
            // The message is set only when the length is wrong, because the right side of the "or"
            // is evaluated only then.
            return j.size() == 2 || (why = "too many values", false);
    }
}

}  // namespace

const char* autoplayName(Autoplay kind) {
    switch (kind) {
        case Autoplay::Revive:
            return "revive";
        case Autoplay::Flow:
            return "flow";
        // Level is the fallback. The words returned here must stay the ones readSetup() accepts.
        default:
            return "level";
    }
}

bool TraceWriter::open(const std::string& file, const RunSetup& setup, std::string& error) {
    file_ = file;
    // Binary mode keeps line ends as a single line feed on all platforms, and an existing file is
    // emptied.
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) return error = "cannot write " + file, false;
    // A failure in this write is not reported here but shows up in close(), since a stream keeps
    // its error state.
    out_ << setupJson(setup).dump() << '\n';
    return true;
}

void TraceWriter::frame(int64_t index, const std::vector<TraceOp>& ops) {
    // Frames without input leave no line, so each line must carry its own index.
    if (ops.empty() || !out_.is_open()) return;
    // Clearing keeps the string's capacity, which avoids a new allocation for most frames. A
    // finished line looks like {"frame":12,"input":[["look","x",0.5]]}.
    line_.clear();
    line_ += "{\"frame\":";
    line_ += std::to_string(index);
    line_ += ",\"input\":[";
    for (size_t i = 0; i < ops.size(); ++i) {
        const TraceOp& op = ops[i];
        if (i) line_ += ',';
        line_ += '[';
        appendString(line_, kindName(op.kind));
        line_ += ',';
        appendString(line_, op.name);
        if (op.kind == TraceOp::Kind::Look || op.kind == TraceOp::Kind::Axis) {
            line_ += ',';
            appendFloat(line_, op.value);
        } else if (op.kind == TraceOp::Kind::Click) {
            line_ += ',';
            appendString(line_, op.scene);
            line_ += ",[";
            for (size_t k = 0; k < op.at.size(); ++k) {
                if (k) line_ += ',';
                line_ += std::to_string(op.at[k]);
            }
            line_ += ']';
        }
        line_ += ']';
    }
    line_ += "]}\n";
    out_ << line_;
}

void TraceWriter::result(const std::string& line) {
    // LINE is inserted as it stands, so it must already be valid JSON on a single line, as
    // resultLine() produces.
    if (out_.is_open()) out_ << "{\"result\":" << line << "}\n";
}

bool TraceWriter::close(std::string& error) {
    // A writer that was never opened, or is already closed, counts as a success.
    if (!out_.is_open()) return true;
    // Flushing first pushes buffered data out, so a full disk shows in the state read next. That
    // state also holds failures from earlier writes.
    out_.flush();
    const bool ok = static_cast<bool>(out_);
    out_.close();
    if (!ok) error = "cannot write " + file_;
    return ok;
}

bool readTrace(const std::string& file, Trace& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return error = file + ": cannot be read", false;
    std::string text;
    int lineNo = 0;
    // The line number is captured by reference, so the message names the line being read at the
    // time of the failure.
    auto fail = [&](const std::string& why) {
        error = file + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, text)) {
        ++lineNo;
        // Blank lines are passed over but still counted, which keeps the reported numbers in step
        // with the file.
        if (text.empty()) continue;
        Json j;
        engine::JsonError bad;
        if (!engine::parseJson(text, j, bad, kLineLimits)) return fail("malformed JSON: " + bad.text());
        std::string why;
        if (lineNo == 1) {
            if (!readSetup(j, out.setup, why)) return fail(why);
        } else if (j.is_object() && j.contains("result")) {
            // The result is kept as text serialised anew, so spacing may differ from the file.
            // sameRun() parses its lines and is not affected by that.
            out.results.push_back(j["result"].dump());
        } else if (j.is_object() && j.contains("frame") && j.contains("input") && j["frame"].is_number_integer() &&
                   j["input"].is_array()) {
            // Indexing creates the entry if needed, so two lines for the same frame join their
            // inputs in file order.
            std::vector<TraceOp>& ops = out.frames[j["frame"].get<int64_t>()];
            for (const Json& o : j["input"]) {
                TraceOp op;
                if (!readOp(o, op, why)) return fail(why);
                ops.push_back(std::move(op));
            }
        } else {
            return fail("expected {\"frame\": N, \"input\": […]} or {\"result\": …}");
        }
    }
    // The count stays 0 only when not even one line could be read, as with a file of zero bytes.
    if (lineNo == 0) return error = file + ": empty, not a recording", false;
    return true;
}

}  // namespace app::autopilot
