/*
 * Feeds ContentLibrary with JSON, given inline or written to a temporary directory, and checks the
 * objects it builds, the references it resolves and the texts of its errors. The fixture registers
 * a probe behaviour with many kinds of field and gives each test a directory of its own, removed
 * afterwards. A build fills the Scene passed to it; when it returns false, the reasons are in
 * lib.errors(). Files are written before the library reads them. The last test runs a table of bad
 * content, each case with a new engine, library and directory tree.
 */
#include "engine/scene/content_library.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace {

using namespace engine;

enum class FileMood { Calm, Angry };

// A record nested in a component. Its own reference shows that references are resolved inside a
// record as well as directly on a behaviour.
struct FileRecord {
    int32_t a = 0;
    Ref<SceneObject> where;
    static void describe(TypeBuilder<FileRecord>& t) {
        t.field("a", &FileRecord::a).field("where", &FileRecord::where);
    }
};

// Holds the kinds of value the loader is tested on, from plain numbers to lists, a nested record
// and references to an object or a component. The name passed to field is the key used in the
// JSON.
struct FileProbe : Behaviour {
    int32_t count = 0;
    float speed = 1.f;
    std::string label;
    FileMood mood = FileMood::Calm;
    std::vector<int32_t> list;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so it
    // is a case apart from the other lists.
    std::vector<bool> flags;
    FileRecord record;
    Ref<SceneObject> target;
    Ref<FileProbe> peer;
    std::vector<Ref<SceneObject>> targets;
    Vec3 offset;
    MeshAsset mesh;

    static void describe(TypeBuilder<FileProbe>& t) {
        t.field("count", &FileProbe::count)
            .field("speed", &FileProbe::speed)
            .field("label", &FileProbe::label)
            .field("mood", &FileProbe::mood)
            .field("list", &FileProbe::list)
            .field("flags", &FileProbe::flags)
            .field("record", &FileProbe::record)
            .field("target", &FileProbe::target)
            .field("peer", &FileProbe::peer)
            .field("targets", &FileProbe::targets)
            .field("offset", &FileProbe::offset)
            .field("mesh", &FileProbe::mesh);
    }
};

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is shared by the whole process, so these registrations run again for each
        // test of the fixture and must bear repetition.
        auto& r = Registry::global();
        r.enumeration<FileMood>("FileMood").value("Calm", FileMood::Calm).value("Angry", FileMood::Angry);
        r.record<FileRecord>("FileRecord");
        r.add<FileProbe>("FileProbe");
        // The process id and the test name keep apart the directories of tests that run at the
        // same time.
        root =
            std::filesystem::temp_directory_path() / ("fp_content_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a library reads it. The directory part of rel must exist already, since a stream
    // creates none.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    Engine engine;
    std::filesystem::path root;
};

TEST_F(SceneFileTest, ReadsEveryKindOfFieldAndResolvesReferencesInAnyOrder) {
    ContentLibrary lib(engine, root);
    Scene scene(engine, "S", -1);
    // Player is listed before Level1 and yet refers to Level1/Spawner, so its references cannot be
    // resolved until the later objects exist. A path after "@" starts at the scene root, and a "#"
    // suffix picks a component on the object it reaches.
    ASSERT_TRUE(lib.buildFromText(R"({"name": "S", "objects": [
        {"name": "Player", "tag": "Player", "layer": 3, "position": [0, 1, 0], "rotation": [0, 90, 0],
         "components": [{"type": "FileProbe", "count": 3, "speed": 2.5, "label": "hi", "mood": "Angry",
                         "list": [1, 2], "flags": [true, false, true], "record": {"a": 7, "where": "@Level1/Spawner"},
                         "target": "@Level1/Spawner", "peer": "@Level1/Spawner#FileProbe",
                         "targets": ["@Level1", "@Player/Camera"], "offset": [1, 2, 3], "mesh": "box"}],
         "children": [{"name": "Camera", "active": false}]},
        {"name": "Level1", "children": [{"name": "Spawner", "components": [{"type": "FileProbe", "mood": 1}]}]}
    ]})",
                                  "inline.json", scene))
        << (lib.errors().empty() ? "" : lib.errors()[0].text());
    SceneObject* player = scene.find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->layer(), 3);
    EXPECT_FALSE(scene.find("Player/Camera")->activeSelf());
    auto* p = player->getComponent<FileProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->mood, FileMood::Angry);
    EXPECT_EQ(p->list, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(p->flags, (std::vector<bool>{true, false, true}));
    SceneObject* spawner = scene.find("Level1/Spawner");
    EXPECT_EQ(p->record.a, 7);
    EXPECT_EQ(p->record.where.get(), spawner);
    EXPECT_EQ(p->target.get(), spawner);
    // The field is a Ref<FileProbe>, so the reference gives the component on Spawner, not the
    // object.
    EXPECT_EQ(p->peer.get(), spawner->getComponent<FileProbe>());
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[1].get(), scene.find("Player/Camera"));
    EXPECT_EQ(p->mesh.name, "box");
    // Spawner's file value is the number 1, so an enumeration can be given by number as well as by
    // name.
    EXPECT_EQ(spawner->getComponent<FileProbe>()->mood, FileMood::Angry);
}

