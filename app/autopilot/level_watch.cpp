/*
 * Turns a level being played into one LevelResult by comparing each frame's state with the last.
 * afterFrame() is the driver: a controller it has not met goes to begin(), which resets the
 * counters, and later frames go to follow(), which adds up losses and looks for an end dialog. An
 * end stays provisional until it is final, and then the result stops changing. The caller reads
 * the result and calls next() before another level is followed. resultLine() prints a result as
 * JSON, and sameRun() compares two such lines.
 */
#include "app/autopilot/level_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/field_path.h"
#include "engine/core/json_text.h"
#include "engine/kit/target_marker.h"
#include "engine/platform/progress.h"
#include "game/level/GamePlay.h"
#include "game/player/RPG.h"
#include "game/progress/GameManager.h"
#include "game/targets/JetHit.h"
#include "game/targets/TankAi.h"

namespace app::autopilot {

namespace {

constexpr int32_t kCivilianScanEvery = 10;  // frames; a civilian that is hit stays in the scene

// "71.4", "38" (a whole number prints without its decimal).
std::string oneDecimal(double v) {
    char text[32];
    // Rounding comes before printing so that halves go away from zero. 38.04 becomes 38.0 and
    // prints as "38", while -0.04 becomes "-0.0", then "-0", and ends as "0".
    std::snprintf(text, sizeof text, "%.1f", std::round(v * 10.0) / 10.0);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    if (s == "-0") s = "0";
    return s;
}

void appendField(std::string& out, const char* key, const std::string& value, bool quoted = false) {
    // OUT already holds the opening brace, so a length over 1 means a field came before and a
    // comma is due. VALUE goes in unescaped: a quoted one must contain no quotes, backslashes or
    // control characters.
    if (out.size() > 1) out += ',';
    out += '"';
    out += key;
    out += "\":";
    if (quoted) out += '"';
    out += value;
    if (quoted) out += '"';
}

}  // namespace

std::string resultLine(const LevelResult& r) {
    std::string out = "{";
    appendField(out, "mode", std::to_string(r.mode));
    appendField(out, "level", std::to_string(r.level));
    appendField(out, "gun", std::to_string(r.gun));
    appendField(out, "seed", std::to_string(r.seed));
    appendField(out, "result", r.result, true);
    appendField(out, "kills", std::to_string(r.kills));
    appendField(out, "targets", std::to_string(r.targets));
    appendField(out, "rockets", std::to_string(r.rockets));
    appendField(out, "budget", std::to_string(r.budget));
    appendField(out, "time", oneDecimal(r.time));
    appendField(out, "limit", std::to_string(r.limit));
    appendField(out, "health", oneDecimal(r.health));
    appendField(out, "civilians", std::to_string(r.civilians));
    appendField(out, "frames", std::to_string(r.frames));
    appendField(out, "wall_ms", std::to_string(static_cast<int64_t>(std::llround(r.wallMs))));
    char slowest[32];
    std::snprintf(slowest, sizeof slowest, "%.2f", r.slowestMs);
    appendField(out, "slowest_ms", slowest);
    out += '}';
    return out;
}

// Text that does not parse makes the answer false, even when both lines are identical.
bool sameRun(const std::string& a, const std::string& b) {
    engine::Json ja, jb;
    engine::JsonError bad;
    if (!engine::parseJson(a, ja, bad) || !engine::parseJson(b, jb, bad)) return false;
    // The timing fields differ between runs on the same machine, so they go before the comparison.
    // Erasing by key is valid on objects only, hence the check.
    for (engine::Json* j : {&ja, &jb})
        if (j->is_object()) {
            j->erase("wall_ms");
            j->erase("slowest_ms");
        }
    return ja == jb;
}

LevelWatch::LevelWatch(engine::Engine& engine, uint32_t seed, float reviveWait)
    : engine_(engine), seed_(seed), reviveWait_(reviveWait) {}

void LevelWatch::next() {
    // Remembering the ended controller keeps afterFrame() from beginning the same level again
    // while its scene is still loaded. result_ is left alone and stays readable until the next
    // begin().
    finished_ = current_;
    current_ = {};
    final_ = false;
}

bool LevelWatch::afterFrame(double frameMs) {
    game::GamePlay* game = game::GamePlay::instance.get();
    // A controller that is neither the current nor the finished one starts a new result, even if
    // the level before it never reached an end.
    if (game && game != current_.get() && game != finished_.get()) {
        begin(*game);  // the frame that loaded it is not one of its frames
        return false;
    }
    if (game && game == current_.get() && !final_) follow(*game, frameMs);
    return final_;
}

void LevelWatch::begin(game::GamePlay& game) {
    current_ = &game;
    result_ = {};
    result_.seed = seed_;
    result_.mode = game::GameManager::Mode;
    result_.level = game.SelectedLevels;
    result_.gun = engine::progress().get("SelectedGun");
    // With a level number outside the table, targets, budget and limit keep the zeros of a fresh
    // result.
    if (game.SelectedLevels >= 0 && static_cast<size_t>(game.SelectedLevels) < game._levelstats.size()) {
        const game::GamePlay::LevelStats& stats = game._levelstats[static_cast<size_t>(game.SelectedLevels)];
        result_.targets = stats.TotalTargets;
        result_.budget = stats.rocketsQuantity;
        result_.limit = stats.levelTime;
    }
    std::fill(std::begin(shown_), std::end(shown_), false);
    end_ = -1;
    sinceEnd_ = 0.f;
    final_ = false;
    // The -1 here and in healthWas_ means no reading yet, so the first frame followed only sets a
    // baseline and counts no loss.
    loaded_ = -1;
    healthWas_ = -1.f;
    civiliansHit_.clear();
}

void LevelWatch::follow(game::GamePlay& game, double frameMs) {
    ++result_.frames;
    result_.wallMs += frameMs;
    result_.slowestMs = std::max(result_.slowestMs, frameMs);
    // The controller keeps a running total, so this is copied and not added up.
    result_.kills = game.jetShot;

    const auto level = static_cast<size_t>(std::max(game.SelectedLevels, 0));
    const engine::SceneObject* root = level < game.Levels.size() ? game.Levels[level].get() : nullptr;
    const bool playing = root && root->activeSelf();
    // Game time runs only while the level's root object is active and no end is pending. A revive
    // clears end_, and the count then goes on from where it stopped.
    if (playing && end_ < 0) result_.time += engine_.time().deltaTime();

    if (game::RPG* rpg = launcher(game)) {
        // Only drops count as shots. Going from 5 loaded to 4 adds 1, and a reload from 0 to 3
        // adds nothing but becomes the new baseline.
        if (loaded_ >= 0 && rpg->currentammo < loaded_) result_.rockets += loaded_ - rpg->currentammo;
        loaded_ = rpg->currentammo;
    }
    if (engine::Slider* health = game.HealthBar.get()) {
        // Losses add up and healing never takes them back: 80 to 71.4 adds 8.6, and a rise to 100
        // only moves the baseline.
        if (healthWas_ >= 0.f && health->value() < healthWas_) result_.health += healthWas_ - health->value();
        healthWas_ = health->value();
    }

    // An end is a dialog coming up; a revive may take it back while the dialog goes again.
    for (int32_t e = 0; e < EndCount; ++e) {
        const engine::SceneObject* d = dialog(game, e);
        const bool up = d && d->activeInHierarchy();
        // Only the frame in which a dialog appears can start an end. If two appear together, the
        // one earlier in the End order wins, because end_ is then already set.
        if (up && !shown_[e] && end_ < 0) {
            end_ = e;
            sinceEnd_ = 0.f;
            result_.result = endName(game, e);
        }
        shown_[e] = up;
    }
    if (end_ >= 0 && !shown_[end_]) {
        end_ = -1;  // revived
        result_.result = "unfinished";
    }
    if (end_ >= 0) {
        // Unscaled time keeps this wait running when the game's time scale is zero. The frame that
        // brought the dialog counts too: with a wait of 1 second and frames of 0.25, the fourth
        // frame makes the end final.
        sinceEnd_ += engine_.time().unscaledDeltaTime();
        if (end_ == Completed || sinceEnd_ >= reviveWait_) final_ = true;
    }

    // Walking the whole scene is costly, so it is done on every tenth frame. The final frame
    // forces a scan, so an end at frame 47 still counts civilians hit since frame 40.
    if (final_ || result_.frames % kCivilianScanEvery == 0)
        for (const engine::SceneObject* r : engine_.activeScene().roots()) countCivilians(*r);
    result_.civilians = static_cast<int32_t>(civiliansHit_.size());
}

// Civilians: Shatterable on layer 0 without a marker, or anything marked as one.
void LevelWatch::countCivilians(const engine::SceneObject& object) {
    const bool unmarked = object.layer() == 0 && !object.getComponentInParent<engine::TargetMarker>();
    const engine::Object* hit = nullptr;
    // A jet can be flagged as civilian in its own right, whatever its layer or marker. A tank has
    // no such flag here and counts only when unmarked.
    if (const auto* jet = object.getComponent<game::JetHit>();
        jet && jet->destroyed() && (jet->CivilianJet || unmarked))
        hit = jet;
    else if (const auto* tank = object.getComponent<game::TankAi>(); tank && tank->destroyed() && unmarked)
        hit = tank;
    // Wrecks are found again by later scans, so each is listed once and the list's size is the
    // count.
    if (hit && std::none_of(civiliansHit_.begin(), civiliansHit_.end(),
                            [&](const engine::Ref<engine::Object>& r) { return r.get() == hit; }))
        civiliansHit_.push_back(engine::Ref<engine::Object>(const_cast<engine::Object*>(hit)));
    for (const engine::SceneObject* child : object.children()) countCivilians(*child);
}

engine::SceneObject* LevelWatch::dialog(game::GamePlay& game, int32_t end) const {
    switch (end) {
        case Completed:
            return game.LevelCompleteDG.get();
        case WrongTarget:
            return game.wrongTagretFailed.get();
        case Failed:
            return game.LevelFailedDG.get();
        case Killed:
            return game.RocketsEnded.get();
        case TimeOver:
            return game.TimeOverDG.get();
        default:
            return nullptr;
    }
}

const char* LevelWatch::endName(game::GamePlay& game, int32_t end) const {
    switch (end) {
        case Completed:
            return "completed";
        case WrongTarget:
            return "wrong target";
        case Failed:
            return "failed";
        case Killed:
            return "killed";
        // TimeOver is the end that lands here. With a limit of 60, a totaltime of 0 gives "time
        // over" and 12.5 gives "rockets ended". No limit, or a field that cannot be read as a
        // number, also gives "rockets ended".
        default: {
            // The time-over dialog doubles as the rockets-ended one; the clock tells them apart.
            std::string error;
            const auto left = readTarget(FieldTarget{&game, nullptr, "totaltime"}, error);
            const bool clockRanOut = result_.limit > 0 && left && left->is_number() && left->get<double>() <= 0.0;
            return clockRanOut ? "time over" : "rockets ended";
        }
    }
}

game::RPG* LevelWatch::launcher(game::GamePlay& game) const {
    const int32_t gun = engine::progress().get("SelectedGun");
    // The selected slot is used when it exists and holds an RPG. Otherwise the component on the
    // Rocket object is used, and the result may be null, which follow() allows for.
    if (gun >= 0 && static_cast<size_t>(gun) < game.rPG.size())
        if (auto* rpg = dynamic_cast<game::RPG*>(game.rPG[static_cast<size_t>(gun)].get())) return rpg;
    engine::SceneObject* holder = game.Rocket.get();
    return holder ? holder->getComponent<game::RPG>() : nullptr;
}

}  // namespace app::autopilot
