/*
 * Forwards level notifications to the game service and keeps a map of ready services, which the
 * base initializer fills through the collection-changed callback. GetService reads that map, and
 * its misses end in the error logged here.
 */
#include "services/AnalyticsManager.h"

#include <cxxabi.h>

#include <cstdlib>

#include "services/Orvantis.h"

namespace OrvantisSDK {

AnalyticsManager::AnalyticsManager()
    : _game(std::make_unique<OrvantisSDK::AnalyticsGameService>()), _ads(std::make_unique<OrvantisSDK::AnalyticsAdsService>()) {}

// Ad adapters listen to the game service, so they are released while it still exists.
AnalyticsManager::~AnalyticsManager() { _ads.reset(); }

void AnalyticsManager::Initialize(const AnalyticsManagerSettings& settings) {
    // The event mode is set before any service starts.
    _game->Initialize(settings.UseLegacyEventSystem);
    ServicesInitializer::Initialize(settings.AnalyticsServices, settings.IsTrackingEnabled);
}

void AnalyticsManager::NotifyLevelStart(int level, const EventProperties* data) { _game->NotifyLevelStart(level, data); }
void AnalyticsManager::NotifyLevelCompleted(int level, bool completed, const EventProperties* data) {
    _game->NotifyLevelCompleted(level, completed, data);
}

void AnalyticsManager::AvailableServicesOnCollectionChanged(IInitializable* service, CollectionChange change) {
    // Keyed by the object's dynamic type. A removal erases the entry only if it still points to
    // this service, so a later one of the same type stays.
    const std::type_index type(typeid(*service));
    if (change == CollectionChange::Add)
        _byType[type] = service;
    else if (auto it = _byType.find(type); it != _byType.end() && it->second == service)
        _byType.erase(it);
}

void AnalyticsManager::LogMissingService(const char* typeName) {
    int status = 0;
    // __cxa_demangle returns malloc memory, hence std::free; on failure the raw name is logged.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeName, nullptr, nullptr, &status), std::free);
    Orvantis::LogError(fmt::format("Service with type {0} is empty", status == 0 && name ? name.get() : typeName));
}

}  // namespace OrvantisSDK
