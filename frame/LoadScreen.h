#pragma once
// The one path of the game's scene changes: fades its overlay in, then replaces the open scenes. While a
// change is under way every further request is dropped.
#include <string>

#include "frame/ui/CanvasFader2.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class LoadScreen : public SceneComponent {
public:
    Ref<CanvasFader2> Fader;
    // Raised once, when a change begins (the menu saves its scene objects on it).
    SceneEvent<> PrepareLoadEvent;

    void Load(const std::string& sceneName);
    bool IsLoading() const { return _lock; }

private:
    Routine LoadIE(std::string sceneName);
    bool _lock = false;
};
