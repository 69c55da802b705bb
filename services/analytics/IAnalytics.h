#pragma once
// A back end that takes named events with a parameter dictionary (insertion order kept).
#include <string>

#include <nlohmann/json.hpp>

namespace OrvantisSDK {

using EventProperties = nlohmann::ordered_json;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void SendEvent(const std::string& name, const EventProperties& properties) = 0;
};

}  // namespace OrvantisSDK
