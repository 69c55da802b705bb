/*
 * Starts a scene load by its key and writes the progress to the view every frame.
 */
#include "frame/LoadRemoteScene.h"

#include <cmath>

#include "platform/core/Content.h"

std::string LoadRemoteScene::FormatProgress(float fraction) {
    // Rounds to the nearest whole percent, so 0.996 already shows "100%".
    return fmt::format("{0}%", static_cast<int>(std::round(fraction * 100.0f)));
}

void LoadRemoteScene::Load() { StartRoutine(LoadIE()); }

Routine LoadRemoteScene::LoadIE() {
    std::shared_ptr<AsyncOperation> operation = ContentCatalogue::LoadSceneAsync(SceneKey, LoadSceneMode::Single, true, 100);
    while (true) {
        if (Text* view = ProgressView.Get()) view->SetText(FormatProgress(operation ? operation->progress() : 0));
        co_await Wait::NextFrame();
    }
}
