#pragma once
// Forwards every call of a channel to the scene's wiring. It listens from creation to destruction, so a
// disabled listener still forwards.
#include "frame/EventSO.h"
#include "platform/core/Object.h"

class EventSOListener : public SceneComponent {
public:
    AssetRef<EventSO> Listen;
    EventSOActions CallEvent;

    void Awake() override;
    virtual void OnCalled(const std::string& id, const EventValues* values);
    void OnDestroy() override;

private:
    Ref<EventSO> _channel;
    ListenerToken _token = 0;
};
