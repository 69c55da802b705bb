/*
 * Holds the configuration of the service layer as plain structs, gathered in one Settings object
 * that is filled from JSON. On/off options are Switch values, each tied to a static event: loading
 * sets them silently, and a later Set tells the listeners. Because the events are static, a
 * listener needs no Settings instance and hears changes from any copy of the struct. The two
 * static service lists are likewise shared by the whole process, and they hold plain pointers that
 * nothing here deletes.
 */
#pragma once
// The service layer's settings asset ("Orvantis/OrvantisSDKSettings"): one record per module. Keys and
// tokens in the shipped asset stay empty or dummy.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Events.h"
#include "services/ads/AdType.h"
#include "services/Logger.h"
#include "services/consent/PrivacyPolicyTexts.h"

namespace OrvantisSDK {

// Declarations are enough because only pointers to these types are stored below. That includes the
// shared_ptr, which needs the full type where it is given its object, not here.
class IInitializable;
class IAdvertisingService;
class ISocialAdsAdapter;

// A switch that raises its change event only when the value changes.
class Switch {
public:
    // Keeps the address of the event, so the event must outlive the switch; the static events
    // below do. A pointer member, unlike a reference, leaves the switch assignable, and a copy
    // reports to the same event.
    explicit Switch(StaticEvent<bool>& changed, bool value = false) : _changed(&changed), _value(value) {}
    bool Get() const { return _value; }
    void Set(bool value) {
        if (value == _value) return;
        // Stored before the event goes out, so a listener that calls Get() sees the new value, and
        // one that sets the same value again returns at once instead of looping.
        _value = value;
        _changed->Invoke(value);
    }
    // Writes the value directly and bypasses Set, so loading raises no event even when the value
    // differs from the default.
    void Read(const Json& j, const char* key) { JsonRead::Field(j, key, _value); }

private:
    StaticEvent<bool>* _changed;
    bool _value;
};

struct CoreSettings {
    static inline StaticEvent<bool> OnPrivacyPolicyAvailabilityStatusChanged;
    static inline StaticEvent<bool> OnAttAvailabilityStatusChanged;
    static inline StaticEvent<bool> OnAnalyticsModuleAvailabilityStatusChanged;
    static inline StaticEvent<bool> OnAdvertisingModuleAvailabilityStatusChanged;
    // The general switches start on, so an asset without these keys leaves all four areas enabled.
    Switch IsPrivacyPolicyEnabled{OnPrivacyPolicyAvailabilityStatusChanged, true};
    Switch IsAttEnabled{OnAttAvailabilityStatusChanged, true};
    Switch IsAnalyticsEnabled{OnAnalyticsModuleAvailabilityStatusChanged, true};
    Switch IsAdvertisingEnabled{OnAdvertisingModuleAvailabilityStatusChanged, true};
};

struct PrivacyPolicySettings {
    std::string PrivacyPolicyTemplate;  // object template key of the consent popup
    std::string IOSPrivacyPolicyLink;
    std::string AndroidPrivacyPolicyLink;
    // Empty means that no override was given, either by the asset or through
    // SetPrivacyPolicyTexts.
    std::optional<OrvantisSDK::PrivacyPolicyTexts> PrivacyPolicyTexts;
    // Throws std::invalid_argument "Texts overrides object is null!" for nullptr.
    void SetPrivacyPolicyTexts(const OrvantisSDK::PrivacyPolicyTexts* texts);
};

struct LoggingSettings {
    LogLevel EditorLogLevel = LogLevel::Info;
    LogLevel DebugBuildLogLevel = LogLevel::Info;
    LogLevel ReleaseBuildLogLevel = LogLevel::Warning;
};

struct AnalyticsSettings {
    static inline StaticEvent<bool> OnProductAnalyticsStatusChanged;
    static inline StaticEvent<bool> OnAttributionStatusChanged;
    static inline StaticEvent<bool> OnGameEventsAnalyticsStatusChanged;
    static inline StaticEvent<bool> OnSocialStatusChanged;
    static inline StaticEvent<bool> OnCloudModulesStatusChanged;
    static inline StaticEvent<bool> OnBrisemetricsStatusChanged;
    bool UseLegacyEventSystem = false;
    // No start value is passed for the six modules, so each is off until the asset or a Set call
    // turns it on.
    Switch IsProductAnalyticsEnabled{OnProductAnalyticsStatusChanged};
    Switch IsAttributionEnabled{OnAttributionStatusChanged};
    Switch IsGameEventsAnalyticsEnabled{OnGameEventsAnalyticsStatusChanged};
    Switch IsSocialEnabled{OnSocialStatusChanged};
    Switch IsCloudModulesEnabled{OnCloudModulesStatusChanged};
    Switch IsBrisemetricsEnabled{OnBrisemetricsStatusChanged};
    bool IsAnyAnalyticsEnabled() const;
    // Filled by the configuration steps; lives for the process (cleared at engine shutdown).
    static inline std::vector<IInitializable*> ActiveAnalyticsServices;
};

struct AdvertisingSettings {
    static inline StaticEvent<bool> OnEditorAdsStatusChanged;
    static inline StaticEvent<bool> OnSecondaryMediationStatusChanged;
    static inline StaticEvent<bool> OnMediationStatusChanged;
    Switch IsEditorAdsEnabled{OnEditorAdsStatusChanged};
    Switch IsSecondaryMediationEnabled{OnSecondaryMediationStatusChanged};
    Switch IsMediationEnabled{OnMediationStatusChanged};
    // 7 is 1 + 2 + 4: rewarded video, interstitial and banner together.
    AdType SupportedAdModules = static_cast<AdType>(7);
    bool IsAnyAdsEnabled() const;
    // Every bit of the type is supported.
    bool IsAdTypeEnabled(AdType adType) const;
    // The social SDK's ads adapter (set by its configuration step).
    std::shared_ptr<ISocialAdsAdapter> SocialAdsAdapter;
    static inline std::vector<IAdvertisingService*> ActiveAdvertisingServices;
};

struct ProductAnalyticsSettings {
    std::string ApiKey;
};
struct AttributionSettings {
    std::string DevKey, AndroidDevKey, IOSAppId;
};
struct GameEventsAnalyticsSettings {
    std::string IOSGameKey, IOSSecretKey, AndroidGameKey, AndroidSecretKey;
};
struct SocialSdkSettings {
    std::string AppName, AppId, ClientToken;
};
// Powers of two, so that one value can hold several modules: 5 means Analytics and RemoteConfig.
enum class CloudModule { None = 0, Analytics = 1, CrashReports = 2, RemoteConfig = 4 };
struct CloudModulesSettings {
    CloudModule ActiveModules = CloudModule::None;
    // One shared bit is enough here, unlike IsAdTypeEnabled, which wants them all. With
    // ActiveModules 5, RemoteConfig gives 5 & 4 = 4 and is active, CrashReports gives 5 & 2 = 0
    // and is not. None is never active.
    bool IsModuleActive(CloudModule m) const { return (static_cast<int>(ActiveModules) & static_cast<int>(m)) != 0; }
};
struct BrisemetricsSettings {
    static constexpr const char* DefaultServerName = "EU1";
    std::string IOSApiKey, AndroidApiKey;
    // Both platforms begin with the same server name, and a key in the asset replaces just its own
    // one.
    std::string IOSServerName = DefaultServerName, AndroidServerName = DefaultServerName;
    // Returns a reference to the Android field, as does PlatformServerName, so the result is valid
    // only as long as this struct.
    const std::string& PlatformApiKey() const { return AndroidApiKey; }
    const std::string& PlatformServerName() const { return AndroidServerName; }
};

// Numbered in sequence from TopLeft = 0 to BottomRight = 8. A name inserted in the middle would
// shift the number of each one after it.
enum class BannerPosition { TopLeft = 0, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

struct AdModuleSettings {
    // A record whose type was not given stays at None, so a search for a real ad type does not
    // find it.
    OrvantisSDK::AdType AdType = OrvantisSDK::AdType::None;
    std::string IOSAdUnitId;
    std::string AndroidAdUnitId;
};
struct AdNetworkAppIds {
    std::string IOSId, AndroidId;
};
struct MediationSdkSettings {
    std::string SdkKey;
    std::vector<AdModuleSettings> AdModules;
    OrvantisSDK::BannerPosition BannerPosition = OrvantisSDK::BannerPosition::BottomCenter;
    Color BannerBackgroundColor = Color::black();
    AdNetworkAppIds AppIds;
    // The first module record of that type, or nullptr.
    const AdModuleSettings* GetAdModuleSettingsForAdType(OrvantisSDK::AdType adType) const;
};

struct SecondaryMediationSettings {
    enum class BannerSize { Banner = 0, Large, Rectangle, Smart };
    // Counts from 1, so a zero is not a named edge.
    enum class BannerEdge { Top = 1, Bottom = 2 };
    std::string AndroidAppKey, IOSAppKey;
    BannerSize Size = BannerSize::Banner;
    BannerEdge Edge = BannerEdge::Bottom;
    AdNetworkAppIds AppIds;
};

class Settings final : public DataAsset {
public:
    // The members share their names with their types. The namespace in front keeps the type
    // reachable, since the bare name means the member from here on.
    OrvantisSDK::CoreSettings CoreSettings;
    OrvantisSDK::PrivacyPolicySettings PrivacyPolicySettings;
    OrvantisSDK::LoggingSettings LoggingSettings;
    OrvantisSDK::AnalyticsSettings AnalyticsSettings;
    OrvantisSDK::AdvertisingSettings AdvertisingSettings;
    OrvantisSDK::ProductAnalyticsSettings ProductAnalyticsSettings;
    OrvantisSDK::AttributionSettings AttributionSettings;
    OrvantisSDK::GameEventsAnalyticsSettings GameEventsAnalyticsSettings;
    OrvantisSDK::SocialSdkSettings SocialSdkSettings;
    OrvantisSDK::CloudModulesSettings CloudModulesSettings;
    OrvantisSDK::BrisemetricsSettings BrisemetricsSettings;
    OrvantisSDK::MediationSdkSettings MediationSdkSettings;
    OrvantisSDK::SecondaryMediationSettings SecondaryMediationSettings;

    void Read(const Json& j) override;
};

}  // namespace OrvantisSDK
