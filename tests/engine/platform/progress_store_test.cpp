// The progress store against power loss and damaged files, through the in-memory file system.
#include "engine/platform/progress_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/log.h"

namespace engine {
namespace {

using Values = std::map<std::string, int32_t>;

const std::string kPath = "data/progress.json";
const std::string kTmp = kPath + ".tmp";              // the name older builds wrote through
const std::string kTmpOther = kPath + ".tmp-4242-0";  // another process's unfinished write
const std::string kBak = kPath + ".bak";

const Values kV1 = {{"Coins", 100}, {"UnlockedLevel1", 1}};
const Values kV2 = {{"Coins", 250}, {"UnlockedLevel1", 1}, {"UnlockedLevel2", 1}};
const Values kV3 = {{"Coins", 999}};

// The bytes the store itself writes for VALUES.
std::string fileOf(const Values& values) {
    MemoryFileSystem fs;
    ProgressStore store(kPath, fs);
    store.setCoalescing(true);
    for (auto& [k, v] : values) store.set(k, v);
    store.flush();
    return *fs.file(kPath);
}

Values with(Values v, const std::string& key, int32_t value) {
    v[key] = value;
    return v;
}

// Loads a new store on FS, as the game does after a restart, counting the log lines of the load.
struct Restart {
    Values values;
    bool ok;
    std::vector<std::string> lines;
};
Restart restart(MemoryFileSystem& fs) {
    log::Capture capture;
    ProgressStore store(kPath, fs);
    bool ok = store.load();
    return {store.values(), ok, capture.lines()};
}

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// Runs ACT on a store loaded from the disk PLANT makes, failing the k-th file operation of ACT for every k
// (and once not at all), then crashes keeping every subset of the name changes still pending, and restarts.
void atEveryCrashPoint(const std::function<void(MemoryFileSystem&)>& plant,
                       const std::function<void(ProgressStore&)>& act,
                       const std::function<void(const Restart&, bool completed)>& check) {
    int steps;
    {
        MemoryFileSystem fs;
        plant(fs);
        ProgressStore store(kPath, fs);
        store.load();
        int before = fs.operations();
        act(store);
        steps = fs.operations() - before;
    }
    for (int k = 1; k <= steps + 1; ++k) {
        for (std::uint64_t mask = 0, masks = 1; mask < masks; ++mask) {
            MemoryFileSystem fs;
            plant(fs);
            std::string step = "nothing (the write completed)";
            {
                ProgressStore store(kPath, fs);
                store.load();
                int before = fs.operations();
                fs.failAfter(k);
                act(store);
                if (k <= steps) step = fs.journal()[before + k - 1];
            }  // destroyed while the disk is still dead, like a process killed by the power loss
            masks = std::uint64_t{1} << fs.pendingNameChanges();
            fs.crash(mask);
            SCOPED_TRACE("power lost at: " + step + ", pending name changes kept: " + std::to_string(mask));
            check(restart(fs), k > steps);
        }
    }
}

TEST(ProgressStore, IndexedKeyAppendsTheDecimalIndex) {
    struct Case {
        std::string_view prefix;
        int32_t index;
        const char* key;
    };
    const Case cases[] = {
        {"UnlockedLevel", 2, "UnlockedLevel2"},
        {"unlockedGun", 0, "unlockedGun0"},
        {"Level", 10, "Level10"},
        {"Level", 105, "Level105"},
        {"", 7, "7"},
        {"Score", std::numeric_limits<int32_t>::max(), "Score2147483647"},
        {"Score", -1, "Score-1"},
        {"Score", std::numeric_limits<int32_t>::min(), "Score-2147483648"},
    };
    for (auto& c : cases) EXPECT_EQ(ProgressStore::indexedKey(c.prefix, c.index), c.key);
}

TEST(ProgressStore, FreshInstallIsEmptyWithOneInfoLine) {
    MemoryFileSystem fs;
    log::Capture capture;
    ProgressStore store(kPath, fs);
    EXPECT_TRUE(store.load());
    EXPECT_EQ(store.get("Coins"), 0);
    EXPECT_FALSE(store.hasKey("Coins"));
    EXPECT_TRUE(store.values().empty());
    ASSERT_EQ(capture.lines().size(), 1u) << join(capture.lines());
    EXPECT_EQ(capture.lines()[0].rfind("info: ", 0), 0u);
    EXPECT_TRUE(fs.paths().empty()) << "loading alone must not write";
}

TEST(ProgressStore, EveryKeyAndValueSurvivesPowerLossRightAfterSet) {
    const std::pair<std::string, int32_t> entries[] = {
        {"Coins", 1},
        {"coins", 2},  // case matters
        {"COINS", 3},
        {"max", std::numeric_limits<int32_t>::max()},
        {"min", std::numeric_limits<int32_t>::min()},
        {"zero", 0},
        {"", 5},
        {"with \"quotes\", \\backslash\\ and\nnewline", 6},
        {std::string("nul\0inside", 10), 7},
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\xab", 8},  // valid UTF-8
        {"\xff\xfe not UTF-8", 9},
        {"\xed\xa0\x80 surrogate", 10},
        {"\xc0\x80 overlong", 11},
        {"ff", 12},  // looks like the hex form of a byte key
        {"\xff", 13},
        {"\xf4\x8f\xbf\xbf highest code point", 14},
        {"\xf4\x90\x80\x80 past the highest", 15},
        {"cut \xe2\x82", 16},
        {"\xe0\x9f\xbf overlong three", 17},
    };
    MemoryFileSystem fs;
    {
        ProgressStore store(kPath, fs);
        store.load();
        for (auto& [key, value] : entries) {
            store.set(key, value);
            fs.crash();  // each set() must be on disk when it returns
        }
    }
    Restart r = restart(fs);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.lines.empty()) << join(r.lines);
    EXPECT_EQ(r.values.size(), std::size(entries));
    for (auto& [key, value] : entries) {
        ASSERT_TRUE(r.values.count(key)) << key;
        EXPECT_EQ(r.values.at(key), value) << key;
    }
}

TEST(ProgressStore, FileIsReadableJsonWithFormatVersionValuesAndChecksum) {
    std::string text = fileOf(kV1);
    EXPECT_NE(text.find("\"format\": \"firingpoint-progress\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"version\": 1"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Coins\": 100"), std::string::npos) << text;
    EXPECT_NE(text.find("\"checksum\": \""), std::string::npos) << text;
}

// Files written by earlier builds and by this one must look alike: the text is the JSON library's two-space layout
// of the same document, byte for byte, for keys of every kind (keys that are not UTF-8 go in hex under "hexKeys").
TEST(ProgressStore, TheFileIsTheTwoSpaceJsonLayoutOfItsDocumentByteForByte) {
    const Values cases[] = {
        kV1,
        {{"\xff", 1}},  // an empty "values" object
        {{"Coins", -7},
         {"Min", std::numeric_limits<int32_t>::min()},
         {"Max", std::numeric_limits<int32_t>::max()},
         {"Zero", 0}},
        {{"quote\"back\\slash/", 1}, {"tab\tnew\nline\r\b\f", 2}, {std::string("nul\0unit\x1f", 9), 3}, {"del\x7f", 4}},
        {{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x80", 5}, {"", 6}},
        {{"bad\xff", 6}, {"ok", 7}, {"\xc0\xaf", 8}, {"\xed\xa0\x80", 9}},
    };
    auto hexOf = [](const std::string& key) {
        std::string out;
        for (unsigned char c : key) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", c);
            out += digits;
        }
        return out;
    };
    for (const Values& values : cases) {
        const std::string text = fileOf(values);
        nlohmann::ordered_json plain = nlohmann::ordered_json::object(), hex = nlohmann::ordered_json::object();
        for (auto& [key, value] : values) {
            try {
                (void)nlohmann::ordered_json(key).dump();
                plain[key] = value;
            } catch (const nlohmann::json::exception&) {
                hex[hexOf(key)] = value;
            }
        }
        nlohmann::ordered_json doc;
        doc["format"] = "firingpoint-progress";
        doc["version"] = 1;
        doc["values"] = plain;
        if (!hex.empty()) doc["hexKeys"] = hex;
        doc["checksum"] = nlohmann::json::parse(text).at("checksum");
        EXPECT_EQ(text, doc.dump(2) + "\n");

        MemoryFileSystem fs;
        fs.setFile(kPath, text);
        ProgressStore reread(kPath, fs);
        EXPECT_TRUE(reread.load());
        EXPECT_EQ(reread.values(), values) << text;
    }
}

// What a crashed or damaged install can leave beside the progress file.
enum class Kind { V1, V2, V3, Garbage, Truncated, Empty, BadChecksum, NewerVersion };

std::string contentOf(Kind kind) {
    switch (kind) {
        case Kind::V1:
            return fileOf(kV1);
        case Kind::V2:
            return fileOf(kV2);
        case Kind::V3:
            return fileOf(kV3);
        case Kind::Garbage:
            return "\x13\x37 not a progress file \xff\x00\x01";
        case Kind::Truncated: {
            auto t = fileOf(kV2);
            return t.substr(0, t.size() / 2);
        }
        case Kind::Empty:
            return "";
        case Kind::BadChecksum: {
            auto t = fileOf(kV2);
            t.replace(t.find("250"), 3, "251");
            return t;
        }
        case Kind::NewerVersion: {
            auto t = fileOf(kV2);
            t.replace(t.find("\"version\": 1"), 12, "\"version\": 2");
            return t;
        }
    }
    return {};
}

struct DiskCase {
    const char* name;
    std::vector<std::pair<std::string, Kind>> files;  // path -> what it holds
    Values loads;
    bool loadOk;
    std::size_t lines;
    std::vector<std::string> setAside = {};  // damaged files with no good copy, kept under a new name
};

const DiskCase kDiskCases[] = {
    {"nothing", {}, {}, true, 1},
    {"main", {{kPath, Kind::V2}}, kV2, true, 0},
    {"main and backup", {{kPath, Kind::V2}, {kBak, Kind::V1}}, kV2, true, 0},
    {"backup only", {{kBak, Kind::V1}}, kV1, true, 1},
    {"complete temp only", {{kTmp, Kind::V3}}, {}, true, 1},
    {"main and complete temp", {{kPath, Kind::V2}, {kTmp, Kind::V3}}, kV2, true, 0},
    {"main and another process's temp", {{kPath, Kind::V2}, {kTmpOther, Kind::V3}}, kV2, true, 0},
    {"main, backup, torn temp", {{kPath, Kind::V2}, {kBak, Kind::V1}, {kTmp, Kind::Truncated}}, kV2, true, 0},
    {"backup and complete temp", {{kBak, Kind::V1}, {kTmp, Kind::V3}}, kV1, true, 1},
    {"garbage main, backup", {{kPath, Kind::Garbage}, {kBak, Kind::V1}}, kV1, false, 1},
    {"truncated main, backup, temp", {{kPath, Kind::Truncated}, {kBak, Kind::V1}, {kTmp, Kind::V3}}, kV1, false, 1},
    {"empty main, backup", {{kPath, Kind::Empty}, {kBak, Kind::V1}}, kV1, false, 1},
    {"checksum-failing main, backup", {{kPath, Kind::BadChecksum}, {kBak, Kind::V1}}, kV1, false, 1},
    {"newer-version main, backup", {{kPath, Kind::NewerVersion}, {kBak, Kind::V1}}, kV1, false, 1},
    {"garbage main only", {{kPath, Kind::Garbage}}, {}, false, 1, {kPath}},
    {"garbage main, truncated backup", {{kPath, Kind::Garbage}, {kBak, Kind::Truncated}}, {}, false, 1, {kPath, kBak}},
    {"garbage backup only", {{kBak, Kind::Garbage}}, {}, false, 1, {kBak}},
    {"garbage main, temp", {{kPath, Kind::Garbage}, {kTmpOther, Kind::V3}}, {}, false, 1, {kPath}},
};

class LeftoverFiles : public testing::TestWithParam<DiskCase> {
protected:
    void plant(MemoryFileSystem& fs) const {
        for (auto& [path, kind] : GetParam().files) fs.setFile(path, contentOf(kind));
    }
};

TEST_P(LeftoverFiles, LoadPicksTheNewestGoodVersionAndSaysSoOnce) {
    const DiskCase& c = GetParam();
    MemoryFileSystem fs;
    plant(fs);
    Restart r = restart(fs);
    EXPECT_EQ(r.values, c.loads);
    EXPECT_EQ(r.ok, c.loadOk);
    EXPECT_EQ(r.lines.size(), c.lines) << join(r.lines);
    for (auto& line : r.lines) EXPECT_NE(line.find(kPath), std::string::npos) << "names the file: " << line;
    EXPECT_FALSE(fs.file(kTmp)) << "an unfinished write is cleaned away";
    EXPECT_FALSE(fs.file(kTmpOther)) << "an unfinished write is cleaned away";
    for (auto& [path, kind] : c.files) {
        if (path == kTmp || path == kTmpOther) continue;
        if (std::find(c.setAside.begin(), c.setAside.end(), path) == c.setAside.end()) {
            EXPECT_EQ(fs.file(path), contentOf(kind)) << "loading changed " << path;
            continue;
        }
        EXPECT_FALSE(fs.file(path)) << path << " is out of the way of the next save";
        std::vector<std::string> kept;
        for (auto& p : fs.paths())
            if (p.rfind(path + ".damaged-", 0) == 0) kept.push_back(p);
        ASSERT_EQ(kept.size(), 1u) << path << " is kept once, under a new name";
        EXPECT_EQ(fs.file(kept[0]), contentOf(kind));
        EXPECT_NE(r.lines.at(0).find(kept[0]), std::string::npos) << "the log says where it went: " << r.lines[0];
    }
}

TEST_P(LeftoverFiles, PowerLossAtAnyStepOfTheNextSaveKeepsTheOldOrTheNewVersion) {
    const Values before = GetParam().loads;
    const Values after = with(before, "NewKey", 7);
    atEveryCrashPoint([&](auto& fs) { plant(fs); }, [](ProgressStore& s) { s.set("NewKey", 7); },
                      [&](const Restart& r, bool completed) {
                          if (completed)
                              EXPECT_EQ(r.values, after);
                          else
                              EXPECT_TRUE(r.values == before || r.values == after) << r.values.size();
                          EXPECT_LE(r.lines.size(), 1u) << join(r.lines);
                      });
}

TEST_P(LeftoverFiles, AfterASaveTheBackupHoldsWhatWasLoaded) {
    MemoryFileSystem fs;
    plant(fs);
    {
        ProgressStore store(kPath, fs);
        store.load();
        store.set("NewKey", 7);
    }
    fs.setFile(kPath, "{\"format\": \"firingpoint-progress\", \"vers");  // the new file is damaged later
    Restart r = restart(fs);
    EXPECT_EQ(r.values, GetParam().loads);
    EXPECT_EQ(r.lines.size(), 1u) << join(r.lines);
}

INSTANTIATE_TEST_SUITE_P(ProgressStore, LeftoverFiles, testing::ValuesIn(kDiskCases),
                         [](const testing::TestParamInfo<DiskCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Main file holds kV2 and the backup kV1, as after two saves.
MemoryFileSystem twoSaves() {
    MemoryFileSystem fs;
    fs.setFile(kPath, fileOf(kV2));
    fs.setFile(kBak, fileOf(kV1));
    return fs;
}

TEST(ProgressStore, MainFileCutAtEveryByteFallsBackToTheBackupWithOneLine) {
    const std::string text = fileOf(kV2);
    const std::size_t documentEnd = text.find_last_of('}') + 1;
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        MemoryFileSystem fs = twoSaves();
        fs.setFile(kPath, text.substr(0, cut));
        Restart r = restart(fs);
        if (cut >= documentEnd) {  // only trailing whitespace lost: the data is whole
            EXPECT_EQ(r.values, kV2);
            EXPECT_TRUE(r.lines.empty()) << join(r.lines);
        } else {
            EXPECT_EQ(r.values, kV1);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.lines.size(), 1u) << join(r.lines);
            EXPECT_EQ(fs.file(kBak), fileOf(kV1)) << "the good backup is left alone";
        }
    }
}

TEST(ProgressStore, AnyFlippedByteIsCaughtAndTheBackupUsed) {
    const std::string text = fileOf(kV2);
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (unsigned char flip : {0x01, 0x80}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " xor " + std::to_string(flip));
            MemoryFileSystem fs = twoSaves();
            std::string bad = text;
            bad[at] = static_cast<char>(bad[at] ^ flip);
            fs.setFile(kPath, bad);
            Restart r = restart(fs);
            EXPECT_EQ(r.values, kV1);
            EXPECT_EQ(r.lines.size(), 1u) << join(r.lines);
        }
    }
}

