/*
 * Keeps a log of named events in memory, and appends each to a JSON-lines file when a path is set.
 * It also simulates the tracking prompt: a request waits in a list, beginFrame counts its delay
 * down in unscaled time, and the listener then gets the answer that was set when it asked.
 * Requests and answers are themselves recorded as events.
 */
#include "engine/sdk/analytics_sdk.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr const char* kWhat = "analytics";
// Repeated float subtraction can leave a tiny remainder, so a wait of 0.1 ms or less counts as
// over.
constexpr float kTimeEpsilon = 1e-4f;
// Indexed by the numeric value of TrackingStatus, so the order here must follow the enum.
constexpr const char* kStatusNames[] = {"NotDetermined", "Restricted", "Denied", "Authorized"};
}  // namespace

const char* trackingStatusName(TrackingStatus status) {
    // A negative value becomes a huge size_t, so this one bound check catches it too.
    const auto i = static_cast<size_t>(status);
    return i < std::size(kStatusNames) ? kStatusNames[i] : "?";
}

AnalyticsSdk::AnalyticsSdk(Engine& engine) : engine_(engine) {
    engine_.addFrameService(*this);
    engine_.provide<AnalyticsSdk>(this);
}

AnalyticsSdk::~AnalyticsSdk() {
    if (engine_.service<AnalyticsSdk>() == this) engine_.provide<AnalyticsSdk>(nullptr);
    engine_.removeFrameService(*this);
}

void AnalyticsSdk::initialize() {
    // Ignored repeat calls are counted as well; the event is recorded once.
    ++initializeCalls_;
    if (initialized_) {
        log::warn("{}: already initialised; the second initialisation is ignored", kWhat);
        return;
    }
    initialized_ = true;
    record("initialised");
}

void AnalyticsSdk::requestTrackingAuthorization(TrackingListener& listener) {
    // Takes the answer and delay as they stand now; later setter calls affect only later requests.
    // Even with no delay, the answer waits for beginFrame.
    requests_.push_back({&listener, listener.aliveToken(), answer_, delay_});
    record("tracking_requested");
}

void AnalyticsSdk::setTrackingAnswer(TrackingStatus status) {
    if (static_cast<size_t>(status) >= std::size(kStatusNames)) {
        log::error("{}: tracking answer {} does not exist; kept {}", kWhat, static_cast<int32_t>(status),
                   trackingStatusName(answer_));
        return;
    }
    answer_ = status;
}

void AnalyticsSdk::setTrackingDelay(float seconds) {
    // NaN, infinite, zero and negative delays all become 0, which means an answer at the next
    // beginFrame.
    delay_ = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
}

std::string AnalyticsSdk::defaultEventsPath(const std::string& dataDirectory) {
    constexpr const char* kFile = "analytics_events.jsonl";
    // "save" and "save/" both give "save/analytics_events.jsonl"; an empty directory gives the
    // bare file name, relative to the working directory.
    if (dataDirectory.empty()) return kFile;
    return dataDirectory.back() == '/' ? dataDirectory + kFile : dataDirectory + "/" + kFile;
}

int AnalyticsSdk::count(std::string_view name) const {
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [&](const AnalyticsEvent& e) { return e.name == name; }));
}

void AnalyticsSdk::beginFrame(Engine& running) {
    if (requests_.empty()) return;
    float dt = running.time().unscaledDeltaTime();
    // A NaN step would leave every wait NaN and never due, and a negative one would lengthen it.
    if (!std::isfinite(dt) || dt < 0.f) dt = 0.f;
    bool anyDue = false;
    for (Request& r : requests_) {
        r.left -= dt;
        anyDue = anyDue || r.left <= kTimeEpsilon;
    }
    if (!anyDue) return;
    // Taken off the list before any answer runs: an answer may ask again.
    std::vector<Request> due;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (it->left > kTimeEpsilon) {
            ++it;
            continue;
        }
        due.push_back(*it);
        it = requests_.erase(it);
    }
    for (const Request& r : due) {
        // Checked just before each call, because an earlier answer in this loop may have destroyed
        // a later listener.
        if (r.alive.expired()) continue;  // the listener went away while waiting
        record("tracking_answered", {{"status", trackingStatusName(r.status)}});
        // One listener's exception must not cost the others their answers, as they have already
        // left the waiting list.
        try {
            answer(*r.listener, r.status);
        } catch (const std::exception& e) {
            log::error("{}: a tracking listener failed: {}", kWhat, e.what());
        }
    }
}

void AnalyticsSdk::answer(TrackingListener& listener, TrackingStatus status) {
    switch (status) {
        case TrackingStatus::NotDetermined:
            listener.onTrackingNotDetermined();
            break;
        case TrackingStatus::Restricted:
            listener.onTrackingRestricted();
            break;
        case TrackingStatus::Denied:
            listener.onTrackingDenied();
            break;
        case TrackingStatus::Authorized:
            listener.onTrackingAuthorized();
            break;
    }
}

void AnalyticsSdk::record(std::string name, AnalyticsData data) {
    const double time = engine_.time().realtimeSinceStartup();
    // Stored before any file work, so a failed write still leaves the event in memory. The name is
    // copied here because it is moved below.
    events_.push_back({name, time, data});
    if (eventsPath_.empty()) return;
    const double unixTime = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::json line = {{"event", std::move(name)}, {"time", time}, {"unixTime", unixTime}};
    // "data" is left out when empty. Keys come out sorted, so an answer's line begins
    // {"data":{"status":"Denied"},"event":"tracking_answered".
    if (!data.empty()) {
        nlohmann::json fields = nlohmann::json::object();
        for (auto& [key, value] : data) fields[key] = value;
        line["data"] = std::move(fields);
    }
    std::ofstream out(eventsPath_, std::ios::app | std::ios::binary);
    // An indent of -1 keeps each event on one line, and invalid UTF-8 is replaced where dump would
    // otherwise throw.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
    // Events are a record for the developer: losing one is logged, never a reason to stop the game.
    if (!out) log::error("{}: cannot write the events file {}: {}", kWhat, eventsPath_, std::strerror(errno));
}

}  // namespace engine
