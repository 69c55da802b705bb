#pragma once
// While SwapLock holds, the holder cannot switch weapons.
class IWeaponSwapLock {
public:
    virtual ~IWeaponSwapLock() = default;
    virtual bool SwapLock() const = 0;
};