TEST(ProgressStore, GarbageOfEveryShapeFallsBackToTheBackupWithOneLine) {
    std::mt19937 random(1234);
    std::string noise(4096, '\0');
    for (auto& c : noise) c = static_cast<char>(random());
    const std::string valid = fileOf(kV2);
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string t = valid;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"random bytes", noise},
        {"zeros", std::string(512, '\0')},
        {"null", "null"},
        {"array", "[1, 2, 3]"},
        {"string", "\"firingpoint-progress\""},
        {"empty object", "{}"},
        {"deep nesting", std::string(200000, '[') + std::string(200000, ']')},
        {"deep nesting inside values", edited("\"values\": {", "\"values\": {\"x\": " + std::string(100000, '['))},
        {"huge number", edited("250", "99999999999999999999999999")},
        {"number beyond a double", edited("250", "5e555")},
        {"out of int32", edited("250", "2147483648")},
        {"fraction", edited("250", "250.5")},
        {"value as string", edited("250", "\"250\"")},
        {"boolean value", edited("250", "true")},
        {"values not an object", edited("\"values\": {", "\"values\": [{")},
        {"format missing", edited("\"format\"", "\"fmt\"")},
        {"checksum a number", edited("\"checksum\": \"", "\"checksum\": 1, \"x\": \"")},
        {"trailing garbage", valid + "}"},
        {"two documents", valid + valid},
        {"bad hex key", edited("\"values\": {", "\"hexKeys\": {\"zz\": 1}, \"values\": {")},
        {"invalid UTF-8 inside", edited("Coins", "Co\xffns")},
    };
    for (auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        MemoryFileSystem fs = twoSaves();
        fs.setFile(kPath, content);
        Restart r = restart(fs);
        EXPECT_EQ(r.values, kV1);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.lines.size(), 1u) << join(r.lines);
    }
}

