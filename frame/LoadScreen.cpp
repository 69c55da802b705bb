#include "frame/LoadScreen.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void LoadScreen::Load(const std::string& sceneName) {
    if (_lock) return;
    _lock = true;
    PrepareLoadEvent.Invoke();
    gameObject()->SetActive(true);
    StartRoutine(LoadIE(sceneName));
}

Routine LoadScreen::LoadIE(std::string sceneName) {
    float fadeTime = 0;
    if (CanvasFader2* fader = Fader.Get()) {
        fader->UnFade(false);
        fadeTime = fader->FadeTime;
    }
    co_await Wait::Seconds(fadeTime);
    SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Single);
    if (SceneRegistry::Has(sceneName)) co_return;  // this object goes with the scene it replaces
    // The scene cannot load: without this the lock and the opaque overlay would keep the player on a black
    // screen for good. Give the screen back so another change can be asked for.
    Log::Error(fmt::format("LoadScreen: scene '{0}' could not be loaded; staying in the current scene", sceneName),
               gameObject());
    _lock = false;
    if (CanvasFader2* fader = Fader.Get()) fader->Fade(true);
}
