/*
 * Finds controls in the live UI tree, reads their captions and presses them through simulated
 * pointer input. Lookups go by root name and then control name, and a press is placed only where a
 * raycast shows the control on top. TapFinger holds one pointer's state: TapAt puts it down, and
 * the next Step lifts it at the same point, so Step has to run each frame before any new tap.
 */
#include "app/AutoplayFinger.h"

#include <cstdio>

#include "levels/MissionSO.h"
#include "platform/core/Assets.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

namespace {
// Walks up the parents starting with the object itself, so a hit on a button's label counts as a
// hit on the button.
bool IsUnder(SceneObject* object, SceneObject* root) {
    for (SceneObject* o = object; o; o = o->ParentObject())
        if (o == root) return true;
    return false;
}
}  // namespace

namespace AutoplayUi {
std::vector<std::string> LevelScenesOf(const char* missionAsset) {
    std::vector<std::string> scenes;
    if (auto* mission = Resources::Load<MissionSO>(missionAsset))
        for (auto& level : mission->Levels)
            if (level) scenes.push_back(level->SceneName);
    return scenes;
}

void Say(const std::string& line) {
    std::printf("Autoplay: %s\n", line.c_str());
    // Flushed per line so that the narration is not held in the buffer when output goes to a pipe
    // or the run dies.
    std::fflush(stdout);
}

bool Shown(Transform* t) { return t && t->gameObject()->activeInHierarchy(); }

Transform* Find(const std::string& rootName, const std::string& name) {
    for (SceneObject* root : AllSceneObjects()) {
        if (root->name != rootName || !root->activeInHierarchy()) continue;
        Transform* t = root->name == name ? root->transform() : root->transform()->FindDeep(name);
        if (Shown(t)) return t;
    }
    return nullptr;
}

std::string TextOf(Transform* t) {
    if (!t) return {};
    auto* text = t->gameObject()->GetComponent<Text>();
    if (!text) text = t->gameObject()->GetComponentInChildren<Text>();
    return text ? text->text : std::string();
}

std::string TextAt(const std::string& rootName, const std::string& name) { return TextOf(Find(rootName, name)); }

// "12/30" gives 12; stoi throws on text without a leading number and on one too big for int, and
// both become -1.
int Number(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (...) {
        return -1;
    }
}

Vector2 Centre(Transform* control) {
    auto* rect = control ? control->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rect) return {Screen::width() * 0.5f, Screen::height() * 0.5f};
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their average is the middle: x of 100 and 300
    // gives 200.
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

bool TapPoint(Transform* control, Vector2& point) {
    if (!Shown(control)) return false;
    auto* rect = control->gameObject()->GetComponent<RectTransform>();
    auto* button = control->gameObject()->GetComponent<Selectable>();
    if (!rect || (button && !button->IsInteractable())) return false;
    const Vector2 centre = Centre(control);
    auto hits = EventSystem::current().RaycastAll(centre);
    // Only the front hit counts, since anything drawn above the control would take the tap
    // instead.
    if (hits.empty() || !IsUnder(hits.front().gameObject, control->gameObject())) return false;
    point = centre;
    return true;
}
}  // namespace AutoplayUi

bool TapFinger::Step() {
    // Counted before the early return so the retry pause runs on idle frames too; with a pause of
    // 30, Ready turns true at the 30th Step after a tap.
    ++_framesSinceTap;
    if (!_down) return false;
    Input::SimulatePointerUp(_finger, _at);
    _down = false;
    return true;
}

bool TapFinger::TapAt(Vector2 at) {
    if (!Ready()) return false;
    Input::SimulatePointerDown(_finger, at);
    _down = true;
    _at = at;
    _framesSinceTap = 0;
    return true;
}

bool TapFinger::Tap(Transform* control, const std::string& say) {
    Vector2 at;
    if (!Ready() || !AutoplayUi::TapPoint(control, at)) return false;
    if (!say.empty()) AutoplayUi::Say(say);
    return TapAt(at);
}

// Leaves the frame count alone, so the retry pause still applies after an early lift.
void TapFinger::Lift() {
    if (_down) Input::SimulatePointerUp(_finger, _at);
    _down = false;
}
