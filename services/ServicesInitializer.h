/*
 * Declares the starter and its hooks for derived classes. Initialize fills the waiting list,
 * reports move services to the available list, and the end of the wait raises OnInitialized.
 */
#pragma once
// Starts a list of services in ascending priority (stable) and reports one overall status once all have
// reported.
#include <vector>

#include "platform/core/Events.h"
#include "services/IInitializable.h"

namespace OrvantisSDK {

class ServicesInitializer {
public:
    enum class CollectionChange { Add, Remove };

    virtual ~ServicesInitializer() = default;
    // Raised once the flag is set, so a listener that asks the base IsInitialized gets true.
    SceneEvent<InitializationStatus> OnInitialized;
    virtual bool IsInitialized() const { return _isInitialized; }
    void Initialize(const std::vector<IInitializable*>& services, bool isTrackingEnabled);

    const std::vector<IInitializable*>& InitializingServices() const { return _initializing; }
    const std::vector<IInitializable*>& AvailableServices() const { return _available; }
    bool AnyFailed() const { return _anyFailed; }

protected:
    // Runs before the flag is set and before OnInitialized, so a derived class can prepare what
    // listeners will use.
    virtual void BeforeInitializationCallback(InitializationStatus status) {}
    virtual void AfterInitializationCallback(InitializationStatus status) {}
    // Called after the list has changed.
    virtual void AvailableServicesOnCollectionChanged(IInitializable* service, CollectionChange change) {}

private:
    void OnServiceReport(IInitializable* service, InitializationStatus status);
    bool _isInitialized = false;
    bool _anyFailed = false;
    // Borrowed pointers: the services must outlive their stay in both lists.
    std::vector<IInitializable*> _initializing;
    std::vector<IInitializable*> _available;
};

}  // namespace OrvantisSDK
