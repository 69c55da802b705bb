#pragma once
// Shared pieces of the third mission's levels (the second location): the mission they belong to, the kill
// announcement of enemies that are not soldiers, and the props the levels place.
#include <functional>

#include "platform/core/Events.h"
#include "platform/core/Object.h"

#include "content/scenes/LevelBuilder.h"
#include "levels/ICondition.h"

class BezierSpline;

// Raises Died once the objective it watches is complete (for enemies that announce no death of their own).
class DeathWatcher : public SceneComponent {
public:
    ICondition* Condition = nullptr;  // a component of the same object
    SceneEvent<> Died;
    void Update() override;

private:
    bool _raised = false;
};

// Makes an objective on a child count as its own object's (a helicopter's body under its mover).
class ConditionRelay : public SceneComponent, public ICondition {
public:
    ICondition* Target = nullptr;
    Ref<SceneComponent> TargetComponent;
    bool IsComplete() const override { return TargetComponent && Target->IsComplete(); }
    float GetProgress() const override { return TargetComponent ? Target->GetProgress() : 0.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }
};

namespace Mission3 {
inline constexpr const char* MissionAsset = "Missions/Mission_3";

// Played from this scene: the third mission is selected and pointed at this level.
inline void SelectMissionOf(const char* levelAsset) { ::SelectMissionOf(MissionAsset, levelAsset); }
// The kill channel, raised once when `deathEvent` is.
void AnnounceKill(SceneEvent<>& deathEvent, SceneComponent* owner);
// A barrel that bursts into a spreading fire when shot (the player's crosshair can pick it).
SceneObject* PlaceFireBarrel(Transform* parent, Vector3 at);
// A fuel tank whose heavy blast brings down what hovers over it.
SceneObject* PlaceFuelTank(Transform* parent, Vector3 at, float radius);
// A path of Bezier points through `points`, smooth.
BezierSpline* PlacePath(const char* name, Transform* parent, std::initializer_list<Vector3> points);
// A block of the world (road side, rocks) with its collider, walkable.
SceneObject* PlaceBlock(const char* name, Transform* parent, Vector3 centre, Vector3 size, Color color);
}  // namespace Mission3
