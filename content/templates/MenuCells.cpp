// The store's cell templates (guns, rare guns, outfits, grenades, the locked placeholder), the upgrade
// screen's parameter row and the reward cell of the location popup.
#include "content/templates/MenuCells.h"

#include "content/templates/MenuWidgets.h"
#include "frame/ui/ButtonValueIcon.h"
#include "frame/ui/SelectableObject.h"
#include "meta/menu/WeaponParamUpgradeView.h"
#include "meta/rewards/RewardItemView.h"
#include "meta/shop/EquipItemView.h"
#include "meta/shop/GrenadeItemView.h"
#include "meta/shop/RifleItemView.h"

using namespace MenuWidgets;

namespace {
const Color kCell{0.16f, 0.19f, 0.23f, 0.95f};
const Color kRare{0.3f, 0.2f, 0.4f, 0.95f};
// White, so an icon shows its own sprite colour.
const Color kIcon{1, 1, 1, 1};
const Color kBuy{0.2f, 0.55f, 0.25f, 1};
const Color kEquip{0.2f, 0.4f, 0.7f, 1};
// Serves both as the fill of the rifle cell's unlock button and as the background of the whole
// LockedCell, so a change here shows in both.
const Color kLocked{0.35f, 0.35f, 0.38f, 1};
const Color kCaption{0.7f, 0.72f, 0.76f, 1};

// A 280x64 button at the bottom centre of the parent whose text is filled in later through
// ButtonValueIcon. It is built with an empty caption, and TextView is then pointed at the child
// that TextButton names "Label"; the name looked up here has to stay the same as the one used
// there.
ButtonValueIcon* ValueButton(const std::string& name, Transform* parent, Vector2 offset, Color color) {
    Button* b = TextButton(name, parent, {0.5f, 0}, offset, {280, 64}, "", color, 30);
    auto* v = b->gameObject()->AddComponent<ButtonValueIcon>();
    v->TextView = b->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    return v;
}

// One stat line split into two halves. In the 300 wide row the caption is centred 75 from the left
// edge and the value 75 from the right edge, each 150 wide, so they cover 0 to 150 and 150 to 300
// without overlap. The value reads "0" until something writes to ValueView.
ShopItemParamView* Param(const std::string& name, Transform* parent, Vector2 offset, const std::string& caption) {
    RectTransform* r = Box(name, parent, {0.5f, 0.5f}, offset, {300, 34});
    Label("Caption", r->transform(), {0, 0.5f}, {75, 0}, caption, 24, {150, 34}, TextAnchor::MiddleLeft);
    auto* p = r->gameObject()->AddComponent<ShopItemParamView>();
    p->ValueView = Label("Value", r->transform(), {1, 0.5f}, {-75, 0}, "0", 24, {150, 34}, TextAnchor::MiddleRight);
    return p;
}

// Sets the size and the background but no anchors or position, unlike ParamRow, which pins itself
// to the top centre. The offsets in the cell builders are worked out for this 340x470 size, so
// resizing the root means checking them again.
RectTransform* CellRoot(const char* name, Transform* parent, const Color& color) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->SetSizeDelta({340, 470});
    r->gameObject()->AddComponent<Image>()->color = color;
    return r;
}

// The item's name at the top and its picture under it; the picture lets taps through to the cell.
void NameAndPicture(ShopItemView* cell, Transform* t) {
    cell->NameView = Label("Name", t, {0.5f, 1}, {0, -30}, "", 32, {320, 44});
    auto* icon = Box("Icon", t, {0.5f, 1}, {0, -120}, {140, 120}, &kIcon)->gameObject()->GetComponent<Image>();
    icon->raycastTarget = false;
    cell->IconView = icon;
}

