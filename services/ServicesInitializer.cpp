/*
 * Starts services in order of priority and gathers their reports into one overall status.
 * Initialize puts the whole batch on the waiting list and then starts it; each report, made at
 * once or later, goes through OnServiceReport, which updates the available list and takes the
 * service off the waiting list. The report that empties the waiting list triggers the callbacks
 * and OnInitialized.
 */
#include "services/ServicesInitializer.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "services/Orvantis.h"

namespace OrvantisSDK {

std::string IInitializable::ServiceTypeName() const {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string full = status == 0 && name ? name.get() : typeid(*this).name();
    // Drops the namespace: "OrvantisSDK::SocialAnalyticsService" becomes "SocialAnalyticsService".
    auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

void ServicesInitializer::Initialize(const std::vector<IInitializable*>& services, bool isTrackingEnabled) {
    // With nothing to wait for, no report would ever arrive, so the end is announced here with
    // status None.
    if (services.empty()) {
        BeforeInitializationCallback(InitializationStatus::None);
        _isInitialized = true;
        OnInitialized.Invoke(InitializationStatus::None);
        return;
    }
    // The batch is complete on the waiting list before any service starts. Otherwise a first
    // service that reports at once would empty the list and end the start-up early. Null entries
    // and repeats are left out.
    std::vector<IInitializable*> collected;
    for (IInitializable* s : services) {
        if (!s || std::find(_initializing.begin(), _initializing.end(), s) != _initializing.end()) continue;
        _initializing.push_back(s);
        collected.push_back(s);
    }
    // Lower numbers start first and ties keep their given order: priorities 5, 1, 5 run as the 1,
    // the first 5, the second 5.
    std::stable_sort(collected.begin(), collected.end(),
                     [](IInitializable* a, IInitializable* b) { return a->Priority() < b->Priority(); });
    for (IInitializable* s : collected) {
        // Listening comes before the start, so a report made inside Initialize is not lost.
        s->OnServiceInitialized.AddListener(
            [this](IInitializable* service, InitializationStatus status) { OnServiceReport(service, status); });
        try {
            s->Initialize(isTrackingEnabled);
        } catch (const std::exception& e) {
            Orvantis::LogError(fmt::format("Service {0} failed to start: {1}", s->ServiceTypeName(), e.what()));
            // A throw counts as a failed report, so the other services still start and the waiting
            // list can still empty.
            OnServiceReport(s, InitializationStatus::Failed);
        }
    }
}

void ServicesInitializer::OnServiceReport(IInitializable* service, InitializationStatus status) {
    auto inAvailable = std::find(_available.begin(), _available.end(), service);
    if (status == InitializationStatus::Success) {
        // A service that breaks the exactly-once rule must not be listed twice.
        if (inAvailable == _available.end()) {
            _available.push_back(service);
            AvailableServicesOnCollectionChanged(service, CollectionChange::Add);
        }
    } else if (status == InitializationStatus::Failed) {
        // Stays set even if the service reports success later, so one failure among three services
        // makes the overall status Failed.
        _anyFailed = true;
        Orvantis::LogError(fmt::format("Service {0} initialized ", service->ServiceTypeName()) +
                           fmt::format("with status {0}", ToString(status)));
        if (inAvailable != _available.end()) {
            _available.erase(inAvailable);
            AvailableServicesOnCollectionChanged(service, CollectionChange::Remove);
        }
    }
    auto it = std::find(_initializing.begin(), _initializing.end(), service);
    // A repeated report may still change the available list above, but it stops here and cannot
    // finish the start-up again.
    if (it == _initializing.end()) return;
    _initializing.erase(it);
    if (_initializing.empty() && !_isInitialized) {
        const InitializationStatus overall = _anyFailed ? InitializationStatus::Failed : InitializationStatus::Success;
        BeforeInitializationCallback(overall);
        _isInitialized = true;
        OnInitialized.Invoke(overall);
        AfterInitializationCallback(overall);
    }
}

}  // namespace OrvantisSDK
