// The level tables: a table expands into its mode scene and level selection's texts, and a table that breaks a
// rule that keeps levels winnable is refused with the file and the place.
#include "app/chapter_builder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Builds a small content folder in a temporary directory, writes a level table into it and checks
// what buildChapters makes of it. The constructor supplies the prefabs and the level selection
// scene that a table refers to; a test then calls table() and build() and looks at the generated
// files or at the errors. One test follows a good table into its scene, others break one rule at a
// time. The last writes the generated files to disk and checks that a later change of the table is
// noticed by staleChapterFiles.
class ChapterBuilderTest : public ::testing::Test {
protected:
    ChapterBuilderTest() {
        std::string pattern = (fs::temp_directory_path() / "fp-chapters-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so pattern must be writable, and
        // after the call it holds the name of the new folder.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        for (const char* d : {"prefabs", "scenes", "levels"}) fs::create_directories(root_ / d);
        // The path is a closed diamond. Each side is the root of 100² + 100², about 141.42, and
        // the lap about 565.69; the start distance expected further down rests on these points.
        write("prefabs/loop.json", R"({"name": "loop", "components": [{"type": "SplinePath", "closed": true,
                                       "points": [[-100, 0, 0], [0, 0, 100], [100, 0, 0], [0, 0, -100]]}]})");
        write("prefabs/jet.json", R"({"name": "jet", "components": [{"type": "SplineFollower", "speed": 30}]})");
        write("prefabs/pair.json", R"({"name": "pair", "components": [{"type": "SplineFollower", "speed": 30}]})");
        write("prefabs/liner.json", R"({"name": "liner", "components": [{"type": "SplineFollower", "speed": 40}]})");
        // Levels starts out empty, so the texts found there later must come from the builder.
        write("scenes/LevelSelection.json", R"({"name": "LevelSelection", "objects": [{"name": "Menu",
                "components": [{"type": "Level_Selection", "levelModesStats": [{"Levels": []}]}]}]})");
    }
    ~ChapterBuilderTest() override {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the builder reads it.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

    // A table of 11 levels, each LEVEL (a JSON object text) unless LEVELS replaces them.
    void table(const std::string& level, const std::vector<std::string>& levels = {}) {
        std::string list;
        for (int i = 0; i < 11; ++i) {
            // The given levels are repeated until there are 11: with two of them, the first fills
            // the places 0, 2, 4 up to 10 and the second the odd ones. A test can thus state one
            // or two levels and still meet the rule on the number of levels.
            const std::string& l = levels.empty() ? level : levels[static_cast<size_t>(i) % levels.size()];
            list += (i ? ",\n" : "") + l;
        }
        // The unit J2 is one prefab with two members, Lead and Wing, and so counts as two
        // hostiles; c is a civilian and counts as none.
        write("levels/chapter.json", R"({"scene": "Sky", "mode": 1, "set": "loop", "spot": "Spot",
            "paths": {"A": {"prefab": "loop", "at": [0, 80, 250]}},
            "units": {"J": {"prefab": "jet", "name": "Jet"}, "J2": {"prefab": "pair", "name": "Pair", "members": ["Lead", "Wing"]},
                      "c": {"prefab": "liner", "name": "Liner", "civilian": true}},
            "levels": [)" + list + "]}");
    }
    // The errors are the return value and the files an optional extra, so a test that expects a
    // refusal can leave the files out.
    std::vector<std::string> build(std::vector<app::GeneratedFile>* files = nullptr) {
        std::vector<std::string> errors;
        auto out = app::buildChapters(root_, errors);
        if (files) *files = out;
        return errors;
    }
    static bool mentions(const std::vector<std::string>& errors, const std::string& text) {
        for (auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path root_;
};

// The smallest level the tests treat as valid: two jets for two targets, so it is just winnable.
// Rockets 0 stands for an unlimited supply.
constexpr const char* kPlain = R"({"name": "N", "time": 60, "targets": 2, "rockets": 0, "reward": 100,
    "objective": "O", "story": "S", "groups": [{"unit": "J", "count": 2, "path": "A"}]})";