// The equip button, and the label that stands in its place while the item is worn.
struct EquipControls {
    Button* button;
    SceneObject* equipped;
};
// Both objects get the same anchor, offset and size, so they cover each other exactly. Neither is
// hidden here; the builders pass both to their view. The equipped box is made without a colour and
// so has no Image, which leaves its label as the only thing drawn.
EquipControls EquipButton(Transform* t, Vector2 offset, Vector2 size) {
    Button* button = TextButton("EquipButton", t, {0.5f, 0}, offset, size, "装备", kEquip, 28);
    RectTransform* equipped = Box("EquipedLabel", t, {0.5f, 0}, offset, size);
    Label("Label", equipped->transform(), {0.5f, 0.5f}, {0, 0}, "已装备", 28, size);
    return {button, equipped->gameObject()};
}

// Builds the common and the rare rifle cell alike: `rare` changes only the background colour, and
// the object is named "RifleCell" in both cases.
SceneObject* RifleCell(Transform* parent, bool rare) {
    RectTransform* r = CellRoot("RifleCell", parent, rare ? kRare : kCell);
    Transform* t = r->transform();
    auto* cell = r->gameObject()->AddComponent<RifleItemView>();
    cell->NameView = Label("Name", t, {0.5f, 1}, {0, -30}, "", 32, {320, 44});
    // Built here instead of through NameAndPicture because this picture must receive taps: its
    // raycastTarget is left alone, and a Button is added to it further down.
    cell->IconView = Box("Icon", t, {0.5f, 1}, {0, -110}, {200, 100}, &kIcon)->GetComponent<Image>();
    // The gun's power and the most its upgrades can make of it, each named.
    Label("PowerCaption", t, {0.5f, 1}, {-120, -180}, "战力", 22, {60, 34})->color = kCaption;
    cell->PowerView = Label("Power", t, {0.5f, 1}, {-45, -180}, "", 26, {90, 34}, TextAnchor::MiddleLeft);
    Label("PowerMaxCaption", t, {0.5f, 1}, {45, -180}, "最高", 22, {60, 34})->color = kCaption;
    cell->PowerMaxView = Label("PowerMax", t, {0.5f, 1}, {115, -180}, "", 22, {90, 34}, TextAnchor::MiddleLeft);
    // The rows step down by 36 and are 34 high, which leaves 2 between them. The last one ends at
    // -115, while the buttons at the bottom reach up to -158, counted from the cell's centre.
    cell->DamageView = Param("Damage", t, {0, 10}, "伤害");
    cell->FireRateView = Param("FireRate", t, {0, -26}, "射速");
    cell->AccuracyView = Param("Accuracy", t, {0, -62}, "准度");
    cell->AmmoView = Param("Ammo", t, {0, -98}, "弹药");
    // The unlock and buy buttons share one spot, from -140 to 140 across. The equip button (-135
    // to -5) and the upgrade button (10 to 140) lie within the same strip, so these groups are
    // meant to be shown in turn, not together.
    cell->UnlockButton = ValueButton("UnlockButton", t, {0, 45}, kLocked);
    cell->BuyButton = ValueButton("BuyButton", t, {0, 45}, kBuy);
    const EquipControls equip = EquipButton(t, {-70, 45}, {130, 64});
    cell->EquipButton = equip.button;
    cell->EquipedButton = equip.equipped;
    Button* upgrade = TextButton("UpgradeButton", t, {0.5f, 0}, {75, 45}, {130, 64}, "升级", Accent, 28);
    cell->UpgradeButton = upgrade;
    // Each list names the objects that belong to one state of the item. The equip button and its
    // label are in none of them; the view gets them through its EquipButton and EquipedButton
    // fields.
    cell->LockedActive = {cell->UnlockButton->gameObject()};
    cell->UnlockedActive = {cell->BuyButton->gameObject()};
    cell->BuyedActive = {upgrade->gameObject()};
    // A tap on the cell's picture opens its preview.
    auto* click = r->transform()->Find("Icon")->gameObject()->AddComponent<Button>();
    // The callback holds a Ref and tests it before the call, so a tap does nothing once the cell
    // is gone. The Button sits on the icon and not on the root, which limits the preview tap to
    // the 200x100 picture.
    Ref<RifleItemView> c = cell;
    click->onClick.AddListener(cell, [c] { if (c) c->Click(); });
    return r->gameObject();
}

