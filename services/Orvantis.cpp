/*
 * Implements the static facade over advertising, analytics, logging, settings and consent, with
 * all process-wide state in one FacadeState reached through F(). The managers and the logger are
 * created on first use, so calls made before start-up work too. The first facade component to
 * reach Start runs Initialize, which awaits consent, ATT, analytics and advertising in turn and
 * then raises OnInitialized. Relays carry the advertising manager's events to the public static
 * ones. Engine shutdown resets the state and drops the listeners.
 */
#include "services/Orvantis.h"

#include <chrono>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Os.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "services/ads/AdvertisingManager.h"
#include "services/AnalyticsManager.h"
#include "services/consent/IPrivacyPolicyService.h"
#include "services/debug/DevelopmentBuild.h"
#include "services/MainThreadDispatcher.h"
#include "services/ServiceConfiguration.h"
#include "services/Settings.h"

namespace OrvantisSDK {
namespace {

struct FacadeState {
    std::unique_ptr<OrvantisSDK::AdvertisingManager> ads;
    std::unique_ptr<OrvantisSDK::AnalyticsManager> analytics;
    std::unique_ptr<Logger> logger;
    Ref<OrvantisSDK::Settings> settings;
    // Owned defaults, created only when the settings asset cannot be loaded.
    std::unique_ptr<OrvantisSDK::Settings> fallbackSettings;
    std::unique_ptr<IAttService> att;
    std::unique_ptr<IPrivacyPolicyService> privacy;
    Ref<Orvantis> instance;
    Ref<OrvantisSDK::MainThreadDispatcher> dispatcher;
    // Set when start-up has run through, even if a manager timed out, so it does not prove that
    // the services are ready.
    bool initialized = false;
    bool startupBegun = false;  // start-up runs once per process, whatever facade asks again
};

// Declared early because FacadeLifetime calls F(), while F() holds the static FacadeLifetime.
FacadeState& F();

// Resets the process-wide state when the engine shuts down (tests start each case afresh).
class FacadeLifetime final : public EngineSystem {
public:
    void OnShutdown() override {
        auto& f = F();
        // Members are replaced in declaration order, so the advertising manager goes before the
        // analytics manager whose ad service it was given, and the logger and settings go after
        // both.
        f = FacadeState{};
        // What follows lives in statics outside FacadeState, so the assignment above does not
        // reach it.
        ServiceConfiguration::Reset();
        AnalyticsSettings::ActiveAnalyticsServices.clear();
        AdvertisingSettings::ActiveAdvertisingServices.clear();
        MainThreadDispatcher::Clear();
        for (auto* e : {&Orvantis::OnAdLoaded(), &Orvantis::OnAdOpened(), &Orvantis::OnAdClosed(), &Orvantis::OnAdClicked(),
                        &Orvantis::OnAdShowFailed()})
            e->RemoveAllListeners();
        Orvantis::OnRewardedVideoAdRewarded().RemoveAllListeners();
        Orvantis::OnInitialized().RemoveAllListeners();
    }
};

// The first access also registers the shutdown hook. The added flag is kept apart from the state,
// so a reset does not lead to a second registration.
FacadeState& F() {
    static FacadeState state;
    static FacadeLifetime lifetime;
    static bool added = false;
    if (!added) {
        added = true;
        Engine::AddSystem(&lifetime);
    }
    return state;
}

// dump() would put quotes around a string, so strings are taken out directly; booleans print as
// True or False, and other values as JSON.
std::string ValueText(const EventProperties& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
    return v.dump();
}

}  // namespace

std::string Orvantis::SettingsPath() { return std::string("Orvantis") + "/" + SettingsAssetName; }

// Each event is a function-local static, built on first use, so a listener can be added at any
// time without depending on static initialization order.
StaticEvent<AdType>& Orvantis::OnAdLoaded() {
    static StaticEvent<AdType> e;
    return e;
}
StaticEvent<AdType>& Orvantis::OnAdOpened() {
    static StaticEvent<AdType> e;
    return e;
}
StaticEvent<AdType>& Orvantis::OnAdClosed() {
    static StaticEvent<AdType> e;
    return e;
}
StaticEvent<AdType>& Orvantis::OnAdClicked() {
    static StaticEvent<AdType> e;
    return e;
}
StaticEvent<AdType>& Orvantis::OnAdShowFailed() {
    static StaticEvent<AdType> e;
    return e;
}
StaticEvent<>& Orvantis::OnRewardedVideoAdRewarded() {
    static StaticEvent<> e;
    return e;
}
StaticEvent<>& Orvantis::OnInitialized() {
    static StaticEvent<> e;
    return e;
}
bool Orvantis::IsInitialized() { return F().initialized; }

// Never returns null: it tries the cached asset, then a fresh load, then the defaults. While the
// asset is missing, each call tries the load again, so one that becomes available later takes
// over.
OrvantisSDK::Settings* Orvantis::Settings() {
    auto& f = F();
    if (auto* s = f.settings.Get()) return s;
    if (auto* s = Resources::Load<OrvantisSDK::Settings>(SettingsPath())) {
        f.settings = s;
        return s;
    }
    // The error is written once, when the defaults are created. It uses the platform log directly
    // because Orvantis::LogError may need to build the logger, which asks Settings() for its level
    // and would come back here without end.
    if (!f.fallbackSettings) {
        ::Log::Error("Orvantis settings asset missing at '" + SettingsPath() + "'; running with default settings");
        f.fallbackSettings = std::make_unique<OrvantisSDK::Settings>();
    }
    return f.fallbackSettings.get();
}

// Null until a service is set; Initialize then skips the request and tracking counts as off.
IAttService* Orvantis::AttService() { return F().att.get(); }
void Orvantis::SetAttService(std::unique_ptr<IAttService> service) { F().att = std::move(service); }
IPrivacyPolicyService* Orvantis::PrivacyPolicyService() { return F().privacy.get(); }
void Orvantis::SetPrivacyPolicyService(std::unique_ptr<IPrivacyPolicyService> service) { F().privacy = std::move(service); }
Orvantis* Orvantis::Instance() { return F().instance.Get(); }
OrvantisSDK::MainThreadDispatcher* Orvantis::MainThreadDispatcher() { return F().dispatcher.Get(); }

// The reference holds until engine shutdown; a later call would create a new manager.
OrvantisSDK::AnalyticsManager& Orvantis::AnalyticsManager() {
    auto& f = F();
    if (!f.analytics) f.analytics = std::make_unique<OrvantisSDK::AnalyticsManager>();
    return *f.analytics;
}
OrvantisSDK::AdvertisingManager& Orvantis::AdvertisingManager() {
    auto& f = F();
    if (!f.ads) f.ads = std::make_unique<OrvantisSDK::AdvertisingManager>();
    return *f.ads;
}

bool Orvantis::IsAdAvailable(AdType adType, const std::string& placement) {
    return AdvertisingManager().IsAdTypeAvailable(adType, placement);
}
void Orvantis::ShowRewardVideo(const std::string& placement) {
    AdvertisingManager().TryShowAdByModule(AdType::RewardedVideo, placement, nullptr);
}
void Orvantis::ShowInterstitialVideo(const std::string& placement) {
    AdvertisingManager().TryShowAdByModule(AdType::Interstitial, placement, nullptr);
}
void Orvantis::DisplayBanner(const std::string& placement) {
    AdvertisingManager().TryShowAdByModule(AdType::Banner, placement, nullptr);
}
void Orvantis::HideBanner() { AdvertisingManager().TryHideAdByModule(AdType::Banner, nullptr); }
void Orvantis::LockAd(AdType adType, const std::string& reason) { AdvertisingManager().LockAd(adType, reason); }
void Orvantis::UnlockAd(AdType adType, const std::string& reason) { AdvertisingManager().UnlockAd(adType, reason); }
void Orvantis::ValidateIntegration() { AdvertisingManager().ValidateIntegration(); }
bool Orvantis::IsVideoAdsShowing() { return AdvertisingManager().IsFullScreenAdShowing(); }
std::string Orvantis::RewardPlacement() { return AdvertisingManager().GetPlacementForAdType(AdType::RewardedVideo); }
std::string Orvantis::InterstitialPlacement() { return AdvertisingManager().GetPlacementForAdType(AdType::Interstitial); }
std::string Orvantis::BannerPlacement() { return AdvertisingManager().GetPlacementForAdType(AdType::Banner); }

void Orvantis::NotifyLevelStart(int level, const EventProperties* data) { AnalyticsManager().NotifyLevelStart(level, data); }
void Orvantis::NotifyLevelCompleted(int level, bool completed, const EventProperties* data) {
    AnalyticsManager().NotifyLevelCompleted(level, completed, data);
}

namespace {
Logger& TheLogger() {
    auto& f = F();
    // The threshold is read from the settings once, when the logger is created.
    if (!f.logger) f.logger = std::make_unique<Logger>(Orvantis::Settings()->LoggingSettings.ReleaseBuildLogLevel);
    return *f.logger;
}
}  // namespace

void Orvantis::LogInfo(const std::string& text, const std::string& colorHex) { TheLogger().LogInfo(text, colorHex); }
void Orvantis::LogWarning(const std::string& text, const std::string& colorHex) { TheLogger().LogWarning(text, colorHex); }
void Orvantis::LogError(const std::string& text, const std::string& colorHex) { TheLogger().LogError(text, colorHex); }
OrvantisSDK::LogLevel Orvantis::LogLevel() { return Settings()->LoggingSettings.ReleaseBuildLogLevel; }
// Info is the lowest level, so this is true only when the configured level lets everything
// through.
bool Orvantis::IsExternalSdkInfoLogEnabled() { return LogLevel() <= OrvantisSDK::LogLevel::Info; }

// With message "m" and properties a = 1, b = true, the line for "X" reads: Send Event to X: m with
// parameters: [a, 1] [b, True]. Properties that are empty or not an object leave just the part
// before "with parameters".
void Orvantis::LogEvent(const std::string& analyticsName, const std::string& message, const EventProperties& properties) {
    // A local buffer per call: callers may come from SDK callbacks.
    std::string line = "Send Event to " + analyticsName + ": " + message;
    if (properties.is_object() && !properties.empty()) {
        line += " with parameters: ";
        bool first = true;
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            if (!first) line += " ";
            first = false;
            line += "[" + it.key() + ", " + ValueText(it.value()) + "]";
        }
    }
    LogInfo(line);
}