TEST_F(SceneFileTest, EveryErrorOfAFileIsReportedWithFileObjectAndField) {
    ContentLibrary lib(engine, root);
    Scene scene(engine, "S", -1);
    // One text holds many faults, and the build goes on past each: the unknown component type does
    // not hide the errors of the next component, nor does one bad field hide those after it.
    EXPECT_FALSE(lib.buildFromText(R"({"name": "S", "objects": [
        {"name": "A", "components": [{"type": "NoSuchType"},
                                     {"type": "FileProbe", "nope": 1, "count": "three", "mood": "Sleepy",
                                      "target": "@Missing/Thing", "list": [1, "x"]}]},
        {"name": "B", "colour": 1, "prefab_": 2},
        {"prefab": "absent", "name": "C"}
    ]})",
                                   "bad.json", scene));
    std::vector<std::string> texts;
    for (auto& e : lib.errors()) texts.push_back(e.text());
    // Each text is looked for anywhere in the list, so this test fixes neither the order of the
    // errors nor their number.
    const char* expected[] = {"bad.json: A: NoSuchType: unknown component type",
                              "bad.json: A: FileProbe.nope: unknown field",
                              "bad.json: A: FileProbe.count: expected an integer",
                              "bad.json: A: FileProbe.mood: \"Sleepy\" is no member of FileMood",
                              "bad.json: A: FileProbe.list[1]: expected an integer",
                              "bad.json: B: colour: unknown key",
                              "bad.json: (prefab instance): prefab: no prefab absent",
                              "bad.json: A: FileProbe.target: reference @Missing/Thing leads nowhere"};
    for (const char* want : expected) {
        bool found = false;
        for (auto& t : texts) found = found || t.find(want) != std::string::npos;
        EXPECT_TRUE(found) << "missing: " << want;
    }
}

TEST_F(SceneFileTest, ASceneCarriesItsPhysicsSettingsAndBadOnesAreNamed) {
    ContentLibrary lib(engine, root);
    Scene scene(engine, "S", -1);
    ASSERT_TRUE(lib.buildFromText(R"({"name": "S", "physics": {"gravity": [0, -5, 0],
        "ignoreCollision": [[16, 16], [16, 19], [20, 19]]}, "objects": []})",
                                  "s.json", scene));
    EXPECT_EQ(scene.physics().gravity, (Vec3{0, -5, 0}));
    // The pair [16, 16] makes a layer ignore itself.
    EXPECT_FALSE(scene.physics().layersCollide(16, 16));
    // The file says [16, 19]. Asking with 19 first shows that a pair holds in both directions.
    EXPECT_FALSE(scene.physics().layersCollide(19, 16));
    EXPECT_FALSE(scene.physics().layersCollide(19, 20));
    EXPECT_TRUE(scene.physics().layersCollide(16, 17));
    // Layer 19 stands in two pairs, but with other layers, so it still collides with itself.
    EXPECT_TRUE(scene.physics().layersCollide(19, 19));

    Scene bad(engine, "B", -1);
    // Of the four pairs, the first names 32, which is no layer, the second has one number and the
    // third is text. The last one is good.
    EXPECT_FALSE(lib.buildFromText(R"({"name": "B", "physics": {"gravity": [0, 1], "drag": 2,
        "ignoreCollision": [[16, 32], [16], "16-19", [2, 3]]}})",
                                   "b.json", bad));
    std::vector<std::string> texts;
    for (auto& e : lib.errors()) texts.push_back(e.text());
    const char* expected[] = {"b.json: physics.gravity: expected [x, y, z]", "b.json: physics.drag: unknown",
                              "b.json: physics.ignoreCollision[0]: expected a pair of layers",
                              "b.json: physics.ignoreCollision[1]: expected a pair of layers",
                              "b.json: physics.ignoreCollision[2]: expected a pair of layers"};
    for (const char* want : expected) {
        bool found = false;
        for (auto& t : texts) found = found || t.find(want) != std::string::npos;
        EXPECT_TRUE(found) << "missing: " << want;
    }
    // Two faults in the settings and three bad pairs, with nothing reported twice.
    EXPECT_EQ(texts.size(), 5u);
    EXPECT_FALSE(bad.physics().layersCollide(2, 3)) << "the good pairs still count";
}

