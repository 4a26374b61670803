// Simulated analytics SDK: initialisation and the tracking-authorisation request, which answers after a short
// delay of real time through exactly one of a listener's four callbacks, on the main thread. What it records is
// kept in memory and appended, one JSON object a line, to a local events file (when a path is set).
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/sdk/sdk_callbacks.h"

namespace engine {

enum class TrackingStatus : int32_t { NotDetermined, Restricted, Denied, Authorized };

/// "NotDetermined", "Restricted", "Denied" or "Authorized".
const char* trackingStatusName(TrackingStatus status);

/// What an event carries besides its name: text values by key, in the order given.
using AnalyticsData = std::vector<std::pair<std::string, std::string>>;

/// One recorded event: its name, the engine's real time when it happened, and its data.
struct AnalyticsEvent {
    std::string name;
    double time = 0.0;
    AnalyticsData data;
};

class AnalyticsSdk : public FrameService {
public:
    /// What a tracking-authorisation request answers with; exactly one is called per request.
    class TrackingListener : public SdkListener {
    public:
        /// The player has not decided.
        virtual void onTrackingNotDetermined() = 0;
        /// Tracking is restricted on this device.
        virtual void onTrackingRestricted() = 0;
        /// The player refused tracking.
        virtual void onTrackingDenied() = 0;
        /// The player allowed tracking.
        virtual void onTrackingAuthorized() = 0;
    };

    /// Joins ENGINE's frame and becomes its AnalyticsSdk service.
    explicit AnalyticsSdk(Engine& engine);
    /// Withdraws from the engine (destroy it before the engine).
    ~AnalyticsSdk() override;
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    /// Starts the SDK and records "initialised"; a later call is logged and records nothing.
    void initialize();
    /// True once initialised.
    bool isInitialized() const { return initialized_; }
    /// Every call of initialize(), the ignored ones too.
    int initializeCalls() const { return initializeCalls_; }

    /// Asks for tracking authorisation; LISTENER hears the answer trackingDelay() real seconds later.
    void requestTrackingAuthorization(TrackingListener& listener);
    /// Requests still waiting for their answer.
    size_t pendingTrackingRequests() const { return requests_.size(); }
    /// The answer later requests get (Authorized unless set).
    void setTrackingAnswer(TrackingStatus status);
    /// The answer set for later requests.
    TrackingStatus trackingAnswer() const { return answer_; }
    /// Real seconds from a request to its answer (negative values are taken as 0).
    void setTrackingDelay(float seconds);
    /// Real seconds from a request to its answer.
    float trackingDelay() const { return delay_; }

    /// Appends events to PATH from now on; empty keeps them in memory only.
    void setEventsPath(std::string path) { eventsPath_ = std::move(path); }
    /// The events file (empty: none).
    const std::string& eventsPath() const { return eventsPath_; }
    /// The events file's place in DATA_DIRECTORY.
    static std::string defaultEventsPath(const std::string& dataDirectory);
    /// Every event recorded since start, oldest first.
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    /// Number of recorded events named NAME.
    int count(std::string_view name) const;

    /// Answers the requests whose delay has passed in unscaled time.
    void beginFrame(Engine& engine) override;

private:
    struct Request {
        TrackingListener* listener;
        std::weak_ptr<const void> alive;
        TrackingStatus status;
        float left;
    };
    void record(std::string name, AnalyticsData data = {});
    void answer(TrackingListener& listener, TrackingStatus status);

    Engine& engine_;
    bool initialized_ = false;
    int initializeCalls_ = 0;
    TrackingStatus answer_ = TrackingStatus::Authorized;
    float delay_ = 0.5f;
    std::vector<Request> requests_;
    std::string eventsPath_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
