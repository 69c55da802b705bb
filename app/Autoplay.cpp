#include "app/Autoplay.h"
#include "app/AutoplayMission3.h"
#include "app/AutoplayScripted.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/targets/AttackTargetsCollection.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "content/scenes/LevelBuilder.h"
#include "content/templates/LevelCanvas.h"
#include "frame/EventSO.h"
#include "levels/MissionSO.h"
#include "platform/ui/Input.h"
#include "platform/render/Rendering.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Ui.h"

namespace N = LevelCanvasNames;

namespace {
constexpr const char* kConsentPopup = "PrivacyPolicyPopup";
constexpr const char* kAcceptButton = "AcceptButton";
constexpr const char* kFirstMission = "Missions/Mission_1";
constexpr const char* kMenuScene = "MainMenu";
constexpr int kFireFinger = 1;
constexpr int kAimFinger = 2;
// The fire control is held this long, then let go a moment (the character ducks back into cover).
constexpr int kHoldFrames = 150;
constexpr int kDuckFrames = 30;
// Without a kill for this long, the crosshair is dragged onto a target by hand.
constexpr int kAimByHandAfter = 480;
constexpr int kAimDragFrames = 12;

using AutoplayUi::Centre;
using AutoplayUi::Say;
using AutoplayUi::TextOf;
// A control that is on the screen now (its root and itself active), whether or not it takes a tap.
constexpr auto& VisibleControl = AutoplayUi::Find;
}  // namespace

Autoplay::Autoplay() {
    // Which scenes count as the first mission's levels comes from the content, as a player reads the map.
    _firstMissionScenes = AutoplayUi::LevelScenesOf(kFirstMission);
    _otherMissionScenes = AutoplayMission3::LevelScenes();
    for (const std::string& scene : AutoplayMission2::LevelScenes()) _otherMissionScenes.push_back(scene);
    for (const std::string& scene : AutoplayScripted::LevelScenes()) _otherMissionScenes.push_back(scene);
    _sceneToken = SceneManager::sceneLoaded().AddListener([this](Scene* s) { OnSceneLoaded(s); });
    // What the level announces (a kill counter, the end banners) is what the player hears of it.
    Listen(LevelAssets::KillEvent, &Autoplay::OnKill);
    Listen(LevelAssets::HeadshotEvent, &Autoplay::OnHeadshot);
    Listen(LevelAssets::WinEvent, &Autoplay::OnLevelWon);
    Listen(LevelAssets::FailEvent, &Autoplay::OnLevelLost);
}

Autoplay::~Autoplay() {
    SceneManager::sceneLoaded().RemoveListener(_sceneToken);
    for (const Channel& c : _channels) c.channel->Actions.RemoveListener(c.token);
}

bool Autoplay::Finished() const {
    if (_goal == Goal::Road) return _reachedMenu && _menu.GameComplete();
    return _missionFromMenu && _goalMet;
}

bool Autoplay::GoalMissionComplete() const {
    if (_goalMission.empty()) return true;
    auto* mission = Resources::Load<MissionSO>("Missions/" + _goalMission);
    return mission && mission->IsComplite();
}

void Autoplay::Listen(const char* channel, void (Autoplay::*handler)()) {
    EventSO* so = Resources::Load<EventSO>(channel);
    if (!so) return;
    ListenerToken token = so->Actions.AddListener([this, handler](const std::string&, const EventValues*) { (this->*handler)(); });
    _channels.push_back({so, token});
}

void Autoplay::OnSceneLoaded(Scene* scene) {
    if (!scene) return;
    _scene = scene->name;
    _inLevel = false;
    for (const std::string& s : _firstMissionScenes)
        if (s == _scene) _inLevel = true;
    for (const std::string& s : _otherMissionScenes)
        if (s == _scene) _inLevel = true;
    _levelStarted = false;
    _winNarrated = false;
    _fireDown = _aimDown = false;
    _mission2.Reset();
    _lastHealth = -1;
    _levelKills = 0;
    _framesSinceKill = 0;
    _endFrames = 0;
    if (_inLevel && !_reachedFirstLevel && !_firstMissionScenes.empty() && _scene == _firstMissionScenes.front()) {
        _reachedFirstLevel = true;
        Say("reached the first level's scene " + _scene);
    }
    if (_scene == kMenuScene) {
        _reachedMenu = true;
        _missionFromMenu = false;
        _menu.Reset();
        Say("reached the menu");
    } else if (_inLevel) {
        // A mission started from the menu: the visit's goal is judged as it was when the menu started it.
        if (_menu.Done() && _reachedMenu && !_missionFromMenu) {
            _missionFromMenu = true;
            _goalMet = GoalMissionComplete();
        }
        Say("next scene: " + _scene);
    }
}

