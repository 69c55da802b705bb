#pragma once
// A frame-rate label that builds its texts once, when it starts ("0fps" .. "119fps"), and afterwards only
// picks one, so showing the rate costs no allocation per frame.
#include <array>
#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class NotAllocatingFPSCounterView : public SceneComponent {
public:
    static constexpr int Maximum = 120;

    Ref<Text> FPSView;
    float UpdateViewPeriodSec = 0.5f;

    void Start() override;
    void Update() override;
    // The table entry for a frame time: the whole rate, within 0 .. Maximum - 1 (an endless rate reads 0).
    static int RateIndex(float unscaledDeltaTime);
    const std::string& Label(int index) const { return _labels[static_cast<size_t>(index)]; }

private:
    float _lastUpdate = 0;
    int _shown = -1;
    std::string _suffix = "fps";
    std::array<std::string, Maximum> _labels;
};
