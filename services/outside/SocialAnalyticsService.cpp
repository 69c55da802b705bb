/*
 * Starts the social SDK and turns its answer into a success or failure report. Initialize takes
 * its own thread to be the main one, so it has to be called there; the callback compares threads
 * and either runs OnInitComplete at once or queues it.
 */
#include "services/outside/SocialAnalyticsService.h"

#include "platform/sdk/SocialSdk.h"
#include "services/MainThreadDispatcher.h"
#include "services/Orvantis.h"

namespace OrvantisSDK {

SocialAnalyticsService::SocialAnalyticsService(const AnalyticsSettings&, const SocialSdkSettings& settings) : _settings(settings) {}

void SocialAnalyticsService::Initialize(bool isTrackingEnabled) {
    Orvantis::LogInfo(std::string("Initialize ") + AnalyticsName);
    _mainThread = std::this_thread::get_id();
    // The callback holds the token weakly, so the token dies with the service and an answer that
    // comes later is dropped instead of using a dangling this.
    std::weak_ptr<bool> alive = _alive;
    SocialSdk::Init([this, alive, isTrackingEnabled, main = _mainThread] {
        // The registry and the facade's gate are main-thread state: a report from the SDK's thread waits
        // for the main-thread queue.
        if (std::this_thread::get_id() != main) {
            // The token is tested when the queued call runs, not when it is queued, because the
            // service may be destroyed while the call waits.
            MainThreadDispatcher::Enqueue([this, alive, isTrackingEnabled] {
                if (alive.lock()) OnInitComplete(isTrackingEnabled);
            });
            return;
        }
        if (alive.lock()) OnInitComplete(isTrackingEnabled);
    });
}

void SocialAnalyticsService::OnInitComplete(bool isTrackingEnabled) {
    // Both switches are set before the check below, so they follow the tracking answer even when
    // the start failed, and are in place before the app is activated.
    SocialSdk::SetAdvertiserTrackingEnabled(isTrackingEnabled);
    SocialSdk::SetAdvertiserIdCollectionEnabled(isTrackingEnabled);
    if (!SocialSdk::IsInitialized()) {
        Orvantis::LogError(std::string(AnalyticsName) + " SDK is not initialized");
        OnServiceInitialized.Invoke(this, InitializationStatus::Failed);
        return;
    }
    SocialSdk::ActivateApp();
    OnServiceInitialized.Invoke(this, InitializationStatus::Success);
}

void SocialAnalyticsService::SendEvent(const std::string& name, const EventProperties&) {
    Orvantis::LogError(std::string(AnalyticsName) + ": sending events is not supported");
}

}  // namespace OrvantisSDK