void Orvantis::LogEvent(const std::string& analyticsName, const std::string& message,
                        const std::map<std::string, std::string>& properties) {
    // Starts as an object, so an empty map is still a JSON object and not null.
    EventProperties p = EventProperties::object();
    for (auto& [k, v] : properties) p[k] = v;
    LogEvent(analyticsName, message, p);
}

std::string Orvantis::GetPrivatePolicyLink() {
    auto* p = PrivacyPolicyService();
    // Without a privacy service the link is an empty string.
    return p ? p->PrivacyPolicyLink() : std::string();
}

void Orvantis::SetPrivacyPolicyTexts(const PrivacyPolicyTexts* texts) {
    Settings()->PrivacyPolicySettings.SetPrivacyPolicyTexts(texts);
}

// Formats as hh:mm:ss, with a day prefix and a seven-digit fraction only when needed. 1.5 s is
// 15000000 ticks, which split into 1 second and 5000000 and print as 00:00:01.5000000.
std::string Orvantis::FormatDuration(std::chrono::nanoseconds d) {
    // The durations come from the system clock, which can be set back during a step; the sign is
    // dropped.
    if (d.count() < 0) d = -d;
    const int64_t ticks = d.count() / 100;  // 100 ns ticks
    const int64_t totalSeconds = ticks / 10000000;
    const int64_t fraction = ticks % 10000000;
    std::string text = fmt::format("{:02}:{:02}:{:02}", totalSeconds / 3600, (totalSeconds / 60) % 60, totalSeconds % 60);
    // From one day up, the hours wrap at 24: 90061 s prints as 1.01:01:01.
    if (totalSeconds >= 86400) text = fmt::format("{}.{:02}:{:02}:{:02}", totalSeconds / 86400, (totalSeconds / 3600) % 24,
                                                  (totalSeconds / 60) % 60, totalSeconds % 60);
    if (fraction != 0) text += fmt::format(".{:07}", fraction);
    return text;
}

