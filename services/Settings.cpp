#include "services/Settings.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace OrvantisSDK {

REGISTER_DATA_ASSET(Settings);

// Copies the caller's texts, so the object behind the pointer may go away afterwards. The copy
// replaces as a whole whatever Read took from the asset. The parameter type is written with its
// namespace because, inside this struct, the bare name means the member.
void PrivacyPolicySettings::SetPrivacyPolicyTexts(const OrvantisSDK::PrivacyPolicyTexts* texts) {
    if (!texts) throw std::invalid_argument("Texts overrides object is null!");
    PrivacyPolicyTexts = *texts;
}

// Looks at the six module switches alone. CoreSettings.IsAnalyticsEnabled plays no part, so this
// can be true while that general switch is off.
bool AnalyticsSettings::IsAnyAnalyticsEnabled() const {
    return IsProductAnalyticsEnabled.Get() || IsAttributionEnabled.Get() || IsGameEventsAnalyticsEnabled.Get() ||
           IsSocialEnabled.Get() || IsCloudModulesEnabled.Get() || IsBrisemetricsEnabled.Get();
}

// Editor ads count as well: with only IsEditorAdsEnabled on, the answer is true.
bool AdvertisingSettings::IsAnyAdsEnabled() const {
    return IsEditorAdsEnabled.Get() || IsSecondaryMediationEnabled.Get() || IsMediationEnabled.Get();
}

bool AdvertisingSettings::IsAdTypeEnabled(AdType adType) const {
    const int bits = static_cast<int>(adType);
    // Comparing with bits rather than with zero demands the whole combination. With
    // SupportedAdModules 5 (1 and 4), Banner gives 5 & 4 = 4 and passes, while a request for 3
    // gives 5 & 3 = 1 and fails. AdType::None has no bits and therefore passes.
    return (static_cast<int>(SupportedAdModules) & bits) == bits;
}

const AdModuleSettings* MediationSdkSettings::GetAdModuleSettingsForAdType(OrvantisSDK::AdType adType) const {
    // Types are compared for equality, not bit by bit, so a record holding a combined type is not
    // found under one of its parts. The result points into AdModules and becomes invalid once that
    // vector grows or is replaced.
    for (const auto& m : AdModules)
        if (m.AdType == adType) return &m;
    return nullptr;
}

namespace {
// A missing key and a value that is not an object are treated alike, which lets Read run through a
// section without testing for it first. The result refers either into j or to the shared empty
// object, so j must outlive its use.
const Json& Sub(const Json& j, const char* key) {
    // Static because a reference to it is returned; a local object would be gone by the time the
    // caller reads it.
    static const Json empty = Json::object();
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : empty;
}

// The named text fields of one section; an absent one keeps its default.
void ReadTexts(const Json& section, std::initializer_list<std::pair<const char*, std::string*>> fields) {
    // The string pointers are written through without a check, so each must point to a live field.
    for (const auto& [key, field] : fields) JsonRead::Field(section, key, *field);
}
}  // namespace

