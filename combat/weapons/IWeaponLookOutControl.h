#pragma once
// A weapon that overrides the holder's lean-out: ignores the input, or leans out by itself.
class IWeaponLookOutControl {
public:
    virtual ~IWeaponLookOutControl() = default;
    virtual bool LookOutLock() const { return _lookOutLock; }
    virtual void SetLookOutLock(bool v) { _lookOutLock = v; }
    virtual bool ManualLookOutState() const { return _manualLookOutState; }
    virtual void SetManualLookOutState(bool v) { _manualLookOutState = v; }

protected:
    bool _lookOutLock = false;
    bool _manualLookOutState = false;
};