void Orvantis::Awake() {
    auto& f = F();
    // The latest facade to awake becomes the instance.
    f.instance = this;
    f.dispatcher = gameObject()->AddComponent<OrvantisSDK::MainThreadDispatcher>();
    // The start-up routine runs on this object, so it has to survive the scene loads that happen
    // meanwhile.
    DontDestroyOnLoad(gameObject());
}

void Orvantis::Start() {
    auto& f = F();
    // A second facade stops here; only the shutdown reset allows another start-up.
    if (f.startupBegun) return;
    f.startupBegun = true;
    // Configuration comes first, because the routine reads the active service lists and the
    // consent services.
    ServiceConfiguration::ConfigureAll();
    StartRoutine(Initialize());
}

void Orvantis::OnDestroy() { UnsubscribeRelays(); }

// The order matters: the ATT answer is read when analytics and advertising start, and advertising
// is handed the analytics manager's ad service. Each step logs its own time and the last line the
// total since start.
Routine Orvantis::Initialize() {
    using Clock = std::chrono::system_clock;
    const auto start = Clock::now();
    auto step = start;
    // A missing service skips the wait, but its time is still logged.
    if (auto* privacy = PrivacyPolicyService()) co_await privacy->InitializeGDPR();
    LogInfo("GDPR initialization time " + FormatDuration(Clock::now() - start));
    step = Clock::now();
    if (auto* att = AttService()) co_await att->RequestAttAuthorization();
    LogInfo("ATT initialization time " + FormatDuration(Clock::now() - step));
    step = Clock::now();
    co_await InitAnalytics();
    LogInfo("Analytics initialization time " + FormatDuration(Clock::now() - step));
    step = Clock::now();
    co_await InitAdvertising();
    LogInfo("Advertising initialization time " + FormatDuration(Clock::now() - step));
    co_await Wait::EndOfFrame();
    LogInfo("Orvantis SDK initialization time " + FormatDuration(Clock::now() - start));
    // Set before the event is raised, so a listener that asks IsInitialized gets true.
    F().initialized = true;
    CreateDebugWidget();
    OnInitialized().Invoke();
}

