#include "app/scenario_runner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/field_path.h"
#include "app/game_host.h"
#include "app/scenario_services.h"
#include "engine/core/log.h"
#include "game/progress/GameManager.h"

namespace app {
namespace {

using engine::Json;

bool numbersNear(const Json& a, const Json& b, double within) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= within;
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!numbersNear(a[i], b[i], within)) return false;
        return true;
    }
    return false;
}

// Stored floats print with float noise (0.1f is 0.10000000149); equality allows for it.
bool jsonEquals(const Json& want, const Json& found) {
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
        for (auto& [k, v] : want.items())
            if (!found.contains(k) || !jsonEquals(v, found[k])) return false;
        return true;
    }
    return want == found;
}

class Run {
public:
    Run(std::string file, const Json& doc, ScenarioTotals& totals)
        : file_(std::move(file)), doc_(doc), totals_(totals) {
        HostOptions opts;
        opts.memoryStore = true;
        opts.seed = doc.value("seed", 1u);
        host_ = std::make_unique<GameHost>(opts);
        services_ = std::make_unique<ScenarioServices>(host_->engine());
        host_->content().loadBuildList();
        dt_ = doc.value("dt", 1.f / 60.f);
        if (!(dt_ > 0.f && dt_ <= 1.f)) {
            fail(0, "dt", "a frame time in (0, 1]", Json(dt_).dump());
            dt_ = 1.f / 60.f;
        }
    }

    void run() {
        if (!doc_.contains("steps") || !doc_["steps"].is_array()) {
            fail(0, "steps", "a list of steps", "none");
            return;
        }
        int n = 0;
        for (const Json& step : doc_["steps"]) {
            ++n;
            if (!step.is_object() || step.empty()) {
                fail(n, "step", "an object whose first key names the action", step.dump());
                continue;
            }
            std::string action = step.begin().key();
            // nlohmann orders keys alphabetically; the action is whichever known key the step has.
            for (auto& [k, v] : step.items())
                if (isAction(k)) {
                    action = k;
                    break;
                }
            this->step(n, action, step);
        }
    }

private:
    static bool isAction(const std::string& k) {
        static const char* actions[] = {
            "store",        "wipe",          "global",       "scene",         "scene-file",  "scene-inline",
            "advance",      "frames",        "call",         "set",           "hold",        "release",
            "tap",          "axis",          "key",          "ads",           "platform",    "expect",
            "expect-store", "expect-global", "expect-scene", "expect-active", "expect-text", "expect-timescale",
            "expect-log",   "expect-no-log"};
        for (const char* a : actions)
            if (k == a) return true;
        return false;
    }

    void fail(int step, const std::string& what, const std::string& expected, const std::string& found) {
        ++totals_.failed;
        std::printf("%s: step %d (%s): expected %s, found %s\n", file_.c_str(), step, what.c_str(), expected.c_str(),
                    found.c_str());
    }
    void pass() { ++totals_.passed; }
    // A step that is not an expectation still fails the run when it cannot be done.
    void broken(int step, const std::string& what, const std::string& why) {
        fail(step, what, "a step that runs", why);
    }

    void frames(int count) { host_->engine().runFrames(count, dt_); }
    void loadThen(const std::function<void()>& request) {
        request();
        frames(2);  // the swap ends the first frame; the second is the new scene's first frame
    }

