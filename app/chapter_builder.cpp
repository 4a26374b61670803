/*
 * Expands the JSON level tables under content/levels into mode scenes and brings the
 * level-selection scene up to date, all as text in memory. buildChapters reads a table with
 * readTable and passes it to buildScene, where one LevelBuilder per level turns groups into
 * objects; patchLevelSelection then edits a selection document shared by the tables. Problems are
 * gathered in one list, and a table that added to it yields no scene. makeLevels writes the
 * results once that list is empty, while its check mode and staleChapterFiles compare them with
 * the files on disk.
 */
#include "app/chapter_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_host.h"
#include "app/json_layout.h"

namespace app {
namespace fs = std::filesystem;
using Json = nlohmann::json;
using Out = nlohmann::ordered_json;

namespace {

constexpr size_t kLevelsPerChapter = 11;  // the level controller's and level selection's lists hold 11 entries
constexpr double kPi = 3.14159265358979323846;

// Collects messages for one table. The call operator is const yet still appends, because list
// refers to the caller's vector, which must outlive this object. Reporting stops nothing by
// itself: the caller decides whether to go on, so one run can show many problems.
struct Problems {
    std::string file;
    std::vector<std::string>& list;
    void operator()(const std::string& where, const std::string& what) const {
        list.push_back(file + ": " + where + ": " + what);
    }
};

// Through the content files' bounded reader: size, nesting and repeated keys are checked as in a scene.
bool readJson(const fs::path& path, Json& out, std::vector<std::string>& errors) {
    std::vector<engine::ContentError> found;
    if (engine::readJsonFile(path, out, found)) return true;
    for (const engine::ContentError& e : found) errors.push_back(e.text());
    return false;
}

// Binary mode keeps line ends as they are, which the exact comparison with generated text relies
// on. A file that cannot be opened gives an empty string, so a generated file that does not exist
// yet counts as stale.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Numbers as a person would write them: whole ones without a fraction, the rest to a tenth.
Out number(double v) {
    // 12.34 becomes 12.3 and 1700.04 becomes the integer 1700. A small negative such as -0.04
    // rounds to minus zero, passes the whole-number test and is written as 0. The rounding also
    // hides the noise of sin and cos, which would otherwise end up in the generated text.
    const double r = std::round(v * 10.0) / 10.0;
    if (r == std::floor(r)) return Out(static_cast<int64_t>(r));
    return Out(r);
}

struct Vec {
    double x = 0, y = 0, z = 0;
};
Out vec(const Vec& v) {
    return Out::array({number(v.x), number(v.y), number(v.z)});
}

// 3 gives 03 and 10 gives 10. buildScene makes references such as @Level03 with this and
// LevelBuilder names the objects with it, so both must keep using the same form.
std::string twoDigits(size_t i) {
    return (i < 10 ? "0" : "") + std::to_string(i);
}

// One entry of the table's paths. at is where an instance goes by default; a group's altitude can
// replace its y.
struct PathDef {
    std::string prefab;
    Vec at;
    double length = 0;  // of the closed polyline through its points: near enough to spread units by
};
struct UnitDef {
    std::string prefab, name;
    std::vector<std::string> members;  // a formation's member objects, each with a Body
    bool civilian = false;
    bool aims = false;   // guided missiles need the set's aim points
    double speed = 5.0;  // its follower's own speed, for a group that flies the other way
};

// One parsed table. LevelBuilder keeps a reference to it and groups point into units, so it must
// stay alive and unchanged while a scene is built. physics is null when the table has none, and
// buildScene then leaves the entry out.
struct Table {
    std::string scene, set, spot;
    int mode = 0;
    double spacing = 2000;
    std::vector<std::string> aimPoints;
    Json physics, objects, looks, levels;
    std::map<std::string, PathDef> paths;
    std::map<std::string, UnitDef> units;
};

// An unknown key is reported but the result is still true, so the caller goes on and can find
// further problems. False means that obj is no object and has no keys to read. Either way the
// message keeps the scene from being made, since buildChapters compares error counts.
bool checkKeys(const Json& obj, std::initializer_list<const char*> known, const std::string& where,
               const Problems& fail) {
    if (!obj.is_object()) {
        fail(where, "expected an object");
        return false;
    }
    for (auto& [key, v] : obj.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) fail(where + "." + key, "unknown key");
    }
    return true;
}

// Copies one value out of obj and tells whether it did. On a missing key or a wrong type, out
// keeps what it held, so the caller's default stands. An absent optional key returns false without
// a message, which lets readGroup tell a speed of 0 from no speed at all.
template <typename T>
bool take(const Json& obj, const char* key, T& out, const std::string& where, const Problems& fail,
          bool required = true) {
    // This test has to come first, because operator[] on a const JSON object must not be given a
    // key it lacks.
    if (!obj.contains(key)) {
        if (required) fail(where + "." + key, "missing");
        return false;
    }
    try {
        out = obj[key].get<T>();
        return true;
    } catch (const Json::exception&) {
        fail(where + "." + key, "has the wrong type");
        return false;
    }
}

bool takeVec(const Json& obj, const char* key, Vec& out, const std::string& where, const Problems& fail) {
    std::vector<double> v;
    if (!take(obj, key, v, where, fail)) return false;
    // Without this check a shorter list would be read past its end below.
    if (v.size() != 3) {
        fail(where + "." + key, "expected [x, y, z]");
        return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

// Adds up the straight distances between neighbouring points of the first SplinePath component.
// The modulo joins the last point to the first, so the corners of a square with sides of 100 give
// 400, not 300. One point or none gives 0. An unreadable prefab, or one without a SplinePath, also
// gives 0 but leaves a message. A coordinate that is not a number throws, and buildChapters
// catches it.
double loopLength(const fs::path& prefab, std::vector<std::string>& errors) {
    Json doc;
    if (!readJson(prefab, doc, errors)) return 0;
    for (const Json& c : doc.value("components", Json::array())) {
        if (c.value("type", "") != "SplinePath") continue;
        const Json& pts = c.value("points", Json::array());
        double length = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Json& a = pts[i];
            const Json& b = pts[(i + 1) % pts.size()];
            const double dx = b[0].get<double>() - a[0].get<double>(), dy = b[1].get<double>() - a[1].get<double>(),
                         dz = b[2].get<double>() - a[2].get<double>();
            length += std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        return length;
    }
    errors.push_back(prefab.string() + ": a path prefab needs a SplinePath with points");
    return 0;
}

// Fills t and returns false when no scene should be attempted. A bad path or unit is reported and
// skipped, and its loop goes on, so the entries after it are still checked in the same run.
bool readTable(const fs::path& content, const Json& doc, Table& t, const Problems& fail) {
    if (!checkKeys(doc,
                   {"scene", "mode", "set", "spot", "aimPoints", "spacing", "physics", "objects", "looks", "paths",
                    "units", "levels"},
                   "table", fail))
        return false;
    // The single & makes all four calls, where && would stop at the first failure, so a table that
    // lacks several required keys gets a message for each.
    bool ok = take(doc, "scene", t.scene, "table", fail) & take(doc, "mode", t.mode, "table", fail) &
              take(doc, "set", t.set, "table", fail) & take(doc, "spot", t.spot, "table", fail);
    take(doc, "aimPoints", t.aimPoints, "table", fail, false);
    take(doc, "spacing", t.spacing, "table", fail, false);
    t.physics = doc.value("physics", Json());
    t.objects = doc.value("objects", Json::array());
    t.looks = doc.value("looks", Json::object());
    if (t.mode < 1 || t.mode > 4) fail("table.mode", "a mode is 1 to 4");
    // value() returns a copy and items() only refers to the object it is called on, so the copies
    // are named here to outlive the loops.
    const Json paths = doc.value("paths", Json::object()), units = doc.value("units", Json::object());
    for (auto& [key, p] : paths.items()) {
        const std::string where = "paths." + key;
        PathDef def;
        if (!checkKeys(p, {"prefab", "at"}, where, fail) || !take(p, "prefab", def.prefab, where, fail) ||
            !takeVec(p, "at", def.at, where, fail)) {
            ok = false;
            continue;
        }
        const fs::path file = content / "prefabs" / (def.prefab + ".json");
        if (!fs::is_regular_file(file)) {
            fail(where + ".prefab", "no prefab " + def.prefab);
            ok = false;
            continue;
        }
        // A prefab without a SplinePath is reported in there and leaves the length at 0. The path
        // is stored all the same, so groups that use it are not also reported for naming an
        // unknown path.
        def.length = loopLength(file, fail.list);
        t.paths[key] = def;
    }
    for (auto& [key, u] : units.items()) {
        const std::string where = "units." + key;
        UnitDef def;
        if (!checkKeys(u, {"prefab", "name", "members", "civilian", "aims"}, where, fail) ||
            !take(u, "prefab", def.prefab, where, fail) || !take(u, "name", def.name, where, fail)) {
            ok = false;
            continue;
        }
        take(u, "members", def.members, where, fail, false);
        take(u, "civilian", def.civilian, where, fail, false);
        take(u, "aims", def.aims, where, fail, false);
        Json prefab;
        if (!readJson(content / "prefabs" / (def.prefab + ".json"), prefab, fail.list)) {
            fail(where + ".prefab", "no prefab " + def.prefab);
            ok = false;
        }
        // A reversed group that gives no speed needs the prefab's own number to negate, so it is
        // looked up here. The default in UnitDef stands when no SplineFollower has a speed.
        for (const Json& c : prefab.value("components", Json::array()))
            if (c.value("type", "") == "SplineFollower") def.speed = c.value("speed", def.speed);
        t.units[key] = def;
    }
    t.levels = doc.value("levels", Json::array());
    // buildScene makes one entry per level in each of its lists, so the count is settled here, and
    // a wrong one returns false before any level is expanded.
    if (!t.levels.is_array() || t.levels.size() != kLevelsPerChapter) {
        fail("levels", "a chapter has exactly 11 levels");
        ok = false;
    }
    return ok;
}

// Turns "@LEVEL/..." in a look's data into this level's own paths.
Out localise(const Json& v, const std::string& level) {
    // Works on the serialised text, so a marker is replaced wherever it stands, however deeply
    // nested. For Level03, @LEVEL/Sun becomes @Level03/Sun. The search resumes at the spot just
    // written, which cannot match again because the comparison is case-sensitive.
    std::string text = v.dump();
    for (size_t at = text.find("@LEVEL"); at != std::string::npos; at = text.find("@LEVEL", at))
        text.replace(at, 6, "@" + level);
    return Out::parse(text);
}

// Expands one level's groups into the level root and its spawner.
class LevelBuilder {
public:
    // Table and reporter are held by reference and must outlive the builder; buildScene uses it as
    // a temporary for a single build call. Names, counts and lists pile up in the members, so a
    // builder serves one level.
    LevelBuilder(const Table& table, size_t index, const Problems& fail)
        : t_(table), index_(index), fail_(fail), root_("Level" + twoDigits(index)), set_("Set" + twoDigits(index)) {}

    Out build(const Json& level, const std::string& where);

private:
    // A group after readGroup has gone through it. unit points into the table's units map, whose
    // elements do not move. With orbits, count equals their number and path stays empty.
    struct Group {
        const UnitDef* unit = nullptr;
        int count = 1;
        bool act = false, wave = false, reverse = false;
        double phase = 0;
        bool hasSpeed = false, hasAltitude = false;
        double speed = 0, altitude = 0;
        std::string path;
        std::vector<std::pair<double, double>> orbits;  // bearing in degrees, distance
        Json calls;
    };

    bool readGroup(const Json& g, const std::string& where, Group& out);
    void addGroup(const Json& g, const std::string& where, Out& parent, const std::string& parentPath, bool inactive,
                  std::vector<std::string>& roots);
    // Returns the object path of the spline for the unit with this index in its group, adding an
    // instance to children_ when none can be shared. Instances go under the level root even for
    // units parked in Reserve, so the result starts with root_ in both cases.
    std::string pathFor(const Group& g, size_t unit);
    // Counts from 1 for each base name across the whole level: a base of Tank gives Tank1, then
    // Tank2, even from different groups. References are made from these names, so siblings must
    // not share one.
    std::string nextName(const std::string& base) { return base + std::to_string(++counters_[base]); }

    const Table& t_;
    size_t index_;
    const Problems& fail_;
    std::string root_, set_;
    Out children_ = Out::array();
    std::map<std::string, int> counters_;
    std::map<std::string, std::string> sharedPaths_;  // path key and height → the instance
    // Full object paths without the leading @. A unit ends up in one of the two lists, and build
    // joins them into the spawner's Targets.
    std::vector<std::string> waveEntries_, movers_;
    // These count bodies, not instances: a formation with three members adds three. build holds
    // them against the level's targets and the reserve's after.
    int hostiles_ = 0, activators_ = 0;
    bool levelHasWave_ = false;
};

// False means that the group cannot be expanded and is skipped. The rules checked near the end are
// reported but still return true, so several broken ones show up together; any message costs the
// table its scene.
bool LevelBuilder::readGroup(const Json& g, const std::string& where, Group& out) {
    if (!checkKeys(g,
                   {"unit", "count", "path", "orbit", "orbits", "altitude", "speed", "reverse", "phase", "act", "wave",
                    "calls"},
                   where, fail_))
        return false;
    std::string key;
    if (!take(g, "unit", key, where, fail_)) return false;
    auto it = t_.units.find(key);
    if (it == t_.units.end()) {
        fail_(where + ".unit", "no unit type " + key + " in the table's units");
        return false;
    }
    out.unit = &it->second;
    take(g, "count", out.count, where, fail_, false);
    take(g, "act", out.act, where, fail_, false);
    take(g, "wave", out.wave, where, fail_, false);
    take(g, "reverse", out.reverse, where, fail_, false);
    take(g, "phase", out.phase, where, fail_, false);
    // The flags keep the fact that the key was given, since 0 is a possible value for both.
    out.hasSpeed = take(g, "speed", out.speed, where, fail_, false);
    out.hasAltitude = take(g, "altitude", out.altitude, where, fail_, false);
    out.calls = g.value("calls", Json::array());
    std::vector<double> orbit;
    std::vector<std::vector<double>> orbits;
    // orbit is the short form for one unit and becomes a list with one entry.
    if (take(g, "orbit", orbit, where, fail_, false)) orbits.push_back(orbit);
    take(g, "orbits", orbits, where, fail_, false);
    for (auto& o : orbits) {
        if (o.size() != 2) {
            fail_(where + ".orbits", "an orbit is [bearing, distance]");
            return false;
        }
        out.orbits.emplace_back(o[0], o[1]);
    }
    if (!out.orbits.empty()) {
        // Each orbit places one unit, so their number replaces any count in the table and pathFor
        // can index orbits by unit number. The path key is not read in this case.
        out.count = static_cast<int>(out.orbits.size());
        if (!t_.paths.count("O")) fail_(where + ".orbits", "the table has no orbit path O");
    } else if (!take(g, "path", out.path, where, fail_) || !t_.paths.count(out.path)) {
        // take has already reported a missing or mistyped path and left it empty, so this message
        // is kept for a name that the table does not have.
        if (!out.path.empty()) fail_(where + ".path", "no path " + out.path + " in the table's paths");
        return false;
    }
    if (out.count < 1) fail_(where + ".count", "at least 1");
    const bool civilian = out.unit->civilian;
    if (civilian && (out.act || out.wave || !out.calls.empty()))
        fail_(where, "civilians are never activators, wave entries or leaders");
    // Both roles are set through the same JetHit component in addGroup: planeActivator for an
    // activator, activePlanes for a leader.
    if (out.act && !out.calls.empty()) fail_(where, "a target is an activator or a leader, not both");
    // The override for a leader addresses Body#JetHit directly under the instance, while a
    // formation has its bodies one level down, under the member objects.
    if (!out.calls.empty() && !out.unit->members.empty()) fail_(where + ".calls", "only single aircraft lead");
    if (out.wave && !levelHasWave_) fail_(where + ".wave", "the level has no \"wave\" timing");
    return true;
}

// Orbits are one path each; the loops and lanes are shared by every group that flies them at the same height.
std::string LevelBuilder::pathFor(const Group& g, size_t unit) {
    if (!g.orbits.empty()) {
        const PathDef& o = t_.paths.at("O");
        // Bearing 0 points along +z and 90 along +x, so [90, 300] gives x = 300 and, after
        // rounding, z = 0. The height is the group's altitude or else that of path O.
        const double b = g.orbits[unit].first * kPi / 180.0, d = g.orbits[unit].second;
        const std::string name = nextName("Orbit");
        children_.push_back(
            {{"prefab", o.prefab},
             {"name", name},
             {"position", vec({d * std::sin(b), g.hasAltitude ? g.altitude : o.at.y, d * std::cos(b)})}});
        return root_ + "/" + name;
    }
    const PathDef& p = t_.paths.at(g.path);
    Vec at = p.at;
    if (g.hasAltitude) at.y = g.altitude;
    // The height is part of the key: two groups on path A at one height share PathA, while a
    // second height gets its own instance, PathA_2.
    const std::string key = g.path + "@" + std::to_string(at.y);
    if (auto it = sharedPaths_.find(key); it != sharedPaths_.end()) return it->second;
    const int n = ++counters_["Path" + g.path];
    const std::string name = "Path" + g.path + (n > 1 ? "_" + std::to_string(n) : "");
    children_.push_back({{"prefab", p.prefab}, {"name", name}, {"position", vec(at)}});
    return sharedPaths_[key] = root_ + "/" + name;
}

// Adds count instances of one unit type to parent and their object paths to roots, or to
// waveEntries_ for a wave group. parentPath must be the object path of parent, since references to
// the new objects are built from it. With inactive set the units start switched off. A group that
// readGroup turns down adds nothing.
void LevelBuilder::addGroup(const Json& spec, const std::string& where, Out& parent, const std::string& parentPath,
                            bool inactive, std::vector<std::string>& roots) {
    Group g;
    if (!readGroup(spec, where, g)) return;
    const UnitDef& u = *g.unit;
    const double length = g.orbits.empty() ? t_.paths.at(g.path).length : t_.paths.at("O").length;
    for (int k = 0; k < g.count; ++k) {
        const std::string path = pathFor(g, static_cast<size_t>(k));
        const std::string name = nextName(u.name);
        const std::string self = parentPath + "/" + name;
        Out follower = {{"path", "@" + path + "#SplinePath"}};
        // Units on a common path are spread evenly along it. With count 4, phase 0.1 and a length
        // of 2000, the last one starts at 0.1 + 3/4 = 0.85 of a lap, which is 1700. fmod brings a
        // lap of 1.25 back to 0.25. An orbiting unit has a path to itself, so phase alone counts
        // there.
        const double lap = g.orbits.empty() ? g.phase + static_cast<double>(k) / g.count : g.phase;
        const double start = std::fmod(lap, 1.0) * length;
        if (start > 0) follower["distance"] = number(start);
        // The override holds the complete speed, so a reversed unit needs a number to negate: a
        // prefab speed of 5 gives -5, and a group speed of 8 gives -8.
        if (g.hasSpeed || g.reverse)
            follower["speed"] = number((g.hasSpeed ? g.speed : u.speed) * (g.reverse ? -1 : 1));
        Out overrides = {{"SplineFollower", follower}};

        const int bodies = u.members.empty() ? 1 : static_cast<int>(u.members.size());
        if (!u.civilian) hostiles_ += bodies;
        if (g.act) activators_ += bodies;
        if (g.act) {
            // A formation needs the override once for each member, so a member called Left gives
            // the key Left/Body#JetHit.
            if (u.members.empty())
                overrides["Body#JetHit"] = {{"planeActivator", true}};
            else
                for (const std::string& m : u.members) overrides[m + "/Body#JetHit"] = {{"planeActivator", true}};
        }
        if (!g.calls.empty()) {
            Out called = Out::array();
            for (size_t c = 0; c < g.calls.size(); ++c) {
                // Each leader's follow-ups join the loop where that leader's place would be.
                Json call = g.calls[c];
                // call is a copy, so the next leader starts again from the table's own phase. With
                // three leaders, the follow-ups of the second get 1/3 of a lap on top of theirs,
                // and the nested call adds the spread within their group.
                call["phase"] = call.value("phase", 0.0) + static_cast<double>(k) / g.count;
                std::vector<std::string> followUps;
                // Follow-ups go under the level root, inactive, even when their leader is parked
                // in Reserve. Passing through addGroup also adds them to the hostile and activator
                // counts.
                addGroup(call, where + ".calls[" + std::to_string(c) + "]", children_, root_, true, followUps);
                for (auto& f : followUps) called.push_back("@" + f);
                movers_.insert(movers_.end(), followUps.begin(), followUps.end());
            }
            overrides["Body#JetHit"]["activePlanes"] = called;
        }
        if (u.aims) {
            // The aim points belong to this level's own copy of the set, so one table entry gives
            // @Set03/ paths in level 3 and @Set04/ paths in level 4.
            Out points = Out::array();
            for (const std::string& a : t_.aimPoints) points.push_back("@" + set_ + "/" + a);
            if (points.empty()) fail_(where, "guided missiles need the table's aimPoints");
            overrides["DropBombs"] = {{"hitPoints", points}};
        }
        // The event data passes the unit itself to UnRegisterSpawnTarget on the level root's
        // Spawner once it is disabled, so self has to be the full object path.
        if (g.wave)
            overrides["EnableDisableHelper"] = {{"OnDisabler", Out::array({{{"target", "@" + root_},
                                                                            {"component", "Spawner"},
                                                                            {"method", "UnRegisterSpawnTarget"},
                                                                            {"argument", "Object"},
                                                                            {"objectArgument", "@" + self}}})}};
        Out instance = {{"prefab", u.prefab}, {"name", name}};
        if (inactive || g.wave) instance["active"] = false;
        instance["overrides"] = overrides;
        parent.push_back(instance);
        (g.wave ? waveEntries_ : roots).push_back(self);
    }
}

// Call this once per builder, as the members it fills are not reset. Groups are expanded first and
// the reserve second; the checks and the target list come after both because the counts and paths
// are complete only then.
Out LevelBuilder::build(const Json& level, const std::string& where) {
    checkKeys(
        level,
        {"name", "time", "targets", "rockets", "reward", "objective", "story", "look", "wave", "groups", "reserve"},
        where, fail_);
    int targets = 0;
    take(level, "targets", targets, where, fail_);
    Json wave = level.value("wave", Json());
    double first = 0, every = 0;
    if (!wave.is_null()) {
        // levelHasWave_ must be settled before any group is expanded, since readGroup reports wave
        // units in a level without it. The single & again gives a message for each missing timing.
        levelHasWave_ =
            checkKeys(wave, {"first", "every"}, where + ".wave", fail_) &&
            take(wave, "first", first, where + ".wave", fail_) & take(wave, "every", every, where + ".wave", fail_);
        if (every != std::floor(every)) fail_(where + ".wave.every", "whole seconds");
    }

    const Json& groups = level.value("groups", Json::array());
    for (size_t i = 0; i < groups.size(); ++i) {
        std::vector<std::string> roots;
        addGroup(groups[i], where + ".groups[" + std::to_string(i) + "]", children_, root_, false, roots);
        movers_.insert(movers_.end(), roots.begin(), roots.end());
    }
    if (levelHasWave_ && waveEntries_.empty()) fail_(where + ".wave", "no group is a wave");

    Out planes = Out::array();
    int after = 0;
    if (level.contains("reserve")) {
        const Json& r = level["reserve"];
        const std::string rw = where + ".reserve";
        checkKeys(r, {"after", "groups"}, rw, fail_);
        take(r, "after", after, rw, fail_);
        const Json& rg = r.value("groups", Json::array());
        Out parked = Out::array();
        std::vector<std::string> roots;
        // With one group whose count is 1 or left out, the reserve goes straight under the root
        // and is itself inactive. Otherwise the units are collected under a Reserve object that is
        // inactive, and planes names that one object instead of the units.
        const bool single = rg.size() == 1 && rg[0].value("count", 1) == 1;
        const std::string parent = single ? root_ : root_ + "/Reserve";
        for (size_t i = 0; i < rg.size(); ++i)
            addGroup(rg[i], rw + ".groups[" + std::to_string(i) + "]", single ? children_ : parked, parent, single,
                     roots);
        if (single && !roots.empty()) {
            planes.push_back("@" + roots[0]);
        } else if (!roots.empty()) {
            children_.push_back({{"name", "Reserve"}, {"active", false}, {"children", parked}});
            planes.push_back("@" + root_ + "/Reserve");
        }
        movers_.insert(movers_.end(), roots.begin(), roots.end());
        // An after of 3 with two activator bodies in the level could not be reached, so the table
        // is refused.
        if (after > activators_)
            fail_(rw + ".after", "the release needs " + std::to_string(after) + " kills of activators, and only " +
                                     std::to_string(activators_) + " are in the level");
    }
    // Follow-ups and the reserve are part of hostiles_, as they go through addGroup too; civilians
    // are not.
    if (hostiles_ < targets)
        fail_(where + ".targets",
              std::to_string(targets) + " targets, but only " + std::to_string(hostiles_) + " hostiles can appear");

    Out spawner = {{"type", "Spawner"}};
    Out list = Out::array();
    // Wave entries lead the list, so its first places are theirs, as many as totalspawn is set to
    // below.
    for (auto& w : waveEntries_) list.push_back("@" + w);
    for (auto& m : movers_) list.push_back("@" + m);
    spawner["Targets"] = list;
    if (!planes.empty()) {
        spawner["planes"] = planes;
        spawner["activeAfter"] = after;
    }
    Out components = Out::array({spawner});
    if (levelHasWave_) {
        const auto n = static_cast<int64_t>(waveEntries_.size());
        spawner["spawndelay"] = number(every);
        spawner["totalspawn"] = n;
        spawner["maxActiveNpcs"] = n;  // one entry every `spawndelay`, whatever the kills
        // components took a copy of spawner before the three wave fields were added. Without this
        // assignment they would be missing from the scene.
        components[0] = spawner;
        // The event data calls SpawnTargets on the root's own Spawner, with first as the float
        // argument, so the wave hangs on the level root being enabled.
        components.push_back({{"type", "EnableDisableHelper"},
                              {"OnEnabler", Out::array({{{"target", "@" + root_},
                                                         {"component", "Spawner"},
                                                         {"method", "SpawnTargets"},
                                                         {"argument", "Float"},
                                                         {"floatArgument", number(first)}}})}});
    }
    Out children = children_;
    if (level.contains("look")) {
        std::string look;
        take(level, "look", look, where, fail_);
        if (!t_.looks.contains(look)) {
            fail_(where + ".look", "no look " + look + " in the table's looks");
        } else {
            const Json& l = t_.looks[look];
            for (const Json& c : l.value("components", Json::array())) components.push_back(localise(c, root_));
            for (const Json& c : l.value("children", Json::array())) children.push_back(localise(c, root_));
        }
    }
    // The root starts inactive at index times spacing: level 3 with a spacing of 2000 stands at x
    // = 6000. buildScene places the level's set by the same formula, and the two must agree or the
    // units fly away from their ground.
    return {{"name", root_},
            {"active", false},
            {"position", vec({t_.spacing * static_cast<double>(index_), 0, 0})},
            {"components", components},
            {"children", children}};
}

// The mode scene of table T: the shared kit with this chapter's lists, the adverts, then each level's static set
// and root.
Out buildScene(const Table& t, const Problems& fail) {
    // These three lists run in parallel: entry i of each belongs to level i, so they must be
    // filled together.
    Out levels = Out::array(), spots = Out::array(), stats = Out::array();
    Out kit = {{"prefab", "level_kit"}, {"name", "Game"}};
    Out kitOverrides = Out::object();
    Out body = Out::array();
    for (size_t i = 0; i < t.levels.size(); ++i) {
        const Json& l = t.levels[i];
        const std::string where = "levels[" + std::to_string(i) + "]";
        const std::string n = twoDigits(i);
        std::string name, objective, story;
        int time = 0, targets = 0, rockets = 0, reward = 0;
        take(l, "name", name, where, fail);
        take(l, "objective", objective, where, fail);
        take(l, "story", story, where, fail);
        take(l, "time", time, where, fail);
        take(l, "targets", targets, where, fail);
        take(l, "rockets", rockets, where, fail);
        take(l, "reward", reward, where, fail);
        levels.push_back("@Level" + n);
        spots.push_back("@Set" + n + "/" + t.spot);
        stats.push_back({{"LevelName", name},
                         {"Story", story},
                         {"levelTime", time},
                         {"TotalTargets", targets},
                         {"rocketsQuantity", rockets},
                         {"LevelReward", reward}});
        const std::string panel = "Dialogs/ObjectiveDG/Panel/Objective" + n;
        kitOverrides[panel + "#Text"] = {{"text", objective}};
        // Shown numbers start at 1 and object numbers at 0, so Level00 is announced as Level 1.
        kitOverrides[panel + "/Name#Text"] = {{"text", "Level " + std::to_string(i + 1) + ": " + name}};
        kitOverrides[panel + "/Story#Text"] = {{"text", story}};
        body.push_back(
            {{"prefab", t.set}, {"name", "Set" + n}, {"position", vec({t.spacing * static_cast<double>(i), 0, 0})}});
        body.push_back(LevelBuilder(t, i, fail).build(l, where));
    }
    Out game = {{"Levels", levels}, {"PlayerPos", spots}, {"_levelstats", stats}};
    Out overrides = {{"GamePlay", game}};
    overrides.update(kitOverrides);
    kit["overrides"] = overrides;

    Out objects = Out::array({kit, {{"prefab", "ads"}, {"name", "Ads"}}});
    // Json sorts its keys while Out keeps the order of insertion. Going through text converts one
    // into the other, and the table's objects come out with their keys in alphabetical order.
    for (const Json& o : t.objects) objects.push_back(Out::parse(o.dump()));
    for (auto& o : body) objects.push_back(o);
    Out scene = {{"name", t.scene}};
    if (!t.physics.is_null()) scene["physics"] = Out::parse(t.physics.dump());
    scene["objects"] = objects;
    return scene;
}

// Level selection's targets and rockets texts of mode M.
bool patchLevelSelection(Out& doc, const Table& t, const Problems& fail) {
    Out texts = Out::array();
    for (const Json& l : t.levels) {
        const int rockets = l.value("rockets", 0);
        texts.push_back(
            {{"text1", "Targets: " + std::to_string(l.value("targets", 0))},
             {"Text2", rockets == 0 ? std::string("Rockets: Unlimited") : "Rockets: " + std::to_string(rockets)}});
    }
    // This is a std::function because the lambda has to call itself for the children. The search
    // goes depth first and ends at the first Level_Selection.
    std::function<bool(Out&)> visit = [&](Out& o) {
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (c.value("type", "") == "Level_Selection") {
                    // The list is padded up to this mode before it is indexed: mode 3 on an empty
                    // list makes three entries and fills index 2. Other modes' entries stay as
                    // they are, so tables of different modes add up in one document.
                    Out& modes = c["levelModesStats"];
                    while (modes.size() < static_cast<size_t>(t.mode)) modes.push_back({{"Levels", Out::array()}});
                    modes[static_cast<size_t>(t.mode - 1)]["Levels"] = texts;
                    return true;
                }
        if (o.contains("children"))
            for (auto& c : o["children"])
                if (visit(c)) return true;
        return false;
    };
    for (auto& o : doc["objects"])
        if (visit(o)) return true;
    fail("LevelSelection", "no Level_Selection in the level-selection scene");
    return false;
}

}  // namespace

std::vector<GeneratedFile> buildChapters(const fs::path& content, std::vector<std::string>& errors) {
    std::vector<GeneratedFile> out;
    const fs::path dir = content / "levels";
    std::error_code ec;
    // Content without a levels directory is no error; there is simply nothing to make.
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<fs::path> tables;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") tables.push_back(e.path());
    // Directory order is unspecified, so sorting keeps messages, results and patches in the same
    // order from run to run.
    std::sort(tables.begin(), tables.end());

    const fs::path selectionFile = content / "scenes" / "LevelSelection.json";
    Out selection;  // ordered, so that rewriting it changes only the texts
    bool haveSelection = false;
    try {
        selection = Out::parse(readText(selectionFile));
        haveSelection = true;
    } catch (const Out::exception& e) {
        errors.push_back(selectionFile.string() + ": cannot be read as JSON: " + e.what());
    }
    for (const fs::path& file : tables) {
        Json doc;
        if (!readJson(file, doc, errors)) continue;
        // Comparing with this count below shows whether this table added a problem, so an earlier
        // table's errors do not hold back its scene.
        const size_t before = errors.size();
        Problems fail{file.string(), errors};
        Table t;
        Out scene;
        // A value of an unexpected kind deep in a table (or in a path prefab it reads) ends that table, not the run.
        try {
            if (!readTable(content, doc, t, fail)) continue;
            scene = buildScene(t, fail);
            if (haveSelection) patchLevelSelection(selection, t, fail);
        } catch (const Json::exception& e) {
            fail("table", std::string("a value has the wrong kind: ") + e.what());
        }
        if (errors.size() != before) continue;
        out.push_back({content / "scenes" / (t.scene + ".json"), layoutJson(scene)});
    }
    // The tables patch one selection document, so it is added once, after the loop. Indentation
    // and the final newline are part of the compared text: the same data in another layout counts
    // as stale.
    if (haveSelection && !tables.empty()) out.push_back({selectionFile, selection.dump(1) + "\n"});
    return out;
}

// Problems met while building are returned together with the stale files. The loop's range is
// evaluated once, before the body runs, so appending to errors there does not disturb the build.
std::vector<std::string> staleChapterFiles(const fs::path& content) {
    std::vector<std::string> errors;
    for (const GeneratedFile& f : buildChapters(content, errors))
        if (readText(f.path) != f.text)
            errors.push_back(f.path.string() +
                             ": differs from what its level table makes; run firingpoint make-levels");
    return errors;
}

// A problem in any table means that nothing is written, not even the files of the other tables.
// The result is 1 for problems, for a failed write and for stale files in check mode, and 0
// otherwise.
int makeLevels(bool check) {
    const fs::path content = findContentRoot();
    std::vector<std::string> errors;
    const std::vector<GeneratedFile> files = buildChapters(content, errors);
    for (auto& e : errors) std::printf("%s\n", e.c_str());
    if (!errors.empty()) return 1;
    int stale = 0;
    for (const GeneratedFile& f : files) {
        // A file that already matches is not touched, so its modification time stays.
        if (readText(f.path) == f.text) continue;
        ++stale;
        if (check) {
            std::printf("%s: differs from what its level table makes; run firingpoint make-levels\n",
                        f.path.string().c_str());
            continue;
        }
        std::ofstream o(f.path, std::ios::binary | std::ios::trunc);
        o << f.text;
        if (!o) {
            std::printf("%s: cannot be written\n", f.path.string().c_str());
            return 1;
        }
        std::printf("wrote %s\n", f.path.string().c_str());
    }
    if (!check && stale == 0) std::printf("every generated file is up to date\n");
    return check && stale ? 1 : 0;
}

}  // namespace app
