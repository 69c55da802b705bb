/*
 * Keeps tables of scene recipes and object templates by name, and turns requests into queued scene
 * loads or built objects. A scene load only looks up its recipe and joins the engine's pending
 * list; nothing here builds the scene. Templates run their builder at once: Place calls it bare,
 * while Instantiate wraps it in a CreationBatch that is flushed before the caller gets the object.
 * The tables live in function statics and take no lock.
 */
#include "platform/core/Scene.h"

#include <map>

#include "platform/core/EngineImpl.h"
#include "platform/core/Log.h"

// ---- scenes, templates, batches

namespace {
// Made on the first call, so registering from another file's static initializer works whatever the
// initialization order.
std::map<std::string, SceneRecipe>& Recipes() {
    static std::map<std::string, SceneRecipe> r;
    return r;
}
std::vector<std::string>& BuildOrder() {
    static std::vector<std::string> order;
    return order;
}
std::map<std::string, std::unique_ptr<ObjectTemplate>>& Templates() {
    static std::map<std::string, std::unique_ptr<ObjectTemplate>> t;
    return t;
}
}  // namespace

void SceneRegistry::Register(const std::string& name, std::function<void()> build, float simulatedLoadSeconds) {
    // A second registration under the same name replaces the recipe in place, so a pointer from
    // Find then shows the new contents.
    Recipes()[name] = SceneRecipe{name, std::move(build), simulatedLoadSeconds};
}
bool SceneRegistry::Has(const std::string& name) { return Recipes().count(name) > 0; }
const SceneRecipe* SceneRegistry::Find(const std::string& name) {
    auto it = Recipes().find(name);
    return it == Recipes().end() ? nullptr : &it->second;
}
std::vector<std::string> SceneRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, r] : Recipes()) out.push_back(n);
    return out;
}

void SceneRegistry::SetBuildOrder(std::vector<std::string> names) { BuildOrder() = std::move(names); }
std::string SceneRegistry::NameAtBuildIndex(int index) {
    const auto& order = BuildOrder();
    // With two names set, 0 and 1 give names, while -1 and 2 give an empty string. The names are
    // not checked against the registered recipes.
    if (index < 0 || static_cast<size_t>(index) >= order.size()) return {};
    return order[static_cast<size_t>(index)];
}
int SceneRegistry::sceneCountInBuildSettings() { return static_cast<int>(BuildOrder().size()); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->_scene = name;
    op->_mode = mode;
    const SceneRecipe* recipe = SceneRegistry::Find(name);
    // An unknown name still yields an operation, already done and never queued, so callers need no
    // null check and IsLoading is unaffected.
    if (!recipe) {
        Log::Error(fmt::format("Scene '{0}' couldn't be loaded because it is not registered", name));
        op->_done = true;
        return op;
    }
    // A deadline rather than a countdown: a recipe of 1.5 s requested at 10.0 is ready at 11.5.
    op->_readyAt = Time::realtimeSinceStartup() + recipe->simulatedLoadSeconds;
    // The list shares ownership, so the load stays pending even if the caller drops the result.
    EngineImpl::Get().pendingLoads.push_back(op);
    return op;
}
Scene* SceneManager::GetActiveScene() { return EngineImpl::Get().activeScene; }
std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : EngineImpl::Get().scenes)
        if (s->isLoaded && !s->isPersistent) out.push_back(s.get());
    return out;
}
bool SceneManager::IsLoading() { return !EngineImpl::Get().pendingLoads.empty(); }
void SceneManager::RegisterStartupStep(std::function<void()> step) {
    EngineImpl::Get().startupSteps.push_back(std::move(step));
}
StaticEvent<Scene*>& SceneManager::sceneLoaded() {
    static StaticEvent<Scene*> e;
    return e;
}
StaticEvent<Scene*>& SceneManager::sceneUnloaded() {
    static StaticEvent<Scene*> e;
    return e;
}

// Failure comes back as null after a log line; something thrown that is not a std::exception
// passes through to the caller.
SceneObject* ObjectTemplate::Build(Transform* parent) const {
    if (!_builder) {
        Log::Error(fmt::format("Template '{0}' has no builder", _key));
        return nullptr;
    }
    try {
        return _builder(parent);
    } catch (const std::exception& ex) {
        Log::Error(fmt::format("Template '{0}' failed to build: {1}", _key, ex.what()));
        return nullptr;
    }
}

const ObjectTemplate* TemplateRegistry::Register(const std::string& key, const std::string& guid,
                                                 ObjectTemplate::Builder builder) {
    auto& t = Templates()[key];
    // Registering a key again destroys its former template, so pointers handed out for it earlier
    // must no longer be used.
    t = std::make_unique<ObjectTemplate>(key, guid, std::move(builder));
    return t.get();
}
const ObjectTemplate* TemplateRegistry::Find(const std::string& key) {
    auto it = Templates().find(key);
    return it == Templates().end() ? nullptr : it->second.get();
}
bool TemplateRegistry::Unregister(const std::string& key) { return Templates().erase(key) > 0; }
const ObjectTemplate* TemplateRegistry::FindByGuid(const std::string& guid) {
    // Guids are not checked for duplicates; the first match in key order wins.
    for (auto& [k, t] : Templates())
        if (t->guid() == guid) return t.get();
    return nullptr;
}
std::vector<std::string> TemplateRegistry::Keys() {
    std::vector<std::string> out;
    for (auto& [k, t] : Templates()) out.push_back(k);
    return out;
}

CreationBatch::CreationBatch() { EngineImpl::Get().batches.emplace_back(); }
CreationBatch::~CreationBatch() {
    auto& e = EngineImpl::Get();
    // Batches nest as a stack, so they must end in reverse order of their start. This one is taken
    // off before the flush, so a batch opened during the flush neither lands on top of it nor
    // moves it in memory.
    auto batch = std::move(e.batches.back());
    e.batches.pop_back();
    e.FlushBatch(batch);
}

SceneObject* Place(const ObjectTemplate& source, Transform* parent) { return source.Build(parent); }
SceneObject* Place(const std::string& key, Transform* parent) {
    const ObjectTemplate* t = TemplateRegistry::Find(key);
    if (!t) {
        Log::Error(fmt::format("Template not found: {0}", key));
        return nullptr;
    }
    return Place(*t, parent);
}

SceneObject* Instantiate(const ObjectTemplate& source, Transform* parent) {
    CreationBatch batch;
    return source.Build(parent);
}
SceneObject* Instantiate(const ObjectTemplate& source, Vector3 position, Quaternion rotation, Transform* parent) {
    SceneObject* o;
    {
        CreationBatch batch;
        o = source.Build(parent);
        // Placed while the batch is still open, so the flush already sees the final position and
        // rotation.
        if (o) o->transform()->SetPositionAndRotation(position, rotation);
    }
    return o;
}
SceneObject* Instantiate(const std::string& key, Transform* parent) {
    const ObjectTemplate* t = TemplateRegistry::Find(key);
    if (!t) {
        Log::Error(fmt::format("Template not found: {0}", key));
        return nullptr;
    }
    return Instantiate(*t, parent);
}
