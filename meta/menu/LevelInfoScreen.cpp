/*
 * Fills the panel for a mission point and starts that mission. Show stores the point, UpdateView
 * compares the level's required power with that of the main slot rifle, and Play uses the stored
 * point and the result of the comparison. Between Show and Hide the panel listens for equipment
 * changes and runs UpdateView again, so _isWeaponPowerLow follows the equipped weapon.
 */
#include "meta/menu/LevelInfoScreen.h"

#include "combat/weapons/WeaponDataSO.h"
#include "frame/player/UserData.h"
#include "levels/MissionController.h"
#include "meta/menu/LevelMapPoint.h"
#include "meta/menu/PlayScreen.h"
#include "meta/shop/RifleShopItemSO.h"
#include "meta/shop/ShopDatabase.h"
#include "services/SimpleAnalyticsEvent.h"

void LevelInfoScreen::Awake() {
    if (Button* b = PlayButton.Get()) b->onClick.AddListener(this, [this] { Play(); });
    if (Button* b = UpgradeButton.Get()) b->onClick.AddListener(this, [this] { ToUpgrade(); });
}

void LevelInfoScreen::OnDestroy() { StopListening(); }

void LevelInfoScreen::StopListening() {
    if (PlayerEquipmentData* e = UserData::Equipment()) e->EquipChangedEvent.RemoveListener(_equipToken);
    // Zero is the field's starting value and stands for no listener, so calling this twice does
    // not pass an old token again.
    _equipToken = 0;
}

void LevelInfoScreen::Show(LevelMapPoint* point) {
    MissionSO* mission = point ? point->Mission.Get() : nullptr;
    // A missing or inactive mission leaves the panel as it was: the stored point stays, and no
    // event is raised.
    if (!mission || !mission->IsActive()) return;
    _levelMapPoint = point;
    if (SceneObject* o = Normal.Get()) o->SetActive(true);
    if (SceneObject* o = Locked.Get()) o->SetActive(false);
    UpdateView();
    // Show can run for a second point without Hide in between. _equipToken holds one token, so the
    // earlier listener must go before the new one is added, or it could no longer be removed.
    StopListening();
    if (PlayerEquipmentData* e = UserData::Equipment()) _equipToken = e->EquipChangedEvent.AddListener(this, [this] { UpdateView(); });
    ShowEvent.Invoke();
}

void LevelInfoScreen::UpdateView() {
    LevelMapPoint* point = _levelMapPoint.Get();
    MissionSO* mission = point ? point->Mission.Get() : nullptr;
    LevelInfoSO* level = mission ? mission->GetLevel() : nullptr;
    // Without a level the requirement is 0, which no power of 0 or more falls below, so the green
    // look is used.
    const int recommended = level ? level->NeedWeaponPower : 0;
    int current = 0;
    if (SceneObject* o = RedArrows.Get()) o->SetActive(false);
    if (SceneObject* o = GreenArrows.Get()) o->SetActive(false);
    if (Text* t = LevelNameView.Get()) t->SetText(level ? level->Name : std::string());
    PlayerEquipmentData* e = UserData::Equipment();
    ShopItemSO* shop = nullptr;
    // If the main slot holds no known rifle, current stays 0 and the icon, name and power views of
    // the weapon keep what they showed before.
    if (e && ShopDatabase::GetFromKey(e->GetItemFromSlot(PlayerEquipmentData::SlotTypes::MainSlot), shop))
        if (auto* rifle = dynamic_cast<RifleShopItemSO*>(shop)) {
            WeaponDataSO* data = rifle->WeaponData.Get();
            current = data ? data->GetPower() : 0;
            if (Image* i = WeaponIconView.Get()) i->sprite = rifle->Icon.Get();
            if (Text* t = WeaponNameView.Get()) t->SetText(rifle->Name);
            if (Text* t = WeaponPowerView.Get()) t->SetText("战力 " + std::to_string(current));
        }
    if (Text* t = CurrentPowerView.Get()) t->SetText(std::to_string(current));
    if (Text* t = RecommendedPowerView.Get()) t->SetText(std::to_string(recommended));
    // Low power does not block play: the comparison changes only the arrows, the colour and the
    // analytics value.
    if (Button* b = PlayButton.Get()) b->gameObject()->SetActive(true);
    if (Button* b = UpgradeButton.Get()) b->gameObject()->SetActive(false);
    // Equal power is enough: 120 against 120 gives green arrows, 119 against 120 gives red.
    _isWeaponPowerLow = current < recommended;
    if (SceneObject* o = (_isWeaponPowerLow ? RedArrows : GreenArrows).Get()) o->SetActive(true);
    if (Text* t = CurrentPowerView.Get()) t->color = _isWeaponPowerLow ? RedColor : GreenColor;
}

void LevelInfoScreen::Hide() {
    StopListening();
    HideEvent.Invoke();
}

void LevelInfoScreen::Play() {
    // Cleared before the point is checked, so an early return also leaves no mission selected.
    MissionController::Selected = nullptr;
    LevelMapPoint* point = _levelMapPoint.Get();
    if (!point) return;
    SimpleAnalyticsEvent::SendEvent("PlayerPower", _isWeaponPowerLow ? "Less" : "Greater");
    if (::PlayScreen* play = PlayScreen.Get()) play->PlayMission(point->Mission.Get());
}

void LevelInfoScreen::ToUpgrade() {
    // Hiding first means the equipment listener is gone and HideEvent has been raised before the
    // upgrade listeners run.
    Hide();
    UpgradeClickEvent.Invoke();
}
