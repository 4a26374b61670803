// The analytics SDK as the game meets it: each tracking answer after its delay, once, from a frame; one
// "initialised" in memory and in the events file; a file that cannot be written costs a log line, nothing more.
#include "engine/sdk/analytics_sdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/sdk/sdk_test_support.h"

namespace engine {
namespace {

using sdktest::run;
using ::testing::ElementsAre;

// Writes the answers under the same names that trackingStatusName() returns, because the test
// compares the two directly.
class AnswerJournal : public AnalyticsSdk::TrackingListener {
public:
    std::vector<std::string> answers;
    std::function<void()> action;
    void onTrackingNotDetermined() override { note("NotDetermined"); }
    void onTrackingRestricted() override { note("Restricted"); }
    void onTrackingDenied() override { note("Denied"); }
    void onTrackingAuthorized() override { note("Authorized"); }

private:
    void note(const char* answer) {
        answers.push_back(answer);
        // Runs after the answer is stored, so an action can ask again from inside the callback.
        if (action) action();
    }
};

/// A fresh directory under the system's temporary directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        // mkdtemp() overwrites the six trailing X characters in place, so it needs this string's
        // own writable buffer, and afterwards the string holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "fp-analytics-XXXXXX").string();
        // On failure path_ stays empty, which a test can check before using the directory.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload reports a failed removal through ec, so nothing is thrown from
        // the destructor for it.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(AnalyticsSdk, EachTrackingAnswerArrivesOnceAfterTheDelayInRealTime) {
    for (TrackingStatus status : {TrackingStatus::NotDetermined, TrackingStatus::Restricted, TrackingStatus::Denied,
                                  TrackingStatus::Authorized}) {
        SCOPED_TRACE(trackingStatusName(status));
        Engine engine;
        // Stops the game's clock, so the delay can run out on unscaled time alone.
        engine.time().setTimeScale(0.f);
        AnalyticsSdk sdk(engine);
        sdk.setTrackingAnswer(status);
        sdk.setTrackingDelay(0.5f);
        AnswerJournal listener;
        sdk.requestTrackingAuthorization(listener);
        EXPECT_TRUE(listener.answers.empty());
        // Four frames make 0.4 s of the 0.5 s delay; the fifth brings the answer.
        run(engine, 0.4f);
        EXPECT_TRUE(listener.answers.empty());
        run(engine, 0.1f);
        EXPECT_THAT(listener.answers, ElementsAre(trackingStatusName(status)));
        // Four more delays pass to show that a request is answered once and then dropped.
        run(engine, 2.f);
        EXPECT_EQ(listener.answers.size(), 1u);
        EXPECT_EQ(sdk.pendingTrackingRequests(), 0u);
        // The request and its answer are recorded as events although initialize() was not called.
        EXPECT_EQ(sdk.count("tracking_requested"), 1);
        // An assertion that stops the test here, because back() on an empty list is undefined.
        ASSERT_EQ(sdk.count("tracking_answered"), 1);
        EXPECT_EQ(sdk.events().back().data, (AnalyticsData{{"status", trackingStatusName(status)}}));
    }
}

TEST(AnalyticsSdk, AnswersSkipDestroyedListenersAndMayAskAgain) {
    Engine engine;
    AnalyticsSdk sdk(engine);
    auto gone = std::make_unique<AnswerJournal>();
    AnswerJournal asker;
    int asks = 0;
    asker.action = [&] {
        // Asks again on the first answer and not on the second; without the counter each answer
        // would start another request.
        if (++asks == 1) sdk.requestTrackingAuthorization(asker);
    };
    sdk.requestTrackingAuthorization(*gone);
    sdk.requestTrackingAuthorization(asker);
    // Destroyed while its request is pending; the answer must pass it over and still reach the
    // other listener.
    gone.reset();
    run(engine, 0.5f);
    EXPECT_EQ(asker.answers.size(), 1u);
    EXPECT_EQ(sdk.pendingTrackingRequests(), 1u) << "the request made inside the answer waits its own delay";
    // The second request started at 0.5 s, so its answer is due at 1.0 s.
    run(engine, 0.5f);
    EXPECT_EQ(asker.answers.size(), 2u);
}

TEST(AnalyticsSdk, InitialisedIsRecordedOnceInMemoryAndInTheEventsFile) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    Engine engine;
    AnalyticsSdk sdk(engine);
    sdk.setEventsPath(AnalyticsSdk::defaultEventsPath(dir.path()));
    // Moves the clock off zero, so the event's time can be told from an unset one.
    run(engine, 1.f);
    log::Capture capture;
    sdk.initialize();
    // The repeat raises initializeCalls() to 2 and logs a line, but adds no second event.
    sdk.initialize();
    EXPECT_TRUE(sdk.isInitialized());
    EXPECT_EQ(sdk.initializeCalls(), 2);
    EXPECT_EQ(capture.count("already initialised"), 1);
    ASSERT_EQ(sdk.count("initialised"), 1);
    EXPECT_NEAR(sdk.events().front().time, 1.0, 1e-6);

    // Read while the SDK is still alive, so the event must have reached the file by the time
    // initialize() returned.
    std::ifstream in(sdk.eventsPath());
    std::vector<nlohmann::json> lines;
    // The file holds one JSON object per line, and parse() throws on a line that is not valid
    // JSON.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "initialised");
    EXPECT_NEAR(lines[0]["time"].get<double>(), 1.0, 1e-6);
    // The value depends on the machine's clock, so the test checks its type alone.
    EXPECT_TRUE(lines[0]["unixTime"].is_number());
}

TEST(AnalyticsSdk, AnEventsFileThatCannotBeWrittenIsLoggedAndTheEventKept) {
    TempDir dir;
    Engine engine;
    AnalyticsSdk sdk(engine);
    // The folder in between does not exist and is not created for the file, so the write fails.
    const std::string path = dir.path() + "/missing/events.jsonl";
    sdk.setEventsPath(path);
    log::Capture capture;
    sdk.initialize();
    EXPECT_EQ(capture.count("cannot write the events file " + path), 1);
    EXPECT_EQ(sdk.count("initialised"), 1);
}

}  // namespace
}  // namespace engine
