#pragma once
// Scenes built by recipes registered by name, asynchronous loading, objects that survive loads, and object
// templates (registered builders) that content places and code instantiates.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Object.h"

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    std::string name;
    bool isLoaded = false;
    bool isPersistent = false;
    int handle = 0;
    const std::vector<SceneObject*>& GetRootGameObjects() const { return _roots; }

private:
    friend class EngineImpl;
    friend class SceneObject;
    friend class Transform;
    friend std::vector<SceneObject*> AllSceneObjects();
    friend void DontDestroyOnLoad(SceneObject*);
    std::vector<SceneObject*> _roots;
};

// Progress of a scene load; readable by load screens.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    const std::string& sceneName() const { return _scene; }
    SceneEvent<AsyncOperation*> completed;

private:
    friend class EngineImpl;
    friend class SceneManager;
    std::string _scene;
    LoadSceneMode _mode = LoadSceneMode::Single;
    float _progress = 0;
    bool _done = false;
    double _readyAt = 0;  // real time at which the simulated load time has passed
};

struct SceneRecipe {
    std::string name;
    std::function<void()> build;      // places the scene's objects; runs inside a creation batch
    float simulatedLoadSeconds = 0;  // lets progress views show something
};

class SceneRegistry {
public:
    static void Register(const std::string& name, std::function<void()> build, float simulatedLoadSeconds = 0);
    static bool Has(const std::string& name);
    static const SceneRecipe* Find(const std::string& name);
    static std::vector<std::string> Names();
    // The shipped order of scenes, as numbered by a build (index 0 is the first scene).
    static void SetBuildOrder(std::vector<std::string> names);
    // The scene at that place of the build order; empty when the index is outside it.
    static std::string NameAtBuildIndex(int index);
    static int sceneCountInBuildSettings();
};

// Registers a recipe from a static initialiser: `static SceneRecipeRegistration reg("MainMenu", &Build);`
struct SceneRecipeRegistration {
    SceneRecipeRegistration(const std::string& name, std::function<void()> build, float simulatedLoadSeconds = 0) {
        SceneRegistry::Register(name, std::move(build), simulatedLoadSeconds);
    }
};

class SceneManager {
public:
    // Due at the start of the next frame. In single mode every object that does not survive loads is
    // destroyed (hooks run) before the new scene is built. An unknown name logs an error and loads nothing.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
        LoadSceneAsync(name, mode);
    }
    static Scene* GetActiveScene();
    static std::vector<Scene*> LoadedScenes();
    static bool IsLoading();

    // Run once, after the creation hooks of the very first scene and before its Start hooks.
    static void RegisterStartupStep(std::function<void()> step);

    static StaticEvent<Scene*>& sceneLoaded();
    static StaticEvent<Scene*>& sceneUnloaded();
};

// A registered builder of an object hierarchy. Content never clones a live object.
class ObjectTemplate {
public:
    using Builder = std::function<SceneObject*(Transform* parent)>;
    ObjectTemplate() = default;
    ObjectTemplate(std::string key, std::string guid, Builder builder)
        : _key(std::move(key)), _guid(std::move(guid)), _builder(std::move(builder)) {}

    const std::string& key() const { return _key; }
    const std::string& guid() const { return _guid; }
    bool IsValid() const { return static_cast<bool>(_builder); }
    SceneObject* Build(Transform* parent) const;

private:
    std::string _key;
    std::string _guid;
    Builder _builder;
};

class TemplateRegistry {
public:
    static const ObjectTemplate* Register(const std::string& key, const std::string& guid, ObjectTemplate::Builder builder);
    static const ObjectTemplate* Find(const std::string& key);
    // Drops a template (a test simulating content that did not ship). Objects built from it stay.
    static bool Unregister(const std::string& key);
    static const ObjectTemplate* FindByGuid(const std::string& guid);
    static std::vector<std::string> Keys();
};

struct TemplateRegistration {
    TemplateRegistration(const std::string& key, const std::string& guid, ObjectTemplate::Builder builder) {
        TemplateRegistry::Register(key, guid, std::move(builder));
    }
};

// Builds a template and runs Awake then OnEnable of each new component before returning.
SceneObject* Instantiate(const ObjectTemplate& source, Transform* parent = nullptr);
SceneObject* Instantiate(const ObjectTemplate& source, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
SceneObject* Instantiate(const std::string& templateKey, Transform* parent = nullptr);

// Builds a template inside the current creation batch (scene recipes): its hooks run with the batch.
SceneObject* Place(const ObjectTemplate& source, Transform* parent = nullptr);
SceneObject* Place(const std::string& templateKey, Transform* parent = nullptr);

// While one lives, components added inside it wait: their Awake and OnEnable run when it ends, in the order
// they were added. Scene recipes and template builds run inside one.
class CreationBatch {
public:
    CreationBatch();
    ~CreationBatch();
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;
};