TEST_F(ChapterBuilderTest, ATableBecomesItsSceneAndTheLevelSelectionTexts) {
    // The second level is winnable by an exact count: two jets and the pair's two members make the
    // 4 targets, and the liner is not counted. Both jets have "act", which gives the two activator
    // kills that release the reserve.
    table(kPlain, {kPlain, R"({"name": "Reserve", "time": 90, "targets": 4, "rockets": 6, "reward": 200,
        "objective": "O", "story": "S", "wave": {"first": 3, "every": 5},
        "groups": [{"unit": "J", "wave": true, "count": 2, "path": "A", "act": true}, {"unit": "c", "path": "A", "speed": 40, "reverse": true}],
        "reserve": {"after": 2, "groups": [{"unit": "J2", "path": "A", "phase": 0.5}]}})"});
    std::vector<app::GeneratedFile> files;
    const auto errors = build(&files);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path.filename(), "Sky.json");
    const Json scene = Json::parse(files[0].text);
    // Two shared objects and two objects for each level put the root of level 1 at 2 + 2 × 1 + 1 =
    // 5.
    const Json& level1 = scene["objects"][5];  // the kit, the adverts, then each level's set and root
    ASSERT_EQ(level1["name"], "Level01");
    EXPECT_EQ(level1["position"], Json::parse("[2000, 0, 0]"));
    const Json& spawner = level1["components"][0];
    EXPECT_EQ(spawner["Targets"],
              Json::parse(R"(["@Level01/Jet1", "@Level01/Jet2", "@Level01/Liner1", "@Level01/Pair1"])"))
        << "wave entries first";
    EXPECT_EQ(spawner["planes"], Json::parse(R"(["@Level01/Pair1"])"));
    EXPECT_EQ(spawner["totalspawn"], 2);
    // The wave's "every" of 5 becomes the spawn delay, and its "first" of 3 arrives as the
    // argument of the enabler event checked next.
    EXPECT_EQ(spawner["spawndelay"], 5);
    EXPECT_EQ(level1["components"][1]["OnEnabler"][0]["floatArgument"], 3);
    // Children 2, 3 and 4 are the second jet, the liner and the reserve pair. The checks go by
    // place, so another order of the generated children would break them.
    const Json& jet2 = level1["children"][2];
    // The jet belongs to the wave, so it starts switched off.
    EXPECT_EQ(jet2["active"], false);
    // The second of two units starts half a lap on: 565.69 / 2 = 282.84, which is written with one
    // decimal.
    EXPECT_EQ(jet2["overrides"]["SplineFollower"]["distance"], 282.8) << "half the lap of the loop's polyline";
    EXPECT_EQ(jet2["overrides"]["EnableDisableHelper"]["OnDisabler"][0]["objectArgument"], "@Level01/Jet2");
    EXPECT_EQ(jet2["overrides"]["Body#JetHit"]["planeActivator"], true);
    // "reverse" turns the sign of the speed, so 40 becomes -40.
    EXPECT_EQ(level1["children"][3]["overrides"]["SplineFollower"]["speed"], -40);
    EXPECT_EQ(level1["children"][4]["active"], false) << "the reserve waits";

    const Json selection = Json::parse(files[1].text);
    // The table says mode 1, and its texts land in the first entry of levelModesStats, at index 0.
    const Json& texts = selection["objects"][0]["components"][0]["levelModesStats"][0]["Levels"];
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts[0]["Text2"], "Rockets: Unlimited");
    EXPECT_EQ(texts[1]["text1"], "Targets: 4");
    EXPECT_EQ(texts[1]["Text2"], "Rockets: 6");
}

