/*
 * Reads the result lines that runs print and turns the outcomes into a Markdown table.
 * parseResultLine fills a LevelResult from one JSON line; reportTable gathers the outcomes of each
 * mode and level pair and reduces them column by column through results, spanOf and number. A run
 * without a result still counts in the result column and the summary, but adds nothing to the
 * measured columns. allCompleted applies the same test for success as the summary.
 */
#include "app/report/report_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/scene/field_json.h"
#include "game/progress/GameManager.h"

namespace app::report {

namespace {

std::string number(double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// "3" when every run gave the same, else "2–4".
std::string span(double lo, double hi, int decimals) {
    // The texts are compared, not the values: 2.01 and 2.04 at one decimal are both "2.0" and give
    // a single number.
    const std::string a = number(lo, decimals), b = number(hi, decimals);
    return a == b ? a : a + "–" + b;
}

template <typename F>
std::string spanOf(const std::vector<const autopilot::LevelResult*>& runs, int decimals, F field) {
    // The front is read next, so an empty list must leave here; a level whose runs all lack a
    // result shows a dash.
    if (runs.empty()) return "–";
    double lo = field(*runs.front()), hi = lo;
    for (const auto* r : runs) {
        lo = std::min(lo, static_cast<double>(field(*r)));
        hi = std::max(hi, static_cast<double>(field(*r)));
    }
    return span(lo, hi, decimals);
}

// "3/3 completed", or "2 completed, 1 time over" (most frequent first).
std::string results(const std::vector<const RunOutcome*>& runs) {
    std::map<std::string, int> counts;
    for (const RunOutcome* o : runs) ++counts[o->ran ? o->result.result : "no result"];
    // A single distinct outcome, good or bad: three runs without a result give "3/3 no result".
    if (counts.size() == 1)
        return std::to_string(runs.size()) + "/" + std::to_string(runs.size()) + " " + counts.begin()->first;
    std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
    // The map hands over the names sorted, and the stable sort keeps that order among equal
    // counts, so the same outcomes give the same text.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (const auto& [name, n] : sorted) out += (out.empty() ? "" : ", ") + std::to_string(n) + " " + name;
    return out;
}

}  // namespace

bool parseResultLine(const std::string& line, autopilot::LevelResult& out) {
    engine::Json j;
    engine::JsonError bad;
    if (!engine::parseJson(line, j, bad)) return false;
    // A line that is JSON but lacks a needed key, or holds a value of the wrong type, throws in
    // here and is reported as no result line.
    try {
        if (!j.is_object() || !j.contains("result")) return false;
        out.mode = j.at("mode").get<int32_t>();
        out.level = j.at("level").get<int32_t>();
        out.gun = j.at("gun").get<int32_t>();
        out.seed = j.at("seed").get<uint32_t>();
        out.result = j.at("result").get<std::string>();
        out.kills = j.at("kills").get<int32_t>();
        out.targets = j.at("targets").get<int32_t>();
        out.rockets = j.at("rockets").get<int32_t>();
        out.budget = j.at("budget").get<int32_t>();
        out.time = j.at("time").get<double>();
        out.limit = j.at("limit").get<int32_t>();
        out.health = j.at("health").get<double>();
        out.civilians = j.at("civilians").get<int32_t>();
        out.frames = j.at("frames").get<int64_t>();
        out.wallMs = j.at("wall_ms").get<double>();
        // slowest_ms alone may be absent, and then reads as 0.
        out.slowestMs = j.value("slowest_ms", 0.0);
    } catch (const engine::Json::exception&) {
        return false;
    }
    return true;
}

// An empty list gives true, as all_of does; runReport turns away an empty plan before it gets
// here.
bool allCompleted(const std::vector<RunOutcome>& outcomes) {
    return std::all_of(outcomes.begin(), outcomes.end(),
                       [](const RunOutcome& o) { return o.ran && o.result.result == "completed"; });
}

std::string reportTable(const std::vector<RunOutcome>& outcomes) {
    std::vector<std::pair<int32_t, int32_t>> order;
    for (const RunOutcome& o : outcomes)
        if (std::find(order.begin(), order.end(), std::make_pair(o.mode, o.level)) == order.end())
            order.emplace_back(o.mode, o.level);

    std::string out =
        "| mode | level | result | kills / targets | rockets / budget | time / limit (s) | health lost | civilians hit "
        "| wall ms | slowest frame ms |\n"
        "|---|---:|---|---|---|---|---:|---:|---:|---:|\n";
    for (const auto& [mode, level] : order) {
        std::vector<const RunOutcome*> runs;
        std::vector<const autopilot::LevelResult*> done;
        for (const RunOutcome& o : outcomes)
            if (o.mode == mode && o.level == level) {
                runs.push_back(&o);
                if (o.ran) done.push_back(&o.result);
            }
        // Targets, budget and limit are taken from the first run with a result, so they are
        // expected not to vary with the seed; kills, rockets, time and health are shown as spans
        // instead.
        const autopilot::LevelResult* any = done.empty() ? nullptr : done.front();
        int32_t civilians = 0;
        double wall = 0.0, slowest = 0.0;
        for (const auto* r : done) {
            // Civilians are added up over the seeds, wall time is averaged when the row is
            // written, and the slowest frame is a maximum. Wall times of 100, 200 and 300 ms show
            // as 200.
            civilians += r->civilians;
            wall += r->wallMs;
            slowest = std::max(slowest, r->slowestMs);
        }
        // A dash without any result, a word for the value 0, else the number.
        const std::string budget = !any ? "–" : any->budget == 0 ? "unlimited" : std::to_string(any->budget);
        const std::string limit = !any ? "–" : any->limit == 0 ? "none" : std::to_string(any->limit);
        out += "| " + std::to_string(mode) + " " + game::modeSceneName(mode) + " | " + std::to_string(level) + " | " +
               results(runs) + " | " + spanOf(done, 0, [](const auto& r) { return r.kills; }) + " / " +
               (any ? std::to_string(any->targets) : "–") + " | " +
               spanOf(done, 0, [](const auto& r) { return r.rockets; }) + " / " + budget + " | " +
               spanOf(done, 1, [](const auto& r) { return r.time; }) + " / " + limit + " | " +
               spanOf(done, 1, [](const auto& r) { return r.health; }) + " | " + std::to_string(civilians) + " | " +
               (done.empty() ? "–" : number(wall / static_cast<double>(done.size()), 0)) + " | " +
               (done.empty() ? "–" : number(slowest, 2)) + " |\n";
    }

    size_t completed = 0;
    for (const RunOutcome& o : outcomes) completed += o.ran && o.result.result == "completed";
    out += "\n" + std::to_string(outcomes.size()) + " runs, " + std::to_string(completed) + " completed";
    std::string missed;
    // Lists the runs in the order of OUTCOMES, each with its own result, such as "time over", or
    // with the failure text if no result came back.
    for (const RunOutcome& o : outcomes)
        if (!o.ran || o.result.result != "completed")
            missed += (missed.empty() ? "" : "; ") + std::string(game::modeSceneName(o.mode)) + " " +
                      std::to_string(o.level) + " seed " + std::to_string(o.seed) + ": " +
                      (o.ran ? o.result.result : o.failure);
    out += missed.empty() ? ".\n" : ". Not completed: " + missed + ".\n";
    return out;
}

}  // namespace app::report
