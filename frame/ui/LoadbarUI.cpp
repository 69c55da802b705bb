#include "frame/ui/LoadbarUI.h"

#include <cmath>

void LoadbarUI::SetValue(float value) {
    _value = value;
    if (ProgressView) ProgressView->SetFillAmount(value);
    if (ProgressSFIView) ProgressSFIView->SetFillAmount(value);
    // The ceiling is taken after rounding away float noise, so 0.15 shows 15%, not 16%.
    if (PercentsView) {
        double percent = std::round(double(value) * 100.0 * 1e4) / 1e4;
        PercentsView->text = std::to_string(int(std::ceil(percent))) + "%";
    }
}
