/*
 * Gives the registry a string for each listed enumerator of the ad and tracking enums, then
 * registers two settings records by name. Each enumeration call opens a chain of name and
 * enumerator pairs, so an enumerator added to one of these enums needs its own line in that chain
 * to get a name here.
 */
#include "engine/sdk/register_sdk_types.h"

#include "engine/sdk/ad_network.h"
#include "engine/sdk/ad_network_b.h"
#include "engine/sdk/analytics_sdk.h"

namespace engine {

void registerSdkTypes(Registry& registry) {
    registry.enumeration<AdKind>("AdKind")
        .value("Interstitial", AdKind::Interstitial)
        .value("Rewarded", AdKind::Rewarded)
        .value("Banner", AdKind::Banner);
    registry.enumeration<AdPolicy>("AdPolicy")
        .value("Ready", AdPolicy::Ready)
        .value("None", AdPolicy::None)
        .value("Skip", AdPolicy::Skip)
        .value("Fail", AdPolicy::Fail);
    registry.enumeration<BannerSize>("BannerSize")
        .value("Banner", BannerSize::Banner)
        .value("ShortBanner", BannerSize::ShortBanner)
        .value("MediumBanner", BannerSize::MediumBanner)
        .value("Leaderboard", BannerSize::Leaderboard);
    registry.enumeration<BannerPosition>("BannerPosition")
        .value("TopLeft", BannerPosition::TopLeft)
        .value("TopCenter", BannerPosition::TopCenter)
        .value("TopRight", BannerPosition::TopRight)
        .value("Center", BannerPosition::Center)
        .value("BottomLeft", BannerPosition::BottomLeft)
        .value("BottomCenter", BannerPosition::BottomCenter)
        .value("BottomRight", BannerPosition::BottomRight);
    // The registered name differs from the C++ one: ShowResult is nested in AdNetworkB, and the
    // registry knows it as AdShowResult.
    registry.enumeration<AdNetworkB::ShowResult>("AdShowResult")
        .value("Failed", AdNetworkB::ShowResult::Failed)
        .value("Skipped", AdNetworkB::ShowResult::Skipped)
        .value("Finished", AdNetworkB::ShowResult::Finished);
    // These four strings match the ones trackingStatusName is documented to return; keep the two
    // in step.
    registry.enumeration<TrackingStatus>("TrackingStatus")
        .value("NotDetermined", TrackingStatus::NotDetermined)
        .value("Restricted", TrackingStatus::Restricted)
        .value("Denied", TrackingStatus::Denied)
        .value("Authorized", TrackingStatus::Authorized);
    // Unlike the enumerations, a record passes only its type and name; its fields are not listed
    // in this function.
    registry.record<AdPlacement>("AdPlacement");
    registry.record<AdNetworkSettings>("AdNetworkSettings");
}

}  // namespace engine
