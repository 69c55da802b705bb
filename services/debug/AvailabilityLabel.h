#pragma once
// A live label of one ad type's availability: "available" in green, "not available" in red, "unknown"
// before the first answer. It rewrites itself only when the answer changes.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

namespace OrvantisSDK {

class AvailabilityLabel final : public SceneComponent {
public:
    Ref<Text> Label;
    Ref<Image> Background;
    bool AutoUpdatingEnabled = true;
    std::optional<bool> AvailabilityStatus;

    void SetChecker(std::function<bool()> checker, bool autoUpdating) {
        _checker = std::move(checker);
        AutoUpdatingEnabled = autoUpdating;
    }
    void Awake() override { Show(); }
    void Update() override {
        if (!AutoUpdatingEnabled || !_checker) return;
        const bool available = _checker();
        if (AvailabilityStatus == available) return;
        AvailabilityStatus = available;
        Show();
    }

private:
    void Show() {
        const char* text = !AvailabilityStatus ? "unknown" : *AvailabilityStatus ? "available" : "not available";
        const Color color = !AvailabilityStatus ? Color(0.5f, 0.5f, 0.5f, 1) : *AvailabilityStatus ? Color::green() : Color::red();
        if (Label) Label->SetText(text);
        if (Background) Background->color = color;
    }
    std::function<bool()> _checker;
};

}  // namespace OrvantisSDK
