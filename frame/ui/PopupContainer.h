#pragma once
#include "platform/core/Object.h"

// Marks the scene object under which dialogs are built.
class PopupContainer : public SceneComponent {
public:
    // The current scene's container, searched again once the cached one is gone.
    static bool TryGet(PopupContainer*& container);

private:
    static inline Ref<PopupContainer> _instance;
};
