/*
 * Passes trigger, reload and grip calls on to two child pistols and presents them as one weapon.
 * Awake must run first: it stores their rest poses, finds their reload interfaces and listens to
 * their shots. Gripping moves each pistol under its hand, and un-gripping returns it to the stored
 * pose. A shot by either one is raised again as the pair's own ShootEvent.
 */
#include "combat/weapons/Weapon_DualAdaptor.h"

#include "platform/core/Log.h"

Weapon_DualAdaptor::Weapon_DualAdaptor() {
    _isDual = true;
    _singleReload = true;
}

void Weapon_DualAdaptor::Awake() {
    if (Weapon* l = WeaponLeft.Get()) {
        _originalPosL = l->transform()->localPosition();
        _originalRotationL = l->transform()->localRotation();
        // The listener holds a Ref instead of the raw pointer, so it can test that the pistol
        // still exists when the event arrives.
        Ref<Weapon> w = l;
        l->ShootEvent.AddListener(this, [this, w] { if (w) OnShoot(w.Get()); });
        _leftReloadable = dynamic_cast<IWeaponReloadable*>(l);
    }
    if (Weapon* r = WeaponRight.Get()) {
        _originalPosR = r->transform()->localPosition();
        _originalRotationR = r->transform()->localRotation();
        Ref<Weapon> w = r;
        r->ShootEvent.AddListener(this, [this, w] { if (w) OnShoot(w.Get()); });
        _rightReloadable = dynamic_cast<IWeaponReloadable*>(r);
    }
}

int Weapon_DualAdaptor::Bullets() const {
    // The interface pointer is raw and doesn't notice a destroyed pistol, so the Ref is tested
    // beside it.
    return (_leftReloadable && WeaponLeft ? _leftReloadable->Bullets() : 0) +
           (_rightReloadable && WeaponRight ? _rightReloadable->Bullets() : 0);
}

int Weapon_DualAdaptor::BulletMax() const {
    return (_leftReloadable && WeaponLeft ? _leftReloadable->BulletMax() : 0) +
           (_rightReloadable && WeaponRight ? _rightReloadable->BulletMax() : 0);
}

void Weapon_DualAdaptor::SetBullets(int) { Log::Error("Weapon_DualAdaptor: Bullets is the pistols' sum and cannot be set"); }
void Weapon_DualAdaptor::SetBulletMax(int) {
    Log::Error("Weapon_DualAdaptor: BulletMax is the pistols' sum and cannot be set");
}

void Weapon_DualAdaptor::Reload() {
    if (_leftReloadable && WeaponLeft) _leftReloadable->Reload();
    if (_rightReloadable && WeaponRight) _rightReloadable->Reload();
}

// Splits the rounds, the odd one going right: 7 becomes 3 and 4. The share of a missing pistol
// counts wholly as surplus and is not offered to the other.
int Weapon_DualAdaptor::Reload(int count) {
    const int left = count / 2;
    const int right = count - left;
    int surplus = 0;
    surplus += _leftReloadable && WeaponLeft ? _leftReloadable->Reload(left) : left;
    surplus += _rightReloadable && WeaponRight ? _rightReloadable->Reload(right) : right;
    return surplus;
}

void Weapon_DualAdaptor::OnShoot(Weapon* weapon) {
    // Copied before the event, so that the pair's listeners read the recoil of the pistol that
    // fired.
    RecoilType = weapon->RecoilType;
    RecoilPower = weapon->RecoilPower;
    ShootEvent.Invoke();
}

void Weapon_DualAdaptor::PlaceWeaponToHand(Transform* weapon, Transform* gunPoint, Transform* handPoint, bool inverse) {
    if (!weapon || !gunPoint) return;
    weapon->SetParent(gunPoint, false);
    Quaternion r = handPoint ? handPoint->localRotation() : Quaternion::identity();
    // OnGrip asks for the inverse on the right hand only.
    if (inverse) r = Quaternion::Inverse(r);
    weapon->SetLocalRotation(r);
    const Vector3 p = handPoint ? handPoint->localPosition() : Vector3::zero();
    // Shifts the weapon so that its hand point lands on gunPoint's origin. With no rotation, a
    // point at z 0.2 and a scale of 2 give z -0.4. Only the x scale is read, so the weapon must be
    // scaled evenly.
    weapon->SetLocalPosition(r * (-(p * weapon->localScale().x)));
}

void Weapon_DualAdaptor::OnGrip() {
    // The holder's id goes to the pistols too: their hit channels carry it (the hit marker needs "Player").
    if (WeaponLeft) WeaponLeft->OwnerID = OwnerID;
    if (WeaponRight) WeaponRight->OwnerID = OwnerID;
    if (LeftOwnerHand() && WeaponLeft)
        PlaceWeaponToHand(WeaponLeft->transform(), LeftOwnerHand(), LeftHandPoint(), false);
    if (RightOwnerHand() && WeaponRight)
        PlaceWeaponToHand(WeaponRight->transform(), RightOwnerHand(), RightHandPoint(), true);
}

void Weapon_DualAdaptor::OnUnGrip() {
    if (Weapon* l = WeaponLeft.Get()) {
        l->transform()->SetParent(transform(), false);
        l->transform()->SetLocalPosition(_originalPosL);
        l->transform()->SetLocalRotation(_originalRotationL);
    }
    if (Weapon* r = WeaponRight.Get()) {
        r->transform()->SetParent(transform(), false);
        r->transform()->SetLocalPosition(_originalPosR);
        r->transform()->SetLocalRotation(_originalRotationR);
    }
}

void Weapon_DualAdaptor::OnActionPress() { StartRoutine(ShootingIE()); }

Routine Weapon_DualAdaptor::ShootingIE() {
    if (Weapon* l = WeaponLeft.Get()) {
        l->ActionActive = true;
        l->OnActionStart();
        l->OnActionPress();
    }
    // With the default delay the right pistol follows 0.05 s after the left, and its Ref is read
    // only after the wait.
    co_await Wait::Seconds(ShootDelay);
    if (Weapon* r = WeaponRight.Get()) {
        r->ActionActive = true;
        r->OnActionStart();
        r->OnActionPress();
    }
}

void Weapon_DualAdaptor::OnActionEnd(bool canceled) {
    // Stopped first, or a right pistol still waiting would start firing after the release.
    // Releasing within ShootDelay therefore leaves it unfired.
    StopAllRoutines();
    for (Weapon* w : {WeaponLeft.Get(), WeaponRight.Get()}) {
        if (!w) continue;
        w->OnActionEnd(canceled);
        w->ActionActive = false;
    }
}
