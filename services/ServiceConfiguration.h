#pragma once
// The configuration steps: read the settings once per process and install the enabled services. The
// engine runs them after the first scene's creation hooks; the facade runs them itself if that has not
// happened before its start-up.
namespace OrvantisSDK {
class ServiceConfiguration {
public:
    static void ConfigureAll();
    static bool IsConfigured();
    static void Reset();
    static void ConfigurePrivacyPolicy();
    static void ConfigureAtt();
    static void ConfigureMediation();
};
}  // namespace OrvantisSDK