TEST(ProgressStore, CoalescingWritesOnceOnFlush) {
    MemoryFileSystem fs;
    ProgressStore store(kPath, fs);
    store.load();
    store.setCoalescing(true);
    int before = fs.operations();
    store.set("Coins", 1);
    store.set("Coins", 2);
    store.set("UnlockedLevel1", 1);
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(fs.operations(), before) << "set() must not touch the disk while coalescing";
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    int writes = 0;
    for (int i = before; i < fs.operations(); ++i) writes += fs.journal()[i].rfind("createFile", 0) == 0;
    EXPECT_EQ(writes, 1);
    fs.crash();
    EXPECT_EQ(restart(fs).values, (Values{{"Coins", 2}, {"UnlockedLevel1", 1}}));

    int afterFlush = fs.operations();
    EXPECT_TRUE(store.flush());
    store.set("Coins", 2);  // unchanged value
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(fs.operations(), afterFlush) << "nothing to write, nothing written";

    store.set("Coins", 3);
    store.setCoalescing(false);  // pending changes go out when switching back
    EXPECT_FALSE(store.dirty());
    fs.crash();
    EXPECT_EQ(restart(fs).values.at("Coins"), 3);
}

TEST(ProgressStore, FailedWriteAtAnyStepIsOneErrorAndKeepsBothCopies) {
    int steps;
    {
        MemoryFileSystem fs = twoSaves();
        ProgressStore store(kPath, fs);
        store.load();
        int before = fs.operations();
        store.set("Coins", 5);
        steps = fs.operations() - before;
    }
    const Values after = with(kV2, "Coins", 5);
    for (int k = 1; k <= steps; ++k) {
        MemoryFileSystem fs = twoSaves();
        ProgressStore store(kPath, fs);
        store.load();
        int before = fs.operations();
        log::Capture capture;
        fs.failAfter(k);  // disk full from this step on
        store.set("Coins", 5);
        SCOPED_TRACE("failed at: " + fs.journal()[before + k - 1]);
        store.set("Coins", 6);
        store.set("Coins", 5);
        EXPECT_EQ(capture.errors(), 1) << "one error per run of failures, not per attempt\n" << join(capture.lines());
        EXPECT_EQ(capture.lines().size(), 1u) << join(capture.lines());
        EXPECT_NE(capture.lines()[0].find(kPath), std::string::npos);
        EXPECT_EQ(store.get("Coins"), 5) << "the values in memory stay";
        EXPECT_TRUE(store.dirty());

        // Without a crash in between, what is on disk now still loads cleanly: the old version, or the new one
        // when only the final directory sync failed.
        fs.stopFailing();
        Restart now = restart(fs);
        EXPECT_TRUE(now.values == kV2 || now.values == after);
        EXPECT_TRUE(now.lines.empty() || now.lines[0].rfind("warning: ", 0) == 0) << join(now.lines);

        capture.clear();
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(capture.errors(), 0);
        fs.crash();
        EXPECT_EQ(restart(fs).values, after);
    }
}

