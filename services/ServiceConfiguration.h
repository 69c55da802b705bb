#pragma once
// The configuration steps: read the settings once per process and install the enabled services. The
// engine runs them after the first scene's creation hooks; the facade runs them itself if that has not
// happened before its start-up. The analytics services created here live until the engine shuts down.
namespace OrvantisSDK {
class ServiceConfiguration {
public:
    static void ConfigureAll();
    static bool IsConfigured();
    static void Reset();
    static void ConfigurePrivacyPolicy();
    static void ConfigureAtt();
    static void ConfigureBrisemetrics();
    static void ConfigureProductAnalytics();
    static void ConfigureAttribution();
    static void ConfigureGameEventsAnalytics();
    static void ConfigureSocial();
    static void ConfigureSocialAdsAdapter();
    static void ConfigureMediation();
};
}  // namespace OrvantisSDK
