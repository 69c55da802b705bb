#pragma once
// The game-events analytics SDK, simulated: an object template (TemplateName) whose component is the SDK.
// It records its set-up calls and the mediations whose impression revenue it was asked to follow.
#include <string>
#include <vector>

#include "platform/core/Object.h"

class GameEventsSdk final : public SceneComponent {
public:
    static constexpr const char* TemplateName = "SimGameEvents";

    static GameEventsSdk* Instance();

    void SetEnabledInfoLog(bool enabled);
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    void SubscribeImpressions(const std::string& mediationName);

    void Awake() override;
    void OnDestroy() override;

    // "SetEnabledInfoLog true", "Initialize", "SubscribeImpressions SimMediation".
    static std::vector<std::string> Trace();
    static void SetTemplateShipped(bool shipped);
    static void Reset();

private:
    bool _initialized = false;
};
