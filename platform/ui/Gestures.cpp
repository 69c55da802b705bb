/*
 * Turns the pointers reported by Input into Finger records each frame and tells listeners when one
 * goes down, taps or lifts. The engine drives it through a registered system, which calls Update
 * for input and Reset at shutdown. Update refreshes the kept records, matches pointers to them by
 * id, rebuilds the list that the queries read, and only then fires events. The centre, pinch and
 * twist functions work purely on the finger list passed to them.
 */
#include "platform/ui/Gestures.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/ui/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/Ui.h"

float Gestures::tapThreshold = 0.2f;
float Gestures::swipeThreshold = 100.0f;
bool Gestures::simulateMouse = true;

namespace {

// The vector owned keeps each Finger on the heap, so its address holds while the vector grows. The
// list fingers borrows those addresses and is rebuilt by every Update; a pointer kept after its
// finger is dropped dangles.
struct GestureState {
    std::vector<std::unique_ptr<Finger>> owned;
    std::vector<Finger*> fingers;
    SceneEvent<Finger*> tap, down, up;
};
GestureState& G() {
    static GestureState g;
    return g;
}

class GestureSystem final : public EngineSystem {
public:
    void OnInput() override { Gestures::Update(); }
    void OnShutdown() override { Gestures::Reset(); }
    int Order() const override { return 10; }  // after the UI has dispatched this frame's pointers
};

void Ensure() {
    static GestureSystem system;
    // Ensure is reached from several places, so this flag keeps the system from being added twice.
    static bool added = false;
    if (!added) {
        Engine::AddSystem(&system);
        added = true;
    }
}

// Mean distance of the fingers from their centre: two fingers 100 pixels apart give 50.
float Spread(const std::vector<Finger*>& f, bool last) {
    if (f.size() < 2) return 0;
    Vector2 c = last ? Gestures::GetLastScreenCenter(f) : Gestures::GetScreenCenter(f);
    float sum = 0;
    for (Finger* x : f) sum += Vector2::Distance(last ? x->lastScreenPosition : x->screenPosition, c);
    return sum / float(f.size());
}

}  // namespace

void Gestures::Update() {
    auto& g = G();
    // Fingers whose last frame has passed are dropped.
    std::erase_if(g.owned, [](const std::unique_ptr<Finger>& f) { return f->up; });
    // This must run before the pointer loop, which overwrites screenPosition; the previous
    // position would be lost otherwise.
    for (auto& f : g.owned) {
        f->down = false;
        f->tap = false;
        f->lastScreenPosition = f->screenPosition;
    }
    for (const PointerState& p : Input::pointers()) {
        if (p.id == Input::MousePointerId && !simulateMouse) continue;
        if (!p.pressed) continue;
        Finger* f = nullptr;
        for (auto& o : g.owned)
            if (o->index == p.id) f = o.get();
        if (!f || p.downThisFrame) {
            if (!f) {
                g.owned.push_back(std::make_unique<Finger>());
                f = g.owned.back().get();
            }
            int taps = f->tapCount;
            *f = {};
            f->index = p.id;
            f->tapCount = taps;
            // Starting from the press position gives the first frame a delta if the pointer has
            // already moved on.
            f->startScreenPosition = f->lastScreenPosition = p.pressPosition;
            f->down = true;
            f->startedOverGui = EventSystem::current().IsPointOverUi(p.pressPosition);
        } else {
            f->age += Time::unscaledDeltaTime();
        }
        f->screenPosition = p.position;
        if (p.upThisFrame) {
            f->up = true;
            // Both limits are inclusive, and only the distance between start and end counts, not
            // the path. With the defaults, 0.15 s and 40 pixels is a tap, 0.15 s and 120 pixels is
            // not.
            if (f->age <= tapThreshold && f->swipeScreenDelta().magnitude() <= swipeThreshold) {
                f->tap = true;
                f->tapCount += 1;
            }
        }
    }
    g.fingers.clear();
    for (auto& f : g.owned) g.fingers.push_back(f.get());
    // Events wait until every finger is updated, so a listener comparing fingers sees them all in
    // the same frame.
    for (Finger* f : g.fingers) {
        if (f->down) g.down.Invoke(f);
        if (f->tap) g.tap.Invoke(f);
        if (f->up) g.up.Invoke(f);
    }
}

void Gestures::Reset() {
    G().owned.clear();
    G().fingers.clear();
}

const std::vector<Finger*>& Gestures::fingers() {
    Ensure();
    return G().fingers;
}

std::vector<Finger*> Gestures::GetFingers(bool ignoreStartedOverGui, int guiLayerMask) {
    Ensure();
    std::vector<Finger*> out;
    for (Finger* f : G().fingers) {
        if (ignoreStartedOverGui && f->startedOverGui) {
            // Re-test with the mask so layers left out of it (a map) still take gestures.
            if (guiLayerMask == ~0 || EventSystem::current().IsPointOverUi(f->startScreenPosition, guiLayerMask)) continue;
        }
        out.push_back(f);
    }
    return out;
}

std::vector<Finger*> FingerFilter::GetFingers() const {
    auto f = Gestures::GetFingers(ignoreStartedOverGui, guiLayerMask);
    // A wrong count empties the list instead of trimming it, so a two-finger gesture stops when a
    // third finger lands.
    if (requiredFingerCount > 0 && int(f.size()) != requiredFingerCount) f.clear();
    return f;
}

Vector2 Gestures::GetScreenCenter(const std::vector<Finger*>& f) {
    Vector2 c;
    for (Finger* x : f) c += x->screenPosition;
    return f.empty() ? c : c / float(f.size());
}
Vector2 Gestures::GetLastScreenCenter(const std::vector<Finger*>& f) {
    Vector2 c;
    for (Finger* x : f) c += x->lastScreenPosition;
    return f.empty() ? c : c / float(f.size());
}
Vector2 Gestures::GetScreenDelta(const std::vector<Finger*>& f) { return GetScreenCenter(f) - GetLastScreenCenter(f); }

float Gestures::GetPinchScale(const std::vector<Finger*>& f) {
    float last = Spread(f, true), now = Spread(f, false);
    // A zero spread has no usable ratio, so the scale stays neutral. Otherwise a spread going from
    // 50 to 75 gives 1.5.
    if (last <= 0 || now <= 0) return 1;
    return now / last;
}

float Gestures::GetTwistDegrees(const std::vector<Finger*>& f) {
    if (f.size() < 2) return 0;
    Vector2 c = GetScreenCenter(f), lc = GetLastScreenCenter(f);
    float sum = 0;
    for (Finger* x : f) {
        // Each arm is taken from its own frame's centre, so moving all fingers together adds no
        // twist.
        Vector2 a = x->lastScreenPosition - lc, b = x->screenPosition - c;
        // An arm shorter than about 0.001 pixel has no reliable direction.
        if (a.sqrMagnitude() < 1e-6f || b.sqrMagnitude() < 1e-6f) continue;
        sum += Vector2::SignedAngle(a, b);
    }
    return sum / float(f.size());
}

SceneEvent<Finger*>& Gestures::onFingerTap() { return G().tap; }
SceneEvent<Finger*>& Gestures::onFingerDown() { return G().down; }
SceneEvent<Finger*>& Gestures::onFingerUp() { return G().up; }

// Registered at start-up so the first frame of a finger is never missed.
static const bool s_gesturesRegistered = (Ensure(), true);
