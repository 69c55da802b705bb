#pragma once
// An on/off switch: green when on, red when off, with a change event carrying the new value.
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

namespace OrvantisSDK {

class ToggleButton final : public SceneComponent {
public:
    Ref<::Image> Image;
    SceneEvent<bool> OnChanged;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled) {
        if (_enabled == enabled) return Paint();
        _enabled = enabled;
        Paint();
        OnChanged.Invoke(enabled);
    }
    void Switch() { SetEnabled(!_enabled); }
    void Awake() override { Paint(); }

private:
    void Paint() {
        if (Image) Image->color = _enabled ? Color::green() : Color::red();
    }
    bool _enabled = true;
};

}  // namespace OrvantisSDK
