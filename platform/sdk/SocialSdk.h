#pragma once
// The social SDK, simulated: start-up with a completion callback, app activation, advertiser switches and
// the audience-network ads set-up. The completion is delivered by the per-frame pump on the main thread,
// never inside Init; a script makes it report failure, never arrive, or arrive on a worker thread (the
// last only to test that callers hop back to the main thread).
#include <functional>
#include <string>
#include <vector>

class SocialSdk {
public:
    static constexpr const char* Name = "SimSocial";
    enum class InitOutcome { Success, Fail, Never };

    static void Init(std::function<void()> onComplete);
    static bool IsInitialized();
    static void ActivateApp();
    static void SetAdvertiserTrackingEnabled(bool enabled);
    static void SetAdvertiserIdCollectionEnabled(bool enabled);
    static void AudienceNetworkInitialize();
    static void SetDataProcessingOptions(const std::vector<std::string>& options);

    // ---- script and recorder
    static void SetInitOutcome(InitOutcome outcome);
    static void SetCallbackOnWorkerThread(bool worker);
    // "Init", "OnInitComplete", "ActivateApp", "SetAdvertiserTrackingEnabled true", ...
    static std::vector<std::string> Trace();
    // Delivers a due completion. The engine calls it once per frame before the updates.
    static void Pump();
    static void Reset();
};
