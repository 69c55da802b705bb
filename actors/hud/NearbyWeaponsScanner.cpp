/*
 * Offers the player buttons for what lies nearby. Each frame Update sweeps a sphere around the
 * player, matches the hits to the pick-up buttons by index and looks for a grenade that can be
 * thrown back. The click handlers do no search of their own: they use what the latest Update
 * stored in _nearbyWeapons and _nearbyReturnGrenade, and hand the weapon to the player's equip
 * controller. With ScanAllWeapons off, only the grenade is looked for.
 */
#include "actors/hud/NearbyWeaponsScanner.h"

#include "actors/player/PlayerControllsUI.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/Inventory.h"
#include "combat/weapons/ReturnPTPGrenade.h"
#include "combat/weapons/Weapon.h"
#include "combat/weapons/Weapon_PTPGrenade.h"
#include "platform/ui/Ui.h"
#include "services/SimpleAnalyticsEvent.h"

Humanoid* NearbyWeaponsScanner::Player() const { return PlayerControlls ? PlayerControlls->Player() : nullptr; }

void NearbyWeaponsScanner::Show(Button* b, bool show) {
    // Compares the state first, so the per-frame calls switch the object only on a real change. A
    // null button is ignored.
    if (b && b->gameObject()->activeSelf() != show) b->gameObject()->SetActive(show);
}

void NearbyWeaponsScanner::Awake() {
    for (size_t i = 0; i < Buttons.size(); ++i) {
        Button* b = Buttons[i].Get();
        if (!b) continue;
        Show(b, false);
        // Captured by value, so each button keeps its own slot number after the loop has moved on.
        const int index = static_cast<int>(i);
        b->onClick.AddListener(this, [this, index] { OnSelectNearbyWeapon(index); });
    }
    Show(GrenadeButton.Get(), false);
    // One slot per possible hit, not per button, so an index that fits _hits fits here too.
    _nearbyWeapons.assign(_hits.size(), Ref<Weapon>());
}

Weapon* NearbyWeaponsScanner::NearbyWeapon(int index) const {
    if (index < 0 || index >= static_cast<int>(_nearbyWeapons.size())) return nullptr;
    return _nearbyWeapons[static_cast<size_t>(index)].Get();
}

void NearbyWeaponsScanner::OnSelectNearbyWeapon(int index) {
    Weapon* w = NearbyWeapon(index);
    Humanoid* h = Player();
    // The weapon may have been destroyed, or its slot cleared, by the time of the click; then
    // nothing is selected.
    if (w && h && h->EquipController) h->EquipController->ForceSelectWeapon(w);
}

void NearbyWeaponsScanner::OnClickGrenadeButton() {
    ReturnPTPGrenade* g = _nearbyReturnGrenade.Get();
    Humanoid* h = Player();
    if (!g || !h || !h->EquipController || !g->Weapon) return;
    SimpleAnalyticsEvent::SendEvent("PlayerThrowbackGreande");  // spelled so: the back end's name
    h->EquipController->ForceSelectWeapon(g->Weapon.Get());
}

void NearbyWeaponsScanner::Update() {
    // Forgotten each frame, so a grenade that exploded or fell out of reach loses its button.
    _nearbyReturnGrenade.Reset();
    Humanoid* h = Player();
    int n = 0;
    if (h) {
        // The sphere travels up by its own radius: with Radius 2 it reaches 2 to the sides and 4
        // above the player's position.
        n = Physics::SphereCastNonAlloc(h->transform()->position(), Radius, Vector3::up(), _hits.data(),
                                        static_cast<int>(_hits.size()), Radius, Layers);
    }
    if (ScanAllWeapons) {
        Weapon* held = h && h->WeaponController ? h->WeaponController->SelectedWeapon.Get() : nullptr;
        Inventory* inv = h && h->EquipController ? h->EquipController->Inventory.Get() : nullptr;
        for (size_t i = 0; i < Buttons.size(); ++i) {
            Button* b = Buttons[i].Get();
            // Cleared before the hit is judged, so a hidden button cannot still select last
            // frame's weapon.
            if (i < _nearbyWeapons.size()) _nearbyWeapons[i].Reset();
            // Only the first n entries belong to this frame; later ones may still hold older hits.
            // Without a player n is 0 and all the buttons hide.
            if (static_cast<int>(i) >= n || i >= _hits.size()) {
                Show(b, false);
                continue;
            }
            Collider* c = _hits[i].collider;
            Weapon* w = c ? c->GetComponentInParent<Weapon>() : nullptr;
            if (w) {
                // Loose means free to pick up: not in the player's hands, not in the inventory and
                // not a Weapon_PTPGrenade. With no inventory the second test passes.
                const bool loose = w != held && (!inv || inv->ContainsInInventory(w) == -1) &&
                                   !dynamic_cast<Weapon_PTPGrenade*>(w);
                if (loose && b) {
                    _nearbyWeapons[i] = w;
                    Show(b, true);
                    if (auto* text = b->GetComponentInChildren<Text>()) text->text = w->Key;
                } else {
                    Show(b, false);
                }
            } else {
                // Looked for only on colliders without a Weapon above them. Among these slots a
                // later grenade replaces an earlier one.
                if (auto* g = c ? c->GetComponent<ReturnPTPGrenade>() : nullptr) _nearbyReturnGrenade = g;
                Show(b, false);
            }
        }
        // A level places fewer pick-up buttons than the sweep sees things: a grenade landed among the later
        // hits still gets its throw-back button.
        for (int i = static_cast<int>(Buttons.size()); i < n && !_nearbyReturnGrenade; ++i) {
            // With 3 buttons and 5 hits, this looks at hits 3 and 4, and only if the first three
            // held no grenade.
            Collider* c = _hits[static_cast<size_t>(i)].collider;
            if (!c || c->GetComponentInParent<Weapon>()) continue;
            if (auto* g = c->GetComponent<ReturnPTPGrenade>()) _nearbyReturnGrenade = g;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            Collider* c = _hits[static_cast<size_t>(i)].collider;
            if (auto* g = c ? c->GetComponent<ReturnPTPGrenade>() : nullptr) {
                _nearbyReturnGrenade = g;
                // The first grenade in the order of the hits is taken, which need not be the
                // nearest.
                break;
            }
        }
    }
    ReturnPTPGrenade* g = _nearbyReturnGrenade.Get();
    Show(GrenadeButton.Get(), g != nullptr);
    // The fill is the share of the fuse time given by Timer: 1.5 of 3 fills half. A
    // TimeToExplosion of 0 shows an empty fill instead of dividing by zero.
    if (g && GrenadeButtonProgress)
        GrenadeButtonProgress->SetFillAmount(g->TimeToExplosion > 0 ? g->Timer / g->TimeToExplosion : 0);
}
