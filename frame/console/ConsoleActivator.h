#pragma once
// Shows the console after a hidden button has been tapped four times; it then stays shown.
#include "platform/core/Object.h"

class ConsoleActivator : public SceneComponent {
public:
    Ref<SceneObject> ConsoleObject;

    // Bound to the hidden button.
    void TryActivateConsole() { --_taps; }
    void Update() override {
        if (_taps <= 0 && ConsoleObject && !ConsoleObject->activeSelf()) ConsoleObject->SetActive(true);
    }
    int tapsLeft() const { return _taps; }

private:
    int _taps = 4;
};
