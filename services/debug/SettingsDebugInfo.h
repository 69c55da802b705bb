#pragma once
// The settings asset's modules as text for the debug panel, one line each. Keys, secrets and tokens are
// shown only as "set" or "empty".
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

namespace OrvantisSDK {

class Settings;

class SettingsDebugInfo final : public SceneComponent {
public:
    Ref<Text> Label;
    static std::vector<std::string> Lines(const Settings& settings);
    void OnEnable() override;
};

}  // namespace OrvantisSDK