void Autoplay::OnKill() {
    ++_kills;
    ++_levelKills;
    _framesSinceKill = 0;
    Say("enemy killed (" + std::to_string(_levelKills) + " in this level)");
}

void Autoplay::OnHeadshot() {
    ++_headshots;
    Say("headshot!");
}

void Autoplay::OnLevelWon() {
    ++_levelsWon;
    Say("level won: " + _scene);
}

void Autoplay::OnLevelLost() {
    ++_levelsLost;
    Say("level lost: " + _scene);
}

bool Autoplay::FindTapPoint(const std::string& rootName, const std::string& controlName, Vector2& point) {
    for (SceneObject* root : AllSceneObjects()) {
        if (root->name != rootName || !root->activeInHierarchy()) continue;
        // Only when nothing covers it and it takes rays (not while it fades in).
        if (AutoplayUi::TapPoint(root->transform()->FindDeep(controlName), point)) return true;
    }
    return false;
}

bool Autoplay::TapControl(const char* root, const char* control, const char* what) {
    Vector2 at;
    if (!_tap.Ready() || !FindTapPoint(root, control, at)) return false;
    if (what) Say(what);
    return _tap.TapAt(at);
}

void Autoplay::AnswerConsent() {
    Vector2 at;
    if (!_tap.Ready() || !FindTapPoint(kConsentPopup, kAcceptButton, at)) return;
    if (_consentTaps == 0) Say("the privacy policy popup is open: tapping Accept");
    _tap.TapAt(at);
    ++_consentTaps;
}

void Autoplay::ReleaseFire() {
    if (_fireDown) Input::SimulatePointerUp(kFireFinger, _firePoint);
    _fireDown = false;
    if (_aimDown) Input::SimulatePointerUp(kAimFinger, _aimPoint);
    _aimDown = false;
}

void Autoplay::WatchHealth() {
    // The health bar's fill, as a player reads it.
    Transform* bar = VisibleControl(N::Controls, N::HealthBar);
    Transform* fill = bar ? bar->Find("Fill") : nullptr;
    auto* view = fill ? fill->gameObject()->GetComponent<Image>() : nullptr;
    if (!view) return;
    const float value = view->fillAmount;
    if (_lastHealth >= 0 && value < _lastHealth - 0.005f) {
        const int percent = static_cast<int>(std::lround(value * 100));
        const int lost = static_cast<int>(std::lround((_lastHealth - value) * 100));
        Say("damage taken: -" + std::to_string(lost) + "%, health " + std::to_string(percent) + "%");
    }
    _lastHealth = value;
    // Low on health: use an aid kit if the button offers one.
    if (value < 0.4f && value > 0 && _aidTaps < 3 && TapControl(N::Controls, N::AidKit, "health low: tapping the aid kit"))
        ++_aidTaps;
}

void Autoplay::AimByHand() {
    Camera* camera = Camera::main();
    Transform* crosshair = VisibleControl(N::Controls, "CrosshairRoot");
    Transform* zone = VisibleControl(N::Controls, N::CrosshairZone);
    if (!camera || !crosshair || !zone) return;
    if (!crosshair->gameObject()->GetComponent<RectTransform>() || !zone->gameObject()->GetComponent<RectTransform>()) return;
    const Vector2 from = Centre(crosshair);
    // The target a player would pick: the one that shows nearest the crosshair.
    bool found = false;
    Vector2 best;
    for (const Ref<AttackTarget>& t : AttackTargetsCollection::Targets()) {
        auto* target = dynamic_cast<ForPlayerShootTarget*>(t.Get());
        if (!target || !target->Active() || !target->gameObject()->activeInHierarchy()) continue;
        Vector3 s = camera->WorldToScreenPoint(target->AimTransform()->position());
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > Screen::width() || s.y > Screen::height()) continue;
        Vector2 p{s.x, s.y};
        if (!found || (p - from).magnitude() < (best - from).magnitude()) {
            best = p;
            found = true;
        }
    }
    if (!found || (best - from).magnitude() < 8) return;
    // Put a finger on the zone and drag by the gap.
    _aimPoint = Centre(zone);
    Input::SimulatePointerDown(kAimFinger, _aimPoint);
    _aimDown = true;
    _aimFrames = 0;
    _aimTarget = _aimPoint + (best - from);
}

