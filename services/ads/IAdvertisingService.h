/*
 * Describes an initializable ad provider by its name, version, platform support and ad modules;
 * AdvertisingManager leaves out providers that do not support the current platform.
 */
#pragma once
#include <string>
#include <vector>

#include "services/IInitializable.h"

namespace OrvantisSDK {

class EventAdsImplementor;

class IAdvertisingService : public IInitializable {
public:
    virtual bool IsSupportedByCurrentPlatform() const = 0;
    virtual std::string ServiceName() const = 0;
    virtual std::string ServiceVersion() const = 0;
    virtual std::vector<EventAdsImplementor*> SupportedAdsModules() const = 0;
    virtual void ValidateIntegration() = 0;
};

}  // namespace OrvantisSDK