TEST_F(SceneFileTest, MalformedJsonGivesTheLine) {
    write("scenes/Broken.json", "{\"name\": \"Broken\",\n \"objects\": [\n {\"name\": }\n]}");
    ContentLibrary lib(engine, root);
    Scene scene(engine, "Broken", -1);
    log::Capture capture;
    // Unlike buildFromText, build takes a scene's name and reads the file of that name in scenes
    // under the root.
    EXPECT_FALSE(lib.build("Broken", scene));
    ASSERT_EQ(lib.errors().size(), 1u);
    EXPECT_EQ(lib.errors()[0].line, 3);
    EXPECT_NE(lib.errors()[0].text().find("Broken.json:3: malformed JSON"), std::string::npos);
    // The error is logged as well as kept in the list, and logged once.
    EXPECT_EQ(capture.errors(), 1);
}

TEST_F(SceneFileTest, PrefabInstancesTakeOverridesAndRelativeReferencesAndCycleIsAnError) {
    write("prefabs/tank.json",
          R"({"name": "tank", "components": [{"type": "FileProbe", "count": 1, "target": "@Turret"}],
                                   "children": [{"name": "Turret"}]})");
    // This prefab holds an instance of itself, so expanding it would never end without a check for
    // cycles.
    write("prefabs/loop.json", R"({"name": "loop", "children": [{"prefab": "loop", "name": "inner"}]})");
    ContentLibrary lib(engine, root);
    Scene scene(engine, "S", -1);
    ASSERT_TRUE(lib.buildFromText(R"({"name": "S", "objects": [
        {"prefab": "tank", "name": "Tank1", "position": [10, 0, 40], "overrides": {"FileProbe": {"count": 2}},
         "children": [{"name": "Flag"}]}]})",
                                  "s.json", scene))
        << lib.errors()[0].text();
    SceneObject* tank = scene.find("Tank1");
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->transform().localPosition(), (Vec3{10, 0, 40}));
    auto* probe = tank->getComponent<FileProbe>();
    EXPECT_EQ(probe->count, 2);
    // The prefab file wrote @Turret, which is looked up from the instance. From the scene root
    // there is no Turret, only Tank1/Turret.
    EXPECT_EQ(probe->target.get(), scene.find("Tank1/Turret"));
    // Children given with an instance are added to those of the prefab, not put in their place.
    EXPECT_NE(scene.find("Tank1/Flag"), nullptr);

    SceneObject* templ = lib.prefab("tank");
    ASSERT_NE(templ, nullptr);
    SceneObject* copy = engine.instantiate(*templ, Vec3{1, 2, 3});
    // A copy must refer to its own child. If the reference were copied as it stands, it would
    // still point at the template's Turret and this would fail.
    EXPECT_EQ(copy->getComponent<FileProbe>()->target.get(), copy->find("Turret"));

    Scene other(engine, "T", -1);
    EXPECT_FALSE(lib.buildFromText(R"({"name": "T", "objects": [{"prefab": "loop", "name": "L"}]})", "t.json", other));
    bool cycle = false;
    // Other errors may come with it, so the test looks for one that names the cycle.
    for (auto& e : lib.errors()) cycle = cycle || e.message.find("contains itself") != std::string::npos;
    EXPECT_TRUE(cycle);
}

