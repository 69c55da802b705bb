/*
 * Holds the launch and target points and a thrown flag for a weapon, and leaves the release and
 * the reset to the implementing class.
 */
#pragma once
// A throwable released on the holder's "Throw" animation event.
#include "platform/core/Math.h"

class IWeaponThrow {
public:
    virtual ~IWeaponThrow() = default;
    virtual Vector3 ThrowPoint() const { return _throwPoint; }
    virtual void SetThrowPoint(Vector3 v) { _throwPoint = v; }
    virtual Vector3 TargetPoint() const { return _targetPoint; }
    virtual void SetTargetPoint(Vector3 v) { _targetPoint = v; }
    virtual bool Throwed() const { return _throwed; }
    virtual void SetThrowed(bool v) { _throwed = v; }
    virtual void Throw() = 0;
    virtual void ThrowReset() = 0;

protected:
    Vector3 _throwPoint, _targetPoint;
    // Stored only: no method given a body here reads it to decide anything.
    bool _throwed = false;
};
