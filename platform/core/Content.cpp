/*
 * Queues start-up callbacks and answers them at the end of a frame, and looks up templates and
 * scenes by key. A function-local singleton holds the queue and joins the engine's systems on the
 * first InitializeAsync; from then on its OnEndOfFrame marks the catalogue ready and runs what is
 * queued. Instantiation and scene loads do not look at that flag, so they do not wait for it.
 */
#include "platform/core/Content.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
class CatalogueSystem : public EngineSystem {
public:
    static CatalogueSystem& Get() {
        static CatalogueSystem s;
        return s;
    }
    bool initialized = false;
    bool registered = false;
    std::vector<std::function<void(bool)>> pending;
    int requestFrame = 0;

    void EnsureRegistered() {
        if (registered) return;
        registered = true;
        Engine::AddSystem(this);
    }
    void OnEndOfFrame() override {
        if (pending.empty()) return;
        initialized = true;
        // Taken out first, so a callback that calls InitializeAsync adds to an empty queue,
        // answered at the next end of frame, and not to the vector being walked.
        auto callbacks = std::move(pending);
        pending.clear();
        for (auto& cb : callbacks) {
            try {
                cb(true);
            } catch (const std::exception& e) {
                Log::Error(fmt::format("Exception in a catalogue callback: {0}", e.what()));
            }
        }
    }
    void OnShutdown() override {
        initialized = false;
        pending.clear();
    }
};
}  // namespace

void ContentCatalogue::InitializeAsync(std::function<void(bool)> completed) {
    auto& s = CatalogueSystem::Get();
    s.EnsureRegistered();
    s.pending.push_back(std::move(completed));
}

bool ContentCatalogue::IsInitialized() { return CatalogueSystem::Get().initialized; }

SceneObject* ContentCatalogue::InstantiateAsync(const std::string& key, Transform* parent) {
    const ObjectTemplate* t = TemplateRegistry::Find(key);
    if (!t) {
        Log::Error(fmt::format("Content key not found: {0}", key));
        return nullptr;
    }
    return Instantiate(*t, parent);
}

std::shared_ptr<AsyncOperation> ContentCatalogue::LoadSceneAsync(const std::string& key, LoadSceneMode mode,
                                                                 bool activateOnLoad, int priority) {
    (void)activateOnLoad;
    (void)priority;
    return SceneManager::LoadSceneAsync(key, mode);
}

void ContentCatalogue::ResetForTests() { CatalogueSystem::Get().OnShutdown(); }
