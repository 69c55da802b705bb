#pragma once
// The product-analytics SDK, simulated. Its object template (registered under TemplateName) carries the
// component; the live component is the SDK's Instance. It keeps what would be sent, so tests and a desktop
// tester can see it. Calls are synchronous on the main thread; buffered events leave on SendEventsBuffer.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/core/Object.h"

class ProductAnalyticsSdk final : public SceneComponent {
public:
    static constexpr const char* TemplateName = "SimProductAnalytics";

    struct Event {
        std::string name;
        nlohmann::ordered_json parameters;  // insertion order kept
    };

    // The live SDK object, or nullptr.
    static ProductAnalyticsSdk* Instance();

    void SetLogging(bool enabled);
    void Initialize(const std::string& apiKey);
    bool IsInitialized() const;
    void ReportEvent(const std::string& name);
    void ReportEvent(const std::string& name, const nlohmann::ordered_json& parameters);
    void SendEventsBuffer();

    void Awake() override;
    void OnDestroy() override;

    // ---- recorder and script (kept across SDK objects until Reset)
    static std::vector<Event> Buffered();
    static std::vector<Event> Sent();
    // "SetLogging true", "Initialize key=set", "ReportEvent name", "SendEventsBuffer".
    static std::vector<std::string> Trace();
    // The next report throws, as a broken SDK would.
    static void ThrowOnNextReport();
    // Ships the game without the SDK's template (the template key then finds nothing).
    static void SetTemplateShipped(bool shipped);
    static void Reset();
};