// With no upgrade button beside it, the equip button is centred and 200 wide, under the same strip
// as the 280 wide buy button. Only UnlockedActive is filled; this builder makes no unlock or
// upgrade button to list for the other states.
SceneObject* OutfitCell(Transform* parent) {
    RectTransform* r = CellRoot("OutfitCell", parent, kCell);
    Transform* t = r->transform();
    auto* cell = r->gameObject()->AddComponent<EquipItemView>();
    NameAndPicture(cell, t);
    cell->HealthView = Param("Health", t, {0, -10}, "生命");
    cell->ArmorView = Param("Armor", t, {0, -46}, "护甲");
    cell->DescriptionView = Label("Description", t, {0.5f, 0.5f}, {0, -90}, "", 22, {300, 34});
    cell->BuyButton = ValueButton("BuyButton", t, {0, 45}, kBuy);
    const EquipControls equip = EquipButton(t, {0, 45}, {200, 64});
    cell->EquipButton = equip.button;
    cell->EquipedButton = equip.equipped;
    cell->UnlockedActive = {cell->BuyButton->gameObject()};
    return r->gameObject();
}

// Buy and equip stand side by side inside one BuyingControlls box, buy from -150 to 0 and equip
// from 5 to 155, so switching that box shows or hides both at once. The equip tap is wired here,
// while the buy button is only handed to the view.
SceneObject* GrenadeCell(Transform* parent) {
    RectTransform* r = CellRoot("GrenadeCell", parent, kCell);
    Transform* t = r->transform();
    auto* cell = r->gameObject()->AddComponent<GrenadeItemView>();
    NameAndPicture(cell, t);
    cell->DamageView = Param("Damage", t, {0, -10}, "伤害");
    cell->RadiusView = Param("Radius", t, {0, -46}, "范围");
    cell->ItemCountView = Label("Count", t, {0.5f, 0.5f}, {0, -90}, "", 24, {300, 34});
    RectTransform* controls = Box("BuyingControlls", t, {0.5f, 0}, {0, 45}, {320, 70});
    cell->BuyingControlls = controls->gameObject();
    Button* buy = TextButton("BuyButton", controls->transform(), {0.5f, 0.5f}, {-75, 0}, {150, 64}, "", kBuy, 28);
    cell->BuyButton = buy;
    // The price is written into the buy button's own label, which TextButton creates under the
    // name "Label".
    cell->PriceView = buy->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    Button* equip = TextButton("EquipButton", controls->transform(), {0.5f, 0.5f}, {80, 0}, {150, 64}, "装备", kEquip, 28);
    cell->EquipButton = equip;
    Ref<GrenadeItemView> c = cell;
    equip->onClick.AddListener(cell, [c] { if (c) c->OnEquipClick(); });
    return r->gameObject();
}

// Carries a plain ShopItemView with none of its fields set; the caption is fixed text that no view
// holds.
SceneObject* LockedCell(Transform* parent) {
    RectTransform* r = CellRoot("LockedCell", parent, kLocked);
    r->gameObject()->AddComponent<ShopItemView>();
    Label("Label", r->transform(), {0.5f, 0.5f}, {0, 0}, "锁定", 40, {320, 60});
    return r->gameObject();
}

