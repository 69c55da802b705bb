/*
 * Selection events only set the state and reset the power; Update does the writing, every frame in
 * both states.
 */
#include "frame/ui/SelectableObjectEffect_Emission.h"

#include "platform/core/Time.h"

void SelectableObjectEffect_Emission::OnAwake() { CollectRenderers(); }

void SelectableObjectEffect_Emission::OnSelect() {
    _state = true;
    _emissionPower = 0;
}

void SelectableObjectEffect_Emission::OnDeselect() {
    _state = false;
    _emissionPower = 0;
}

void SelectableObjectEffect_Emission::Update() {
    if (Renderers.empty()) return;
    if (_state) {
        // Moves by the frame time, so full power takes one second and the step cannot overshoot 1.
        _emissionPower = Mathf::MoveTowards(_emissionPower, 1, Time::deltaTime());
        Write(Blend(_emissionPower));
    } else {
        Write(DeselectedEmission);
    }
}
