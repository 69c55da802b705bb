/*
 * Keeps the registry in step with the enabled state of the points. Taking, using and freeing each
 * change their flag before raising the event, so a listener reads the new state.
 */
#include "meta/base/PopulationPoint.h"

#include "meta/base/PopulationManager.h"

namespace BasePopulation {

void PopulationPoint::OnEnable() { PopulationManager::AddPoint(this); }
void PopulationPoint::OnDisable() { PopulationManager::RemovePoint(this); }

void PopulationPoint::Take() {
    _isFree = false;
    TakeEvent.Invoke();
}

void PopulationPoint::Use(PopulationUnit*) {
    _isUsing = true;
    StartUsingEvent.Invoke();
}

void PopulationPoint::EndUsing() {
    _isUsing = false;
    EndUsingEvent.Invoke();
}

void PopulationPoint::Free() {
    _isFree = true;
    FreeEvent.Invoke();
}

}  // namespace BasePopulation
