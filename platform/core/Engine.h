#pragma once
// The frame loop. One frame:
//  0. a scene load that became due; 1. input; 2. fixed steps (FixedUpdate, fixed-step routines, physics,
//  contacts); 3. Start, then Update; 4. routines; 5. animators and the IK pass; 6. LateUpdate by late order;
//  7. UI layout, then drawing; 8. end-of-frame routines; 9. deferred destroys.
#include <cstdint>
#include <functional>

// A facility that takes part in the frame (physics, animation, UI, rendering, audio, ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}
    virtual void OnPhysicsStep(float dt) {}  // after FixedUpdate and fixed-step routines
    virtual void OnAfterPhysics() {}         // contacts and triggers
    virtual void OnAnimate(float dt) {}
    virtual void OnLayout() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    virtual void OnSceneLoaded() {}          // after a scene's creation hooks
    virtual void OnShutdown() {}
    // Systems of one phase run in ascending order.
    virtual int Order() const { return 0; }
};

struct EngineConfig {
    bool headless = true;
    float fixedFrameDelta = 1.0f / 60.0f;  // the step of the headless clock
    uint32_t seed = 1;
    int maxFixedStepsPerFrame = 4;
};

class Engine {
public:
    static void Init(const EngineConfig& config = {});
    // Destroys every object (hooks run), drops routines and systems' state.
    static void Shutdown();
    static bool IsRunning();
    static const EngineConfig& Config();

    static void Step();
    static void RunFrames(int frames);
    // Steps until the predicate holds or the frame limit passes; returns whether it held.
    static bool RunUntil(const std::function<bool()>& predicate, int maxFrames);

    // Seconds since start. Default: headless fixed step; the window backend installs the wall clock.
    static void SetClock(std::function<double()> clock);

    static void AddSystem(EngineSystem* system);
    static void RemoveSystem(EngineSystem* system);

    static void SendApplicationPause(bool paused);
    static void Quit();
    static bool QuitRequested();
};
