#pragma once
// A short streak that flies along the shot and stops with its head at the destination.
#include "combat/effects/BulletTracer.h"

class BulletTracerShort : public BulletTracer {
public:
    float MoveSpeed = 200;
    float MinLength1 = 0.5f, MaxLength1 = 0.75f;
    float MinLength2 = 1.8f, MaxLength2 = 2.5f;
    float MinWidth = 0.09f, MaxWidth = 0.11f;

    void InitTracer(Vector3 origin, Vector3 destination) override;
    float length() const { return _length; }

protected:
    Routine IETracerLife() override;

private:
    float _length = 1;
    Vector3 _destinationPoint;
};
