#pragma once
// A magazine refilled by the holder's reload animation.
#include <algorithm>

#include "platform/core/Events.h"

class IWeaponReloadable {
public:
    virtual ~IWeaponReloadable() = default;
    SceneEvent<> StartReloadEvent;
    SceneEvent<> EndReloadEvent;
    virtual int Bullets() const { return _bullets; }
    virtual void SetBullets(int v) { _bullets = v; }
    virtual int BulletMax() const { return _bulletMax; }
    virtual void SetBulletMax(int v) { _bulletMax = v; }
    // Fills the magazine.
    virtual void Reload() { SetBullets(BulletMax()); }
    // Adds up to count bullets; returns what did not fit.
    virtual int Reload(int count) {
        int room = std::max(0, BulletMax() - Bullets());
        int added = std::clamp(count, 0, room);
        SetBullets(Bullets() + added);
        return count - added;
    }
    // True: one animation fills the magazine; false: each cycle adds one bullet.
    virtual bool SingleReload() const { return _singleReload; }
    virtual void SetSingleReload(bool v) { _singleReload = v; }

protected:
    int _bullets = 0;
    int _bulletMax = 0;
    bool _singleReload = true;
};
