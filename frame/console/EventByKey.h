#pragma once
// Raises scene events from the keyboard, for trying scene wiring in place.
#include <deque>

#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/ui/Input.h"

class EventByKey : public SceneComponent {
public:
    struct KeyEvent {
        KeyCode Key = KeyCode::None;
        SceneEvent<> OnKeyDown;
    };
    // A deque keeps each entry in place, so listeners bound to one stay valid as entries are added.
    std::deque<KeyEvent> KeyEvents;

    KeyEvent& Add(KeyCode key) {
        KeyEvents.emplace_back().Key = key;
        return KeyEvents.back();
    }
    void Update() override {
        for (KeyEvent& e : KeyEvents)
            if (Input::GetKeyDown(e.Key)) e.OnKeyDown.Invoke();
    }
};
