/*
 * Awake subscribes to the channel, OnCalled passes its calls to CallEvent, and OnDestroy ends the
 * subscription.
 */
#include "frame/EventSOListener.h"

void EventSOListener::Awake() {
    EventSO* channel = Listen.Get();
    if (!channel) {
        Log::Error("EventSOListener has no channel to listen to", gameObject());
        return;
    }
    // Remembered apart from Listen, so OnDestroy leaves the channel joined here even if Listen has
    // changed since.
    _channel = channel;
    _token = channel->Actions.AddListener(this, [this](const std::string& id, const EventValues* values) {
        OnCalled(id, values);
    });
}

void EventSOListener::OnCalled(const std::string& id, const EventValues* values) { CallEvent.Invoke(id, values); }

void EventSOListener::OnDestroy() {
    // The channel may have been unloaded first; then there is nothing to leave.
    if (EventSO* channel = _channel.Get()) channel->Actions.RemoveListener(_token);
    _channel.Reset();
}
