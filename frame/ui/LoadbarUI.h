#pragma once
#include "platform/ui/Ui.h"

// Progress as a filled image, a sliced filled image and a percentage.
class LoadbarUI : public SceneComponent {
public:
    Image* ProgressView = nullptr;
    Image* ProgressSFIView = nullptr;
    Text* PercentsView = nullptr;
    float Value() const { return _value; }
    void SetValue(float value);

private:
    float _value = 0;
};
