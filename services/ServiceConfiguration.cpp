#include "services/ServiceConfiguration.h"

#include "platform/core/Scene.h"
#include "services/consent/AttService.h"
#include "services/ads/MediationAdvertisingService.h"
#include "services/Orvantis.h"
#include "services/OrvantisConstants.h"
#include "services/consent/PrivacyPolicyService.h"
#include "services/Settings.h"

namespace OrvantisSDK {
namespace {
bool g_configured = false;
const bool g_registered = [] {
    SceneManager::RegisterStartupStep([] { ServiceConfiguration::ConfigureAll(); });
    return true;
}();
}  // namespace

bool ServiceConfiguration::IsConfigured() { return g_configured; }
void ServiceConfiguration::Reset() { g_configured = false; }

void ServiceConfiguration::ConfigureAll() {
    if (g_configured) return;
    g_configured = true;
    ConfigurePrivacyPolicy();
    ConfigureAtt();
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

void ServiceConfiguration::ConfigureMediation() {
    Settings* s = Orvantis::Settings();
    if (!s->AdvertisingSettings.IsMediationEnabled.Get()) return;
    SceneObject* o = SceneObject::Create(OrvantisConstants::MediationServiceName);
    if (Orvantis* facade = Orvantis::Instance())
        o->transform()->SetParent(facade->transform());
    else
        DontDestroyOnLoad(o);
    auto* service = o->AddComponent<MediationAdvertisingService>();
    service->Setup(s->MediationSdkSettings, s->AdvertisingSettings);
    AdvertisingSettings::ActiveAdvertisingServices.push_back(service);
}

}  // namespace OrvantisSDK