void Orvantis::CreateDebugWidget() {
    // Asked for in a development build, the panel's handle goes on top of every scene; it lives with the
    // facade, which outlives scene loads. Shipped builds have no template for it, and create nothing.
    if (!OrvantisSDK::DevelopmentBuild::IsDevelopmentBuild || !ShowDebugWidget) return;
    if (!Instantiate(DebugWidgetTemplate, transform())) LogError(std::string("Debug widget template ") + DebugWidgetTemplate + " is missing");
}

namespace {
// Waits until the manager reports, at most the start-up bound of real time.
Routine WaitForManager(ServicesInitializer* manager, const char* what) {
    const float deadline = Time::realtimeSinceStartup() + Orvantis::ServiceStartTimeoutSeconds;
    // The predicate captures a plain pointer and a number, nothing that owns, as it lives in a
    // co_await expression.
    co_await Wait::Until([manager, deadline] { return manager->IsInitialized() || Time::realtimeSinceStartup() >= deadline; });
    // The wait ends on either condition, so the state is checked again. A timeout only logs; the
    // manager is not stopped and may still report later.
    if (!manager->IsInitialized())
        Orvantis::LogWarning(fmt::format("{0} services did not report within {1} s; going on without them", what,
                                         Orvantis::ServiceStartTimeoutSeconds));
}
}  // namespace