TEST_F(SceneFileTest, OverridesReachObjectsInsideAnInstanceAndUseThePathsOfTheirOwnFile) {
    // A jet: its report sits on the Body child. A squadron prefab holds two jets and wires them to each other.
    write("prefabs/jet.json", R"({"name": "jet", "components": [{"type": "FileProbe", "target": "@Body"}],
                                  "children": [{"name": "Body", "components": [{"type": "FileProbe", "count": 1}]}]})");
    // An override key is a component type. For a component below the instance root, the object's
    // path inside the instance and a "#" come first.
    write("prefabs/squadron.json", R"({"name": "squadron", "children": [
        {"prefab": "jet", "name": "Lead", "overrides": {"Body#FileProbe": {"count": 5, "target": "@Wing/Body"}}},
        {"prefab": "jet", "name": "Wing", "overrides": {"FileProbe": {"targets": ["@Lead", "@"]}}}]})");
    // A variant names its own objects from its root, as any prefab file does.
    write("prefabs/fast_jet.json", R"({"prefab": "jet", "name": "fast_jet",
                                       "overrides": {"FileProbe": {"speed": 3, "peer": "@Body#FileProbe"}}})");
    ContentLibrary lib(engine, root);
    Scene scene(engine, "S", -1);
    // Three files have a say over Red/Lead/Body: the jet sets count 1, the squadron sets count 5
    // and a target, and the scene replaces the target but leaves the count.
    ASSERT_TRUE(lib.buildFromText(R"({"name": "S", "objects": [
        {"name": "Level", "children": [{"name": "Aim"}]},
        {"prefab": "squadron", "name": "Red", "overrides": {"Lead/Body#FileProbe": {"target": "@Level/Aim"}}},
        {"prefab": "fast_jet", "name": "Fast", "overrides": {"Body#FileProbe": {"label": "quick"}}}]})",
                                  "s.json", scene))
        << lib.errors()[0].text();
    auto probe = [&](const char* path) { return scene.find(path)->getComponent<FileProbe>(); };
    EXPECT_EQ(probe("Red/Lead/Body")->count, 5) << "set by the squadron";
    EXPECT_EQ(probe("Red/Lead/Body")->target.get(), scene.find("Level/Aim"))
        << "the scene's override wins, with a scene path";
    // The squadron overrides Body in Lead but not in Wing, so this jet keeps the count from its
    // own file.
    EXPECT_EQ(probe("Red/Wing/Body")->count, 1);
    EXPECT_EQ(probe("Red/Lead")->target.get(), scene.find("Red/Lead/Body")) << "the jet's own paths stay the jet's";
    // Both paths were written in the squadron file and start at its root: @Lead becomes Red/Lead,
    // and a bare "@" is Red itself, not the Wing jet that holds the list.
    EXPECT_EQ(probe("Red/Wing")->targets, (std::vector<Ref<SceneObject>>{scene.find("Red/Lead"), scene.find("Red")}));
    EXPECT_EQ(probe("Fast")->speed, 3.f);
    // The variant's root is the object the scene named Fast, so its @Body is Fast/Body.
    EXPECT_EQ(probe("Fast")->peer.get(), probe("Fast/Body"));
    EXPECT_EQ(probe("Fast/Body")->label, "quick");

    Scene bad(engine, "B", -1);
    // The four overrides fail in different ways: an object the prefab lacks, a component the
    // object lacks, a value of the wrong type, and a number where an object of fields belongs.
    EXPECT_FALSE(lib.buildFromText(R"({"name": "B", "objects": [
        {"prefab": "jet", "name": "J", "overrides": {"Tail#FileProbe": {"count": 2}, "Body#Button": {},
                                                    "Body#FileProbe": {"count": "x"}, "FileProbe": 3}}]})",
                                   "b.json", bad));
    std::vector<std::string> texts;
    for (auto& e : lib.errors()) texts.push_back(e.text());
    // A key that finds no component is reported at J with the whole key, while a bad value is
    // reported at the object it was meant for, J/Body. Both name b.json, where the override is
    // written, and not the prefab's file.
    const char* expected[] = {"b.json: J: overrides.Tail#FileProbe: the prefab has no object Tail",
                              "b.json: J: overrides.Body#Button: Body has no Button",
                              "b.json: J/Body: FileProbe.count: expected an integer",
                              "b.json: J: overrides.FileProbe: expected an object of fields"};
    for (const char* want : expected) {
        bool found = false;
        for (auto& t : texts) found = found || t.find(want) != std::string::npos;
        EXPECT_TRUE(found) << "missing: " << want;
    }
}

}  // namespace

