#pragma once
// An enemy grenade on a fixed arc from the hand to the ground under its target; may bounce, explodes on
// landing or when its fuse runs out. Its blasts are tagged "ptpgrenade".
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class PTPGrenade : public SceneComponent {
public:
    float Damage = 100;
    float ExplosionRadius = 2.5f;
    float ExplosionForce = 2;
    float FlySpeed = 10;
    float ParabolaHeight = 2;
    bool TimerMode = false;
    float ExplodeTimer = 2;
    bool OnlyEffect = false;
    Ref<SceneObject> ExplosionEffect;
    SceneEvent<> ExplosionEvent;
    bool BounceEnable = false;

    virtual void SetPoints(Vector3 start, Vector3 end);
    virtual void Throw() { _throw = true; }
    void Update() override;
    virtual void OnEnd();
    virtual void Explosion();
    void Explode() { Explosion(); }

    // Kept between throws (see GrenadeStock): marked when first handed out; put back as thrown anew.
    void MarkStocked();
    virtual void Rearm();
    // Its blast can switch itself off after playing (or it has none), so the grenade can be parked.
    bool CanComeBack() const;
    bool EffectDone() const;  // the last blast has played out (or there is none)
    bool EffectLost() const;  // the blast object is gone

    bool Flying() const { return _throw; }
    float FlyValue() const { return _flyValue; }
    bool Exploded() const { return _exploded; }
    Vector3 EndPoint() const { return _endPoint; }

protected:
    void Step();  // fuse and flight of one frame

private:
    Vector3 _startPoint, _midPoint, _endPoint;
    float _flyValue = 0;
    bool _throw = false;
    bool _ended = false;
    bool _exploded = false;
    float _bounceValue = 1;
    float _bounceFadeSpeed = 2;
    float _bouncePhaseTime = 0;
    float _bouncePhaseSpeed = 8;
    bool _appliedDropRotation = false;
    bool _stocked = false;
    float _stockedFuse = 0;
    bool _effectShown = false;  // the blast has been unparented and played once
    Vector3 _effectLocalPosition;
    Quaternion _effectLocalRotation = Quaternion::identity();
};
