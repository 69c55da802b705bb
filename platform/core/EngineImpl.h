/*
 * Runs the frame and owns the scenes, objects and queues it works on. Components enter through
 * OnAttached, get Awake and OnEnable from Activate, join the per-hook lists and the start queue,
 * and are then called by RunStarts and RunList from Step. Hooks may create, disable or destroy
 * anything while a list or tree is being walked, so removals leave null holes that Compact closes
 * later, walks go by index or over copies, and destroyed objects stay in a graveyard until no walk
 * needs them. Destroy requests wait in queues for the end of the frame, and scene loads for the
 * start of one.
 */
#pragma once
// The engine's state, shared by the sources of the core module (Engine.cpp, Object.cpp, Scene.cpp).
// Private to platform/core: nothing outside it includes this header.

#include <algorithm>
#include <exception>
#include <map>
#include <unordered_map>
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace EngineDetail {
enum HookList { kUpdate = 0, kFixedUpdate = 1, kLateUpdate = 2 };
// Indexed by HookList and tested against a component's _hookMask; kLateUpdate, for instance, is
// list 2 and bit 4.
constexpr uint8_t kHookBit[3] = {1, 2, 4};

template <class F>
void SafeHook(SceneComponent* c, const char* hook, F&& f) {
    // An exception ends this one hook only: it is logged against the component's object and the
    // caller carries on with the next component.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Exception in {0}: {1}", hook, e.what()), c->gameObject());
    } catch (...) {
        Log::Error(fmt::format("Exception in {0}", hook), c->gameObject());
    }
}
}  // namespace EngineDetail
using namespace EngineDetail;

class EngineImpl {
public:
    static EngineImpl& Get() {
        static EngineImpl impl;
        return impl;
    }

    EngineConfig config;
    bool running = false;
    // Owns each live object, keyed by its own address. DestroyObjectNow takes the entry out, so a
    // missing key means the object has already been destroyed.
    std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> objects;
    std::vector<std::unique_ptr<Scene>> scenes;  // [0] is the persistent scene
    Scene* activeScene = nullptr;
    int nextSceneHandle = 1;
    bool sceneEverLoaded = false;
    bool quitRequested = false;

    // One list per HookList value. A component stores its position in _listIndex, with -1 for not
    // listed, so whatever moves an entry must write the new position back.
    std::vector<SceneComponent*> lists[3];
    bool listHoles[3] = {false, false, false};
    bool lateDirty = false;
    // Counts the RunList passes in progress per list. It is a count and not a flag because a hook
    // may run a step of its own; Compact waits until it is back to zero.
    int iterating[3] = {0, 0, 0};

    std::vector<Ref<SceneComponent>> pendingStart;
    std::vector<Ref<SceneComponent>> spareStarts;  // storage for the next batch of starts
    // The open creation batches, innermost last. While there is one, newly attached components are
    // gathered in it and their Awake is held back.
    std::vector<std::vector<Ref<SceneComponent>>> batches;
    std::vector<Ref<SceneObject>> destroyQueue;
    std::vector<Ref<SceneComponent>> componentDestroyQueue;
    std::vector<std::pair<double, Ref<SceneObject>>> delayedDestroys;
    std::vector<std::shared_ptr<AsyncOperation>> pendingLoads;
    std::vector<EngineSystem*> systems;
    std::vector<EngineSystem*> systemsThisFrame;  // kept between frames for its storage
    int stepDepth = 0;
    std::vector<std::function<void()>> startupSteps;

    std::function<double()> clock;
    double headlessNow = 0;
    double lastClock = 0;
    double fixedAccumulator = 0;

    Scene* PersistentScene() {
        if (scenes.empty()) {
            auto s = std::make_unique<Scene>();
            s->name = "DontDestroyOnLoad";
            s->isPersistent = true;
            s->isLoaded = true;
            s->handle = nextSceneHandle++;
            scenes.push_back(std::move(s));
        }
        return scenes[0].get();
    }

