#pragma once
// Schedules the inhabitants' dialogs: whenever none runs it waits a while, then opens one dialog point
// drawn at random, each once per cycle.
#include <string>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace BasePopulation {
class DialogPoint;
}

class DialogsController : public SceneComponent {
public:
    static inline Ref<DialogsController> Instance;
    static inline std::vector<Ref<BasePopulation::DialogPoint>> AllDialogsPoints;
    int TimeToNextDialog = 10;
    // An opened point that nobody has come to take is closed after this long, so the scheduler goes on.
    float OpenTimeout = 30;

    // The scheduler, found in the scene when none is set.
    static DialogsController* GetInstance();
    static void AddPoint(BasePopulation::DialogPoint* point);
    static void RemovePoint(BasePopulation::DialogPoint* point);
    bool TryGetDialogPoint(BasePopulation::DialogPoint*& point);
    void OnDialogEnd();
    BasePopulation::DialogPoint* ActiveDialog() const { return _activeDialog.Get(); }

    void Awake() override;
    void Start() override;

private:
    Routine ScheduleIE();
    std::vector<Ref<BasePopulation::DialogPoint>> _dialogsPoints;
    Ref<BasePopulation::DialogPoint> _activeDialog;
    ListenerToken _endToken = 0;
    float _openedAt = 0;
    std::string _openedLine;
};
