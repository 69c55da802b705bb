#pragma once
// Placed in a scene that keeps its objects between visits: applies the stored entry when the scene is
// created, and saves a fresh one when told (before the menu is left) and when the app is paused.
#include <string>

#include "platform/core/Object.h"

class SceneSaveManager : public SceneComponent {
public:
    static inline Ref<SceneSaveManager> Instance;
    bool SaveOnQuit = true;
    std::string LevelName;

    bool LevelIsFirstLoaded() const;
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void Save();
    void Delete();
    void EnableQuitSave() { SaveOnQuit = true; }
    void DisableQuitSave() { SaveOnQuit = false; }
};
