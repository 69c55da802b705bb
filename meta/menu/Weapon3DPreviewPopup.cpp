/*
 * Opens a popup with a spawned weapon model that turns on its own. Show and ShowPreview differ
 * only in the flag given to Open, which toggles the extras, sets the header, spawns the model and
 * then shows the popup.
 */
#include "meta/menu/Weapon3DPreviewPopup.h"

#include "combat/weapons/WeaponDataSO.h"
#include "meta/shop/ShopDatabase.h"
#include "platform/core/Scene.h"

void Weapon3DPreviewPopup::Show(WeaponDataSO* weaponData) { Open(weaponData, true); }
void Weapon3DPreviewPopup::ShowPreview(WeaponDataSO* weaponData) { Open(weaponData, false); }

void Weapon3DPreviewPopup::Open(WeaponDataSO* weaponData, bool purchased) {
    for (const auto& o : PurchasedEnable)
        if (o) o->SetActive(purchased);
    if (Text* t = HeaderText.Get()) t->SetText("预览");
    SpawnWeapon(weaponData);
    if (auto* p = Popup.Get()) p->Show();
}

void Weapon3DPreviewPopup::SpawnWeapon(WeaponDataSO* weaponData) {
    if (!weaponData) return;
    ShopItemSO* shop = nullptr;
    if (ShopDatabase::GetFromKey(weaponData->Key, shop))
        if (Text* t = NameView.Get()) t->SetText(shop->Name);
    // The old model goes before the template is checked, so a weapon without a usable template
    // leaves the view empty instead of showing the previous gun.
    if (SceneObject* old = _model.Get()) Destroy(old);
    _model = nullptr;
    Transform* root = ModelRoot.Get();
    if (!root || !weaponData->ObjectTemplate || !weaponData->ObjectTemplate->IsValid()) return;
    SceneObject* model = Instantiate(*weaponData->ObjectTemplate, root);
    if (!model) return;
    model->transform()->SetLocalPosition({0, 0, 0});
    model->transform()->SetLocalRotation(Quaternion::identity());
    _model = model;
}

// The model isn't destroyed here; it stays until SpawnWeapon replaces it.
void Weapon3DPreviewPopup::Hide() {
    if (auto* p = Popup.Get()) p->Hide();
}

// The step isn't scaled by frame time: 0.2 a frame adds up to 12 a second at 60 frames and 6 at
// 30.
void Weapon3DPreviewPopup::Update() {
    // Per frame, as the idle turn of the menu always was.
    if (SceneObject* m = _model.Get())
        m->transform()->Rotate({0, AutoRotateSpeed, 0});
}