    void step(int n, const std::string& action, const Json& s) {
        engine::Engine& e = host_->engine();
        const Json& arg = s[action];
        std::string err;
        if (action == "store") {
            if (!arg.is_object()) return broken(n, action, "an object of keys and integers");
            for (auto& [k, v] : arg.items()) {
                if (!v.is_number_integer()) return broken(n, action, "value of " + k + " is not an integer");
                host_->store().set(k, v.get<int32_t>());
            }
        } else if (action == "wipe") {
            host_->store().deleteAll();
        } else if (action == "global") {
            if (!arg.is_object()) return broken(n, action, "an object of globals");
            for (auto& [k, v] : arg.items())
                if (!setGlobal(k, v)) return broken(n, action, "no global " + k + " taking " + v.dump());
        } else if (action == "scene") {
            if (!arg.is_string() || !e.scenes().exists(arg.get<std::string>()))
                return broken(n, action, "no scene " + arg.dump());
            loadThen([&] { e.loadScene(arg.get<std::string>()); });
        } else if (action == "scene-file" || action == "scene-inline") {
            Json doc;
            std::string where = file_;
            if (action == "scene-file") {
                std::filesystem::path p = std::filesystem::path(file_).parent_path() / arg.get<std::string>();
                std::ifstream in(p);
                if (!in) return broken(n, action, "cannot read " + p.string());
                try {
                    doc = Json::parse(in);
                } catch (const Json::exception& ex) {
                    return broken(n, action, p.string() + ": " + ex.what());
                }
                where = p.string();
            } else {
                doc = arg;
            }
            std::string name = doc.is_object() ? doc.value("name", std::string("Inline")) : "Inline";
            host_->content().clearErrors();
            loadThen([&] {
                e.loadScene(name, [&, doc, where](engine::Scene& scene) {
                    return host_->content().buildFromJson(doc, where, scene);
                });
            });
            for (auto& ce : host_->content().errors()) broken(n, action, ce.text());
        } else if (action == "advance") {
            if (!arg.is_number() || arg.get<double>() < 0) return broken(n, action, "seconds");
            frames(static_cast<int>(std::ceil(arg.get<double>() / dt_ - 1e-6)));
        } else if (action == "frames") {
            if (!arg.is_number_integer() || arg.get<int>() < 0) return broken(n, action, "a frame count");
            frames(arg.get<int>());
        } else if (action == "call") {
            FieldTarget t = resolveTarget(e, arg.get<std::string>(), err);
            if (!t.behaviour) return broken(n, action, err);
            engine::Value v;
            if (s.contains("args")) {
                const Json& args = s["args"];
                if (!args.is_array() || args.size() > 1) return broken(n, action, "zero or one argument");
                if (args.size() == 1) {
                    auto conv = toValue(e, args[0], err);
                    if (!conv) return broken(n, action, err);
                    v = *conv;
                }
            }
            if (!t.behaviour->type() || !t.behaviour->type()->method(t.member))
                return broken(n, action, "no method " + t.member);
            if (!t.behaviour->call(t.member, v)) return broken(n, action, "the call of " + t.member + " failed");
        } else if (action == "set") {
            FieldTarget t = resolveTarget(e, arg.get<std::string>(), err);
            if (!t.behaviour) return broken(n, action, err);
            if (!s.contains("value")) return broken(n, action, "a value");
            if (!writeField(e, *t.behaviour, t.member, s["value"], err)) return broken(n, action, err);
        } else if (action == "hold" || action == "release" || action == "tap" || action == "axis" || action == "key" ||
                   action == "ads" || action == "platform") {
            if (!services_->apply(action, s, err)) return broken(n, action, err);
        } else if (action == "expect") {
            FieldTarget t = resolveTarget(e, arg.get<std::string>(), err);
            if (!t.behaviour) return fail(n, arg.get<std::string>(), describe(s), err);
            auto found = readField(*t.behaviour, t.member, err);
            if (!found) return fail(n, arg.get<std::string>(), describe(s), err);
            compare(n, arg.get<std::string>(), s, *found);
        } else if (action == "expect-store") {
            std::string key = arg.get<std::string>();
            if (s.value("absent", false)) {
                if (host_->store().hasKey(key)) return fail(n, key, "no key", std::to_string(host_->store().get(key)));
                return pass();
            }
            if (!host_->store().hasKey(key) && !s.contains("equals")) return fail(n, key, describe(s), "no key");
            compare(n, key, s, Json(host_->store().get(key)));
        } else if (action == "expect-global") {
            auto g = global(arg.get<std::string>());
            if (!g) return fail(n, arg.get<std::string>(), describe(s), "no such global");
            compare(n, arg.get<std::string>(), s, *g);
        } else if (action == "expect-scene") {
            const std::string& name = e.activeScene().name();
            if (name == arg.get<std::string>())
                pass();
            else
                fail(n, "scene", arg.dump(), Json(name).dump());
        } else if (action == "expect-active") {
            engine::SceneObject* o = e.activeScene().find(arg.get<std::string>());
            if (!o) o = e.persistentScene().find(arg.get<std::string>());
            if (!o) return fail(n, arg.get<std::string>(), "an object", "nothing at that path");
            compare(n, arg.get<std::string>(), s, Json(o->activeInHierarchy()));
        } else if (action == "expect-text") {
            engine::SceneObject* o = e.activeScene().find(arg.get<std::string>());
            if (!o) o = e.persistentScene().find(arg.get<std::string>());
            engine::Behaviour* text = nullptr;
            if (o)
                for (auto& b : o->behaviours())
                    if (b->type() && b->type()->isA("Text")) text = b.get();
            if (!text) return fail(n, arg.get<std::string>(), "a Text", "none there");
            auto found = readField(*text, "text", err);
            compare(n, arg.get<std::string>(), s, found ? *found : Json(err));
        } else if (action == "expect-timescale") {
            Json want = Json::object({{"equals", arg}});
            compare(n, "time scale", want, Json(e.time().timeScale()));
        } else if (action == "expect-log" || action == "expect-no-log") {
            std::string needle = arg.get<std::string>();
            bool seen = false;
            for (const std::string& line : capture_.lines()) seen = seen || line.find(needle) != std::string::npos;
            if (action == "expect-log") {
                capture_.clear();
                if (seen)
                    pass();
                else
                    fail(n, "log", "a line containing " + Json(needle).dump(), "none");
            } else {
                if (!seen)
                    pass();
                else
                    fail(n, "log", "no line containing " + Json(needle).dump(), "one");
            }
        } else {
            broken(n, action, "an unknown action");
        }
    }

