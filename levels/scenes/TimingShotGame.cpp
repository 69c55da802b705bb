/*
 * Plays the attempts in one coroutine started by Start. Try merely raises a flag; the coroutine
 * consumes it on its next pass, judges the marker value, fires the weapon through Shoot and either
 * ends with a win or goes round again. Once the attempts are used up, the top of the loop raises
 * the loss instead.
 */
#include "levels/scenes/TimingShotGame.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Time.h"

void TimingShotGame::Start() { StartRoutine(GameIE()); }

void TimingShotGame::Try() {
    // Presses between attempts are dropped, not saved for the next one.
    if (_isActive) _isTried = true;
}

Routine TimingShotGame::Shoot() {
    Weapon* weapon = Player && Player->EquipController ? Player->EquipController->SelectedWeapon() : nullptr;
    Ref<Weapon> held = weapon;
    if (weapon) weapon->ActionStart();
    co_await Wait::NextFrame();
    // Checked again through the reference, as the weapon may be gone after the frame.
    if (held) held->ActionEnd(false);
}

Routine TimingShotGame::GameIE() {
    while (!_won) {
        if (_currentAttempts >= Attempts) {
            _isActive = false;
            _over = true;
            LoseEvent.Invoke();
            co_return;
        }
        _isTried = false;
        _isActive = true;
        _lerpValue = 0;
        if (Visualizer) Visualizer->color = DefaultColor;
        AttemptStartEvent.Invoke();
        bool success = false;
        for (;;) {
            // Wrapping comes before the step, so the value may pass 1 for one frame: 0.98 plus
            // 0.05 gives 1.03, still a hit, and the next frame shows 0.05.
            if (_lerpValue > 1) _lerpValue = 0;
            _lerpValue += Time::deltaTime() * VisualizeSpeed;
            if (Visualizer) {
                const float k = Mathf::Clamp01(SizeCurve.Evaluate(_lerpValue));
                Visualizer->transform()->SetLocalScale(Vector3::Lerp(BadSize, GoodSize, k));
            }
            if (_isTried) {
                _isTried = false;
                _isActive = false;
                ++_currentAttempts;
                success = _lerpValue >= WinThreshold;
                if (Visualizer) Visualizer->color = success ? GoodColor : BadColor;
                TryEvent.Invoke(success);
                break;
            }
            co_await Wait::NextFrame();
        }
        if (success) {
            co_await Wait::Seconds(0.5f);
            co_await Shoot();
            _won = true;
            _over = true;
            WinEvent.Invoke();
            co_await Wait::Seconds(1);
        } else {
            co_await Shoot();
            co_await Wait::Seconds(1);
        }
    }
}
