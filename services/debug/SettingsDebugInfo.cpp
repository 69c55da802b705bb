/*
 * Formats the settings as a list of lines and writes them to the label whenever the component is
 * enabled. Lines works only from the settings it is given and touches no component state; OnEnable
 * feeds it the facade's settings and joins the result. Nothing refreshes the text in between, so a
 * changed setting shows up at the next enable.
 */
#include "services/debug/SettingsDebugInfo.h"

#ifdef RIDGELINE_DEV_TOOLS
#include "services/Orvantis.h"
#include "services/Settings.h"

namespace OrvantisSDK {
namespace {
const char* OnOff(bool b) { return b ? "on" : "off"; }
// Only emptiness is tested, so a key made of a single space still reads as "set".
const char* SetOrEmpty(const std::string& s) { return s.empty() ? "empty" : "set"; }
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    // Reached by a value outside the three named levels, such as one cast from a number. With no
    // default case in the switch, a compiler can warn when a new level is left out.
    return "Unknown";
}
}  // namespace

std::vector<std::string> SettingsDebugInfo::Lines(const Settings& s) {
    std::vector<std::string> out;
    const auto& a = s.AnalyticsSettings;
    out.push_back(std::string("Analytics: legacy events ") + OnOff(a.UseLegacyEventSystem) + ", product " +
                  OnOff(a.IsProductAnalyticsEnabled.Get()) + ", attribution " + OnOff(a.IsAttributionEnabled.Get()) +
                  ", game events " + OnOff(a.IsGameEventsAnalyticsEnabled.Get()) + ", social " + OnOff(a.IsSocialEnabled.Get()) +
                  ", cloud " + OnOff(a.IsCloudModulesEnabled.Get()) + ", maker " + OnOff(a.IsBrisemetricsEnabled.Get()));
    const auto& ads = s.AdvertisingSettings;
    std::string adLine = std::string("Advertising: editor ") + OnOff(ads.IsEditorAdsEnabled.Get()) + ", secondary " +
                         OnOff(ads.IsSecondaryMediationEnabled.Get()) + ", mediation " + OnOff(ads.IsMediationEnabled.Get());
    // The flags of each ad type are added only when IsAnyAdsEnabled holds; otherwise the line ends
    // with the mediation flag.
    if (ads.IsAnyAdsEnabled())
        adLine += std::string("; rewarded ") + OnOff(ads.IsAdTypeEnabled(AdType::RewardedVideo)) + ", interstitial " +
                  OnOff(ads.IsAdTypeEnabled(AdType::Interstitial)) + ", banner " + OnOff(ads.IsAdTypeEnabled(AdType::Banner));
    out.push_back(adLine);
    out.push_back(std::string("Logging: ") + LevelName(s.LoggingSettings.ReleaseBuildLogLevel));
    out.push_back("Privacy link: " + s.PrivacyPolicySettings.AndroidPrivacyPolicyLink);
    // This is the one optional line: the report has ten lines with the module on and nine with it
    // off, so the lines after it have no fixed index.
    if (a.IsBrisemetricsEnabled.Get())
        out.push_back(std::string("Brisemetrics: key ") + SetOrEmpty(s.BrisemetricsSettings.AndroidApiKey) + ", server " +
                      s.BrisemetricsSettings.AndroidServerName);
    out.push_back(std::string("Product analytics: key ") + SetOrEmpty(s.ProductAnalyticsSettings.ApiKey));
    out.push_back(std::string("Attribution: key ") + SetOrEmpty(s.AttributionSettings.AndroidDevKey));
    out.push_back(std::string("Game events: game key ") + SetOrEmpty(s.GameEventsAnalyticsSettings.AndroidGameKey) +
                  ", secret key " + SetOrEmpty(s.GameEventsAnalyticsSettings.AndroidSecretKey));
    out.push_back(std::string("Social: app id ") + SetOrEmpty(s.SocialSdkSettings.AppId) + ", client token " +
                  SetOrEmpty(s.SocialSdkSettings.ClientToken));
    std::string mediation = std::string("Mediation: key ") + SetOrEmpty(s.MediationSdkSettings.SdkKey);
    // Each module adds its ad type and its unit id, the id in full. With no modules the line ends
    // after the key's state.
    for (const auto& m : s.MediationSdkSettings.AdModules) mediation += ", " + ToString(m.AdType) + " " + m.AndroidAdUnitId;
    out.push_back(mediation);
    return out;
}

void SettingsDebugInfo::OnEnable() {
    Text* label = Label.Get();
    if (!label) return;
    std::string text;
    for (const std::string& line : Lines(*Orvantis::Settings())) text += line + "\n";
    label->SetText(text);
}

}  // namespace OrvantisSDK
#endif
