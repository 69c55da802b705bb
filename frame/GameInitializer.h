#pragma once
// The first scene's start: waits until the service layer and the content catalogue are ready, then loads
// the default mission's current level for a new player, or the menu.
#include "frame/LoadScreen.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class GameInitializer : public SceneComponent {
public:
    static constexpr const char* MenuSceneName = "MainMenu";

    Ref<LoadScreen> Loader;

    bool CanLoadGame() const { return _servicesReady && _contentReady; }
    // True moves a player still in the first levels straight to the menu's unlock count (the developer
    // console uses it); false does nothing.
    static void SkipStartLevels(bool value);
    // The scene the start-up goes to now; selects the default mission when it is a level.
    static std::string ChooseFirstScene();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine StartIE();
    bool _servicesReady = false;
    bool _contentReady = false;
    ListenerToken _initializedToken{};
};
