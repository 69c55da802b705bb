#pragma once
// Loads a scene by catalogue key and shows the load's percentage until the scene is replaced.
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

class LoadRemoteScene : public SceneComponent {
public:
    std::string SceneKey;
    Ref<Text> ProgressView;

    // Bound in a scene.
    void Load();
    // "37%" for 0.374.
    static std::string FormatProgress(float fraction);

private:
    Routine LoadIE();
};
