#include "app/Autoplay.h"

#include <cstdio>

#include "levels/MissionSO.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace {
constexpr const char* kConsentPopup = "PrivacyPolicyPopup";
constexpr const char* kAcceptButton = "AcceptButton";
constexpr const char* kFirstMission = "Missions/Mission_1";
constexpr int kTouchId = 0;
// A tap that did not close the popup is tried again after this many frames.
constexpr int kRetryFrames = 30;

void Say(const std::string& line) {
    std::printf("Autoplay: %s\n", line.c_str());
    std::fflush(stdout);
}

bool IsUnder(SceneObject* object, SceneObject* root) {
    for (SceneObject* o = object; o; o = o->ParentObject())
        if (o == root) return true;
    return false;
}
}  // namespace

Autoplay::Autoplay() {
    // Which scenes count as the first mission's levels comes from the content, as a player reads the map.
    if (auto* mission = Resources::Load<MissionSO>(kFirstMission))
        for (auto& level : mission->Levels)
            if (level) _firstMissionScenes.push_back(level->SceneName);
    _sceneToken = SceneManager::sceneLoaded().AddListener([this](Scene* s) { OnSceneLoaded(s); });
}

Autoplay::~Autoplay() { SceneManager::sceneLoaded().RemoveListener(_sceneToken); }

void Autoplay::OnSceneLoaded(Scene* scene) {
    if (_reachedFirstLevel || !scene || _firstMissionScenes.empty() || scene->name != _firstMissionScenes.front())
        return;
    _reachedFirstLevel = true;
    Say("reached the first level's scene " + scene->name);
}

bool Autoplay::FindTapPoint(const std::string& rootName, const std::string& controlName, Vector2& point) {
    for (SceneObject* root : AllSceneObjects()) {
        if (root->name != rootName || !root->activeInHierarchy()) continue;
        Transform* control = root->transform()->FindDeep(controlName);
        if (!control || !control->gameObject()->activeInHierarchy()) continue;
        auto* rect = control->gameObject()->GetComponent<RectTransform>();
        auto* button = control->gameObject()->GetComponent<Selectable>();
        if (!rect || (button && !button->IsInteractable())) continue;
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        Vector2 center{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        // Only when nothing covers it and it takes rays (not while it fades in).
        auto hits = EventSystem::current().RaycastAll(center);
        if (hits.empty() || !IsUnder(hits.front().gameObject, control->gameObject())) continue;
        point = center;
        return true;
    }
    return false;
}

void Autoplay::AnswerConsent() {
    Vector2 at;
    if (!FindTapPoint(kConsentPopup, kAcceptButton, at)) return;
    if (_consentTaps > 0 && _framesSinceTap < kRetryFrames) return;
    if (_consentTaps == 0) Say("the privacy policy popup is open: tapping Accept");
    Input::SimulatePointerDown(kTouchId, at);
    _tap = Tap::Down;
    _tapPoint = at;
    _framesSinceTap = 0;
    ++_consentTaps;
}

void Autoplay::Step() {
    ++_framesSinceTap;
    if (_tap == Tap::Down) {
        // The finger lifts on the next frame, where it went down.
        Input::SimulatePointerUp(kTouchId, _tapPoint);
        _tap = Tap::None;
        return;
    }
    AnswerConsent();
}