namespace {

// Files that once crashed the loader, were reported twice or not at all; each gives exactly these errors.
struct BadContent {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // relative path -> text ("/" at the end: a directory)
    std::vector<std::string> errors;                         // each error's text contains its line, in order
    // The call the files are put through: build of scene S, checkAll or loadBuildList. A case that
    // leaves it out of its braces gets BuildScene.
    enum Action { BuildScene, CheckAll, BuildList } action = BuildScene;
};

// Wraps inner in so many levels of open and close: nested(2, "[", "1", "]") gives [[1]]. It loops
// rather than recurses, so 300,000 levels do not use up the test's own stack.
std::string nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
    std::string out;
    for (int i = 0; i < levels; ++i) out += open;
    out += inner;
    for (int i = 0; i < levels; ++i) out += close;
    return out;
}

// Both arguments go into the JSON unescaped, so they must hold no quotes or backslashes. The
// target is written as in a file, such as "prefab:" and a name.
std::string probeWithTarget(const std::string& name, const std::string& target) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "FileProbe", "target": ")" + target + R"("}]})";
}

// Takes the objects as JSON text, separated by commas and without the outer brackets.
std::string sceneWith(const std::string& objects) {
    return R"({"name": "S", "objects": [)" + objects + "]}";
}

// Errors are listed in the order they are reported, innermost first. With a and b, the scene asks
// for a, a asks for b, and b finds a still loading: b's error comes first, then a's, then the
// scene's. A cycle made of references thus leaves an error in each file on the way, while the
// cycle made of instances gives a single one.
std::vector<BadContent> badContent() {
    std::vector<BadContent> cases = {
        {"a prefab that refers to itself",
         {{"prefabs/selfref.json", probeWithTarget("selfref", "prefab:selfref")},
          {"scenes/S.json", sceneWith(probeWithTarget("A", "prefab:selfref"))}},
         {"selfref.json: selfref: FileProbe.target: prefab selfref contains itself (selfref -> selfref)",
          "S.json: A: FileProbe.target: prefab selfref has errors"}},
        {"prefabs that refer to each other",
         {{"prefabs/a.json", probeWithTarget("a", "prefab:b")},
          {"prefabs/b.json", probeWithTarget("b", "prefab:a")},
          {"scenes/S.json", sceneWith(probeWithTarget("A", "prefab:a"))}},
         {"b.json: b: FileProbe.target: prefab a contains itself (a -> b -> a)",
          "a.json: a: FileProbe.target: prefab b has errors", "S.json: A: FileProbe.target: prefab a has errors"}},
        {"check-content over a prefab that refers to itself",
         {{"prefabs/selfref.json", probeWithTarget("selfref", "prefab:selfref")}, {"build.json", R"({"scenes": []})"}},
         {"selfref.json: selfref: FileProbe.target: prefab selfref contains itself (selfref -> selfref)"},
         BadContent::CheckAll},
        {"a prefab whose instance contains itself",
         {{"prefabs/loop.json", R"({"name": "loop", "children": [{"prefab": "loop", "name": "inner"}]})"},
          {"scenes/S.json", sceneWith(R"({"prefab": "loop", "name": "L"})")}},
         {"loop.json: L/(prefab instance): prefab: prefab loop contains itself (loop -> loop)"}},
        {"15,000 nested children",
         {{"scenes/S.json", sceneWith(nested(15000, R"({"name": "n", "children": [)", R"({"name": "leaf"})", "]}"))}},
         {"S.json:1: malformed JSON: nested deeper than 64 levels"}},
        {"300,000 nested arrays in a field",
         {{"scenes/S.json", sceneWith(R"({"name": "A", "components": [{"type": "FileProbe", "list":
)" + nested(300000, "[", "1", "]") + "}]}")}},
         {"S.json:2: malformed JSON: nested deeper than 64 levels"}},
        {"a scene file that is a directory", {{"scenes/S.json/", ""}}, {"S.json: is a directory, not a file"}},
        {"a missing prefab, once, against the scene",
         {{"scenes/S.json", sceneWith(probeWithTarget("A", "prefab:missing"))}},
         {"S.json: A: FileProbe.target: no prefab missing ("}},
        {"a key given twice",
         {{"scenes/S.json", R"({"name": "S", "objects": [{"name": "A", "name": "B"}]})"}},
         {R"(S.json: malformed JSON: key "name" appears twice in objects[0])"}},
        {"a build list with a key given twice",
         {{"build.json", R"({"scenes": ["A"], "scenes": ["B"]})"}},
         {R"(build.json: malformed JSON: key "scenes" appears twice in the top-level object)"},
         BadContent::BuildList},
        {"a build list nested too deep",
         {{"build.json", nested(1000, "[", "", "]")}},
         {"build.json:1: malformed JSON: nested deeper than 4 levels"},
         BadContent::BuildList},
        {"a build list with an empty name",
         {{"build.json", R"({"scenes": ["A", ""]})"}},
         {"build.json: scenes[1]: expected a scene name"},
         BadContent::BuildList},
    };
    // p0 holds an instance of p1, which holds one of p2, … twenty deep.
    BadContent chain{"prefab instances twenty deep", {}, {"prefabs nest deeper than 16 (p0 -> p1 ->"}};
    // Writes p0 to p19, each naming the next. There is no file for p20, but the limit of 16 ends
    // the chain before it is asked for, so no missing prefab is reported.
    for (int i = 0; i < 20; ++i)
        chain.files.push_back({"prefabs/p" + std::to_string(i) + ".json", R"({"name": "p)" + std::to_string(i) +
                                                                              R"(", "children": [{"prefab": "p)" +
                                                                              std::to_string(i + 1) + R"("}]})"});
    chain.files.push_back({"scenes/S.json", sceneWith(R"({"prefab": "p0"})")});
    cases.push_back(chain);
    return cases;
}

