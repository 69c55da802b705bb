#pragma once
// The start-up contract of every service: report exactly once per Initialize, possibly before it returns.
#include <string>

#include "platform/core/Events.h"
#include "services/InitializationStatus.h"

namespace OrvantisSDK {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    SceneEvent<IInitializable*, InitializationStatus> OnServiceInitialized;
    virtual int Priority() const = 0;
    virtual void Initialize(bool isTrackingEnabled) = 0;
    // The name used in log lines (the class name by default).
    virtual std::string ServiceTypeName() const;
};

}  // namespace OrvantisSDK
