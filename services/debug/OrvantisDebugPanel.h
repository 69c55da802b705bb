#pragma once
// The service layer's test panel: test ads by placement, the live availability of each ad type, the
// integration check, the settings asset's modules (keys only as set or empty), and tools that wipe the
// saved data or end the app. Development builds only.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "services/ads/AdType.h"

namespace OrvantisSDK {

class AvailabilityLabel;
class ToggleButton;

class OrvantisDebugPanel final : public SceneComponent {
public:
    static constexpr const char* LevelKey = "Orvantis.Level";
    // Shared by every panel: whether the labels poll each frame.
    static inline bool AutoUpdate = true;

    std::vector<Ref<SceneObject>> Panels;
    std::vector<std::pair<AdType, Ref<AvailabilityLabel>>> AvailabilityLabels;
    Ref<ToggleButton> AutoUpdateToggle;

    // "debug_panel_" + the stored level (1 when none is stored).
    static std::string Placement();

    void Start() override;

    void ShowInterstitial();
    void ShowRewarded();
    void DisplayBanner();
    void HideBanner();
    void ValidateIntegration();
    void OpenView(int index);
    void Close();
    // Deletes every stored value (the consent too), writes that to disk and asks the app to quit.
    void ResetSaves();
    // Ends the app at once with a fatal error.
    [[noreturn]] void ForceException();

private:
    void SetAutoUpdate(bool enabled);
};

}  // namespace OrvantisSDK