    Scene* SceneForNewObject() {
        if (activeScene) return activeScene;
        // Objects made before any scene load (tests, tools) go into an untitled scene.
        auto s = std::make_unique<Scene>();
        s->name = "Untitled";
        s->isLoaded = true;
        s->handle = nextSceneHandle++;
        // Must come before the push: the persistent scene is found as scenes[0], and an untitled
        // scene stored first would be taken for it.
        PersistentScene();
        scenes.push_back(std::move(s));
        activeScene = scenes.back().get();
        return activeScene;
    }

    // ---- hook lists
    void Register(SceneComponent* c, int list) {
        // Components without this hook are left out, and one that is already listed is not added
        // twice.
        if (!(c->_hookMask & kHookBit[list]) || c->_listIndex[list] >= 0) return;
        c->_listIndex[list] = static_cast<int>(lists[list].size());
        lists[list].push_back(c);
        if (list == kLateUpdate) lateDirty = true;
    }
    void Unregister(SceneComponent* c, int list) {
        int i = c->_listIndex[list];
        if (i < 0) return;
        // The slot is emptied, not erased, so the positions of the other components and of a pass
        // now running over the list stay valid.
        lists[list][i] = nullptr;
        c->_listIndex[list] = -1;
        listHoles[list] = true;
    }
    void RegisterAll(SceneComponent* c) {
        for (int l = 0; l < 3; ++l) Register(c, l);
    }
    void UnregisterAll(SceneComponent* c) {
        for (int l = 0; l < 3; ++l) Unregister(c, l);
    }
    // Closes the holes in place and keeps the order of the rest: [A, null, B] becomes [A, B], and
    // B's stored index goes from 2 to 1. During a pass it does nothing and listHoles stays set, so
    // a later call does the work.
    void Compact(int list) {
        if (!listHoles[list] || iterating[list]) return;
        auto& v = lists[list];
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r)
            if (v[r]) {
                v[w] = v[r];
                v[w]->_listIndex[list] = static_cast<int>(w);
                ++w;
            }
        v.resize(w);
        listHoles[list] = false;
    }
    void SortLate() {
        if (!lateDirty) return;
        Compact(kLateUpdate);
        auto& v = lists[kLateUpdate];
        // Components of equal lateOrder keep their relative order. The loop after the sort
        // rewrites the stored indexes, without which Unregister would empty another component's
        // slot.
        std::stable_sort(v.begin(), v.end(), [](SceneComponent* a, SceneComponent* b) {
            return a && b && a->lateOrder < b->lateOrder;
        });
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i]) v[i]->_listIndex[kLateUpdate] = static_cast<int>(i);
        lateDirty = false;
    }

    // ---- component lifecycle
    void EnableHooks(SceneComponent* c) {
        if (c->_enabledHookRan) return;
        // Set before the hook, so an OnEnable that leads back here does not run a second time.
        c->_enabledHookRan = true;
        SafeHook(c, "OnEnable", [&] { c->OnEnable(); });
        // OnEnable may have destroyed or disabled its own component; that one must neither join
        // the lists nor wait for Start.
        if (c->_destroyed || !c->_enabledHookRan) return;
        RegisterAll(c);
        // A component switched off and on before its Start can be queued twice. RunStarts checks
        // _started, so the second entry does nothing.
        if (!c->_started) pendingStart.emplace_back(c);
    }
    void DisableHooks(SceneComponent* c) {
        if (!c->_enabledHookRan) return;
        c->_enabledHookRan = false;
        // Off the lists before OnDisable runs, so even if that hook throws the component gets no
        // more updates.
        UnregisterAll(c);
        SafeHook(c, "OnDisable", [&] { c->OnDisable(); });
    }
    void Activate(SceneComponent* c) {
        // Awake runs once in a component's life and does not depend on _enabled: a disabled
        // component on an active object gets Awake here, and OnEnable only when it is enabled.
        if (!c->_awoken) {
            c->_awoken = true;
            SafeHook(c, "Awake", [&] { c->Awake(); });
        }
        if (c->_destroyed) return;
        if (c->_enabled && c->isActiveAndEnabled()) EnableHooks(c);
    }

    void OnAttached(SceneComponent* c) {
        if (!batches.empty()) {
            batches.back().emplace_back(c);
            return;
        }
        if (c->gameObject()->activeInHierarchy()) Activate(c);
    }

    void FlushBatch(std::vector<Ref<SceneComponent>>& batch) {
        // Awake and OnEnable, in the order the components were added.
        for (size_t i = 0; i < batch.size(); ++i) {
            SceneComponent* c = batch[i].Get();
            if (!c || c->_destroyed) continue;
            if (c->gameObject()->activeInHierarchy()) Activate(c);
        }
    }

    // Runs the activation or deactivation hooks of a subtree after its active flag changed.
    // The children each PropagateActive visits, as a stack shared by the nested calls (kept for its storage).
    std::vector<Ref<SceneObject>> activeStack;

    void PropagateActive(SceneObject* o, bool nowActive) {
        // An object switched off by its own flag stays inactive whatever its parent does, so its
        // subtree needs no hooks.
        if (o->_activeSelf == false && nowActive) return;
        // The hooks below may move children out (or in): visit those that were here and those that are.
        const size_t from = activeStack.size();
        for (Transform* t : o->_transform->children()) activeStack.emplace_back(t->gameObject());
        if (nowActive) {
            if (batches.empty()) {
                // By index with the size read afresh, since Awake or OnEnable may add components
                // to this same object and move the vector's storage.
                for (size_t i = 0; i < o->_components.size(); ++i) Activate(o->_components[i].get());
            } else {
                // With a batch open the components only join it, and their hooks run when the
                // batch is flushed.
                for (auto& c : o->_components) batches.back().emplace_back(c.get());
            }
        } else {
            for (size_t i = 0; i < o->_components.size(); ++i) {
                // An OnDisable that switched the object (or a parent) back on wins: the re-activation has
                // already enabled the components it reached, so the rest stay as they are.
                if (o->activeInHierarchy()) break;
                SceneComponent* c = o->_components[i].get();
                DisableHooks(c);
                RoutineScheduler::StopAll(c);
            }
        }
        // The hooks above ran nested propagations, which left the stack as they found it.
        const size_t before = activeStack.size();
        for (Transform* t : o->_transform->children()) {
            Ref<SceneObject> r(t->gameObject());
            // Adds only children that were not there before the hooks. The search covers this
            // call's own part of the stack, from `from` to `before`; what lies below belongs to
            // the outer calls.
            if (std::find(activeStack.begin() + static_cast<std::ptrdiff_t>(from),
                          activeStack.begin() + static_cast<std::ptrdiff_t>(before), r) ==
                activeStack.begin() + static_cast<std::ptrdiff_t>(before))
                activeStack.push_back(r);
        }
        const size_t to = activeStack.size();
        for (size_t i = from; i < to; ++i) {
            SceneObject* child = activeStack[i].Get();  // by index: nested calls may move the storage
            // A child moved elsewhere by a hook follows its new parents' state, not this change.
            if (child && child->_activeSelf && child->activeInHierarchy() == nowActive) PropagateActive(child, nowActive);
        }
        // Gives the stack back at the length it was found: a nested call that started at 2 and
        // pushed 3 children cuts it from 5 to 2, and the caller's entries are untouched.
        activeStack.resize(from);
    }

    // ---- destruction
    void DestroyComponentNow(SceneComponent* c) {
        if (c->_destroyed) return;
        // Set before the hooks, so a second destroy from inside OnDisable or OnDestroy returns at
        // once and EnableHooks will not list the component again.
        c->_destroyed = true;
        DisableHooks(c);
        RoutineScheduler::StopAll(c);
        if (c->_awoken) SafeHook(c, "OnDestroy", [&] { c->OnDestroy(); });
        UnregisterAll(c);
    }

    void DestroyObjectNow(SceneObject* o) {
        if (!o || !o->IsAlive() || objects.find(o) == objects.end()) return;
        o->_destroyQueue = true;
        // Children before parents.
        auto children = o->_transform->children();
        for (auto it = children.begin(); it != children.end(); ++it) DestroyObjectNow((*it)->gameObject());
        // Two passes over the components: each is disabled and has its routines stopped before the
        // first OnDestroy runs, so no OnDestroy meets a sibling that is still updating.
        for (size_t i = 0; i < o->_components.size(); ++i) {
            SceneComponent* c = o->_components[i].get();
            if (c->_destroyed) continue;
            c->_destroyed = true;
            DisableHooks(c);
            RoutineScheduler::StopAll(c);
        }
        for (size_t i = 0; i < o->_components.size(); ++i) {
            SceneComponent* c = o->_components[i].get();
            // A component whose Awake never ran gets no OnDestroy either.
            if (c->_awoken) SafeHook(c, "OnDestroy", [&] { c->OnDestroy(); });
            UnregisterAll(c);
        }
        // Children made during the hooks go too.
        auto late = o->_transform->children();
        for (Transform* t : late) DestroyObjectNow(t->gameObject());
        Detach(o);
        for (auto& c : o->_components) c->MarkDeadFromEngine();
        o->MarkDeadFromEngine();
        // Ownership moves to the graveyard and the memory is kept for now, because callers further
        // up may still hold raw pointers to this object or its components.
        auto node = objects.extract(o);
        graveyard.push_back(std::move(node.mapped()));
    }
    std::vector<std::unique_ptr<SceneObject>> graveyard;

    void Detach(SceneObject* o) {
        Transform* t = o->_transform;
        // A child is taken out of its parent's list, a root out of its scene's root list. The
        // scene must therefore still exist when its objects are destroyed.
        if (t->_parent) {
            auto& c = t->_parent->_children;
            c.erase(std::remove(c.begin(), c.end(), t), c.end());
            t->_parent->ChildrenChanged();  // the later siblings moved up
            t->_parent->gameObject()->TouchTree();
            ++SceneObject::s_parentStamp;
            t->_parent = nullptr;
            o->RefreshActiveInHierarchy();
        } else if (o->_scene) {
            auto& r = o->_scene->_roots;
            r.erase(std::remove(r.begin(), r.end(), o), r.end());
        }
    }

    void ProcessDestroys() {
        double now = Time::timeAsDouble();
        // Requests that are due move to the destroy queue. The index stays put after an erase,
        // since the next entry has slid into its place; a Ref that reads empty is simply dropped.
        for (size_t i = 0; i < delayedDestroys.size();) {
            if (delayedDestroys[i].first <= now) {
                if (auto* o = delayedDestroys[i].second.Get()) destroyQueue.emplace_back(o);
                delayedDestroys.erase(delayedDestroys.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        // Destroys requested by destruction hooks are handled in the same pass.
        while (!componentDestroyQueue.empty() || !destroyQueue.empty()) {
            // The queue is moved to a local first, so requests made by the hooks land in the
            // emptied member and are taken by the next turn of the loop.
            auto comps = std::move(componentDestroyQueue);
            componentDestroyQueue.clear();
            for (auto& r : comps)
                if (SceneComponent* c = r.Get()) RemoveComponentNow(c);
            auto objs = std::move(destroyQueue);
            destroyQueue.clear();
            for (auto& r : objs)
                if (SceneObject* o = r.Get()) DestroyObjectNow(o);
        }
        // Freed only after the last round, when no loop above still holds a pointer to a destroyed
        // object.
        graveyard.clear();
        for (int l = 0; l < 3; ++l) Compact(l);
    }

    void RemoveComponentNow(SceneComponent* c) {
        SceneObject* o = c->gameObject();
        // The hooks run while the component is still in its object's list; it is marked dead and
        // taken out only afterwards.
        DestroyComponentNow(c);
        c->MarkDeadFromEngine();
        auto& v = o->_components;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == c) {
                // Moved out before the erase, so the component's destructor runs after the vector
                // and its version are up to date, not in the middle of the change.
                componentGraveyard.push_back(std::move(*it));
                v.erase(it);
                ++o->_componentsVersion;
                o->TouchTree();
                break;
            }
        componentGraveyard.clear();
    }
    std::vector<std::unique_ptr<SceneComponent>> componentGraveyard;

    // ---- scenes
    void DoLoad(const std::shared_ptr<AsyncOperation>& op) {
        const SceneRecipe* recipe = SceneRegistry::Find(op->_scene);
        if (!recipe) return;  // checked when requested
        if (op->_mode == LoadSceneMode::Single) {
            std::vector<Scene*> old;
            for (auto& s : scenes)
                if (!s->isPersistent) old.push_back(s.get());
            // activeScene still names its old scene here, so objects made by the destruction hooks
            // do not end up in the scene about to be built.
            DestroyRoots(old);
            for (Scene* s : old) {
                s->isLoaded = false;
                SceneManager::sceneUnloaded().Invoke(s);
            }
            // Objects that destruction hooks or unload listeners made went into an old scene: they go with it.
            DestroyRoots(old);
            // Frees the old Scene objects, after which the pointers in `old` must not be used. The
            // persistent scene is spared and stays at index 0.
            std::erase_if(scenes, [](const std::unique_ptr<Scene>& s) { return !s->isPersistent && !s->isLoaded; });
            activeScene = nullptr;
            for (int l = 0; l < 3; ++l) Compact(l);
        }
        auto scene = std::make_unique<Scene>();
        scene->name = op->_scene;
        scene->handle = nextSceneHandle++;
        PersistentScene();
        Scene* raw = scene.get();
        scenes.push_back(std::move(scene));
        Scene* previousActive = activeScene;
        // Made active before the recipe runs, so that the objects it creates go into the new
        // scene.
        activeScene = raw;
        {
            CreationBatch batch;
            // A recipe that throws is logged and the load still completes, with whatever the
            // recipe had built by then.
            try {
                recipe->build();
            } catch (const std::exception& e) {
                Log::Error(fmt::format("Scene '{0}' recipe failed: {1}", op->_scene, e.what()));
            }
        }
        // An additive load hands the active role back to the earlier scene. If there was none, the
        // new scene keeps it.
        if (op->_mode == LoadSceneMode::Additive && previousActive) activeScene = previousActive;
        raw->isLoaded = true;
        // The start-up steps run after the first scene is built and not again until Engine::Init
        // clears the flag.
        if (!sceneEverLoaded) {
            sceneEverLoaded = true;
            for (auto& step : startupSteps) {
                try {
                    step();
                } catch (const std::exception& e) {
                    Log::Error(fmt::format("Start-up step failed: {0}", e.what()));
                }
            }
        }
        for (EngineSystem* s : std::vector<EngineSystem*>(systems)) s->OnSceneLoaded();
        op->_progress = 1;
        // Progress and done are set before the events, so listeners already see a finished
        // operation.
        op->_done = true;
        SceneManager::sceneLoaded().Invoke(raw);
        op->completed.Invoke(op.get());
    }

    // Destroys the roots of the given scenes until none are left: hooks may create objects while they run.
    void DestroyRoots(const std::vector<Scene*>& old) {
        // A pass counts as empty by the roots it finds at its start, so a plain unload takes two.
        // If a hook makes one object in pass 0, pass 1 destroys it and pass 2 finds nothing and
        // returns. Roots still turning up at pass 100 are removed without hooks, which ends the
        // loop.
        for (int pass = 0;; ++pass) {
            bool any = false;
            for (Scene* s : old) {
                auto roots = s->_roots;
                any = any || !roots.empty();
                for (SceneObject* r : roots) DestroyObjectNow(r);
            }
            graveyard.clear();
            if (!any) return;
            if (pass == 100) {
                Log::Error("Objects keep being created while a scene unloads; they are destroyed without their hooks");
                for (Scene* s : old)
                    for (SceneObject* r : std::vector<SceneObject*>(s->_roots)) DestroyWithoutHooks(r);
                graveyard.clear();
                return;
            }
        }
    }
    void DestroyWithoutHooks(SceneObject* o) {
        if (!o || objects.find(o) == objects.end()) return;
        for (Transform* t : std::vector<Transform*>(o->_transform->children())) DestroyWithoutHooks(t->gameObject());
        for (auto& c : o->_components) {
            c->_destroyed = true;
            // Cleared by hand because DisableHooks, which normally does it, would call OnDisable.
            c->_enabledHookRan = false;
            UnregisterAll(c.get());
            RoutineScheduler::StopAll(c.get());
            c->MarkDeadFromEngine();
        }
        Detach(o);
        o->MarkDeadFromEngine();
        auto node = objects.extract(o);
        graveyard.push_back(std::move(node.mapped()));
    }

    void ProcessLoads() {
        if (pendingLoads.empty()) return;
        double now = Time::realtimeSinceStartup();
        // Only the front operation is looked at, so loads finish in the order requested, at most
        // one per step, and one that is waiting holds up those behind it.
        auto op = pendingLoads.front();
        const SceneRecipe* recipe = SceneRegistry::Find(op->_scene);
        float total = recipe ? recipe->simulatedLoadSeconds : 0;
        if (total > 0 && now < op->_readyAt) {
            // Progress stays at or below 0.9 while waiting, and DoLoad sets the final 1. With 2
            // seconds in total and 0.5 left it is 0.9 * (1 - 0.25) = 0.675.
            op->_progress = std::min(0.9f, static_cast<float>(0.9 * (1.0 - (op->_readyAt - now) / total)));
            return;
        }
        // Off the queue before it runs, so a step made from inside the load does not start the
        // same operation again.
        pendingLoads.erase(pendingLoads.begin());
        DoLoad(op);
    }

    // ---- frame
    template <int List>
    void RunList(const char* name) {
        ++iterating[List];
        auto& v = lists[List];
        // Fixed at the start, so components that register during the pass are first called in the
        // next one. Entries are read through the vector each time, as a push may move its storage.
        const size_t n = v.size();
        size_t i = 0;
        // One try block for the whole pass; a throwing hook is logged and the pass goes on after it.
        while (i < n) {
            try {
                for (; i < n; ++i) {
                    SceneComponent* c = v[i];
                    // A battle's components lie far apart: ask for the next ones (and their objects, which
                    // most hooks read first) while this one runs.
                    if (i + 4 < n) __builtin_prefetch(v[i + 4]);
                    if (i + 2 < n && v[i + 2]) __builtin_prefetch(v[i + 2]->_owner);
                    if (!c) continue;
                    if constexpr (List == kUpdate) c->Update();
                    else if constexpr (List == kFixedUpdate) c->FixedUpdate();
                    else c->LateUpdate();
                }
            } catch (const std::exception& e) {
                // The slot may be null by now, when the hook unregistered its component before
                // throwing; the logger then reports without an object.
                LogHookException(v[i], name, e.what());
                ++i;
            } catch (...) {
                LogHookException(v[i], name, "unknown exception");
                ++i;
            }
        }
        --iterating[List];
        // Has an effect only once the outermost pass over this list has ended.
        Compact(List);
    }
    static void LogHookException(SceneComponent* c, const char* hook, const char* what) {
        Log::Error(fmt::format("Exception in {0}: {1}", hook, what), c ? c->gameObject() : nullptr);
    }

    void RunStarts() {
        if (pendingStart.empty()) return;
        // The batch runs from the spare list's storage and gives it back, so starting allocates nothing.
        std::vector<Ref<SceneComponent>> batch = std::move(spareStarts);
        batch.clear();
        // The queue gets the empty storage, so components enabled by a Start below are queued for
        // the next RunStarts and do not disturb this loop.
        batch.swap(pendingStart);
        for (auto& r : batch) {
            SceneComponent* c = r.Get();
            // A component disabled since it was queued is dropped here, not kept: enabling it
            // again queues it afresh.
            if (!c || c->_started || c->_destroyed || !c->_enabledHookRan) continue;
            c->_started = true;
            SafeHook(c, "Start", [&] { c->Start(); });
        }
        batch.clear();
        if (batch.capacity() > spareStarts.capacity()) spareStarts = std::move(batch);
    }

    void Step() {
        // 0. time and a due scene load.
        double now = clock ? clock() : (headlessNow += config.fixedFrameDelta);
        // A clock that runs backwards gives a delta of zero, never a negative one.
        double raw = std::max(0.0, now - lastClock);
        lastClock = now;
        Time::s_frameCount++;
        Time::s_realtime = now;
        Time::s_unscaledDeltaTime = static_cast<float>(raw);
        Time::s_unscaledTime += raw;
        // Limits the jump after a stall: with a 2 second gap and a time scale of 1, deltaTime is
        // about 0.333 while unscaledDeltaTime is the full 2.
        float capped = std::min(static_cast<float>(raw), 1.0f / 3.0f);
        Time::s_deltaTime = capped * Time::s_timeScale;
        Time::s_smoothDeltaTime = Time::s_smoothDeltaTime * 0.8f + Time::s_deltaTime * 0.2f;
        Time::s_time += Time::s_deltaTime;
        // Before the list of systems is taken, so a system added while the scene loads takes part
        // in this same frame.
        ProcessLoads();

        // The systems as the frame starts: one added during the frame joins from the next. A step run from
        // inside a step gets its own copy.
        std::vector<EngineSystem*> nested;
        std::vector<EngineSystem*>& systemsNow = stepDepth == 0 ? systemsThisFrame : nested;
        systemsNow.assign(systems.begin(), systems.end());
        ++stepDepth;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{stepDepth};
        // 1. input
        for (EngineSystem* s : systemsNow) s->OnInput();
        // 2. Start, then the fixed steps
        RunStarts();
        // Scaled time is what accumulates, so a time scale of 0 adds nothing.
        fixedAccumulator += Time::s_deltaTime;
        int steps = 0;
        const double fixedDt = Time::s_fixedDeltaTime;
        // The small tolerance lets a step run when rounding leaves the sum a hair short. With a
        // fixed step of 0.02, a delta of 0.05 and nothing carried over, two steps run and 0.01
        // stays for the next frame.
        while (fixedAccumulator + 1e-9 >= fixedDt && steps < config.maxFixedStepsPerFrame) {
            fixedAccumulator -= fixedDt;
            ++steps;
            Time::s_fixedTime += fixedDt;
            // Start comes before a component's first FixedUpdate too, also for components made by the
            // previous fixed step.
            RunStarts();
            Time::s_inFixedStep = true;
            RunList<kFixedUpdate>("FixedUpdate");
            RoutineScheduler::ResumeFixedStep();
            for (EngineSystem* s : systemsNow) s->OnPhysicsStep(static_cast<float>(fixedDt));
            for (EngineSystem* s : systemsNow) s->OnAfterPhysics();
            Time::s_inFixedStep = false;
        }
        // At the step limit a backlog of more than one step is thrown away, so a slow frame does
        // not burden the next ones. With a limit of 4, a step of 0.02 and 0.333 accumulated, 0.08
        // is simulated and the remaining 0.253 is dropped.
        if (steps == config.maxFixedStepsPerFrame && fixedAccumulator > fixedDt) fixedAccumulator = 0;
        // 3. Start for components made during the fixed steps, then Update
        RunStarts();
        RunList<kUpdate>("Update");
        // 4. routines
        RoutineScheduler::ResumeFrameWaits();
        // 5. animators and IK
        for (EngineSystem* s : systemsNow) s->OnAnimate(Time::s_deltaTime);
        // 6. LateUpdate
        SortLate();
        // The list was sorted just before; a component that registers during this pass sets
        // lateDirty again and is sorted in at the next frame.
        RunList<kLateUpdate>("LateUpdate");
        // 7. layout and drawing
        for (EngineSystem* s : systemsNow) s->OnLayout();
        for (EngineSystem* s : systemsNow) s->OnRender();
        // 8. end of frame
        RoutineScheduler::ResumeEndOfFrame();
        for (EngineSystem* s : systemsNow) s->OnEndOfFrame();
        // 9. deferred destroys
        ProcessDestroys();
        RoutineScheduler::Collect();
    }

    void DestroyEverything() {
        // The roots are collected first because destroying an object edits its scene's root list.
        std::vector<SceneObject*> roots;
        for (auto& s : scenes)
            for (SceneObject* r : s->_roots) roots.push_back(r);
        for (SceneObject* r : roots) DestroyObjectNow(r);
        // Only after the loop: a hook may have destroyed a root that comes later in the vector,
        // and its pointer must still be readable when its turn comes.
        graveyard.clear();
        // Anything left (orphans made during hooks).
        while (!objects.empty()) DestroyObjectNow(objects.begin()->first);
        graveyard.clear();
        // After the objects, since Detach reaches into their scenes.
        scenes.clear();
        activeScene = nullptr;
        for (auto& l : lists) l.clear();
        pendingStart.clear();
        destroyQueue.clear();
        componentDestroyQueue.clear();
        delayedDestroys.clear();
        pendingLoads.clear();
        RoutineScheduler::Collect();
        RoutineScheduler::Reset();
    }
};