Routine Orvantis::InitAnalytics() {
    LogInfo("Analytics Initialization");
    const bool legacy = Settings()->AnalyticsSettings.UseLegacyEventSystem;
    LogInfo(fmt::format("Use Legacy Event System: {0}", legacy ? "True" : "False"));
    AnalyticsManagerSettings s;
    // Read after the ATT step has finished; without an ATT service tracking stays off.
    s.IsTrackingEnabled = AttService() ? AttService()->IsTrackingEnabled() : false;
    s.UseLegacyEventSystem = legacy;
    s.AnalyticsServices = AnalyticsSettings::ActiveAnalyticsServices;
    // Services may report before this returns, in which case the wait below has nothing left to
    // wait for.
    AnalyticsManager().Initialize(s);
    co_await WaitForManager(&AnalyticsManager(), "Analytics");
}

Routine Orvantis::InitAdvertising() {
    LogInfo("Advertising Initialization");
    AdvertisingManagerSettings s;
    s.IsTrackingEnabled = AttService() ? AttService()->IsTrackingEnabled() : false;
    s.AdServices = AdvertisingSettings::ActiveAdvertisingServices;
    s.AnalyticsAdsService = AnalyticsManager().AnalyticsAdsService();
    // Subscribed before the manager starts, so events raised during its initialization are relayed
    // too.
    SubscribeRelays();
    AdvertisingManager().Initialize(s);
    co_await WaitForManager(&AdvertisingManager(), "Advertising");
}

// The flag keeps a repeated call from adding the listeners twice, which would raise each public
// event twice.
void Orvantis::SubscribeRelays() {
    if (_relaysSubscribed) return;
    _relaysSubscribed = true;
    auto& m = AdvertisingManager();
    // Only a successful load is relayed; a failed one raises no public event.
    _relayTokens[0] = m.OnAdRespond.AddListener([](AdActionParamsPtr r) {
        if (r->ActionResultType() == AdActionResultType::Success) OnAdLoaded().Invoke(r->AdType());
    });
    // One manager event feeds two public ones: any result other than Success becomes
    // OnAdShowFailed.
    _relayTokens[1] = m.OnAdOpened.AddListener([](AdActionParamsPtr r) {
        if (r->ActionResultType() == AdActionResultType::Success)
            OnAdOpened().Invoke(r->AdType());
        else
            OnAdShowFailed().Invoke(r->AdType());
    });
    _relayTokens[2] = m.OnAdClosed.AddListener([](AdActionParamsPtr r) {
        // A skipped ad counts as closed as well, so OnAdClosed does not mean that a reward was
        // earned.
        if (r->ActionResultType() == AdActionResultType::Success || r->ActionResultType() == AdActionResultType::Skip)
            OnAdClosed().Invoke(r->AdType());
    });
    _relayTokens[3] = m.OnAdClicked.AddListener([](AdActionParamsPtr r) { OnAdClicked().Invoke(r->AdType()); });
    // The only source of the reward event; other ad types watched to the end do not raise it.
    _relayTokens[4] = m.OnAdsFullyWatch.AddListener([](AdActionParamsPtr r) {
        if (r->AdType() == AdType::RewardedVideo) OnRewardedVideoAdRewarded().Invoke();
    });
}

void Orvantis::UnsubscribeRelays() {
    if (!_relaysSubscribed) return;
    _relaysSubscribed = false;
    auto& f = F();
    // Looks at the pointer instead of calling AdvertisingManager(), which would create a new
    // manager if the shutdown reset had already dropped the old one.
    if (!f.ads) return;
    // Each token index must match the event it was taken from in SubscribeRelays.
    f.ads->OnAdRespond.RemoveListener(_relayTokens[0]);
    f.ads->OnAdOpened.RemoveListener(_relayTokens[1]);
    f.ads->OnAdClosed.RemoveListener(_relayTokens[2]);
    f.ads->OnAdClicked.RemoveListener(_relayTokens[3]);
    f.ads->OnAdsFullyWatch.RemoveListener(_relayTokens[4]);
}

}  // namespace OrvantisSDK
