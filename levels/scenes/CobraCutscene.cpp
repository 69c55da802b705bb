/*
 * Runs a scripted scene as one coroutine: player controls off, snake crawl, camera shot, camera
 * return, second crawl, end event. HandBack undoes what the coroutine took, and it is reached both
 * from the coroutine's end and from OnDisable, which stops the coroutine first. The destination
 * listener just sets a flag that the coroutine polls.
 */
#include "levels/scenes/CobraCutscene.h"

#include "actors/cameras/MainCamera.h"
#include "actors/enemies/CobraController.h"
#include "actors/player/PlayerControllsUI.h"
#include "levels/GameCanvas.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void CobraCutscene::Awake() {
    _gameCanvas = FindObjectOfType<GameCanvas>(true);
    if (_gameCanvas && _gameCanvas->PlayerControlls) _playerControlls = _gameCanvas->PlayerControlls->GetComponent<PlayerControllsUI>();
}

void CobraCutscene::OnDisable() {
    if (_cor.IsRunning()) StopRoutine(_cor);
    HandBack();
}

void CobraCutscene::Play() {
    // A call while the scene is running is ignored, so the listener and the remembered camera
    // target are not taken twice.
    if (!_cor.IsRunning()) _cor = StartRoutine(CobraIE());
}

void CobraCutscene::HandBack() {
    if (Cobra) Cobra->DestinationEvent.RemoveListener(_destinationToken);
    _destinationToken = 0;
    // True only while the controls are held, so OnDisable after a finished scene does not move the
    // camera again.
    if (!_heldControls) return;
    _heldControls = false;
    if (_lastTarget) MainCamera::SetTarget(_lastTarget.Get(), 0, -1);
    if (_playerControlls) _playerControlls->Activate();
}

Routine CobraCutscene::CobraIE() {
    if (_playerControlls) {
        _playerControlls->Deactivate();
        _heldControls = true;
    }
    _lastTarget = MainCamera::GetLastTarget();
    CobraIsDestination = false;
    if (Cobra) {
        _destinationToken = Cobra->DestinationEvent.AddListener(this, [this] { OnCobraIsDestination(); });
        Cobra->GoTo(CobraPoint1.Get());
    }
    const float until = Time::time() + CrawlTimeout;
    // The limit is a point in time, not a length: starting at 40 s it is 55. Death or loss of the
    // snake ends the wait early.
    auto arrived = [this, until] { return CobraIsDestination || !Cobra || !Cobra->IsAlive() || Time::time() >= until; };
    co_await Wait::Until(arrived);
    if (!CobraIsDestination) Log::Warning(gameObject()->name + ": the snake did not arrive; the scene goes on", gameObject());

    MainCamera::SetTarget(CameraPoint.Get(), 0, 1);
    if (Cobra) Cobra->AlignTo(CobraPoint1.Get());
    co_await Wait::Seconds(0.2f);
    if (Cobra && Cobra->IsAlive()) Cobra->Terrifield();
    co_await Wait::Seconds(2);
    MainCamera::SetTarget(_lastTarget.Get(), 0, 1);
    co_await Wait::Seconds(1);
    MainCamera::SetTarget(_lastTarget.Get(), 0, -1);
    CobraIsDestination = false;
    if (Cobra && Cobra->IsAlive()) Cobra->GoTo(CobraPoint2.Get());
    co_await Wait::Seconds(0.5f);
    HandBack();
    EndEvent.Invoke();
}