TEST_F(SceneFileTest, BadFilesGiveOneErrorEachNamingTheFileAndThePlace) {
    for (const BadContent& c : badContent()) {
        // All cases share one test, so a failure message needs the name of the case.
        SCOPED_TRACE(c.name);
        // What the case before left must go: a stray prefab would add errors to checkAll, which
        // also reads prefabs that no scene uses, and a directory named S.json would keep the next
        // case from writing its file.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs");
        for (auto& [path, text] : c.files) {
            if (path.back() == '/')
                std::filesystem::create_directories(root / path);
            else
                write(path, text);
        }
        // A new engine and library for each case, so that no loaded prefab or error carries over.
        // The library and the scene are declared after the engine they are given and so are
        // destroyed before it.
        Engine fresh;
        ContentLibrary lib(fresh, root);
        Scene scene(fresh, "S", -1);
        log::Capture capture;
        std::vector<ContentError> errors;
        // checkAll returns its errors, while the other two calls return false and leave theirs in
        // the library.
        if (c.action == BadContent::CheckAll) {
            errors = lib.checkAll();
        } else {
            EXPECT_FALSE(c.action == BadContent::BuildList ? lib.loadBuildList() : lib.build("S", scene));
            errors = lib.errors();
        }
        std::string all;
        // Nesting cases can have long texts, so each is cut at 300 characters in the failure
        // message.
        for (auto& e : errors) all += "  " + e.text().substr(0, 300) + "\n";
        // The loop below uses one index for both lists, so the counts must be equal before it
        // starts.
        ASSERT_EQ(errors.size(), c.errors.size()) << all;
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].text().find(c.errors[i]), std::string::npos) << "wanted: " << c.errors[i] << "\n"
                                                                             << all;
    }
}

}  // namespace
