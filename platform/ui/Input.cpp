/*
 * Collects simulated pointer, button, key and text input in a queue and turns it into per-frame
 * state that the query methods read. The Simulate calls only append to the queue, so nothing they
 * send is visible until BeginFrame replays it in arrival order. BeginFrame first drops last
 * frame's one-frame flags, then applies the events, so it has to run once per frame before any
 * reader. All state sits in one shared InputState without locking. The first Simulate call also
 * registers the engine system that drives BeginFrame and Reset.
 */
#include "platform/ui/Input.h"

#include <algorithm>
#include <array>

#include "platform/core/Engine.h"

namespace {

// One record serves every kind of event; which fields count depends on kind.
struct PendingEvent {
    enum Kind { Down, Move, Up, Hover, Key, Button } kind;
    // Pointer id, or the button number when kind is Button.
    int id = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
    // Shared by Key and Button events: true for a press, false for a release.
    bool keyDown = false;
    // False only for an up sent without a position, which leaves the pointer where it was.
    bool hasPosition = true;
};

// The held arrays persist across frames, while down and up mark changes and last a single frame.
struct InputState {
    std::vector<PointerState> pointers;
    std::vector<PendingEvent> pending;
    std::array<bool, size_t(KeyCode::Count)> held{};
    std::array<bool, size_t(KeyCode::Count)> down{};
    std::array<bool, size_t(KeyCode::Count)> up{};
    Vector2 mouse;
    std::string pendingText, text;
    // Right and middle buttons (index 1 and 2; 0 is unused: the left one is the mouse pointer).
    std::array<bool, 3> buttonHeld{}, buttonDown{}, buttonUp{};
};

InputState& S() {
    static InputState s;
    return s;
}

// The result points into the vector, so adding or erasing pointers invalidates it.
PointerState* Find(int id) {
    for (auto& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

// Turns queued events into this frame's state; runs first in the input phase.
class InputFrameSystem final : public EngineSystem {
public:
    void OnInput() override { Input::BeginFrame(); }
    void OnShutdown() override { Input::Reset(); }
    int Order() const override { return -100; }
};

// Both statics live for the whole program, so the address given to the engine stays valid and the
// system is added once however many events arrive.
void EnsureSystem() {
    static InputFrameSystem system;
    static bool added = false;
    if (!added) {
        Engine::AddSystem(&system);
        added = true;
    }
}

}  // namespace

void Input::BeginFrame() {
    auto& s = S();
    // Pointers that went up last frame are gone now.
    std::erase_if(s.pointers, [](const PointerState& p) { return p.upThisFrame; });
    // Held and hovering pointers survive with their position and pressed flag; only the per-frame
    // fields restart.
    for (auto& p : s.pointers) {
        p.delta = {};
        p.downThisFrame = false;
        p.moved = false;
    }
    s.down.fill(false);
    s.up.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.text = std::move(s.pendingText);
    // A moved-from string has an unspecified value, so it is emptied explicitly before new text is
    // appended.
    s.pendingText.clear();
    auto events = std::move(s.pending);
    s.pending.clear();
    for (const PendingEvent& e : events) {
        if (e.kind == PendingEvent::Key) {
            size_t k = size_t(e.key);
            if (k >= s.held.size()) continue;
            // Edges compare against held, so a repeated down raises no second edge. A press and
            // release queued in one frame set both down and up and leave held false.
            if (e.keyDown && !s.held[k]) s.down[k] = true;
            if (!e.keyDown && s.held[k]) s.up[k] = true;
            s.held[k] = e.keyDown;
            continue;
        }
        if (e.kind == PendingEvent::Button) {
            size_t b = static_cast<size_t>(e.id);
            // A negative number wraps to a huge size_t and is dropped here too, as is button 0.
            if (b < 1 || b >= s.buttonHeld.size()) continue;
            if (e.keyDown && !s.buttonHeld[b]) s.buttonDown[b] = true;
            if (!e.keyDown && s.buttonHeld[b]) s.buttonUp[b] = true;
            s.buttonHeld[b] = e.keyDown;
            continue;
        }
        if (e.id == MousePointerId && e.hasPosition) s.mouse = e.position;
        // Looked up afresh for each event, because an earlier push_back may have moved the
        // vector's storage.
        PointerState* p = Find(e.id);
        switch (e.kind) {
            case PendingEvent::Down:
                // A hovering mouse has an entry that is not pressed, so it passes this test and
                // its entry is reused for the press.
                if (p && p->pressed && !p->upThisFrame) break;  // already held
                if (!p) {
                    s.pointers.push_back({});
                    p = &s.pointers.back();
                }
                *p = {};
                p->id = e.id;
                p->position = p->pressPosition = e.position;
                p->pressed = true;
                p->downThisFrame = true;
                break;
            case PendingEvent::Move:
            case PendingEvent::Hover:
                if (!p) {
                    // A touch must go down before it can move, whereas the mouse may appear
                    // through movement alone.
                    if (e.kind == PendingEvent::Move && e.id != MousePointerId) break;
                    s.pointers.push_back({});
                    p = &s.pointers.back();
                    p->id = e.id;
                    p->position = e.position;
                }
                // Once lifted, a pointer keeps its release position for the rest of the frame.
                if (p->upThisFrame) break;
                // Steps add up before position is overwritten: x going 10, 13, 18 in one frame
                // gives a delta of 3 + 5 = 8.
                p->delta += e.position - p->position;
                p->moved = p->moved || (e.position != p->position);
                p->position = e.position;
                break;
            case PendingEvent::Up:
                if (!p || !p->pressed) break;
                if (e.hasPosition) {
                    p->delta += e.position - p->position;
                    p->moved = p->moved || (e.position != p->position);
                    p->position = e.position;
                }
                // pressed stays true through this frame, and Pointer3D's PickPointer relies on
                // that to see the up. The next BeginFrame erases the entry.
                p->upThisFrame = true;
                break;
            default:
                break;
        }
    }
    // A hovering mouse is kept as a pointer that is not pressed; it never "goes up".
}

// Drops everything at once without raising any up edges, so readers see pointers simply vanish.
void Input::Reset() {
    auto& s = S();
    s.pointers.clear();
    s.pending.clear();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.mouse = {};
    s.pendingText.clear();
    s.text.clear();
    s.buttonHeld.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
}

const std::vector<PointerState>& Input::pointers() { return S().pointers; }
const PointerState* Input::GetPointer(int id) { return Find(id); }

int Input::touchCount() {
    int n = 0;
    for (auto& p : S().pointers)
        if (p.id != MousePointerId) ++n;
    return n;
}

// index counts touches only, skipping the mouse entry. An index out of range gives a default
// Touch, whose phase is Began, so check touchCount first.
Touch Input::GetTouch(int index) {
    int n = 0;
    for (auto& p : S().pointers) {
        if (p.id == MousePointerId) continue;
        if (n++ != index) continue;
        Touch t;
        t.fingerId = p.id;
        t.position = p.position;
        t.deltaPosition = p.delta;
        t.rawPosition = p.pressPosition;
        // The order matters: a touch that went down and moved within one frame reads as Began.
        t.phase = p.downThisFrame ? TouchPhase::Began
                  : p.upThisFrame ? TouchPhase::Ended
                  : p.moved       ? TouchPhase::Moved
                                  : TouchPhase::Stationary;
        return t;
    }
    return {};
}

Vector2 Input::mousePosition() { return S().mouse; }
// Right and middle come from their own arrays, the left from the mouse pointer's entry; other
// numbers give false.
bool Input::GetMouseButton(int button) {
    if (button == 1 || button == 2) return S().buttonHeld[static_cast<size_t>(button)];
    const PointerState* p = Find(MousePointerId);
    return button == 0 && p && p->pressed;
}
bool Input::GetMouseButtonDown(int button) {
    if (button == 1 || button == 2) return S().buttonDown[static_cast<size_t>(button)];
    const PointerState* p = Find(MousePointerId);
    return button == 0 && p && p->downThisFrame;
}
bool Input::GetMouseButtonUp(int button) {
    if (button == 1 || button == 2) return S().buttonUp[static_cast<size_t>(button)];
    const PointerState* p = Find(MousePointerId);
    return button == 0 && p && p->upThisFrame;
}
const std::string& Input::inputString() { return S().text; }
float Input::GetAxis(const std::string& axisName) {
    const PointerState* p = Find(MousePointerId);
    if (!p) return 0;
    if (axisName == "Mouse X") return p->delta.x * 0.1f;
    if (axisName == "Mouse Y") return p->delta.y * 0.1f;
    return 0;
}
// While any touch exists the first one alone decides, so a second finger going down, or the mouse,
// does not count.
bool Input::PrimaryPointerDown() {
    for (auto& p : S().pointers)
        if (p.id != MousePointerId) return p.downThisFrame;  // the first touch
    return GetMouseButtonDown(0);
}

bool Input::GetKey(KeyCode key) { return size_t(key) < S().held.size() && S().held[size_t(key)]; }
bool Input::GetKeyDown(KeyCode key) { return size_t(key) < S().down.size() && S().down[size_t(key)]; }
bool Input::GetKeyUp(KeyCode key) { return size_t(key) < S().up.size() && S().up[size_t(key)]; }
// Includes the primary pointer, but not the right or middle button.
bool Input::anyKeyDown() {
    for (bool b : S().down)
        if (b) return true;
    return PrimaryPointerDown();
}

void Input::SimulatePointerDown(int id, Vector2 position) {
    EnsureSystem();
    S().pending.push_back({PendingEvent::Down, id, position});
}
void Input::SimulatePointerMove(int id, Vector2 position) {
    EnsureSystem();
    S().pending.push_back({PendingEvent::Move, id, position});
}
void Input::SimulatePointerUp(int id, Vector2 position) {
    EnsureSystem();
    S().pending.push_back({PendingEvent::Up, id, position});
}
void Input::SimulatePointerUp(int id) {
    EnsureSystem();
    PendingEvent e{PendingEvent::Up, id, {}};
    e.hasPosition = false;
    S().pending.push_back(e);
}
void Input::SimulateMouseMove(Vector2 position) {
    EnsureSystem();
    S().pending.push_back({PendingEvent::Hover, MousePointerId, position});
}
// Appends, so several calls between two frames arrive as one string.
void Input::SimulateText(const std::string& utf8) {
    EnsureSystem();
    S().pendingText += utf8;
}
void Input::SimulateMouseButton(int button, bool down) {
    EnsureSystem();
    PendingEvent e{PendingEvent::Button, button, {}};
    e.keyDown = down;
    S().pending.push_back(e);
}
void Input::SimulateKey(KeyCode key, bool down) {
    EnsureSystem();
    PendingEvent e{PendingEvent::Key, 0, {}};
    e.key = key;
    e.keyDown = down;
    S().pending.push_back(e);
}