SceneObject* ParamRow(Transform* parent) {
    RectTransform* r = RectTransform::Create("ParamRow", parent);
    r->SetAnchors({0.5f, 1}, {0.5f, 1});
    r->SetSizeDelta({760, 90});
    r->gameObject()->AddComponent<Image>()->color = kCell;
    auto* row = r->gameObject()->AddComponent<WeaponParamUpgradeView>();
    Transform* t = r->transform();
    // The frame is 10 larger than the row each way, so it sticks out by 5 on every side. As the
    // first sibling it stays beneath the labels and the progress bar, and with raycastTarget off
    // it takes no taps. It starts hidden and is handed over as SelectFrame.
    RectTransform* frame = Box("SelectFrame", t, {0.5f, 0.5f}, {0, 0}, {770, 100}, &Accent);
    frame->GetComponent<Image>()->raycastTarget = false;
    frame->transform()->SetAsFirstSibling();
    frame->gameObject()->SetActive(false);
    row->SelectFrame = frame->gameObject();
    // The three labels touch but do not overlap: the name covers 10 to 170 from the left edge, the
    // value 170 to 310 and the delta 310 to 430. Widening one means moving those after it.
    row->NameView = Label("Name", t, {0, 0.5f}, {90, 12}, "", 30, {160, 40});
    row->ValueView = Label("Value", t, {0, 0.5f}, {240, 12}, "", 30, {140, 40});
    row->ValueDeltaView = Label("Delta", t, {0, 0.5f}, {370, 12}, "", 28, {120, 40});
    RectTransform* progress = Box("Progress", t, {0, 0}, {300, 22}, {560, 24});
    row->ProgressRoot = progress;
    // The marker fills the first 60 of the 560 wide bar, because its centre is 30 from the left
    // edge. Its Image is added by hand, which keeps the default colour.
    RectTransform* marker = Box("Marker", progress->transform(), {0, 0.5f}, {30, 0}, {60, 16});
    row->ProgressItem = marker->gameObject()->AddComponent<Image>();
    auto* selectable = r->gameObject()->AddComponent<SelectableObject>();
    row->SelectableItem = selectable;
    Ref<SelectableObject> s = selectable;
    r->gameObject()->AddComponent<Button>()->onClick.AddListener(selectable, [s] { if (s) s->Select(); });
    return r->gameObject();
}

// Children are placed by fractions of the 200 high cell: the icon's centre is at 120 from the
// bottom, the count at 70 and the name at 30. The count therefore covers 50 to 90 and overlaps the
// icon's lower edge at 60; being created after the icon, it is drawn over it. The root has no
// Image, so this cell has no background.
SceneObject* RewardCell(Transform* parent) {
    RectTransform* r = RectTransform::Create("RewardCell", parent);
    r->SetSizeDelta({200, 200});
    auto* view = r->gameObject()->AddComponent<RewardItemView>();
    view->IconView = Box("Icon", r->transform(), {0.5f, 0.6f}, {0, 0}, {120, 120}, &kIcon)->GetComponent<Image>();
    view->NameView = Label("Name", r->transform(), {0.5f, 0.15f}, {0, 0}, "", 26, {200, 40});
    view->CountView = Label("Count", r->transform(), {0.5f, 0.35f}, {0, 0}, "", 30, {200, 40});
    return r->gameObject();
}

// The rifle entries need lambdas to supply the `rare` argument; the other builders already take
// just a parent. Everything in this file has internal linkage, so no other file can refer to it:
// linked from a static library that pulls in only referenced objects, it would be dropped along
// with these registrations.
const TemplateRegistration s_cells[] = {
    {MenuCells::Rifle, "9a1c0f52-6d3e-4b7a-8e21-0c5d7f4a3b01", [](Transform* p) { return RifleCell(p, false); }},
    {MenuCells::RareRifle, "9a1c0f52-6d3e-4b7a-8e21-0c5d7f4a3b02", [](Transform* p) { return RifleCell(p, true); }},
    {MenuCells::Outfit, "9a1c0f52-6d3e-4b7a-8e21-0c5d7f4a3b03", &OutfitCell},
    {MenuCells::Grenade, "9a1c0f52-6d3e-4b7a-8e21-0c5d7f4a3b04", &GrenadeCell},
    {MenuCells::Locked, "9a1c0f52-6d3e-4b7a-8e21-0c5d7f4a3b05", &LockedCell},
    {MenuCells::ParamRow, "9a1c0f52-6d3e-4b7a-8e21-0c5d7f4a3b06", &ParamRow},
    {MenuCells::Reward, "9a1c0f52-6d3e-4b7a-8e21-0c5d7f4a3b07", &RewardCell},
};
}  // namespace
