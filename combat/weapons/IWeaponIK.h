/*
 * Holds the transforms and flags used to pose a held weapon, each behind a virtual getter and
 * setter. A class that overrides a getter to compute its value should look at the setter too,
 * since what that stores is then no longer seen through the getter.
 */
#pragma once
// Hand and aim points of a weapon held in the hand. Stored values; a kind may compute them instead.
#include "platform/core/Object.h"

class IWeaponIK {
public:
    virtual ~IWeaponIK() = default;
    virtual Transform* ShootPoint() const { return _shootPoint.Get(); }
    virtual void SetShootPoint(Transform* t) { _shootPoint = t; }
    virtual Transform* LeftHandPoint() const { return _leftHandPoint.Get(); }
    virtual void SetLeftHandPoint(Transform* t) { _leftHandPoint = t; }
    virtual Transform* RightHandPoint() const { return _rightHandPoint.Get(); }
    virtual void SetRightHandPoint(Transform* t) { _rightHandPoint = t; }
    virtual bool IsHeavy() const { return _isHeavy; }
    virtual void SetIsHeavy(bool v) { _isHeavy = v; }
    virtual bool IsDual() const { return _isDual; }
    virtual void SetIsDual(bool v) { _isDual = v; }
    virtual Transform* LeftOwnerHand() const { return _leftOwnerHand.Get(); }
    virtual void SetLeftOwnerHand(Transform* t) { _leftOwnerHand = t; }
    virtual Transform* RightOwnerHand() const { return _rightOwnerHand.Get(); }
    virtual void SetRightOwnerHand(Transform* t) { _rightOwnerHand = t; }

protected:
    // References to transforms that live elsewhere, empty until set, so callers must expect a
    // getter to return null.
    Ref<Transform> _shootPoint, _leftHandPoint, _rightHandPoint, _leftOwnerHand, _rightOwnerHand;
    // Subclasses should read the flags through IsHeavy and IsDual, as an override may not use
    // these fields.
    bool _isHeavy = false;
    bool _isDual = false;
};
