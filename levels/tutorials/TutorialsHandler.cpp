#include "levels/tutorials/TutorialsHandler.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {
bool g_active = false;
Ref<SceneObject> g_activeObject;
int g_activeScene = -1;  // handle of the scene that owns the active step

void Clear() {
    g_active = false;
    g_activeScene = -1;
}

// Once per process: a step whose scene unloads is over, completed or not.
void ListenToUnloads() {
    static bool listening = false;
    if (listening) return;
    listening = true;
    SceneManager::sceneUnloaded().AddListener([](Scene* scene) {
        if (!g_active || !scene || scene->handle != g_activeScene) return;
        Log::Info(fmt::format("Tutorial step left unfinished in scene '{0}'; later steps and offers may show", scene->name));
        Clear();
    });
}
}  // namespace

bool TutorialsHandler::IsActive() { return g_active; }

SceneObject* TutorialsHandler::ActiveTutorialObject() { return g_activeObject.Get(); }

void TutorialsHandler::Activate(SceneObject* step) {
    ListenToUnloads();
    g_active = true;
    g_activeObject = step;
    g_activeScene = step && step->scene() ? step->scene()->handle : -1;
    if (TutorialsHandler* h = Instance.Get()) h->ActivateEvent.Invoke();
}

void TutorialsHandler::Complete() {
    Clear();
    g_activeObject.Reset();
    if (TutorialsHandler* h = Instance.Get()) h->CompleteEvent.Invoke();
}

void TutorialsHandler::OnStepDestroyed(SceneObject* step) {
    if (g_active && step && g_activeObject.Get() == step) Clear();
}

void TutorialsHandler::Awake() {
    ListenToUnloads();
    Instance = this;
}

void TutorialsHandler::OnDestroy() {
    // The active object reference is left as it was.
    if (Instance.Get() == this) Clear();
}