TEST(ProgressStore, DeleteAllThenRestartIsAFreshInstallEvenIfTheFileIsDamagedLater) {
    MemoryFileSystem fs = twoSaves();
    {
        ProgressStore store(kPath, fs);
        store.load();
        store.deleteAll();
        EXPECT_EQ(store.get("Coins"), 0);
        EXPECT_FALSE(store.hasKey("Coins"));
    }
    fs.crash();
    Restart r = restart(fs);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.values.empty());
    EXPECT_TRUE(r.lines.empty()) << join(r.lines);

    // The old progress must not come back through a backup.
    fs.setFile(kPath, "garbage");
    r = restart(fs);
    EXPECT_TRUE(r.values.empty());
    EXPECT_EQ(r.lines.size(), 1u) << join(r.lines);
}

TEST(ProgressStore, PowerLossDuringDeleteAllLeavesTheOldProgressOrNothing) {
    atEveryCrashPoint([](MemoryFileSystem& fs) { fs = twoSaves(); }, [](ProgressStore& s) { s.deleteAll(); },
                      [](const Restart& r, bool completed) {
                          if (completed)
                              EXPECT_TRUE(r.values.empty());
                          else
                              EXPECT_TRUE(r.values == kV2 || r.values.empty()) << r.values.size();
                          EXPECT_LE(r.lines.size(), 1u) << join(r.lines);
                      });
}

