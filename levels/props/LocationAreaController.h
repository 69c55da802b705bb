#pragma once
// Location areas: boxes under a controller that report whether any tracked object is inside one of the
// active boxes, checked every few seconds of game time.
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class LocationAreaTrackable;
class LocationAreaBounds;

class LocationAreaController : public SceneComponent {
public:
    struct AreaData {
        bool IsActive = false;
        Bounds Container;
    };

    float CheckEverySeconds = 1;
    SceneEvent<bool> ContainedStateUpdateEvent;
    SceneEvent<> EnterEvent, ExitEvent;
    bool ShowBounds = true;  // editor drawing only
    bool IsContainedAnyTracker() const { return _contained; }

    static void AddTracker(LocationAreaTrackable* tracker);
    static void RemoveTracker(LocationAreaTrackable* tracker);

    void Awake() override;
    void Update() override;

private:
    void SetContained(bool state);
    std::vector<Ref<LocationAreaBounds>> _areas;
    float _nextCheckTime = 0;
    bool _contained = false;
    static std::vector<Ref<LocationAreaTrackable>>* _trackers;
};

// One box of an area: built where it stands at creation (it does not follow later moves), active while the
// component is enabled.
class LocationAreaBounds : public SceneComponent {
public:
    Vector3 Size{1, 1, 1};
    void Awake() override;
    void OnEnable() override { _areaData.IsActive = true; }
    void OnDisable() override { _areaData.IsActive = false; }
    LocationAreaController::AreaData GetData() const { return _areaData; }

private:
    LocationAreaController::AreaData _areaData;
};

// An object the areas look for; its position is copied each frame.
class LocationAreaTrackable : public SceneComponent {
public:
    Vector3 Position;
    void OnEnable() override { LocationAreaController::AddTracker(this); }
    void OnDisable() override { LocationAreaController::RemoveTracker(this); }
    void Update() override { Position = transform()->position(); }
};
