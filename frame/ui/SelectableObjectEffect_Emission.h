#pragma once
// Emission glow on the renderers while the member is selected: rises over a second, off when deselected.
#include "frame/ui/SelectableObjectEmissionBase.h"

class SelectableObjectEffect_Emission : public SelectableObjectEmissionBase {
public:
    void Update() override;

protected:
    void OnAwake() override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    bool _state = false;
};
