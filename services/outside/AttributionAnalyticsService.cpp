/*
 * Brings up the attribution SDK, registers the adapters that feed it and converts event properties
 * to the text pairs it takes. The ad adapter is given this service as its sender, so its milestone
 * events come back through SendEvent, which sends the converted pairs and logs the original
 * properties.
 */
#include "services/outside/AttributionAnalyticsService.h"

#include <memory>

#include "services/analytics/AnalyticsGameService.h"
#include "services/analytics/AttributionAnalyticsGame.h"
#include "services/Orvantis.h"
#include "services/outside/AttributionAnalyticsAds.h"

namespace OrvantisSDK {

AttributionAnalyticsService::AttributionAnalyticsService(const AttributionSettings& settings, IAnalyticsAdsService* ads,
                                                         IAnalyticsGameService* game, Orvantis* host)
    : _settings(settings), _ads(ads), _game(game), _host(host) {}

void AttributionAnalyticsService::Initialize(bool isTrackingEnabled) {
    Orvantis::LogInfo(std::string("Initialize ") + AnalyticsName);
    AttributionSdk::SetIsDebug(Orvantis::IsExternalSdkInfoLogEnabled());
    AttributionSdk::Init(_settings.AndroidDevKey, _settings.IOSAppId);
    AttributionSdk::Start();
    AttributionSdk::StartAdRevenue();

    auto ads = std::make_shared<AttributionAnalyticsAds>(_ads, this);
    // One adapter serves all three types, since it reads the type from each report. Banners are
    // registered for their revenue; a banner reported as fully watched would only log a warning.
    for (AdType t : {AdType::Banner, AdType::Interstitial, AdType::RewardedVideo}) _ads->AddAnalyticsAds(ads, t);
    _game->AddAnalyticsGame(std::make_shared<AttributionAnalyticsGame>(_game, this));
    // Raised last, so a listener to the success finds the adapters already registered.
    OnServiceInitialized.Invoke(this, InitializationStatus::Success);
}

AttributionSdk::TextDictionary AttributionAnalyticsService::ToText(const EventProperties& properties) {
    AttributionSdk::TextDictionary out;
    if (!properties.is_object()) return out;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const auto& v = it.value();
        // Strings are taken without the quotes that dump would add, and booleans are capitalised.
        // Numbers, arrays and nested objects keep their JSON text, and a null keeps its key with
        // an empty text: "x", true, 3 and null become x, True, 3 and nothing.
        std::string text;
        if (v.is_string())
            text = v.get<std::string>();
        else if (v.is_boolean())
            text = v.get<bool>() ? "True" : "False";
        else if (!v.is_null())
            text = v.dump();
        out.emplace_back(it.key(), text);
    }
    return out;
}

void AttributionAnalyticsService::SendEvent(const std::string& name, const EventProperties& properties) {
    // An empty or all-whitespace name is dropped silently, neither sent nor logged.
    if (name.find_first_not_of(" \t\r\n") == std::string::npos) return;
    AttributionSdk::SendEvent(name, ToText(properties));
    Orvantis::LogEvent(AnalyticsName, name, properties);
}

}  // namespace OrvantisSDK
