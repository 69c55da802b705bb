#pragma once
// A weapon with a limited number of uses.
class IWeaponConsumable {
public:
    virtual ~IWeaponConsumable() = default;
    virtual int Count() const { return _count; }
    virtual void SetCount(int v) { _count = v; }

protected:
    int _count = 0;
};
