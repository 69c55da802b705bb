#pragma once
// The one entry point of the publisher service layer: a component in the first scene that runs start-up
// once (consent, tracking, analytics, advertising), and a static facade for ads, level notices and logs.
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "services/ads/AdType.h"
#include "services/Logger.h"
#include "services/consent/PrivacyPolicyTexts.h"

namespace OrvantisSDK {

class Settings;
class AdvertisingManager;
class AnalyticsManager;
class IAttService;
class IPrivacyPolicyService;
class MainThreadDispatcher;

using EventProperties = nlohmann::ordered_json;

class Orvantis final : public SceneComponent {
public:
    static constexpr const char* SDK_VERSION = "1.12.25";
    static constexpr const char* SettingsAssetName = "OrvantisSDKSettings";
    static std::string SettingsPath();
    // A service that never reports its start holds the gate at most this long (real seconds).
    static constexpr float ServiceStartTimeoutSeconds = 30.0f;

    static StaticEvent<AdType>& OnAdLoaded();
    static StaticEvent<AdType>& OnAdOpened();
    static StaticEvent<AdType>& OnAdClosed();
    static StaticEvent<AdType>& OnAdClicked();
    static StaticEvent<AdType>& OnAdShowFailed();
    static StaticEvent<>& OnRewardedVideoAdRewarded();
    static StaticEvent<>& OnInitialized();
    static bool IsInitialized();

    static OrvantisSDK::Settings* Settings();
    static IAttService* AttService();
    static void SetAttService(std::unique_ptr<IAttService> service);
    static IPrivacyPolicyService* PrivacyPolicyService();
    static void SetPrivacyPolicyService(std::unique_ptr<IPrivacyPolicyService> service);
    static Orvantis* Instance();
    static OrvantisSDK::MainThreadDispatcher* MainThreadDispatcher();
    static OrvantisSDK::AnalyticsManager& AnalyticsManager();
    static OrvantisSDK::AdvertisingManager& AdvertisingManager();

    // ---- ads
    static bool IsAdAvailable(AdType adType, const std::string& placement);
    static void ShowRewardVideo(const std::string& placement);
    static void ShowInterstitialVideo(const std::string& placement);
    static void DisplayBanner(const std::string& placement);
    static void HideBanner();
    static void LockAd(AdType adType, const std::string& reason);
    static void UnlockAd(AdType adType, const std::string& reason);
    static void ValidateIntegration();
    static bool IsVideoAdsShowing();
    static std::string RewardPlacement();
    static std::string InterstitialPlacement();
    static std::string BannerPlacement();

    // ---- level notices
    static void NotifyLevelStart(int level, const EventProperties* data = nullptr);
    static void NotifyLevelCompleted(int level, bool completed, const EventProperties* data = nullptr);

    // ---- logging
    static void LogInfo(const std::string& text, const std::string& colorHex = "");
    static void LogWarning(const std::string& text, const std::string& colorHex = "");
    static void LogError(const std::string& text, const std::string& colorHex = "");
    static OrvantisSDK::LogLevel LogLevel();
    static bool IsExternalSdkInfoLogEnabled();
    static void LogEvent(const std::string& analyticsName, const std::string& message, const EventProperties& properties);
    static void LogEvent(const std::string& analyticsName, const std::string& message,
                         const std::map<std::string, std::string>& properties);
    static bool IsDebug() { return false; }
    static constexpr const char* DebugWidgetTemplate = "OrvantisDebugWidget";
    // The debug panel's handle is put over every scene only when a developer asks for it (development
    // builds, --sdk-debug): it would cover the game's own controls.
    static inline bool ShowDebugWidget = false;

    // ---- consent
    static std::string GetPrivatePolicyLink();
    static void SetPrivacyPolicyTexts(const PrivacyPolicyTexts* texts);

    // "hh:mm:ss" plus "." and seven digits when not whole.
    static std::string FormatDuration(std::chrono::nanoseconds duration);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine Initialize();
    Routine InitAnalytics();
    Routine InitAdvertising();
    void CreateDebugWidget();
    void SubscribeRelays();
    void UnsubscribeRelays();
    bool _relaysSubscribed = false;
    uint64_t _relayTokens[5] = {};
};

}  // namespace OrvantisSDK
