/*
 * Follows the guided steps that the game lays over its scenes. Step first lets a running tap
 * finish, then has Narrate compare the active step with the remembered one, and then looks on the
 * tutorial canvas for something to tap. True tells the caller to hold back its own play, false
 * that no step is active or that this one was given up. A new step clears the give-up mark and
 * restarts the frame count.
 */
#include "app/TutorialAutoplay.h"

#include "app/AutoplayFinger.h"
#include "app/MenuAutoplay.h"
#include "frame/currency/CurrencyManager.h"
#include "levels/tutorials/BasedPointerTutorial.h"
#include "levels/tutorials/TutorialObject.h"
#include "levels/tutorials/TutorialStarter.h"
#include "levels/tutorials/TutorialsHandler.h"
#include "levels/tutorials/UpgradeWeaponTutorial.h"
#include "platform/ui/Ui.h"

using AutoplayUi::Say;

namespace {
constexpr int kSettleFrames = 20;
// A step that shows nothing to tap for this long (a presentation is a few seconds) is left to itself.
constexpr int kGiveUpFrames = 2400;

// What the pointer covers, for the narration.
std::string CoveredName(Button* pointer) {
    // Pointer tutorials are matched by their selected button; the weapon upgrade's covered control
    // is the fallback. An empty result just leaves out the "over ..." part.
    for (BasedPointerTutorial* p : FindObjectsOfType<BasedPointerTutorial>())
        if (p->SelectedPointer() == pointer && p->PointerTarget()) return p->PointerTarget()->gameObject()->name;
    for (UpgradeWeaponTutorial* u : FindObjectsOfType<UpgradeWeaponTutorial>())
        if (u->Covered()) return u->Covered()->gameObject()->name;
    return {};
}
}  // namespace

void TutorialAutoplay::Reset() {
    _finger.Lift();
    _frames = 0;
    _gaveUp = false;
}

namespace {
long Purse(CurrencyTypes type) { return CurrencyManager::Instance ? CurrencyManager::Instance->GetCount(type) : 0; }
}  // namespace

void TutorialAutoplay::Narrate() {
    SceneObject* active = TutorialsHandler::IsActive() ? TutorialsHandler::ActiveTutorialObject() : nullptr;
    // Nothing to report while the same step stays up, or while there is none and none was
    // remembered. If the step's object is gone, both pointers are null, and the leftover _stepId
    // shows that an ending is still to be told.
    if (_step.Get() == active && (active || _stepId.empty())) return;
    if (!_stepId.empty()) {
        auto* step = _step ? _step->GetComponent<TutorialObject>() : nullptr;
        Say("tutorial step " + std::string(!step ? "left" : step->IsCompleted() ? "completed" : "failed") + ": " + _stepId);
        // What the step bought or topped up, as the top bar would show it.
        const long money = Purse(CurrencyTypes::Money) - _moneyAtStart, gold = Purse(CurrencyTypes::Gold) - _goldAtStart;
        if (money != 0 || gold != 0)
            Say("tutorial " + _stepId + " changed the purse: Money " + std::to_string(money) + ", Gold " + std::to_string(gold));
    }
    _step = active;
    _stepId.clear();
    _frames = 0;
    _gaveUp = false;
    if (auto* step = active ? active->GetComponent<TutorialObject>() : nullptr) {
        _stepId = step->ID;
        _moneyAtStart = Purse(CurrencyTypes::Money);
        _goldAtStart = Purse(CurrencyTypes::Gold);
        Say("tutorial step shown: " + _stepId);
    }
}

bool TutorialAutoplay::Step() {
    if (_finger.Step()) return true;
    Narrate();
    if (!TutorialsHandler::IsActive() || _gaveUp) return false;
    // Counts as busy while the step settles, so the caller does not tap underneath it.
    if (++_frames < kSettleFrames) return true;
    if (_frames > kGiveUpFrames) {
        Say("tutorial step " + _stepId + ": nothing to tap, playing on");
        _gaveUp = true;
        return false;
    }
    for (SceneObject* root : AllSceneObjects()) {
        if (root->name != "TutorialCanvas" || !root->activeInHierarchy()) continue;
        Vector2 at;
        Transform* control = nullptr;
        std::string what;
        // Buttons on the canvas come first; a hint's target is used only when none of them can be
        // tapped.
        for (Button* b : root->GetComponentsInChildren<Button>())
            if (AutoplayUi::TapPoint(b->transform(), at)) {
                const std::string covered = CoveredName(b);
                control = b->transform();
                what = b->gameObject()->name + (covered.empty() ? std::string() : " over " + covered);
                break;
            }
        if (!control)
            for (TutorialHint* h : root->GetComponentsInChildren<TutorialHint>())
                if (h->Target && AutoplayUi::TapPoint(h->Target->transform(), at)) {
                    control = h->Target->transform();
                    what = h->Target->gameObject()->name + " where the hint points";
                    break;
                }
        if (!control) continue;
        // A step that starts the mission passes the level panel: what it recommends is read as it is left.
        if (what.ends_with(" over PlayButton") && AutoplayUi::Find("LevelInfo", "PlayButton")) Say(MenuAutoplay::LevelInfoLine());
        if (_finger.Tap(control, "tutorial " + _stepId + ": tapping " + what)) _frames = 0;
        return true;
    }
    // Nothing to tap yet: the caller keeps waiting until kGiveUpFrames is passed.
    return true;
}
