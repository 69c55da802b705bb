#include "app/AutoplayMission2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Autoplay.h"
#include "actors/targets/AttackTargetsCollection.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidWeaponsController.h"
#include "combat/weapons/Weapon.h"
#include "content/scenes/LevelBuilderArsenal.h"
#include "content/templates/LevelCanvas.h"
#include "levels/GameCanvas.h"
#include "levels/MissionSO.h"
#include "platform/core/Assets.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

namespace A = LevelArsenalNames;
namespace N = LevelCanvasNames;

namespace {
constexpr const char* kMission = "Missions/Mission_2";
constexpr int kDragFinger = 4;
// A bolt-action: a shot, then the bolt, then the sight settles again.
constexpr int kShotGap = 75;
// Close enough on the screen to squeeze, and for this many frames in a row (the view has settled).
constexpr float kOnTargetPixels = 9;
constexpr int kSettledFrames = 6;
// A drag that has run this far is lifted and started again from the middle.
constexpr float kDragReach = 260;

using AutoplayUi::Centre;
using AutoplayUi::Say;
constexpr auto& Visible = AutoplayUi::Find;

std::string LabelOf(Transform* control) { return AutoplayUi::TextOf(control ? control->FindDeep("Label") : nullptr); }

// The camera the scope looks through, while it shows.
Camera* ScopeCamera() {
    for (Camera* c : Camera::allCameras())
        if (c && c->gameObject()->name == "SniperCamera" && c->gameObject()->activeInHierarchy()) return c;
    return nullptr;
}

Humanoid* ThePlayer() {
    auto* canvas = FindObjectOfType<GameCanvas>();
    return canvas ? canvas->Player.Get() : nullptr;
}
}  // namespace

std::vector<std::string> AutoplayMission2::LevelScenes() { return AutoplayUi::LevelScenesOf(kMission); }

void AutoplayMission2::Reset() {
    _tap.Lift();
    _dragDown = false;
    _target.Reset();
    _framesSinceShot = 1000;
    _framesOnTarget = 0;
    _scopedFrames = 0;
    _mountNarrated = false;
    _held.clear();
    _taken.clear();
}

bool AutoplayMission2::Tap(const char* root, const char* control) {
    Vector2 at;
    return _tap.Ready() && Autoplay::FindTapPoint(root, control, at) && _tap.TapAt(at);
}

void AutoplayMission2::LiftDrag() {
    if (_dragDown) Input::SimulatePointerUp(kDragFinger, _dragPoint);
    _dragDown = false;
}

ForPlayerShootTarget* AutoplayMission2::PickTarget(Camera* camera, Vector2 crosshair) {
    if (ForPlayerShootTarget* kept = _target.Get(); kept && kept->Active() && kept->gameObject()->activeInHierarchy())
        return kept;
    // The one that shows nearest the crosshair, or off the lens, the one the arrow points to first.
    ForPlayerShootTarget* best = nullptr;
    float bestGap = 0;
    for (const Ref<AttackTarget>& t : AttackTargetsCollection::Targets()) {
        auto* target = dynamic_cast<ForPlayerShootTarget*>(t.Get());
        if (!target || !target->Active() || !target->gameObject()->activeInHierarchy()) continue;
        const Vector3 s = camera->WorldToScreenPoint(target->AimTransform()->position());
        if (s.z <= 0) continue;
        const float gap = (Vector2{s.x, s.y} - crosshair).magnitude();
        if (!best || gap < bestGap) {
            best = target;
            bestGap = gap;
        }
    }
    _target = best;
    _framesOnTarget = 0;
    return best;
}

bool AutoplayMission2::InSight(Camera* camera, ForPlayerShootTarget* target) const {
    // Seen through the lens, not hidden behind the cover it ducks into.
    const Vector3 from = camera->transform()->position();
    const Vector3 to = target->AimTransform()->position();
    RaycastHit hit;
    if (!Physics::Raycast(Ray(from, (to - from).normalized()), hit, (to - from).magnitude() + 1)) return false;
    Transform* root = target->transform()->root();
    for (Transform* t = hit.transform; t; t = t->parent())
        if (t == root) return true;
    return false;
}

