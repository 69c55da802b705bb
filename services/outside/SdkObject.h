#pragma once
// The object of an outside SDK, built from the SDK's template under the facade (or, with no facade, kept
// across scene loads). Without it the SDK never started: the service reports a failed start, not a success.
#include <string>

#include "services/EngineResourcesUtility.h"
#include "services/IInitializable.h"
#include "services/Orvantis.h"

namespace OrvantisSDK {

// nullptr once the failed start is reported.
template <class Sdk>
Sdk* PlaceSdkObject(IInitializable& service, Orvantis* host, const char* analyticsName) {
    auto* sdk = EngineResourcesUtility::LoadAndInstantiateTemplate<Sdk>(Sdk::TemplateName, host ? host->transform() : nullptr);
    if (!sdk) {
        Orvantis::LogError(std::string(analyticsName) + " object does not exist");
        service.OnServiceInitialized.Invoke(&service, InitializationStatus::Failed);
        return nullptr;
    }
    if (!host) DontDestroyOnLoad(sdk->gameObject());
    return sdk;
}

}  // namespace OrvantisSDK
