#pragma once
// Frame time, scaled and real. The clock is injected by the engine: wall clock in a window, a fixed step
// when headless, so tests and the autoplay are deterministic.

class Time {
public:
    static float deltaTime() { return s_deltaTime; }  // scaled, capped at 1/3 s before scaling
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float smoothDeltaTime() { return s_smoothDeltaTime; }
    static float time() { return static_cast<float>(s_time); }
    static double timeAsDouble() { return s_time; }
    static float unscaledTime() { return static_cast<float>(s_unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(s_realtime); }
    static float fixedDeltaTime() { return s_fixedDeltaTime; }
    static float fixedTime() { return static_cast<float>(s_fixedTime); }
    static float timeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
    static int frameCount() { return s_frameCount; }
    static bool inFixedTimeStep() { return s_inFixedStep; }

private:
    friend class Engine;
    friend class EngineImpl;
    static inline float s_deltaTime = 0;
    static inline float s_unscaledDeltaTime = 0;
    static inline float s_smoothDeltaTime = 0;
    static inline double s_time = 0;
    static inline double s_unscaledTime = 0;
    static inline double s_realtime = 0;
    static inline float s_fixedDeltaTime = 0.02f;
    static inline double s_fixedTime = 0;
    static inline float s_timeScale = 1;
    static inline int s_frameCount = 0;
    static inline bool s_inFixedStep = false;
};
