// Analytics start-up: at once everywhere but iOS; on iOS after the tracking answer, whichever it is.
#include "game/ads/Analytics.h"

#include <gtest/gtest.h>

#include "tests/game/ads/ads_test_support.h"

namespace {

// Each test sets the platform before adding the Analytics component, since the first frame decides
// how it starts. Off iOS that frame initialises the service directly; on iOS it only sends a
// tracking request, and initialisation follows when the simulated answer arrives.
class AnalyticsTest : public adstest::AdsTest {};
using adstest::Rig;
using engine::PlatformId;
using engine::TrackingStatus;

TEST_F(AnalyticsTest, AnalyticsStartsOnceBeforeTheFirstFrameOffIos) {
    for (PlatformId platform : {PlatformId::Android, PlatformId::Desktop}) {
        SCOPED_TRACE(engine::platformIdName(platform));
        Rig rig;
        rig.services.platform().setId(platform);
        rig.engine.activeScene().createObject("Analytics").addComponent<game::Analytics>();
        EXPECT_FALSE(rig.services.analytics().isInitialized());
        rig.engine.frame(adstest::kDt);
        EXPECT_TRUE(rig.services.analytics().isInitialized());
        // The extra seconds would expose a second start or a late tracking request.
        rig.run(5.f);
        EXPECT_EQ(rig.services.analytics().initializeCalls(), 1);
        EXPECT_EQ(rig.services.analytics().count("tracking_requested"), 0);
    }
}

TEST_F(AnalyticsTest, OnIosEveryTrackingAnswerStartsAnalytics) {
    for (TrackingStatus answer : {TrackingStatus::NotDetermined, TrackingStatus::Restricted, TrackingStatus::Denied,
                                  TrackingStatus::Authorized}) {
        SCOPED_TRACE(engine::trackingStatusName(answer));
        Rig rig;
        rig.services.platform().setId(PlatformId::Ios);
        // The answer is set up before the first frame, which is when the request goes out.
        rig.services.analytics().setTrackingAnswer(answer);
        rig.engine.activeScene().createObject("Analytics").addComponent<game::Analytics>();
        rig.engine.frame(adstest::kDt);
        EXPECT_FALSE(rig.services.analytics().isInitialized());
        EXPECT_EQ(rig.services.analytics().pendingTrackingRequests(), 1u);

        // One frame more than the answer's delay makes sure it has been delivered. Even a refusal
        // or an undecided status must lead to a start.
        rig.run(rig.services.analytics().trackingDelay() + adstest::kDt);
        EXPECT_TRUE(rig.services.analytics().isInitialized());
        rig.run(5.f);
        EXPECT_EQ(rig.services.analytics().initializeCalls(), 1);
        EXPECT_EQ(rig.services.analytics().count("tracking_requested"), 1);
    }
}

}  // namespace
