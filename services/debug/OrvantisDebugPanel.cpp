/*
 * Forwards test requests to the facade, building the placement from the stored level at the moment
 * of each call. Start ties the auto-update toggle to the labels and gives each label a checker for
 * its own ad type; later changes run through SetAutoUpdate to every label that is set.
 */
#include "services/debug/OrvantisDebugPanel.h"

#ifdef RIDGELINE_DEV_TOOLS
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "services/debug/AvailabilityLabel.h"
#include "services/debug/ToggleButton.h"
#include "services/Orvantis.h"

namespace OrvantisSDK {

std::string OrvantisDebugPanel::Placement() { return "debug_panel_" + std::to_string(PreferenceStore::GetInt(LevelKey, 1)); }

void OrvantisDebugPanel::Start() {
    if (ToggleButton* toggle = AutoUpdateToggle.Get()) {
        // Set before the listener is added: when AutoUpdate is false the toggle flips from its
        // initial true and raises its event, which must not come back here as a user's choice.
        toggle->SetEnabled(AutoUpdate);
        toggle->OnChanged.AddListener(this, [this](bool enabled) { SetAutoUpdate(enabled); });
    }
    for (auto& [type, label] : AvailabilityLabels) {
        if (!label) continue;
        // Copied so that the checker holds the ad type itself and not a reference into the vector.
        const AdType t = type;
        label->SetChecker([t] { return Orvantis::IsAdAvailable(t, Placement()); }, AutoUpdate);
    }
}

void OrvantisDebugPanel::SetAutoUpdate(bool enabled) {
    if (AutoUpdate == enabled) return;
    AutoUpdate = enabled;
    for (auto& [type, label] : AvailabilityLabels)
        if (label) label->AutoUpdatingEnabled = enabled;
}

void OrvantisDebugPanel::ShowInterstitial() { Orvantis::ShowInterstitialVideo(Placement()); }
void OrvantisDebugPanel::ShowRewarded() { Orvantis::ShowRewardVideo(Placement()); }
void OrvantisDebugPanel::DisplayBanner() { Orvantis::DisplayBanner(Placement()); }
void OrvantisDebugPanel::HideBanner() { Orvantis::HideBanner(); }
void OrvantisDebugPanel::ValidateIntegration() { Orvantis::ValidateIntegration(); }

void OrvantisDebugPanel::OpenView(int index) {
    // An index that matches no entry, such as -1, hides every view.
    for (size_t i = 0; i < Panels.size(); ++i)
        if (SceneObject* p = Panels[i].Get()) p->SetActive(static_cast<int>(i) == index);
}

void OrvantisDebugPanel::Close() { Destroy(gameObject()); }

void OrvantisDebugPanel::ResetSaves() {
    PreferenceStore::DeleteAll();
    PreferenceStore::Flush();
    Engine::Quit();
}

void OrvantisDebugPanel::ForceException() {
    // Logged first, because abort ends the process without running destructors or exit handlers.
    Log::Error("Debug panel: forced crash");
    std::abort();
}

}  // namespace OrvantisSDK
#endif
