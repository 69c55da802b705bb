#include "frame/console/NotAllocatingFPSCounterView.h"

#include <cmath>

#include "platform/core/Time.h"

void NotAllocatingFPSCounterView::Start() {
    for (int i = 0; i < Maximum; ++i) _labels[static_cast<size_t>(i)] = std::to_string(i) + _suffix;
}

int NotAllocatingFPSCounterView::RateIndex(float unscaledDeltaTime) {
    const float rate = 1.0f / unscaledDeltaTime;
    if (!std::isfinite(rate) || rate <= 0) return 0;
    if (rate >= Maximum - 1) return Maximum - 1;
    // A hair over, so that a frame of exactly 1/60 s reads 60 and not 59 after float rounding.
    return static_cast<int>(rate + 1e-3f);
}

void NotAllocatingFPSCounterView::Update() {
    if (Time::time() - _lastUpdate <= UpdateViewPeriodSec) return;
    _lastUpdate = Time::time();
    const int index = RateIndex(Time::unscaledDeltaTime());
    if (index == _shown || !FPSView) return;
    _shown = index;
    // Copy-assigning a short table text reuses the label's own buffer.
    FPSView->text = _labels[static_cast<size_t>(index)];
}
