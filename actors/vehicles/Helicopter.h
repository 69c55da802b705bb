#pragma once
// The enemy helicopter's body: it hovers about its placed pose, spins its rotors, takes only heavy
// explosions, and on death crashes (burnt texture, loose tail, tumbling wreck) and counts as a complete
// objective once it has burned out. The mover on its parent flies it along its path.
#include <memory>
#include <vector>

#include "actors/HealthPoints.h"
#include "frame/EventSO.h"
#include "levels/ICondition.h"
#include "platform/audio/Audio.h"
#include "platform/core/Assets.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"

class Helicopter : public SceneComponent, public HealthPoints, public ICondition {
public:
    Ref<Transform> Rotor;
    Ref<Transform> Rotor2;
    float RotorRPM = 10;
    Ref<Transform> RotorPivot;
    Ref<Rigidbody> Tail;
    std::vector<Ref<MeshRenderer>> Renderers;
    Ref<AudioSource> MotorAudio;
    float AltitudeRange = 0.5f;
    float AltitudeChangeSpeed = 0.2f;
    float RollAndleRange = 10;
    float RollChangeSpeed = 0.5f;
    Ref<SceneObject> OnDestroyObject;
    std::shared_ptr<Texture> DestroyedTexture;
    float DestroyHorizontalMaxVelocity = 5;
    float DestroyAngularMaxVelocity = 10;
    float DestroyTailVelocity = 5;
    float DestroyRotorInertia = 100;
    float BurningTime = 5;
    SceneEvent<> DeadEvent;
    SceneEvent<> EndBurningEvent;
    AssetRef<EventSO> DeadEventSO;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsAlive() const override { return _health >= 1; }
    void OnDamage(DamageData damage) override;
    // ICondition
    bool IsComplete() const override { return _isComplete; }
    float GetProgress() const override { return _isComplete ? 1.0f : 0.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

    float AudioVolume() const { return audioVolume; }

protected:
    const SceneComponent& Owner() const override { return *this; }

private:
    Routine HoverIE();
    Routine CrashIE();

    bool _isComplete = false;
    Ref<Rigidbody> _rigidbody;
    float audioVolume = 1;
};
