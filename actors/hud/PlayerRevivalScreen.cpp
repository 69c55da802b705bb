#include "actors/hud/PlayerRevivalScreen.h"

#include <algorithm>
#include <cmath>

#include "actors/player/PlayerControllsUI.h"
#include "actors/player/PlayerHealth.h"
#include "actors/player/PlayerRevival.h"
#include "characters/Humanoid.h"
#include "frame/ui/CanvasFader2.h"
#include "platform/core/Time.h"
#include "platform/ui/Ui.h"

void PlayerRevivalScreen::Awake() {
    if (Controlls) _player = Controlls->Player();
    if (_player) _playerHealth = _player->GetComponent<PlayerHealth>();
}

void PlayerRevivalScreen::OnEnable() {
    if (!_player && Controlls) _player = Controlls->Player();
    if (!_playerHealth && _player) _playerHealth = _player->GetComponent<PlayerHealth>();
    if (RevivalControlls) RevivalControlls->SetAlpha(0);
    _controllsActive = false;
    _revivalEnd = false;
    // The countdown is the flow's offer time.
    _timeToInput = Flow ? Flow->TimeToInput : 5.0f;
    _timer = _timeToInput;
    if (ReviveButton) ReviveButton->SetActive(Flow && Flow->CanRevival());
}

void PlayerRevivalScreen::Update() {
    if (_revivalEnd) return;
    if (!_controllsActive) {
        _controllsActive = true;
        if (RevivalControlls) RevivalControlls->UnFade(false);
    }
    _timer = std::max(0.0f, _timer - Time::deltaTime());
    if (Text* t = TimerTextView.Get()) t->text = std::to_string(static_cast<int>(std::ceil(_timer)));
    if (Image* i = TimerProgressView.Get()) i->SetFillAmount(_timeToInput > 0 ? _timer / _timeToInput : 0);
    if (_timer <= 0) CancelRevival();
}

void PlayerRevivalScreen::End() {
    _revivalEnd = true;
    if (RevivalControlls) RevivalControlls->Fade(false);
}

void PlayerRevivalScreen::Revival() {
    if (_revivalEnd || !Flow) return;
    // The offer takes a choice once the fall is over; an early tap is not lost, it waits for the button.
    if (!Flow->WaitRevivalInput() || !Flow->CanRevival()) return;
    End();
    Flow->SelectRevival();
    if (Humanoid* h = _player.Get()) h->Revival();
}

void PlayerRevivalScreen::CancelRevival() {
    if (_revivalEnd) return;
    // A decline before the flow waits for it is held until it does.
    if (Flow && !Flow->WaitRevivalInput()) {
        if (!Flow->RevivalAction()) End();
        return;
    }
    End();
    if (Flow) Flow->CancelRevival();
    if (Humanoid* h = _player.Get()) h->CancelRevival();
}
