/*
 * Reports whether a registered object is inside an active box. Trackables enter and leave one
 * static list shared by all controllers, while each controller collects its own boxes once in
 * Awake. Update tests them at intervals and calls SetContained only when the answer changes, so
 * the events mark transitions, not checks.
 */
#include "levels/props/LocationAreaController.h"

#include <algorithm>

#include "platform/core/Time.h"

std::vector<Ref<LocationAreaTrackable>>* LocationAreaController::_trackers = nullptr;

void LocationAreaController::AddTracker(LocationAreaTrackable* tracker) {
    // Created on first use, so a trackable enabled before any controller exists can still
    // register.
    if (!_trackers) _trackers = new std::vector<Ref<LocationAreaTrackable>>();
    for (const auto& t : *_trackers)
        if (t.Get() == tracker) return;
    _trackers->push_back(tracker);
}

void LocationAreaController::RemoveTracker(LocationAreaTrackable* tracker) {
    if (!_trackers) return;
    // Destroyed trackers count as absent: drop them with it.
    _trackers->erase(std::remove_if(_trackers->begin(), _trackers->end(),
                                    [tracker](const Ref<LocationAreaTrackable>& t) { return !t || t.Get() == tracker; }),
                     _trackers->end());
}

void LocationAreaBounds::Awake() {
    _areaData.Container = Bounds(transform()->position(), Size);
    _areaData.IsActive = enabled();
}

void LocationAreaController::Awake() {
    for (LocationAreaBounds* b : GetComponentsInChildren<LocationAreaBounds>(true)) _areas.push_back(b);
}

void LocationAreaController::SetContained(bool state) {
    // Stored before the events go out, so a listener that asks IsContainedAnyTracker gets the new
    // value.
    _contained = state;
    ContainedStateUpdateEvent.Invoke(state);
    if (state) EnterEvent.Invoke();
    else ExitEvent.Invoke();
}

void LocationAreaController::Update() {
    if (Time::time() < _nextCheckTime) return;
    _nextCheckTime = Time::time() + CheckEverySeconds;
    if (_areas.empty() || !_trackers) return;
    for (const auto& area : _areas) {
        if (!area) continue;
        const AreaData data = area->GetData();
        if (!data.IsActive) continue;
        for (const auto& tracker : *_trackers) {
            if (!tracker || !data.Container.Contains(tracker->Position)) continue;
            if (!_contained) SetContained(true);
            // One hit settles the answer; getting past both loops means that no active box holds a
            // tracker.
            return;
        }
    }
    if (_contained) SetContained(false);
}
