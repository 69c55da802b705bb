#pragma once
// A small finger layer over the pointers: fingers with first and last frames, screen position and delta,
// taps, pinch scale, twist, the started-over-UI filter, and the mouse as a finger.
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Math.h"

struct Finger {
    int index = 0;  // pointer id; -1 is the mouse
    Vector2 startScreenPosition;
    Vector2 lastScreenPosition;  // last frame
    Vector2 screenPosition;
    float age = 0;  // unscaled seconds since it went down
    bool down = false;  // first frame
    bool up = false;    // last frame
    bool tap = false;   // its last frame ends a tap
    int tapCount = 0;
    bool startedOverGui = false;
    bool isMouse() const { return index == -1; }
    Vector2 screenDelta() const { return screenPosition - lastScreenPosition; }
    Vector2 swipeScreenDelta() const { return screenPosition - startScreenPosition; }
};

// Which fingers a gesture listens to.
struct FingerFilter {
    bool ignoreStartedOverGui = true;
    int guiLayerMask = ~0;  // the layers whose graphics count as "over UI"
    int requiredFingerCount = 0;  // 0: any
    std::vector<Finger*> GetFingers() const;
};

class Gestures {
public:
    static float tapThreshold;      // seconds a tap may last
    static float swipeThreshold;    // pixels a tap may move
    static bool simulateMouse;      // the mouse counts as a finger

    static const std::vector<Finger*>& fingers();
    static std::vector<Finger*> GetFingers(bool ignoreStartedOverGui, int guiLayerMask = ~0);
    static Vector2 GetScreenCenter(const std::vector<Finger*>& fingers);
    static Vector2 GetLastScreenCenter(const std::vector<Finger*>& fingers);
    static Vector2 GetScreenDelta(const std::vector<Finger*>& fingers);
    // Spread now over spread last frame; 1 for fewer than two fingers.
    static float GetPinchScale(const std::vector<Finger*>& fingers);
    // Degrees the fingers turned about their centre this frame (counter-clockwise positive).
    static float GetTwistDegrees(const std::vector<Finger*>& fingers);
    static SceneEvent<Finger*>& onFingerTap();
    static SceneEvent<Finger*>& onFingerDown();
    static SceneEvent<Finger*>& onFingerUp();
    // Runs after the UI in the input phase; exposed for tests that drive it by hand.
    static void Update();
    static void Reset();
};
