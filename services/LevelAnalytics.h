#pragma once
// Bound in each level scene to the level's start, win and loss: notifies the service layer with the
// global level index, then reports the selected mission's event to the product-analytics SDK. Analytics
// never interrupts play: every failure is logged and swallowed.
#include "platform/core/Object.h"

namespace OrvantisSDK {

class LevelAnalytics final : public SceneComponent {
public:
    void StartLevelEvent();
    // Bound before the level's progress moves on, so it reports the level just played.
    void WinEvent();
    void LoseEvent();

private:
    enum class Kind { Start, Win, Lose };
    void Report(Kind kind);
};

}  // namespace OrvantisSDK