bool AutoplayMission2::PlayScoped() {
    Camera* camera = ScopeCamera();
    Transform* crosshair = Visible(A::SniperView, "SniperCrosshair");
    Transform* zone = Visible(A::SniperView, A::SniperZone);
    if (!camera || !crosshair || !zone) {
        LiftDrag();
        return true;
    }
    ++_scopedFrames;
    ++_framesSinceShot;
    const Vector2 sight = Centre(crosshair);
    ForPlayerShootTarget* target = PickTarget(camera, sight);
    if (!target) {
        LiftDrag();
        return true;
    }
    const Vector3 s = camera->WorldToScreenPoint(target->AimTransform()->position());
    const Vector2 gap = s.z > 0 ? Vector2{s.x, s.y} - sight : Vector2{0, 0};

    // The finger on the lens drags the view by a share of the gap each frame, more gently as it zooms in.
    if (gap.magnitude() > kOnTargetPixels * 0.5f) {
        const float degreesPerPixel = camera->fieldOfView / static_cast<float>(std::max(1, Screen::height()));
        Vector2 step = gap * (degreesPerPixel * 1.2f);
        if (step.magnitude() > 40) step = step.normalized() * 40;
        if (_dragDown && (_dragPoint + step - _dragStart).magnitude() > kDragReach) LiftDrag();
        if (!_dragDown) {
            _dragStart = _dragPoint = Centre(zone);
            Input::SimulatePointerDown(kDragFinger, _dragPoint);
            _dragDown = true;
        } else {
            _dragPoint = _dragPoint + step;
            Input::SimulatePointerMove(kDragFinger, _dragPoint);
        }
    } else {
        LiftDrag();
    }

    _framesOnTarget = gap.magnitude() < kOnTargetPixels ? _framesOnTarget + 1 : 0;
    // The zoom has settled, the sight rests on the soldier and nothing stands between: squeeze.
    if (_scopedFrames > 40 && _framesOnTarget >= kSettledFrames && _framesSinceShot >= kShotGap && InSight(camera, target) &&
        Tap(A::SniperView, A::SniperShot)) {
        ++_sniperShots;
        _framesSinceShot = 0;
        Say("sniper shot at the soldier " + std::to_string(static_cast<int>(std::lround((target->AimTransform()->position() -
                                                                                          camera->transform()->position())
                                                                                             .magnitude()))) +
            " m off");
    }
    return true;
}

void AutoplayMission2::WatchHeavyWeapons() {
    // An enemy grenade by the feet: the throw-back button fills with its fuse. Tap it before it runs out.
    if (Tap(N::Controls, A::ThrowBack)) {
        ++_throwBacks;
        Say("an enemy grenade landed close: tapping throw back");
        return;
    }
    // What is in the hands, as the player sees it.
    Humanoid* player = ThePlayer();
    Weapon* held = player && player->WeaponController ? player->WeaponController->SelectedWeapon.Get() : nullptr;
    // A weapon lying by the cover shows a button with its name: take it, once (not off a mounted gun).
    for (const char* button : {"PickupButton0", "PickupButton1"}) {
        Transform* control = Visible(N::Controls, button);
        if (!control || (held && held->WeaponOnStand)) continue;
        const std::string name = LabelOf(control);
        if (std::find(_taken.begin(), _taken.end(), name) != _taken.end()) continue;
        if (Tap(N::Controls, button)) {
            ++_pickups;
            _taken.push_back(name);
            Say("picking up the weapon by the cover: " + (name.empty() ? std::string("?") : name));
            return;
        }
    }
    const std::string name = held ? held->gameObject()->name : std::string();
    if (held && held->WeaponOnStand && !_mountNarrated) {
        _mountNarrated = true;
        Say("on the mounted gun at the cover");
    }
    if (!name.empty() && name != _held) {
        _held = name;
        Say("weapon in hand: " + name);
    }
}

bool AutoplayMission2::Step() {
    _tap.Step();
    if (Visible(A::SniperView, A::SniperShot)) return PlayScoped();
    LiftDrag();
    _scopedFrames = 0;
    if (!Visible(N::Controls, N::Fire)) return false;
    // A scope on the HUD: the level is played through it.
    if (Visible(N::Controls, A::ScopeButton)) {
        if (Tap(N::Controls, A::ScopeButton)) {
            ++_scopeRaises;
            Say("raising the sniper scope");
        }
        return true;
    }
    WatchHeavyWeapons();
    return false;
}
