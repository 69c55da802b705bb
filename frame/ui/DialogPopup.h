#pragma once
// A dialog built on demand from an object template under the scene's popup container; it reports the
// user's answer as an integer.
#include <functional>
#include <string>
#include <vector>

#include "frame/ui/UIScreenStandalonePopup.h"
#include "platform/core/Scene.h"

class DialogPopup : public Vorn::UISystem::UIScreenStandalonePopup {
public:
    bool DestroyAfterClose = true;
    bool HideAfterReply = true;
    SceneEvent<int> ResultEvent;
    std::vector<Button*> Buttons;

    static bool TryBuild(const ObjectTemplate* reference, DialogPopup*& popup, std::function<void(int)> onResult = {});
    static bool TryBuild(const std::string& key, DialogPopup*& popup, std::function<void(int)> onResult = {});
    void Reply(int result);
    void Destroy();

    void Awake() override;
};
