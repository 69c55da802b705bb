/*
 * Turns the three mediation start-up notices into analytics events. Each method builds a fresh
 * property object with the mediation name and hands it to the back end given at construction.
 */
#include "services/analytics/AbstractAnalyticsAds.h"

#include "services/analytics/AdAnalyticsEvents.h"

namespace OrvantisSDK {

// Only this event carries the version; the success and failure events hold the name alone.
void AbstractAnalyticsAdMediations::SendMediationInit(const std::string& name, const std::string& version) {
    EventProperties p = EventProperties::object();
    p[AdAnalyticsEvents::Parameters::Mediation] = name;
    p[AdAnalyticsEvents::Parameters::Version] = version;
    _analytics->SendEvent(AdAnalyticsEvents::MediationInit, p);
}

void AbstractAnalyticsAdMediations::SendMediationInitSuccess(const std::string& name) {
    EventProperties p = EventProperties::object();
    p[AdAnalyticsEvents::Parameters::Mediation] = name;
    _analytics->SendEvent(AdAnalyticsEvents::MediationInitSuccess, p);
}

void AbstractAnalyticsAdMediations::SendMediationInitFail(const std::string& name) {
    EventProperties p = EventProperties::object();
    p[AdAnalyticsEvents::Parameters::Mediation] = name;
    _analytics->SendEvent(AdAnalyticsEvents::MediationInitError, p);
}

}  // namespace OrvantisSDK