TEST_F(ChapterBuilderTest, ATableThatWouldMakeALevelUnwinnableIsRefusedWithThePlace) {
    struct Case {
        const char* name;
        std::string level;
        const char* error;
    };
    // Each row breaks one rule, and the message has to give the place down to the group or key. In
    // the first row the liner is a civilian, so only the two jets count towards 3 targets. In the
    // second a group without "count" is one unit, which leaves one activator for a release that
    // needs two. The misspelt "cuont" must be refused, since ignoring it would quietly leave a
    // single jet.
    const std::vector<Case> cases = {
        {"too few hostiles", R"({"name": "N", "time": 60, "targets": 3, "rockets": 0, "reward": 1, "objective": "O",
            "story": "S", "groups": [{"unit": "J", "count": 2, "path": "A"}, {"unit": "c", "path": "A"}]})",
         "levels[0].targets: 3 targets, but only 2 hostiles can appear"},
        {"reserve never released", R"({"name": "N", "time": 60, "targets": 2, "rockets": 0, "reward": 1,
            "objective": "O", "story": "S", "groups": [{"unit": "J", "path": "A", "act": true}],
            "reserve": {"after": 2, "groups": [{"unit": "J", "path": "A"}]}})",
         "levels[0].reserve.after: the release needs 2 kills of activators, and only 1"},
        {"civilian activator", R"({"name": "N", "time": 60, "targets": 1, "rockets": 0, "reward": 1, "objective": "O",
            "story": "S", "groups": [{"unit": "J", "path": "A"}, {"unit": "c", "path": "A", "act": true}]})",
         "levels[0].groups[1]: civilians are never activators"},
        {"wave without timing", R"({"name": "N", "time": 60, "targets": 1, "rockets": 0, "reward": 1,
            "objective": "O", "story": "S", "groups": [{"unit": "J", "path": "A", "wave": true}]})",
         "levels[0].groups[0].wave: the level has no \"wave\" timing"},
        {"unknown unit", R"({"name": "N", "time": 60, "targets": 1, "rockets": 0, "reward": 1, "objective": "O",
            "story": "S", "groups": [{"unit": "Zeppelin", "path": "A"}]})",
         "levels[0].groups[0].unit: no unit type Zeppelin"},
        {"unknown path", R"({"name": "N", "time": 60, "targets": 1, "rockets": 0, "reward": 1, "objective": "O",
            "story": "S", "groups": [{"unit": "J", "path": "Q"}]})",
         "levels[0].groups[0].path: no path Q"},
        {"misspelt key", R"({"name": "N", "time": 60, "targets": 1, "rockets": 0, "reward": 1, "objective": "O",
            "story": "S", "groups": [{"unit": "J", "path": "A", "cuont": 2}]})",
         "levels[0].groups[0].cuont: unknown key"},
    };
    for (const Case& c : cases) {
        // The bad level comes first in the list, which is why the expected places begin with
        // levels[0].
        table(kPlain, {c.level, kPlain});
        std::vector<app::GeneratedFile> files;
        const auto errors = build(&files);
        EXPECT_TRUE(mentions(errors, "chapter.json: " + std::string(c.error)))
            << c.name << ": " << ::testing::PrintToString(errors);
        // Other generated files may still be returned, but the scene of the refused table must not
        // be among them.
        for (auto& f : files)
            EXPECT_NE(f.path.filename(), "Sky.json") << c.name << ": nothing is written for a bad table";
    }
    write("levels/chapter.json", R"({"scene": "Sky", "mode": 1, "set": "loop", "spot": "Spot", "levels": []})");
    EXPECT_TRUE(mentions(build(), "chapter.json: levels: a chapter has exactly 11 levels"));
}

TEST_F(ChapterBuilderTest, AValueOfTheWrongKindIsAnErrorOfItsTableNotACrash) {
    // The text "x" stands where a coordinate belongs. The JSON library throws when a value has
    // another type than the one asked for, and the builder has to turn this into an error that
    // names the table.
    write("prefabs/loop.json",
          R"({"name": "loop", "components": [{"type": "SplinePath", "points": [[0, 0, "x"], [1, 0, 0]]}]})");
    table(kPlain);
    EXPECT_TRUE(mentions(build(), "chapter.json: table: a value has the wrong kind"));
}

TEST_F(ChapterBuilderTest, AGeneratedFileThatNoLongerMatchesItsTableIsStale) {
    table(kPlain);
    std::vector<app::GeneratedFile> files;
    ASSERT_TRUE(build(&files).empty());
    // Writing the files also replaces the level selection scene that the builder reads as input.
    // The next check therefore shows too that building from its own output gives the same text
    // again.
    for (auto& f : files) std::ofstream(f.path) << f.text;
    EXPECT_TRUE(app::staleChapterFiles(root_).empty());
    // The searched text is 13 characters long, quotes included, so the replacement changes the
    // reward and leaves the rest of the level as it was.
    table(std::string(kPlain).replace(std::string(kPlain).find("\"reward\": 100"), 13, "\"reward\": 150"));
    const auto stale = app::staleChapterFiles(root_);
    // Only the mode scene is out of date: the reward is not part of the level selection's texts,
    // so that file still matches.
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_NE(stale[0].find("Sky.json: differs from what its level table makes"), std::string::npos);
}

}  // namespace