void Autoplay::PlayLevel() {
    const bool controlsShown = VisibleControl(N::Controls, N::Fire) != nullptr;
    if (controlsShown && !_levelStarted) {
        _levelStarted = true;
        Say("level started: " + _scene);
    }
    if (_mission2.Step()) {
        ReleaseFire();
        return;
    }
    if (!controlsShown) {
        ReleaseFire();
        return;
    }
    WatchHealth();

    // The aim finger, while down, drags a little each frame and lifts at the end.
    if (_aimDown) {
        ++_aimFrames;
        Vector2 p = Vector2::Lerp(_aimPoint, _aimTarget, std::min(1.0f, static_cast<float>(_aimFrames) / kAimDragFrames));
        Input::SimulatePointerMove(kAimFinger, p);
        if (_aimFrames > kAimDragFrames) {
            Input::SimulatePointerUp(kAimFinger, p);
            _aimDown = false;
        }
    }

    ++_fireFrames;
    ++_framesSinceKill;
    if (!_fireAllowed) {
        if (_fireDown) ReleaseFire();
        return;
    }
    if (_fireDown && _fireFrames >= kHoldFrames) {
        Input::SimulatePointerUp(kFireFinger, _firePoint);
        _fireDown = false;
        _fireFrames = 0;
    } else if (!_fireDown && _fireFrames >= kDuckFrames) {
        Vector2 at;
        if (FindTapPoint(N::Controls, N::Fire, at)) {
            _firePoint = at;
            Input::SimulatePointerDown(kFireFinger, at);
            _fireDown = true;
            _fireFrames = 0;
        }
    }
    if (_fireDown && !_aimDown && _framesSinceKill > kAimByHandAfter && _fireFrames == 40) AimByHand();
}

void Autoplay::NarrateWin() {
    if (_winNarrated) return;
    _winNarrated = true;
    const std::string exp = TextOf(VisibleControl(N::WinView, "AddLevelProgressValue"));
    Say("win screen: experience " + (exp.empty() ? std::string("+0") : exp));
    Transform* list = VisibleControl(N::WinView, "Rewards");
    if (!list) return;
    for (Transform* cell : list->children()) {
        if (!cell->gameObject()->activeInHierarchy()) continue;
        Say("reward paid: " + TextOf(cell->Find("Name")) + " " + TextOf(cell->Find("Count")));
    }
}

void Autoplay::Step() {
    // The tapping finger lifts on the next frame, where it went down.
    if (_tap.Step()) return;
    AnswerConsent();
    if (_scene == kMenuScene) {
        _menu.Step();
        return;
    }
    if (!_inLevel) return;

    // End screens first: the level-up popup, then the win screen's claim, or the fail screen's replay.
    if (VisibleControl(N::LevelUpView, N::Ok)) {
        ReleaseFire();
        // Its reward shows with the OK button: let it be read a moment, as the win screen's list is.
        if (++_endFrames <= 20) return;
        std::string level = TextOf(VisibleControl(N::LevelUpView, "Level"));
        std::string reward;
        if (Transform* list = VisibleControl(N::LevelUpView, "Rewards"))
            for (Transform* cell : list->children())
                if (cell->gameObject()->activeInHierarchy())
                    reward += " " + TextOf(cell->Find("Name")) + " " + TextOf(cell->Find("Count"));
        if (TapControl(N::LevelUpView, N::Ok, nullptr)) {
            Say("level up to " + level + (reward.empty() ? std::string() : ", reward" + reward) + ": tapping OK");
            _endFrames = 0;
        }
        return;
    }
    if (VisibleControl(N::WinView, N::Claim)) {
        ReleaseFire();
        Vector2 at;
        if (FindTapPoint(N::WinView, N::Claim, at)) {
            NarrateWin();
            // Let the list be read a moment before leaving.
            if (++_endFrames > 20) TapControl(N::WinView, N::Claim, "tapping Claim");
        }
        return;
    }
    if (VisibleControl(N::FailView, N::PlayAgain)) {
        ReleaseFire();
        TapControl(N::FailView, N::PlayAgain, "fail screen: tapping Play again");
        return;
    }
    if (VisibleControl(N::WinView, "Level") || VisibleControl(N::FailView, "Title")) {
        ReleaseFire();
        return;
    }
    if (AutoplayScripted::Step([this](const char* root, const char* control, const char* what) {
            return TapControl(root, control, what);
        })) {
        ReleaseFire();
        return;
    }
    PlayLevel();
}
