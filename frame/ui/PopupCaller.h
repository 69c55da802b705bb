#pragma once
#include <string>

#include "platform/core/Scene.h"

// Builds a dialog and shows it (bound to buttons and the console).
class PopupCaller : public SceneComponent {
public:
    const ObjectTemplate* Reference = nullptr;
    void CallReference();
    void Call(const std::string& key);
};
