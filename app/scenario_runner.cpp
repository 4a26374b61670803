/*
 * Runs scenario scripts: JSON lists of steps that drive the game and check what it does.
 * runScenarioFile reads a file, parseScenario checks the whole script before anything runs, and a
 * Run then carries out the steps in order against a GameHost of its own. The table kKinds joins
 * the two halves: parseStep uses a row's reader to fill a ScenarioStep, and Run::run calls the
 * same row's action. Passes and failures add up in one ScenarioTotals shared by the files, and a
 * failed step does not stop those after it.
 */
#include "app/scenario_runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/game_host.h"
#include "app/scenario_script.h"
#include "app/scenario_services.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "game/progress/GameManager.h"

namespace app {
namespace {

using engine::Json;
namespace fs = std::filesystem;

constexpr engine::JsonLimits kScenarioLimits{8u << 20, 64};

class Run;

// One row per step kind: its name, the other keys it may have, how its values are read and checked, and what it
// does. Adding a step is adding a row (and its action).
struct StepKind {
    const char* name;
    std::vector<const char*> extras;
    StepReader read;
    void (Run::*act)(const ScenarioStep&);
};
// Declared ahead because Run looks kinds up, while the table behind it needs the complete Run for
// the addresses of its actions.
const StepKind* findKind(const std::string& name);

// Compares paths as text, so both must be canonical first. For the folder /a/b, /a/b/c.json gives
// c.json and is inside, while /a/x gives ../x and is not; an empty result means no relative path
// exists, as between an absolute and a relative one.
bool inside(const fs::path& path, const fs::path& folder) {
    auto rel = path.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

// Plays one scenario. It keeps references to the scenario and the totals, so both must outlive it.
// Apart from run, its public methods are the step actions named in kKinds; each is handed a step
// that its reader has already accepted.
class Run {
public:
    Run(std::string file, const Scenario& scenario, ScenarioTotals& totals)
        : file_(std::move(file)), scenario_(scenario), totals_(totals) {
        makeHost();
    }

    void run() {
        // findKind is not tested for null: parseStep stores a kind's name in the step only after
        // finding it in the table.
        for (const ScenarioStep& step : scenario_.steps) (this->*findKind(step.kind)->act)(step);
    }

    void store(const ScenarioStep& s) {
        // The conversion is not tested here, so readStoreValues must let through nothing but
        // values that jsonInt32 can convert.
        for (auto& [k, v] : s.value.items()) host_->store().set(k, *engine::jsonInt32(v));
    }
    void wipe(const ScenarioStep&) { host_->store().deleteAll(); }
    void global(const ScenarioStep& s) {
        // Stops at the first refused entry; globals set before it keep their new values.
        for (auto& [k, v] : s.value.items())
            if (!setGlobal(k, v)) return broken(s, "no global " + k + " taking " + v.dump());
    }
    void scene(const ScenarioStep& s) {
        engine::Engine& e = host_->engine();
        if (!e.scenes().exists(s.text)) return broken(s, "no scene " + s.text);
        loadThen([&] { e.loadScene(s.text); });
    }
    void sceneFile(const ScenarioStep& s) {
        // Only scene files beside the scenario or in the content folder: a script must not read the machine.
        std::error_code ec;
        const fs::path folder = fs::weakly_canonical(fs::absolute(fs::path(file_).parent_path()), ec);
        // The canonical form resolves .. and symbolic links before inside looks: as plain text,
        // sub/../../x would start with sub and seem to lie in the folder.
        const fs::path path = fs::weakly_canonical(folder / s.text, ec);
        const fs::path content = fs::weakly_canonical(fs::absolute(host_->content().root()), ec);
        if (ec || !(inside(path, folder) || inside(path, content)))
            return broken(s, s.text + " is outside the scenario's folder and the content folder");
        // Cleared first so that the loop below reports the errors of this step alone. The scene is
        // built during the frames that buildScene runs, so its errors are in the list by then.
        host_->content().clearErrors();
        Json doc;
        if (host_->content().readDocument(path, doc)) buildScene(doc, path.string());
        for (auto& ce : host_->content().errors()) broken(s, ce.text());
    }
    void sceneInline(const ScenarioStep& s) {
        host_->content().clearErrors();
        buildScene(s.value, file_);
        for (auto& ce : host_->content().errors()) broken(s, ce.text());
    }
    void frames(const ScenarioStep& s) { runFrames(s.frames); }
    void call(const ScenarioStep& s) {
        std::string err;
        FieldTarget t = resolveTarget(host_->engine(), *s.target, err);
        if (!t.behaviour) return broken(s, err);
        engine::Value v[2];
        for (size_t i = 0; i < s.args.size() && i < 2; ++i) {
            auto conv = toValue(host_->engine(), s.args[i], err);
            if (!conv) return broken(s, err);
            v[i] = *conv;
        }
        // Looked up before the call so that a method that does not exist is told apart from one
        // that fails.
        if (!t.behaviour->type() || !t.behaviour->type()->method(t.member)) return broken(s, "no method " + t.member);
        if (!t.behaviour->call(t.member, v[0], v[1])) return broken(s, "the call of " + t.member + " failed");
    }
    void set(const ScenarioStep& s) {
        std::string err;
        FieldTarget t = resolveTarget(host_->engine(), *s.target, err);
        if (!t.behaviour && !t.object) return broken(s, err);
        if (!writeTarget(host_->engine(), t, s.value, err)) broken(s, err);
    }
    void service(const ScenarioStep& s) {
        std::string err;
        // One action serves seven step kinds, told apart by s.kind; a step without a number passes
        // 0.
        const float value = s.value.is_number() ? s.value.get<float>() : 0.f;
        if (!services_->apply(s.kind, s.text, value, err)) broken(s, err);
    }
    void restart(const ScenarioStep&) {
        // A new process on the same device: only the store's file survives.
        services_.reset();
        // The services were built on this host's engine, so they go first. The statics of
        // GameManager outlive a host and need their own reset; storeFs_ is left alone, and load
        // reads the progress back from it.
        host_.reset();
        game::GameManager::resetGlobals();
        makeHost();
        host_->store().load();
    }
    void expect(const ScenarioStep& s) {
        std::string err;
        FieldTarget t = resolveTarget(host_->engine(), *s.target, err);
        if (!t.behaviour && !t.object) return fail(s, s.text, s.expect.describe(), err);
        auto found = readTarget(t, err);
        if (!found) return fail(s, s.text, s.expect.describe(), err);
        compare(s, s.text, *found);
    }
    void expectStore(const ScenarioStep& s) {
        auto& store = host_->store();
        if (s.expect.kind == Expectation::Absent) {
            if (store.hasKey(s.text)) return fail(s, s.text, "no key", std::to_string(store.get(s.text)));
            return pass();
        }
        // A missing key fails every comparison but equals, which goes on to compare what the store
        // gives for an absent key.
        if (!store.hasKey(s.text) && s.expect.kind != Expectation::Equals)
            return fail(s, s.text, s.expect.describe(), "no key");
        compare(s, s.text, Json(store.get(s.text)));
    }
    void expectGlobal(const ScenarioStep& s) {
        auto g = global(s.text);
        if (!g) return fail(s, s.text, s.expect.describe(), "no such global");
        compare(s, s.text, *g);
    }
    void expectScene(const ScenarioStep& s) {
        const std::string& name = host_->engine().activeScene().name();
        if (name == s.text) return pass();
        fail(s, "scene", Json(s.text).dump(), Json(name).dump());
    }
    void expectActive(const ScenarioStep& s) {
        engine::SceneObject* o = find(s.text);
        if (!o) return fail(s, s.text, "an object", "nothing at that path");
        compare(s, s.text, Json(o->activeInHierarchy()));
    }
    void expectText(const ScenarioStep& s) {
        engine::SceneObject* o = find(s.text);
        engine::Behaviour* text = nullptr;
        if (o)
            for (auto& b : o->behaviours())
                if (b->type() && b->type()->isA("Text")) text = b.get();
        if (!text) return fail(s, s.text, "a Text", "none there");
        std::string err;
        auto found = readTarget({text, nullptr, "text"}, err);
        // When the read fails, its error text stands as the found value and so shows in the
        // message.
        compare(s, s.text, found ? *found : Json(err));
    }
    void expectTimescale(const ScenarioStep& s) { compare(s, "time scale", Json(host_->engine().time().timeScale())); }
    void expectLog(const ScenarioStep& s) {
        const bool seen = logged(s.text);
        // Cleared whether or not the line was seen, so the next expect-log needs a line logged
        // after this step. expect-no-log does not clear, and looks back to the last expect-log or
        // the start of the Run.
        capture_.clear();
        if (seen) return pass();
        fail(s, "log", "a line containing " + Json(s.text).dump(), "none");
    }
    void expectNoLog(const ScenarioStep& s) {
        if (!logged(s.text)) return pass();
        fail(s, "log", "no line containing " + Json(s.text).dump(), "one");
    }

private:
    // Used at construction and at each restart. The host keeps its store on storeFs_, a member of
    // Run, which is how progress outlives a host. No first scene is started here, so a script that
    // needs one has to load it.
    void makeHost() {
        HostOptions opts;
        opts.memoryStore = true;
        opts.memoryFs = &storeFs_;
        opts.seed = scenario_.seed;
        host_ = std::make_unique<GameHost>(opts);
        services_ = std::make_unique<ScenarioServices>(host_->engine());
        host_->content().loadBuildList();
    }

    void fail(const ScenarioStep& s, const std::string& what, const std::string& expected, const std::string& found) {
        // Counts and prints, then returns: run goes on with the next step, so one script can
        // report several failures.
        ++totals_.failed;
        std::printf("%s: step %d (%s): expected %s, found %s\n", file_.c_str(), s.index, what.c_str(), expected.c_str(),
                    found.c_str());
    }
    void pass() { ++totals_.passed; }
    // A step that is not an expectation still fails the run when it cannot be done.
    void broken(const ScenarioStep& s, const std::string& why) { fail(s, s.kind, "a step that runs", why); }
    void compare(const ScenarioStep& s, const std::string& what, const Json& found) {
        if (s.expect.met(found)) return pass();
        fail(s, what, s.expect.describe(), found.dump());
    }

    void runFrames(int32_t count) { host_->engine().runFrames(count, scenario_.dt); }
    void loadThen(const std::function<void()>& request) {
        request();
        runFrames(2);  // the swap ends the first frame; the second is the new scene's first frame
    }
    void buildScene(const Json& doc, const std::string& where) {
        std::string name = doc.is_object() && doc.contains("name") && doc["name"].is_string()
                               ? doc["name"].get<std::string>()
                               : std::string("Inline");
        // The scene is built later, inside the frames that loadThen runs, so the inner callback
        // holds copies of the document and its place rather than references.
        loadThen([&] {
            host_->engine().loadScene(name, [this, doc, where](engine::Scene& scene) {
                return host_->content().buildFromJson(doc, where, scene);
            });
        });
    }
    engine::SceneObject* find(const std::string& path) {
        // The active scene comes first, so its object hides one at the same path in the persistent
        // scene.
        engine::SceneObject* o = host_->engine().activeScene().find(path);
        return o ? o : host_->engine().persistentScene().find(path);
    }
    bool logged(const std::string& needle) const {
        for (const std::string& line : capture_.lines())
            if (line.find(needle) != std::string::npos) return true;
        return false;
    }

    // False for a value of the wrong type as well as for an unknown name; the global step reports
    // both with one message.
    static bool setGlobal(const std::string& name, const Json& v) {
        using game::GameManager;
        if (name == "Mode" || name == "sceneno") {
            auto n = engine::jsonInt32(v);
            if (!n) return false;
            (name == "Mode" ? GameManager::Mode : GameManager::sceneno) = *n;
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
    const Scenario& scenario_;
    ScenarioTotals& totals_;
    engine::log::Capture capture_;
    // Declared before host_ so that it is destroyed after it: members go in reverse order, so
    // services_ and host_ are gone before the storage the host points to.
    engine::MemoryFileSystem storeFs_;  // the device's storage, kept across restarts
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<ScenarioServices> services_;
};

// Must stay above kKinds, whose rows copy it: both are set up in the order they are defined, and a
// kCompare further down would not be constructed yet.
const std::vector<const char*> kCompare = {"equals", "near", "within", "above", "below"};

// Rows may share an action when their readers fill the same field: advance and frames both end in
// Run::frames, so readSeconds has to hand over a frame count.
const StepKind kKinds[] = {
    {"store", {}, readStoreValues, &Run::store},
    {"wipe", {}, readFlag, &Run::wipe},
    {"global", {}, readObject, &Run::global},
    {"scene", {}, readText, &Run::scene},
    {"scene-file", {}, readScenePath, &Run::sceneFile},
    {"scene-inline", {}, readSceneDocument, &Run::sceneInline},
    {"advance", {}, readSeconds, &Run::frames},
    {"frames", {}, readFrames, &Run::frames},
    {"call", {"args"}, readCall, &Run::call},
    {"set", {"value"}, readSet, &Run::set},
    {"hold", {}, readText, &Run::service},
    {"release", {}, readText, &Run::service},
    {"tap", {}, readText, &Run::service},
    {"axis", {"value"}, readAxis, &Run::service},
    {"key", {}, readText, &Run::service},
    {"ads", {}, readText, &Run::service},
    {"platform", {}, readText, &Run::service},
    {"restart", {}, readFlag, &Run::restart},
    {"expect", kCompare, readExpectTarget, &Run::expect},
    {"expect-store", {"equals", "near", "within", "above", "below", "absent"}, readExpectText, &Run::expectStore},
    {"expect-global", kCompare, readExpectText, &Run::expectGlobal},
    {"expect-scene", {}, readText, &Run::expectScene},
    {"expect-active", kCompare, readExpectText, &Run::expectActive},
    {"expect-text", kCompare, readExpectText, &Run::expectText},
    {"expect-timescale", {}, readExpectNumber, &Run::expectTimescale},
    {"expect-log", {}, readText, &Run::expectLog},
    {"expect-no-log", {}, readText, &Run::expectNoLog},
};

const StepKind* findKind(const std::string& name) {
    for (const StepKind& k : kKinds)
        if (name == k.name) return &k;
    return nullptr;
}

bool parseStep(const Json& s, int index, const ScriptContext& ctx, ScenarioStep& out, std::string& error) {
    const std::string at = "step " + std::to_string(index);
    if (!s.is_object()) return error = at + ": expected an object whose key names the action", false;
    const StepKind* kind = nullptr;
    // The first pass finds the one key that names an action; a step with both scene and frames is
    // refused here. Keys may come in any order, so the others can be checked only once the kind is
    // known.
    for (auto& [key, value] : s.items()) {
        const StepKind* k = findKind(key);
        if (!k) continue;
        if (kind) return error = at + ": one action per step, not " + kind->name + " and " + key, false;
        kind = k;
    }
    if (!kind) return error = at + ": no action (store, scene, advance, call, expect, ...)", false;
    const std::string where = at + " (" + kind->name + ")";
    for (auto& [key, value] : s.items()) {
        if (key == kind->name) continue;
        bool known = false;
        for (const char* extra : kind->extras) known = known || key == extra;
        if (!known) return error = where + ": unknown key " + key.substr(0, 40), false;
    }
    out.index = index;
    out.kind = kind->name;
    std::string why;
    // WHY completes the sentence "expected ...", so a reader words it as the thing it wanted.
    if (!kind->read(s, out, ctx, why)) return error = where + ": expected " + why, false;
    return true;
}

}  // namespace

bool parseScenario(const Json& doc, Scenario& out, std::string& error) {
    if (!doc.is_object()) return error = "a scenario is an object with \"steps\"", false;
    for (auto& [key, value] : doc.items())
        if (key != "name" && key != "seed" && key != "dt" && key != "steps")
            return error = "unknown key " + key.substr(0, 40) + " (name, seed, dt, steps)", false;
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) return error = "name: expected a text", false;
        out.name = doc["name"].get<std::string>();
    }
    if (doc.contains("seed")) {
        const Json& seed = doc["seed"];
        // is_number_unsigned refuses negative and fractional numbers, and the upper limit keeps
        // the cast from wrapping: 4294967296 would become 0.
        if (!seed.is_number_unsigned() || seed.get<std::uint64_t>() > UINT32_MAX)
            return error = "seed: expected a whole number from 0 to 4294967295", false;
        out.seed = static_cast<uint32_t>(seed.get<std::uint64_t>());
    }
    if (doc.contains("dt")) {
        const Json& dt = doc["dt"];
        // Written as "not within the range" so that a NaN, which fails both comparisons, is
        // refused too.
        if (!dt.is_number() || !(dt.get<double>() >= 0.0001 && dt.get<double>() <= 1))
            return error = "dt: expected a frame time from 0.0001 to 1", false;
        out.dt = dt.get<float>();
    }
    if (!doc.contains("steps") || !doc["steps"].is_array()) return error = "steps: expected a list of steps", false;
    // Made after dt is read, since the step readers get the script's frame time through it.
    ScriptContext ctx{out.dt};
    int index = 0;
    for (const Json& s : doc["steps"]) {
        ScenarioStep step;
        if (!parseStep(s, ++index, ctx, step, error)) return false;
        out.steps.push_back(std::move(step));
    }
    return true;
}

bool parseScenarioText(const std::string& text, Scenario& out, std::string& error) {
    Json doc;
    engine::JsonError e;
    if (!engine::parseJson(text, doc, e, kScenarioLimits)) return error = "malformed JSON: " + e.text(), false;
    return parseScenario(doc, out, error);
}

void runScenarioFile(const std::string& file, ScenarioTotals& totals) {
    auto refuse = [&](const std::string& why) {
        ++totals.failed;
        std::printf("%s: %s\n", file.c_str(), why.c_str());
    };
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return refuse("cannot be read: not a file");
    // On an error file_size gives the largest value of its type, which is refused here too.
    if (fs::file_size(file, ec) > kScenarioLimits.maxBytes) return refuse("cannot be read: too large");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // Copying a buffer that yields no characters sets the fail bit, so an empty file is refused
    // here as well.
    if (!in || !(text << in.rdbuf())) return refuse("cannot be read");
    Scenario scenario;
    std::string error;
    if (!parseScenarioText(text.str(), scenario, error)) return refuse(error);
    game::GameManager::resetGlobals();  // every scenario starts as a fresh process would
    try {
        // The Run is a temporary: it and its host are destroyed before the next file starts, also
        // when a step throws. Passes counted before that stay.
        Run(file, scenario, totals).run();
    } catch (const std::exception& e) {
        // Nothing a script says may end the whole run; this file stops and the next one runs.
        refuse(std::string("stopped: ") + e.what());
    }
}

int runScenarios(const std::vector<std::string>& files) {
    ScenarioTotals totals;
    for (const std::string& f : files) runScenarioFile(f, totals);
    std::printf("%d passed, %d failed\n", totals.passed, totals.failed);
    // One failure in any file makes the code 1; an empty list of files gives 0.
    return totals.failed == 0 ? 0 : 1;
}

}  // namespace app