// Switches are filled without raising their change events. Code that needs the loaded state has to
// ask Get() instead of waiting for an event.
void Settings::Read(const Json& j) {
    const Json& core = Sub(j, "CoreSettings");
    CoreSettings.IsPrivacyPolicyEnabled.Read(core, "IsPrivacyPolicyEnabled");
    CoreSettings.IsAttEnabled.Read(core, "IsAttEnabled");
    CoreSettings.IsAnalyticsEnabled.Read(core, "IsAnalyticsEnabled");
    CoreSettings.IsAdvertisingEnabled.Read(core, "IsAdvertisingEnabled");

    const Json& privacy = Sub(j, "PrivacyPolicySettings");
    ReadTexts(privacy, {{"PrivacyPolicyTemplate", &PrivacyPolicySettings.PrivacyPolicyTemplate},
                        {"IOSPrivacyPolicyLink", &PrivacyPolicySettings.IOSPrivacyPolicyLink},
                        {"AndroidPrivacyPolicyLink", &PrivacyPolicySettings.AndroidPrivacyPolicyLink}});
    // Without a proper object the optional is left as it was. An empty object still fills it, with
    // the default texts, so "present but empty" and "absent" give different results.
    if (privacy.contains("PrivacyPolicyTexts") && privacy["PrivacyPolicyTexts"].is_object()) {
        const Json& t = privacy["PrivacyPolicyTexts"];
        OrvantisSDK::PrivacyPolicyTexts texts;
        JsonRead::Field(t, "Header", texts.Header);
        JsonRead::Field(t, "Description", texts.Description);
        JsonRead::Field(t, "Link", texts.Link);
        JsonRead::Field(t, "AcceptButton", texts.AcceptButton);
        PrivacyPolicySettings.PrivacyPolicyTexts = texts;
    }

    const Json& logging = Sub(j, "LoggingSettings");
    JsonRead::Field(logging, "EditorLogLevel", LoggingSettings.EditorLogLevel);
    JsonRead::Field(logging, "DebugBuildLogLevel", LoggingSettings.DebugBuildLogLevel);
    JsonRead::Field(logging, "ReleaseBuildLogLevel", LoggingSettings.ReleaseBuildLogLevel);

    const Json& analytics = Sub(j, "AnalyticsSettings");
    JsonRead::Field(analytics, "UseLegacyEventSystem", AnalyticsSettings.UseLegacyEventSystem);
    AnalyticsSettings.IsProductAnalyticsEnabled.Read(analytics, "IsProductAnalyticsEnabled");
    AnalyticsSettings.IsAttributionEnabled.Read(analytics, "IsAttributionEnabled");
    AnalyticsSettings.IsGameEventsAnalyticsEnabled.Read(analytics, "IsGameEventsAnalyticsEnabled");
    AnalyticsSettings.IsSocialEnabled.Read(analytics, "IsSocialEnabled");
    AnalyticsSettings.IsCloudModulesEnabled.Read(analytics, "IsCloudModulesEnabled");
    AnalyticsSettings.IsBrisemetricsEnabled.Read(analytics, "IsBrisemetricsEnabled");

    const Json& ads = Sub(j, "AdvertisingSettings");
    AdvertisingSettings.IsEditorAdsEnabled.Read(ads, "IsEditorAdsEnabled");
    AdvertisingSettings.IsSecondaryMediationEnabled.Read(ads, "IsSecondaryMediationEnabled");
    AdvertisingSettings.IsMediationEnabled.Read(ads, "IsMediationEnabled");
    // When the section lacks this key the mask stays at 7, which covers all three ad types.
    JsonRead::Field(ads, "SupportedAdModules", AdvertisingSettings.SupportedAdModules);

    JsonRead::Field(Sub(j, "ProductAnalyticsSettings"), "ApiKey", ProductAnalyticsSettings.ApiKey);
    // The short references here and below only keep the field lists readable; the values land
    // directly in the members.
    auto& attribution = AttributionSettings;
    ReadTexts(Sub(j, "AttributionSettings"),
              {{"DevKey", &attribution.DevKey}, {"AndroidDevKey", &attribution.AndroidDevKey}, {"IOSAppId", &attribution.IOSAppId}});
    auto& gameEvents = GameEventsAnalyticsSettings;
    ReadTexts(Sub(j, "GameEventsAnalyticsSettings"),
              {{"IOSGameKey", &gameEvents.IOSGameKey}, {"IOSSecretKey", &gameEvents.IOSSecretKey},
               {"AndroidGameKey", &gameEvents.AndroidGameKey}, {"AndroidSecretKey", &gameEvents.AndroidSecretKey}});
    auto& social = SocialSdkSettings;
    ReadTexts(Sub(j, "SocialSdkSettings"),
              {{"AppName", &social.AppName}, {"AppId", &social.AppId}, {"ClientToken", &social.ClientToken}});
    JsonRead::Field(Sub(j, "CloudModulesSettings"), "ActiveModules", CloudModulesSettings.ActiveModules);
    auto& brise = BrisemetricsSettings;
    ReadTexts(Sub(j, "BrisemetricsSettings"),
              {{"IOSApiKey", &brise.IOSApiKey}, {"AndroidApiKey", &brise.AndroidApiKey},
               {"IOSServerName", &brise.IOSServerName}, {"AndroidServerName", &brise.AndroidServerName}});

    const Json& mediation = Sub(j, "MediationSdkSettings");
    JsonRead::Field(mediation, "SdkKey", MediationSdkSettings.SdkKey);
    JsonRead::Field(mediation, "BannerPosition", MediationSdkSettings.BannerPosition);
    JsonRead::Field(mediation, "BannerBackgroundColor", MediationSdkSettings.BannerBackgroundColor);
    // A null result means there is no list to read, and AdModules is left alone.
    if (const Json* modules = JsonRead::List(mediation, "AdModules")) {
        for (const Json& m : *modules) {
            // One malformed entry is passed over and the rest of the list still loads.
            if (!m.is_object()) continue;
            // A fresh record for each entry, so a field missing from one falls back to its default
            // and not to the value of the entry before.
            AdModuleSettings module;
            JsonRead::Field(m, "AdType", module.AdType);
            JsonRead::Field(m, "IOSAdUnitId", module.IOSAdUnitId);
            JsonRead::Field(m, "AndroidAdUnitId", module.AndroidAdUnitId);
            // List order is kept, and it matters: of two records with the same type,
            // GetAdModuleSettingsForAdType returns the earlier.
            MediationSdkSettings.AdModules.push_back(module);
        }
    }
    // The app ids are nested inside the mediation section, so the lookup starts from there and not
    // from j.
    const Json& appIds = Sub(mediation, "AppIds");
    JsonRead::Field(appIds, "IOSId", MediationSdkSettings.AppIds.IOSId);
    JsonRead::Field(appIds, "AndroidId", MediationSdkSettings.AppIds.AndroidId);

    const Json& secondary = Sub(j, "SecondaryMediationSettings");
    JsonRead::Field(secondary, "AndroidAppKey", SecondaryMediationSettings.AndroidAppKey);
    JsonRead::Field(secondary, "IOSAppKey", SecondaryMediationSettings.IOSAppKey);
    // The JSON keys for the size and edge differ from the member names, so renaming a member must
    // not change the key.
    JsonRead::Field(secondary, "BannerSize", SecondaryMediationSettings.Size);
    JsonRead::Field(secondary, "BannerEdge", SecondaryMediationSettings.Edge);
}

}  // namespace OrvantisSDK
