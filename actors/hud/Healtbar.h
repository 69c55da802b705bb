#pragma once
// A bar (and optional value) for any health: fades in on each change and out once its owner is dead.
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class CanvasFader;
class IHealth;

class Healtbar : public SceneComponent {
public:
    Ref<Text> ValueView;
    Ref<Image> Bar;
    // The object whose health is shown.
    Ref<SceneObject> Ihealth;
    Ref<CanvasFader> Fader;

    void Start() override;
    void OnDestroy() override;

    void Refresh(bool fromChange);

private:
    IHealth* Health() const;

    Ref<SceneObject> _subscribedTo;
    ListenerToken _token = 0;
};
