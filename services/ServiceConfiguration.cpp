/*
 * Builds the consent, tracking, analytics and advertising services that the settings switch on and
 * hands them to the facade, to the lists of active services or back to the settings. A step
 * registered during static initialization calls ConfigureAll, which runs the single steps in a
 * fixed order and does nothing on later calls until Reset. Analytics services are owned here,
 * while the active list holds plain pointers to the same objects, so both must be filled and
 * emptied together.
 */
#include "services/ServiceConfiguration.h"

#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/sdk/AttributionSdk.h"
#include "services/AnalyticsManager.h"
#include "services/brisemetrics/Brisemetrics.h"
#include "services/brisemetrics/BrisemetricsService.h"
#include "services/consent/AttService.h"
#include "services/ads/MediationAdvertisingService.h"
#include "services/Orvantis.h"
#include "services/OrvantisConstants.h"
#include "services/consent/PrivacyPolicyService.h"
#include "services/outside/AttributionAnalyticsService.h"
#include "services/outside/GameEventsAnalyticsService.h"
#include "services/outside/ProductAnalyticsService.h"
#include "services/outside/SocialAdsAdapter.h"
#include "services/outside/SocialAnalyticsService.h"
#include "services/Settings.h"

namespace OrvantisSDK {
namespace {
bool g_configured = false;
// Being local to a function, the vector is built at first use and does not depend on the order in
// which source files set up their statics.
std::vector<std::unique_ptr<IInitializable>>& OwnedAnalytics() {
    static std::vector<std::unique_ptr<IInitializable>> services;
    return services;
}
void AddAnalytics(std::unique_ptr<IInitializable> service) {
    // The plain pointer is taken before the move, because the unique_ptr is null afterwards.
    AnalyticsSettings::ActiveAnalyticsServices.push_back(service.get());
    OwnedAnalytics().push_back(std::move(service));
}
// An outside analytics service fed by the game's ad and game analytics, where its switch is on.
template <class Service, class ServiceSettings>
void AddFedAnalytics(bool enabled, const ServiceSettings& settings) {
    // Leaves before the analytics manager is asked for, so a service that is switched off is
    // neither built nor listed.
    if (!enabled) return;
    auto& m = Orvantis::AnalyticsManager();
    AddAnalytics(std::make_unique<Service>(settings, m.AnalyticsAdsService(), m.AnalyticsGameService(), Orvantis::Instance()));
}
// Setting up this constant runs the outer lambda, which only registers the step. The settings are
// read later, when the step itself runs.
const bool g_registered = [] {
    SceneManager::RegisterStartupStep([] { ServiceConfiguration::ConfigureAll(); });
    return true;
}();
}  // namespace

bool ServiceConfiguration::IsConfigured() { return g_configured; }

void ServiceConfiguration::Reset() {
    g_configured = false;
    // The plain pointers go before their owners are destroyed, so the active list does not point
    // at dead services in between.
    AnalyticsSettings::ActiveAnalyticsServices.clear();
    OwnedAnalytics().clear();
    Brisemetrics::ResetInstances();
}

void ServiceConfiguration::ConfigureAll() {
    if (g_configured) return;
    // Set before the steps run, so a call made from inside one of them returns at once instead of
    // adding the services twice.
    g_configured = true;
    ConfigurePrivacyPolicy();
    ConfigureAtt();
    ConfigureBrisemetrics();
    ConfigureProductAnalytics();
    ConfigureAttribution();
    ConfigureGameEventsAnalytics();
    ConfigureSocial();
    // Has to stay ahead of ConfigureMediation, which passes the adapter stored by this step on to
    // Setup.
    ConfigureSocialAdsAdapter();
    ConfigureMediation();
}

void ServiceConfiguration::ConfigurePrivacyPolicy() {
    Settings* s = Orvantis::Settings();
    if (!s->CoreSettings.IsPrivacyPolicyEnabled.Get()) return;
    Orvantis::SetPrivacyPolicyService(std::make_unique<PrivacyPolicyService>(s->PrivacyPolicySettings));
}

void ServiceConfiguration::ConfigureAtt() {
    if (!Orvantis::Settings()->CoreSettings.IsAttEnabled.Get()) return;
    Orvantis::SetAttService(std::make_unique<OrvantisSDK::AttService>());
}

void ServiceConfiguration::ConfigureBrisemetrics() {
    Settings* s = Orvantis::Settings();
    if (!s->AnalyticsSettings.IsBrisemetricsEnabled.Get()) return;
    auto& m = Orvantis::AnalyticsManager();
    // The device id is wrapped in a lambda, so it is read when the service calls for it and not
    // while the service is being built.
    AddAnalytics(std::make_unique<BrisemetricsService>(s->BrisemetricsSettings, m.AnalyticsAdsService(), m.AnalyticsGameService(),
                                                       [] { return AttributionSdk::GetDeviceId(); }));
}

void ServiceConfiguration::ConfigureProductAnalytics() {
    Settings* s = Orvantis::Settings();
    AddFedAnalytics<ProductAnalyticsService>(s->AnalyticsSettings.IsProductAnalyticsEnabled.Get(), s->ProductAnalyticsSettings);
}

void ServiceConfiguration::ConfigureAttribution() {
    Settings* s = Orvantis::Settings();
    AddFedAnalytics<AttributionAnalyticsService>(s->AnalyticsSettings.IsAttributionEnabled.Get(), s->AttributionSettings);
}

void ServiceConfiguration::ConfigureGameEventsAnalytics() {
    Settings* s = Orvantis::Settings();
    if (!s->AnalyticsSettings.IsGameEventsAnalyticsEnabled.Get()) return;
    AddAnalytics(std::make_unique<GameEventsAnalyticsService>(s->AnalyticsSettings, s->GameEventsAnalyticsSettings,
                                                              s->AdvertisingSettings, Orvantis::Instance()));
}

void ServiceConfiguration::ConfigureSocial() {
    Settings* s = Orvantis::Settings();
    if (!s->AnalyticsSettings.IsSocialEnabled.Get()) return;
    AddAnalytics(std::make_unique<SocialAnalyticsService>(s->AnalyticsSettings, s->SocialSdkSettings));
}

void ServiceConfiguration::ConfigureSocialAdsAdapter() {
    // No switch guards this step: the adapter is put into the settings even when mediation is off.
    Orvantis::Settings()->AdvertisingSettings.SocialAdsAdapter = std::make_shared<SocialAdsAdapter>();
}

void ServiceConfiguration::ConfigureMediation() {
    Settings* s = Orvantis::Settings();
    if (!s->AdvertisingSettings.IsMediationEnabled.Get()) return;
    // The mediation service is a component, so it needs a scene object. That object hangs under
    // the facade when there is one; otherwise it is marked to survive scene loads on its own.
    SceneObject* o = SceneObject::Create(OrvantisConstants::MediationServiceName);
    if (Orvantis* facade = Orvantis::Instance())
        o->transform()->SetParent(facade->transform());
    else
        DontDestroyOnLoad(o);
    auto* service = o->AddComponent<MediationAdvertisingService>();
    service->Setup(s->MediationSdkSettings, s->AdvertisingSettings, s->AdvertisingSettings.SocialAdsAdapter);
    // Listed after Setup, so whoever walks the list finds a service that already has its settings.
    // The pointer is borrowed, since the component belongs to its scene object.
    AdvertisingSettings::ActiveAdvertisingServices.push_back(service);
}

}  // namespace OrvantisSDK
