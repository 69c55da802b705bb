#pragma once
// Scene access to the item catalogue: UserData reloads it through here; optionally saves at quit.
#include "platform/core/Object.h"

class ItemsDatabaseLoader : public SceneComponent {
public:
    bool SaveOnQuit = false;

    void Load();
    void OnApplicationQuit() override;
};