    static std::string describe(const Json& s) {
        for (const char* k : {"equals", "near", "above", "below"})
            if (s.contains(k)) return std::string(k == std::string("equals") ? "" : std::string(k) + " ") + s[k].dump();
        return "a value";
    }

    void compare(int n, const std::string& what, const Json& s, const Json& found) {
        bool ok = true;
        if (s.contains("equals"))
            ok = jsonEquals(s["equals"], found);
        else if (s.contains("near"))
            ok = numbersNear(s["near"], found, s.value("within", 1e-4));
        else if (s.contains("above"))
            ok = found.is_number() && found.get<double>() > s["above"].get<double>();
        else if (s.contains("below"))
            ok = found.is_number() && found.get<double>() < s["below"].get<double>();
        else
            ok = false;
        if (ok)
            pass();
        else
            fail(n, what, describe(s), found.dump());
    }

    static bool setGlobal(const std::string& name, const Json& v) {
        using game::GameManager;
        if ((name == "Mode" || name == "sceneno") && v.is_number_integer()) {
            (name == "Mode" ? GameManager::Mode : GameManager::sceneno) = v.get<int32_t>();
            return true;
        }
        if ((name == "NextBtn" || name == "sound") && v.is_boolean()) {
            (name == "NextBtn" ? GameManager::NextBtn : GameManager::sound) = v.get<bool>();
            return true;
        }
        return false;
    }
    static std::optional<Json> global(const std::string& name) {
        using game::GameManager;
        if (name == "Mode") return Json(GameManager::Mode);
        if (name == "sceneno") return Json(GameManager::sceneno);
        if (name == "NextBtn") return Json(GameManager::NextBtn);
        if (name == "sound") return Json(GameManager::sound);
        return std::nullopt;
    }

    std::string file_;
    const Json& doc_;
    ScenarioTotals& totals_;
    engine::log::Capture capture_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<ScenarioServices> services_;
    float dt_;
};

}  // namespace

void runScenarioFile(const std::string& file, ScenarioTotals& totals) {
    std::ifstream in(file);
    if (!in) {
        ++totals.failed;
        std::printf("%s: cannot be read\n", file.c_str());
        return;
    }
    Json doc;
    try {
        doc = Json::parse(in);
    } catch (const Json::exception& e) {
        ++totals.failed;
        std::printf("%s: malformed JSON: %s\n", file.c_str(), e.what());
        return;
    }
    if (!doc.is_object()) {
        ++totals.failed;
        std::printf("%s: a scenario is an object with \"steps\"\n", file.c_str());
        return;
    }
    game::GameManager::resetGlobals();  // every scenario starts as a fresh process would
    Run(file, doc, totals).run();
}

int runScenarios(const std::vector<std::string>& files) {
    ScenarioTotals totals;
    for (const std::string& f : files) runScenarioFile(f, totals);
    std::printf("%d passed, %d failed\n", totals.passed, totals.failed);
    return totals.failed == 0 ? 0 : 1;
}

}  // namespace app
