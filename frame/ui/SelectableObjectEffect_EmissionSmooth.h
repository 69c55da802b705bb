#pragma once
// Emission glow that fades in at EmissionFadeSpeed after a selection and goes off at once.
#include "frame/ui/SelectableObjectEmissionBase.h"

class SelectableObjectEffect_EmissionSmooth : public SelectableObjectEmissionBase {
public:
    float EmissionFadeSpeed = 2;  // per second
    void Update() override;

protected:
    void OnAwake() override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    void Switch(bool enabled);
    bool _emissionEnabled = false;
};
