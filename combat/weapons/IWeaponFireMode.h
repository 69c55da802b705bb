/*
 * Gives weapons a default of one fixed mode: stepping does nothing and the index is 0, so only
 * SelectFireMode must be written. The switch flag is just stored; callers have to ask for it.
 */
#pragma once
// Selectable fire modes.
class IWeaponFireMode {
public:
    virtual ~IWeaponFireMode() = default;
    virtual bool CanSwitchFireMode() const { return _canSwitchFireMode; }
    virtual void SetCanSwitchFireMode(bool v) { _canSwitchFireMode = v; }
    virtual void NextFireMode() {}
    virtual void PrevFireMode() {}
    virtual void SelectFireMode(int modeIndex) = 0;
    virtual int GetFireModeIndex() const { return 0; }

protected:
    bool _canSwitchFireMode = false;
};
