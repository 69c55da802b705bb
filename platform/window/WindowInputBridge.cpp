/*
 * Routes one pumped window frame either into the input layer's Simulate calls or, while the ad
 * card is up, into the card. Pumped makes sure the shutdown hook is registered and calls Forward,
 * which samples the card's state once and picks the route. ForwardPointer and the takeover step
 * share the set of held ids, so the game gets a release only for a press it saw. Names that match
 * no key or button are dropped.
 */
#include "platform/window/WindowInputBridge.h"

#include <map>
#include <set>

#include "platform/core/Engine.h"
#include "platform/window/WindowAdOverlay.h"

namespace {

struct BridgeState {
    bool modal = false;  // the ad card had the input last frame
    std::set<int> held;  // input-layer pointer ids the game saw go down and not yet up
};
BridgeState& S() {
    static BridgeState s;
    return s;
}

// Keeps the bridge's state to one engine run.
class BridgeSystem final : public EngineSystem {
public:
    // Ids still held when an engine run ends would otherwise count as held in the next run.
    void OnShutdown() override { S() = {}; }
};

// Registered once per process; the system is static, so the pointer handed to the engine stays
// valid.
void EnsureSystem() {
    static BridgeSystem system;
    static bool added = false;
    if (!added) {
        Engine::AddSystem(&system);
        added = true;
    }
}

// Handles down before up, so a press and release pumped in the same frame reach the game as both,
// in that order. A press carries its own position, so no separate move is sent with it.
void ForwardPointer(const WindowPointer& p) {
    const int id = WindowInputBridge::PointerId(p);
    auto& held = S().held;
    if (p.down) {
        Input::SimulatePointerDown(id, p.position);
        held.insert(id);
    } else if (p.pressed && p.delta != Vector2::zero()) {
        Input::SimulatePointerMove(id, p.position);
    }
    if (p.up) {
        // erase returns 0 for an id the game no longer holds, such as one let go when the card
        // opened, so its later physical release is dropped.
        if (held.erase(id)) Input::SimulatePointerUp(id, p.position);
    } else if (!p.pressed && p.isMouse && p.delta != Vector2::zero()) {
        // Hover exists for the mouse alone; a touch that is not pressed sends nothing.
        Input::SimulateMouseMove(p.position);
    }
}

}  // namespace

KeyCode WindowInputBridge::KeyFromName(const std::string& name) {
    static const std::map<std::string, KeyCode> named = {
        {"Escape", KeyCode::Escape},   {"Return", KeyCode::Return},        {"Space", KeyCode::Space},
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},          {"Left", KeyCode::LeftArrow},
        {"Right", KeyCode::RightArrow}, {"Up", KeyCode::UpArrow},          {"Down", KeyCode::DownArrow},
        {"Left Shift", KeyCode::LeftShift}, {"Left Ctrl", KeyCode::LeftControl}, {"`", KeyCode::BackQuote},
    };
    if (auto it = named.find(name); it != named.end()) return it->second;
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // Relies on the letter codes being consecutive: "c" becomes 'C' and then A + 2. The digit
        // line below needs the same of Alpha0 onwards.
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    // A lone "F" has already matched as a letter. "F12" builds n as 1, then 12, and gives F1 + 11;
    // "F0" and "F13" fall through to None.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return KeyCode::None;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return KeyCode::None;
}

int WindowInputBridge::MouseButtonFromName(const std::string& name) {
    if (name == "Mouse 1") return 1;
    if (name == "Mouse 2") return 2;
    return 0;
}

void WindowInputBridge::Pumped(const WindowInput& input) {
    // Queued now, between frames; the input layer makes them the next frame's state in its input phase.
    EnsureSystem();
    Forward(input);
}

void WindowInputBridge::Forward(const WindowInput& input) {
    auto& s = S();
    // Read once per frame, so a click that closes the card is not also forwarded to the game.
    const bool modal = WindowAdOverlay::Active();
    if (modal && !s.modal) {
        // The card takes over: whatever the game thought was held is let go where it is.
        for (int id : s.held) Input::SimulatePointerUp(id);
        s.held.clear();
    }
    // Stored before the early return, so the takeover runs only on the first frame of the card.
    s.modal = modal;
    if (modal) {
        for (const WindowPointer& p : input.pointers) {
            if (p.down) WindowAdOverlay::PointerDown(p.id, p.position);
            if (p.up) WindowAdOverlay::PointerUp(p.id, p.position);
        }
        if (input.KeyDown("Escape")) WindowAdOverlay::CloseKey();
        return;
    }
    for (const WindowPointer& p : input.pointers) ForwardPointer(p);
    for (const std::string& k : input.keysDown) {
        // Mouse buttons are tried first because they arrive among the key names; 0 means the name
        // is a key or unknown.
        if (int b = MouseButtonFromName(k)) Input::SimulateMouseButton(b, true);
        else if (KeyCode code = KeyFromName(k); code != KeyCode::None) Input::SimulateKey(code, true);
    }
    for (const std::string& k : input.keysUp) {
        if (int b = MouseButtonFromName(k)) Input::SimulateMouseButton(b, false);
        else if (KeyCode code = KeyFromName(k); code != KeyCode::None) Input::SimulateKey(code, false);
    }
    if (!input.textInput.empty()) Input::SimulateText(input.textInput);
}
