#pragma once
// Passes the facade's level notices to one level adapter per back end and remembers, in the preference
// store, the last completed level it reported, so back ends that want each level once hear it once.
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "services/analytics/IAnalytics.h"

namespace OrvantisSDK {

class AbstractAnalyticsGame;

class IAnalyticsGameService {
public:
    virtual ~IAnalyticsGameService() = default;
    SceneEvent<> OnAnyEventSent;
    virtual bool IsLegacyEventSystemEnabled() const = 0;
    virtual int LastNotifiedLevelCompleteValue() = 0;
    virtual void LastNotifiedLevelCompleteValue(int value) = 0;
    virtual void AddAnalyticsGame(std::shared_ptr<AbstractAnalyticsGame> adapter) = 0;
    virtual void Initialize(bool useLegacy) = 0;
};

class AnalyticsGameService final : public IAnalyticsGameService {
public:
    static constexpr const char* CurrentNotifiedLevelCompletePrefsKey = "CurrentNotifiedLevelCompleteKey";

    bool IsLegacyEventSystemEnabled() const override { return _legacy; }
    // Read from the store once per run (0 on a fresh install).
    int LastNotifiedLevelCompleteValue() override;
    void LastNotifiedLevelCompleteValue(int value) override;
    void AddAnalyticsGame(std::shared_ptr<AbstractAnalyticsGame> adapter) override;
    void Initialize(bool useLegacy) override { _legacy = useLegacy; }

    void NotifyLevelStart(int level, const EventProperties* data);
    void NotifyLevelCompleted(int level, bool completed, const EventProperties* data);

private:
    std::vector<std::shared_ptr<AbstractAnalyticsGame>> _adapters;
    int _cached = -1;
    bool _legacy = false;
};

}  // namespace OrvantisSDK
