#pragma once
// The addressable content catalogue: asynchronous start, templates by key, scene loads by key with progress.
// Our content is built in, so the catalogue is ready one frame after Initialize, as a real one would be later.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Scene.h"

class ContentCatalogue {
public:
    // The callback runs on a later frame, never inside this call; false if the catalogue cannot start.
    static void InitializeAsync(std::function<void(bool)> completed);
    static bool IsInitialized();
    // A template of the catalogue by key (templates registered with TemplateRegistry); nullptr when unknown.
    static SceneObject* InstantiateAsync(const std::string& key, Transform* parent = nullptr);
    // Scene by key; the returned operation reports progress. Priority is kept for callers that pass one.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& key,
                                                          LoadSceneMode mode = LoadSceneMode::Single,
                                                          bool activateOnLoad = true, int priority = 100);
    static void ResetForTests();
};
