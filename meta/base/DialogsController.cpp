#include "meta/base/DialogsController.h"

#include <algorithm>

#include "meta/base/DialogPoint.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

using BasePopulation::DialogPoint;

DialogsController* DialogsController::GetInstance() {
    if (!Instance) Instance = FindObjectOfType<DialogsController>();
    return Instance.Get();
}

void DialogsController::Awake() {
    if (!Instance) Instance = this;
}

void DialogsController::Start() {
    _openedLine.reserve(64);  // the line each opening logs
    StartRoutine(ScheduleIE());
}

void DialogsController::AddPoint(DialogPoint* point) {
    if (!point) return;
    point->Active = false;
    RemovePoint(point);
    AllDialogsPoints.emplace_back(point);
    point->DialogEndEvent.Reserve(1);  // the scheduler's listener, added at each opening
    // A point enabled before the scheduler exists joins its cycle when the cycle is refilled.
    if (DialogsController* c = GetInstance()) c->_dialogsPoints.emplace_back(point);
}

void DialogsController::RemovePoint(DialogPoint* point) {
    auto gone = [point](const Ref<DialogPoint>& p) { return !p || p.Get() == point; };
    std::erase_if(AllDialogsPoints, gone);
    if (DialogsController* c = Instance.Get()) std::erase_if(c->_dialogsPoints, gone);
}

bool DialogsController::TryGetDialogPoint(DialogPoint*& point) {
    point = nullptr;
    std::erase_if(AllDialogsPoints, [](const Ref<DialogPoint>& p) { return !p; });
    if (AllDialogsPoints.empty()) return false;
    std::erase_if(_dialogsPoints, [](const Ref<DialogPoint>& p) { return !p; });
    if (_dialogsPoints.empty()) _dialogsPoints = AllDialogsPoints;
    const size_t i = static_cast<size_t>(Random::Range(0, static_cast<int>(_dialogsPoints.size())));
    point = _dialogsPoints[i].Get();
    _dialogsPoints.erase(_dialogsPoints.begin() + static_cast<std::ptrdiff_t>(i));
    return point != nullptr;
}

void DialogsController::OnDialogEnd() {
    if (DialogPoint* open = _activeDialog.Get()) open->DialogEndEvent.RemoveListener(_endToken);
    _endToken = 0;
    _activeDialog.Reset();
}

Routine DialogsController::ScheduleIE() {
    for (;;) {
        // An open point switched off in the middle of its dialog never ends it: forget it then.
        auto open = [this] {
            DialogPoint* p = _activeDialog.Get();
            if (!p || !p->isActiveAndEnabled()) return false;
            return p->TakeCount() > 0 || Time::time() - _openedAt < OpenTimeout;
        };
        co_await Wait::While(open);
        if (DialogPoint* p = _activeDialog.Get())
            if (p->TakeCount() == 0 && !p->IsUsing()) p->Active = false;  // nobody came
        if (_activeDialog.IsSet()) OnDialogEnd();
        co_await Wait::Seconds(static_cast<float>(TimeToNextDialog));
        DialogPoint* point = nullptr;
        if (TryGetDialogPoint(point)) {
            _activeDialog = point;
            // Bound to this controller, so a plain `this` is safe (and small enough to need no allocation).
            _endToken = point->DialogEndEvent.AddListener(this, [this] { OnDialogEnd(); });
            point->Active = true;
            _openedAt = Time::time();
            _openedLine.assign("Dialog opened: ").append(point->gameObject()->name);  // kept: no new string each time
            Log::Info(_openedLine, gameObject());
        }
        co_await Wait::NextFrame();
    }
}