TEST(ProgressStore, ADamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
    MemoryFileSystem fs;
    fs.setFile(kPath, "garbage");
    log::Capture capture;
    ProgressStore store(kPath, fs);
    fs.failAfter(2);  // reading works, the move aside fails
    EXPECT_FALSE(store.load());
    fs.stopFailing();
    ASSERT_EQ(capture.errors(), 1) << join(capture.lines());
    EXPECT_NE(capture.lines()[0].find("saving is off"), std::string::npos) << capture.lines()[0];
    EXPECT_FALSE(store.saving());
    store.set("Coins", 1);
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(fs.file(kPath), "garbage");
    EXPECT_EQ(store.get("Coins"), 1) << "the run goes on in memory";
}

TEST(ProgressStore, WhenAnotherCopyHoldsTheFolderThisOneSaysSoOnceAndWritesNothing) {
    MemoryFileSystem fs = twoSaves();
    fs.setFile(kTmpOther, "the other copy's write in progress");
    fs.lockElsewhere("data");
    log::Capture capture;
    ProgressStore store(kPath, fs);
    EXPECT_TRUE(store.load());
    EXPECT_EQ(store.values(), kV2);
    ASSERT_EQ(capture.lines().size(), 1u) << join(capture.lines());
    EXPECT_EQ(capture.lines()[0].rfind("warning: ", 0), 0u);
    EXPECT_NE(capture.lines()[0].find("saving off"), std::string::npos) << capture.lines()[0];
    const auto before = fs.paths();
    store.set("Coins", 1);
    store.deleteAll();
    EXPECT_EQ(fs.paths(), before) << "the other copy's files, its unfinished write too, are left alone";
    EXPECT_EQ(fs.file(kPath), fileOf(kV2));
}

TEST(ProgressStore, DestroyingTheStoreWritesWhatAFlushWouldHave) {
    MemoryFileSystem fs;
    {
        ProgressStore store(kPath, fs);
        store.load();
        store.setCoalescing(true);
        store.set("Coins", 42);
    }
    fs.crash();
    EXPECT_EQ(restart(fs).values, (Values{{"Coins", 42}}));
}

}  // namespace
}  // namespace engine
