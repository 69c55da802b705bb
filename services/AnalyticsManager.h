#pragma once
// Starts the analytics services and keeps the ready ones by type; owns the ad-analytics fan-out and the
// level fan-out that the back ends register their adapters with.
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "services/analytics/AnalyticsAdsService.h"
#include "services/analytics/AnalyticsGameService.h"
#include "services/ServicesInitializer.h"

namespace OrvantisSDK {

struct AnalyticsManagerSettings {
    bool IsTrackingEnabled = false;
    bool UseLegacyEventSystem = false;
    std::vector<IInitializable*> AnalyticsServices;
};

class AnalyticsManager final : public ServicesInitializer {
public:
    AnalyticsManager();
    ~AnalyticsManager() override;

    OrvantisSDK::AnalyticsAdsService* AnalyticsAdsService() const { return _ads.get(); }
    OrvantisSDK::AnalyticsGameService* AnalyticsGameService() const { return _game.get(); }

    void Initialize(const AnalyticsManagerSettings& settings);

    // The ready service of exactly that type, or nullptr (logged).
    template <class T>
    T* GetService() const {
        auto it = _byType.find(std::type_index(typeid(T)));
        if (it == _byType.end()) {
            LogMissingService(typeid(T).name());
            return nullptr;
        }
        return dynamic_cast<T*>(it->second);
    }

    void NotifyLevelStart(int level, const EventProperties* data);
    void NotifyLevelCompleted(int level, bool completed, const EventProperties* data);

protected:
    void AvailableServicesOnCollectionChanged(IInitializable* service, CollectionChange change) override;

private:
    static void LogMissingService(const char* typeName);
    // The game service outlives the ad adapters, which listen to it.
    std::unique_ptr<OrvantisSDK::AnalyticsGameService> _game;
    std::unique_ptr<OrvantisSDK::AnalyticsAdsService> _ads;
    std::map<std::type_index, IInitializable*> _byType;
};

}  // namespace OrvantisSDK
