/*
 * Builds the whole in-level interface in code: the HUD with its touch controls, and the win, fail
 * and level-up screens. PlaceLevelCanvas creates the canvas and four views, switches the views
 * off, fills each one through its own Build function and returns the main components. Small
 * helpers make the boxes, labels, bars and pictures, and the Build functions store these in the
 * fields of the components that drive them. Input runs from buttons and pointer relays through
 * listeners into those components. Order matters in two places: later siblings draw over earlier
 * ones, and the level-up screen must exist before the win screen that refers to it.
 */
#include "content/templates/LevelCanvas.h"

#include "actors/hud/CrosshairHitIndicator.h"
#include "actors/hud/DefaultCrosshairView.h"
#include "actors/hud/PlayerHealthUI.h"
#include "actors/hud/ScreenDamageEffect.h"
#include "actors/player/PlayerControllsUI.h"
#include "actors/player/PlayerHealth.h"
#include "actors/hud/PlayerInventorySlotGrenadeView.h"
#include "actors/hud/PlayerInventorySlotWeaponView.h"
#include "actors/hud/PlayerInventoryView.h"
#include "actors/player/PointerEventsRelay.h"
#include "characters/Humanoid.h"
#include "combat/damage/IHealth.h"
#include "content/templates/MenuWidgets.h"
#include "frame/EventSO.h"
#include "frame/EventSOListener.h"
#include "frame/ui/CanvasFader.h"
#include "frame/ui/ProgressView.h"
#include "frame/ui/UIScreenController.h"
#include "frame/ui/UIScreenView.h"
#include "levels/FailScreen.h"
#include "levels/GameCanvas.h"
#include "levels/LevelUpScreen.h"
#include "levels/WinScreen.h"
#include "meta/rewards/RewardItemSO.h"
#include "meta/rewards/RewardItemView.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"
#include "services/RewardedVideoController.h"

using namespace Vorn::UISystem;
namespace N = LevelCanvasNames;

namespace {
using MenuWidgets::Fill;

// Dark translucent panels, so white labels read over the level.
const Color Panel{0.08f, 0.09f, 0.11f, 0.65f};

// A rect anchored at one point of its parent (0..1 each way), placed by its centre in reference pixels.
RectTransform* Box(const char* name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size, bool graphic) {
    // With `graphic` true the rect carries an Image in the panel colour, and callers rely on that
    // when they fetch the Image straight afterwards. With false it is a bare rect for layout or
    // for measuring an area.
    return MenuWidgets::Box(name, parent, anchor, offset, size, graphic ? &Panel : nullptr);
}

// The rect is 600 by 60 whatever the text, so labels made with an empty string have room for the
// value written later.
Text* Label(const char* name, Transform* parent, Vector2 anchor, Vector2 offset, const std::string& text, int size = 36) {
    return MenuWidgets::Label(name, parent, anchor, offset, text, size, {600, 60});
}

Button* TextButton(const char* name, Transform* parent, Vector2 anchor, Vector2 offset, const std::string& text) {
    RectTransform* r = Box(name, parent, anchor, offset, {320, 110}, true);
    auto* b = r->gameObject()->AddComponent<Button>();
    Label("Label", r->transform(), {0.5f, 0.5f}, {0, 0}, text, 40);
    return b;
}

UIScreenView* View(const char* name, Transform* controller, bool popup = false) {
    return MenuWidgets::Screen(name, controller, popup, 0.2f);
}

// Unlike FilledBar, this one is driven by a ProgressView that gets both rects. It works in the
// range 0 to 1 and starts full.
ProgressView* Bar(const char* name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size) {
    RectTransform* back = Box(name, parent, anchor, offset, size, true);
    // Neither part of the bar takes touches, so it does not block what lies under it.
    back->GetComponent<Image>()->raycastTarget = false;
    RectTransform* fill = Fill("Fill", back->transform());
    fill->gameObject()->AddComponent<Image>()->raycastTarget = false;
    auto* p = back->gameObject()->AddComponent<ProgressView>();
    p->Content = back;
    p->Bar = fill;
    p->SetRange(0, 1);
    p->SetValue(1);
    return p;
}

// Returns a template, not an object: the lambda runs each time a screen builds a reward. It
// captures nothing, so the copies held by the three end screens are independent.
ObjectTemplate RewardCell() {
    return ObjectTemplate("LevelRewardCell", "b7e1c2d3-4f5a-4b6c-8d7e-9f0a1b2c3d4e", [](Transform* parent) {
        RectTransform* r = RectTransform::Create("RewardCell", parent);
        // The anchors below are fractions of this 200. The icon is centred at 132 and spans 77 to
        // 187, the count is centred at 60 and the name at 20. A new cell height or icon size needs
        // these checked again.
        r->SetSizeDelta({200, 200});
        auto* view = r->gameObject()->AddComponent<RewardItemView>();
        // The picture above its count and name, clear of them however tall it is drawn.
        view->IconView = Box("Icon", r->transform(), {0.5f, 0.66f}, {0, 0}, {110, 110}, true)->GetComponent<Image>();
        view->IconView->color = Color::white();  // the reward's picture in its own colours, not the panel's
        view->NameView = Label("Name", r->transform(), {0.5f, 0.1f}, {0, 0}, "", 26);
        view->CountView = Label("Count", r->transform(), {0.5f, 0.3f}, {0, 0}, "", 30);
        return r->gameObject();
    });
}

// A picture from a generated sprite (content/icons), white so the sprite shows its own colours.
Image* Picture(const char* name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size, const char* sprite,
               Color color = Color::white()) {
    // Made without a graphic and given its own Image, so the sprite is not tinted by the panel
    // colour. The sprite keeps its proportions inside `size` and may leave part of the box empty.
    RectTransform* r = Box(name, parent, anchor, offset, size, false);
    auto* image = r->gameObject()->AddComponent<Image>();
    image->sprite = Resources::Load<Sprite>(sprite);
    image->color = color;
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// A full-screen overlay that draws only (vignettes and flashes).
Image* Overlay(const char* name, Transform* parent, const char* sprite, Color color) {
    // The aspect is not preserved here, unlike in Picture, so the sprite stretches to every edge
    // of the screen. With raycasts off, the controls under it still get their touches.
    RectTransform* r = Fill(name, parent);
    auto* image = r->gameObject()->AddComponent<Image>();
    image->sprite = Resources::Load<Sprite>(sprite);
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// A bar filled from the left over a dark back, with its value printed beside it.
Image* FilledBar(RectTransform* back, Color fill, Text*& value) {
    // `back` must come from Box with `graphic` true, or there is no Image to fetch here.
    back->GetComponent<Image>()->raycastTarget = false;
    RectTransform* inner = Fill("Fill", back->transform());
    // On a stretched rect a negative size delta is an inset: -8 leaves 4 pixels of dark edge on
    // each side, so a 420 by 40 back holds a 412 by 32 fill.
    inner->SetSizeDelta({-8, -8});
    auto* bar = inner->gameObject()->AddComponent<Image>();
    bar->color = fill;
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->raycastTarget = false;
    // The label goes out through the reference, so callers pass a plain pointer and store it in
    // their component only after this call.
    value = Label("Value", back->transform(), {0.5f, 0.5f}, {0, 0}, "", 28);
    return bar;
}

// Health, armor and the damage vignette of the player, and the low-health pulse and heal flash.
void BuildHealthViews(Transform* hud) {
    // The overlays first, so every control draws over them.
    Image* vignette = Overlay("DamageVignette", hud, "Icons/Vignette", Color::clear());
    auto* pulse = Overlay("LowHealthPulse", hud, "Icons/VignetteRed", Color(1, 1, 1, 0));
    auto* heal = Overlay("HealFlash", hud, "Icons/VignetteHeal", Color(1, 1, 1, 0));
    // Each call moves its image to the very front of the list, so the last one ends up first: heal
    // flash, then pulse, then damage vignette on top.
    for (Image* i : {vignette, pulse, heal}) i->transform()->SetAsFirstSibling();

    auto* ui = hud->gameObject()->AddComponent<PlayerHealthUI>();
    ui->DamageVignette = vignette;
    ui->DamageVignetteBlend = Curve::Linear(0, 0, 1, 1);
    // The two colours differ mostly in alpha, 0 against 0.9, so moving from one to the other fades
    // the vignette in. The point halfway has red 0.575 and alpha 0.45.
    ui->DefaultVignetteColor = Color(0.55f, 0, 0, 0);
    ui->CriticalVignetteColor = Color(0.6f, 0, 0, 0.9f);
    RectTransform* health = Box(N::HealthBar, hud, {0, 1}, {260, -60}, {420, 40}, true);
    ui->HealthView = health->gameObject();
    Text* healthValue = nullptr;
    ui->HealthBar = FilledBar(health, Color(0.3f, 0.8f, 0.35f, 1), healthValue);
    ui->HealthValueView = healthValue;
    Picture("Icon", health->transform(), {0, 0.5f}, {-30, 0}, {44, 44}, "Icons/AidKit");
    // Offsets count from the top left corner. The health bar covers 40 to 80 pixels down and this
    // one 94 to 122, which leaves 14 between them.
    RectTransform* armor = Box("ArmorBar", hud, {0, 1}, {260, -108}, {420, 28}, true);
    ui->ArmorView = armor->gameObject();
    Text* armorValue = nullptr;
    ui->ArmorBar = FilledBar(armor, Color(0.35f, 0.6f, 0.95f, 1), armorValue);
    ui->ArmorValueView = armorValue;
    armorValue->fontSize = 22;
    // Off at the start. PlayerHealthUI holds the object as ArmorView and can switch it on.
    armor->gameObject()->SetActive(false);

    auto* screen = hud->gameObject()->AddComponent<ScreenDamageEffect>();
    screen->PulseView = pulse;
    screen->HealView = heal;
    // One heartbeat a second: a strong beat, a weaker one, then rest.
    screen->PulseCurve = Curve({{0, 0, 0, 0}, {0.1f, 1, 0, 0}, {0.25f, 0.2f, 0, 0}, {0.35f, 0.7f, 0, 0}, {0.55f, 0, 0, 0},
                                {1, 0, 0, 0}});
}

PlayerControllsUI* BuildHud(UIScreenView* view, Humanoid* player) {
    Transform* hud = view->transform();
    // The zone only catches the finger that aims: it is see-through.
    RectTransform* zone = Box(N::CrosshairZone, hud, {0.4f, 0.55f}, {0, 0}, {1400, 800}, true);
    // Transparent, but the Image stays: without a graphic the zone would receive no touches.
    zone->GetComponent<Image>()->color = Color::clear();
    BuildHealthViews(hud);
    // Must follow BuildHealthViews, which puts its overlays first. The zone then lies under
    // everything else, so where it overlaps a button the button takes the touch.
    zone->transform()->SetAsFirstSibling();
    // Not a Button: firing needs both the press and the release, which the relay further down
    // delivers.
    RectTransform* fire = Box(N::Fire, hud, {1, 0}, {-220, 260}, {260, 260}, true);
    fire->GetComponent<Image>()->color = Color(0.82f, 0.24f, 0.2f, 1);
    Label("Label", fire->transform(), {0.5f, 0.5f}, {0, 0}, "开火", 56);

    // The crosshair follows the aim; the hit marker flashes on it when the player's shot does damage.
    RectTransform* crosshair = Box("CrosshairRoot", hud, {0.5f, 0.5f}, {0, 0}, {80, 80}, false);
    // An area without a graphic, so it neither draws nor takes touches. As a child of the
    // crosshair it moves with the aim and gives the controls a 360 by 360 rect to select targets
    // in.
    RectTransform* select = Box("AutoSelectTargetArea", crosshair->transform(), {0.5f, 0.5f}, {0, 0}, {360, 360}, false);
    (void)select;
    auto* crosshairView = crosshair->gameObject()->AddComponent<DefaultCrosshairView>();
    crosshairView->View = Picture("View", crosshair->transform(), {0.5f, 0.5f}, {0, 0}, {64, 64}, "Icons/Crosshair");
    Image* marker = Picture("HitMarker", crosshair->transform(), {0.5f, 0.5f}, {0, 0}, {72, 72}, "Icons/HitMarker",
                            Color(1, 0.35f, 0.3f, 1));
    auto* hitIndicator = crosshair->gameObject()->AddComponent<CrosshairHitIndicator>();
    hitIndicator->Indicator = marker->gameObject();
    hitIndicator->Delay = 0.15f;
    // A hit reaches the marker in two steps: the listener hears the shared event asset, then its
    // CallEvent passes the id and values to OnHit. The weapon therefore needs no reference to the
    // HUD.
    auto* hitListener = crosshair->gameObject()->AddComponent<EventSOListener>();
    hitListener->Listen = AssetRef<EventSO>("Combat/RifleHitDamage");
    Ref<CrosshairHitIndicator> indicatorRef = hitIndicator;
    hitListener->CallEvent.AddListener(hitIndicator, [indicatorRef](const std::string& id, const EventValues* values) {
        if (indicatorRef) indicatorRef->OnHit(id, values);
    });

    // No click handler here. The controls receive the rect itself as CancelThrowArea.
    RectTransform* cancel = Box("CancelThrowArea", hud, {1, 1}, {-220, -160}, {300, 160}, true);
    Label("Label", cancel->transform(), {0.5f, 0.5f}, {0, 0}, "取消", 40);
    Button* reload = TextButton(N::Reload, hud, {1, 0}, {-520, 140}, "R");

    RectTransform* aid = Box(N::AidKit, hud, {1, 0}, {-520, 360}, {140, 140}, true);
    // Borrows the grenade slot's view to show a count, but is not added to SlotsViews. A tap goes
    // to OnAIDKitUse and not to SelectSlot.
    auto* aidView = aid->gameObject()->AddComponent<PlayerInventorySlotGrenadeView>();
    Picture("Picture", aid->transform(), {0.5f, 0.6f}, {0, 0}, {84, 84}, "Icons/AidKit");
    aidView->Bullets = Label("Count", aid->transform(), {0.5f, 0}, {0, 20}, "", 30);
    auto* aidButton = aid->gameObject()->AddComponent<Button>();

    // Slot bar: two guns, two grenades; a tap on a slot switches to it.
    RectTransform* bar = Box(N::SlotBar, hud, {0.5f, 0}, {0, 90}, {800, 150}, false);
    bar->gameObject()->AddComponent<CanvasGroup>();
    auto* inventoryView = bar->gameObject()->AddComponent<PlayerInventoryView>();
    for (int i = 0; i < 4; ++i) {
        // The centres fall at -300, -100, 100 and 300. With a width of 180 the slots are 20 apart
        // and span 780 of the bar's 800.
        RectTransform* slot = Box(i < 2 ? "WeaponSlot" : "GrenadeSlot", bar->transform(), {0.5f, 0.5f},
                                  {-300.0f + 200.0f * static_cast<float>(i), 0}, {180, 130}, true);
        // The index runs on across both kinds, giving WeaponSlot0, WeaponSlot1, GrenadeSlot2 and
        // GrenadeSlot3.
        slot->gameObject()->name += std::to_string(i);
        // The selected slot carries a bright band along its top; the one being switched to a thin one.
        RectTransform* selected = Box("Selected", slot->transform(), {0.5f, 1}, {0, -5}, {180, 10}, true);
        RectTransform* next = Box("NextSelected", slot->transform(), {0.5f, 0}, {0, 3}, {180, 6}, true);
        // Icon and count sit in a group apart from the two frames, so fading the content leaves
        // the selection marks as they are.
        auto* content = Fill("Content", slot->transform());
        // Each branch keeps its own type just long enough to set the count label. The shared
        // fields are then filled once through this base pointer.
        PlayerInventorySlotView* slotView = nullptr;
        if (i < 2) {
            auto* w = slot->gameObject()->AddComponent<PlayerInventorySlotWeaponView>();
            w->Bullets = Label("Bullets", content->transform(), {0.5f, 0}, {0, 24}, "", 28);
            slotView = w;
        } else {
            auto* g = slot->gameObject()->AddComponent<PlayerInventorySlotGrenadeView>();
            g->Bullets = Label("Count", content->transform(), {0.5f, 0}, {0, 24}, "", 28);
            slotView = g;
        }
        slotView->Icon = Picture("Icon", content->transform(), {0.5f, 0.62f}, {0, 0}, {150, 72}, "Icons/Rifle");
        slotView->Content = content->gameObject()->AddComponent<CanvasGroup>();
        slotView->SelectedFrame = selected->GetComponent<Image>();
        slotView->SelectedFrame->color = Color(1, 0.78f, 0.2f, 1);
        slotView->SelectedFrame->raycastTarget = false;
        slotView->NextSelectedFrame = next->GetComponent<Image>();
        slotView->NextSelectedFrame->color = Color(1, 1, 1, 0.8f);
        slotView->NextSelectedFrame->raycastTarget = false;
        selected->gameObject()->SetActive(false);
        next->gameObject()->SetActive(false);
        // Position in this list is the slot number that the click handler passes to SelectSlot, so
        // the views must be added in loop order.
        inventoryView->SlotsViews.push_back(slotView);
        Ref<PlayerInventoryView> owner = inventoryView;
        // `i` is captured by value because the click comes long after the loop has ended.
        slot->gameObject()->AddComponent<Button>()->onClick.AddListener(inventoryView, [owner, i] {
            if (owner) owner->SelectSlot(i);
        });
    }

    auto* controls = view->gameObject()->AddComponent<PlayerControllsUI>();
    controls->DefaultCrosshair = crosshairView;
    controls->CrosshairZone = zone;
    controls->CrosshairRoot = crosshair;
    controls->AutoSelectTargetArea = select;
    controls->CancelThrowArea = cancel;
    controls->ReloadButton = reload;
    // Despite the field's name it takes the slot view. The clickable Button on the same object is
    // wired separately below.
    controls->AIDKitButton = aidView;
    controls->ControllsScreen = view;

    // The scene's wiring of the controls' pointer events.
    Ref<PlayerControllsUI> c = controls;
    // A click reports only a completed tap, so the fire button uses a relay to learn of press and
    // release separately. The release passes its pointer event on, while the press needs none.
    auto* fireRelay = fire->gameObject()->AddComponent<PointerEventsRelay>();
    fireRelay->Down.AddListener(controls, [c](PointerEventData&) { c->DownShootButton(); });
    fireRelay->Up.AddListener(controls, [c](PointerEventData& e) { c->UpShootButton(e); });
    // Aiming starts at the first touch and follows each drag. The release is not listened to here.
    auto* zoneRelay = zone->gameObject()->AddComponent<PointerEventsRelay>();
    zoneRelay->Down.AddListener(controls, [c](PointerEventData& e) { c->UpdateCrosshairZoneDown(e); });
    zoneRelay->Drag.AddListener(controls, [c](PointerEventData& e) { c->UpdateCrosshairZone(e); });
    reload->onClick.AddListener(controls, [c] { c->DownReloadButton(); });
    aidButton->onClick.AddListener(controls, [c] { c->OnAIDKitUse(); });
    (void)player;
    return controls;
}

// A part of an end screen that fades in when the screen's routine comes to it.
CanvasFader* Fader(RectTransform* r) {
    // The group comes first because the fader works through it. It covers all children, so one
    // fader handles a whole block.
    auto* group = r->gameObject()->AddComponent<CanvasGroup>();
    auto* fader = r->gameObject()->AddComponent<CanvasFader>();
    fader->CanvasGroup = group;
    fader->FadeSpeed = 4;
    return fader;
}

// An end screen's buttons, hidden until its rewards have played.
RectTransform* EndControls(Transform* screen) {
    // The buttons are added under this inactive object and stay hidden with it. Each screen keeps
    // it as UIControllsRoot to switch it on later.
    RectTransform* r = Fill("Controlls", screen);
    r->gameObject()->AddComponent<CanvasGroup>();
    r->gameObject()->SetActive(false);
    return r;
}

WinScreen* BuildWin(UIScreenView* view, LevelUpScreen* levelUp) {
    Transform* t = view->transform();
    // A black sheet at 0.6 alpha dims the level behind the screen. It was added to the view
    // itself, so all the contents draw over it.
    view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    auto* win = view->gameObject()->AddComponent<WinScreen>();
    Label("Title", t, {0.5f, 0.85f}, {0, 0}, "胜利", 64);
    win->LevelView = Label("Level", t, {0.3f, 0.7f}, {0, 0}, "", 32);
    win->NextLevelView = Label("NextLevel", t, {0.7f, 0.7f}, {0, 0}, "", 32);
    win->LevelProgress = Bar("LevelProgress", t, {0.5f, 0.62f}, {0, 0}, {800, 40});
    // Placed exactly over the bar above and created after it, so it draws on top. Move or resize
    // the two together.
    win->AddLevelProgress = Bar("AddLevelProgress", t, {0.5f, 0.62f}, {0, 0}, {800, 40});
    win->AddLevelProgressValueView = Label("AddLevelProgressValue", t, {0.5f, 0.56f}, {0, 0}, "", 30);
    win->LevelUp = levelUp;

    RectTransform* block = Box("RewardsBlock", t, {0.5f, 0.4f}, {0, 0}, {1200, 240}, false);
    win->RewardsBlock = Fader(block);
    // The list lies inside the faded block, so the rewards appear with it. The layout group places
    // them in a row, and six cells of 200 would fill the 1200 width.
    RectTransform* list = Fill("Rewards", block->transform());
    list->gameObject()->AddComponent<HorizontalLayoutGroup>();
    win->RewardsRoot = list;
    win->RewardViewTemplate = RewardCell();

    RectTransform* controlsRoot = EndControls(t);
    win->UIControllsRoot = controlsRoot->gameObject();
    Ref<WinScreen> w = win;
    TextButton(N::Claim, controlsRoot->transform(), {0.5f, 0.15f}, {-220, 0}, "领取")
        ->onClick.AddListener(win, [w] { w->Claim(); });
    // The doubled claim pays only for a rewarded video watched to the end; a skipped or failed video
    // leaves with the single reward already paid.
    RectTransform* x2Holder = Fill("ClaimX2", controlsRoot->transform());
    Button* x2 = TextButton(N::ClaimX2, x2Holder->transform(), {0.5f, 0.15f}, {220, 0}, "领取 x2");
    auto* video = x2Holder->gameObject()->AddComponent<RewardedVideoController>();
    video->ControlledButton = x2->gameObject();
    Ref<RewardedVideoController> v = video;
    // The tap only starts the video and claims nothing. The claim comes from one of the two events
    // below.
    x2->onClick.AddListener(video, [v] { if (v) v->Show(); });
    video->EndVideoComplete.AddListener(win, [w] { w->ClaimX2(); });
    video->EndVideoFailed.AddListener(win, [w] { w->Claim(); });
    win->ClaimX2Object = x2Holder->gameObject();
    return win;
}

FailScreen* BuildFail(UIScreenView* view) {
    Transform* t = view->transform();
    view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    auto* fail = view->gameObject()->AddComponent<FailScreen>();
    Label("Title", t, {0.5f, 0.85f}, {0, 0}, "失败", 64);
    RectTransform* heading = Box("RewardsLabel", t, {0.5f, 0.6f}, {0, 0}, {600, 60}, false);
    fail->RewardsLabel = Fader(heading);
    // Starts off, unlike the win screen's rewards block, which stays active under its fader.
    heading->gameObject()->SetActive(false);
    RectTransform* list = Box("Rewards", t, {0.5f, 0.45f}, {0, 0}, {1200, 240}, false);
    list->gameObject()->AddComponent<HorizontalLayoutGroup>();
    fail->RewardsRoot = list;
    fail->RewardViewTemplate = RewardCell();

    RectTransform* controlsRoot = EndControls(t);
    fail->UIControllsRoot = controlsRoot->gameObject();
    Ref<FailScreen> f = fail;
    TextButton(N::PlayAgain, controlsRoot->transform(), {0.5f, 0.15f}, {-220, 0}, "再玩一次")
        ->onClick.AddListener(fail, [f] { f->PlayAgain(); });
    Button* menu = TextButton(N::Menu, controlsRoot->transform(), {0.5f, 0.15f}, {220, 0}, "菜单");
    menu->onClick.AddListener(fail, [f] { f->ReturnToMenu(); });
    // The screen keeps this button so that it can reach it later. Play again is only wired to its
    // click.
    fail->MenuButton = menu;
    return fail;
}

LevelUpScreen* BuildLevelUp(UIScreenView* view) {
    Transform* t = view->transform();
    view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    // A panel of its own: the win screen's title and figures under the popup do not show through its own.
    const Color back{0.07f, 0.09f, 0.12f, 0.97f};
    // Calls MenuWidgets directly because the local Box offers only the more transparent panel
    // colour. At the 1080 reference height the panel spans 100 to 980, and the OK button, centred
    // at 162, spans 107 to 217, so it fits with 7 to spare.
    MenuWidgets::Box("Panel", t, {0.5f, 0.5f}, {0, 0}, {1000, 880}, &back);
    auto* levelUp = view->gameObject()->AddComponent<LevelUpScreen>();
    Label("Title", t, {0.5f, 0.8f}, {0, 0}, "升级", 56);
    levelUp->LevelView = Label("Level", t, {0.5f, 0.65f}, {0, 0}, "", 72);
    levelUp->RewardsLabel = Label("RewardsLabel", t, {0.5f, 0.5f}, {0, 0}, "奖励", 32)->gameObject();
    // Holds a single reward, so it has no layout group like the lists on the win and fail screens.
    levelUp->RewardsRoot = Box("Rewards", t, {0.5f, 0.38f}, {0, 0}, {600, 220}, false);
    levelUp->RewardItemTemplate = RewardCell();
    // Every level gained pays a little gold once, however many levels one win brings.
    levelUp->Reward.Item = AssetRef<RewardItemSO>("Rewards/Gold");
    levelUp->Reward.Count = 5;
    Button* ok = TextButton(N::Ok, t, {0.5f, 0.15f}, {0, 0}, "OK");
    Ref<UIScreenView> v = view;
    // A back step: the popup closes and the win screen under it stays.
    ok->onClick.AddListener(view, [v] { v->Back(); });
    levelUp->ButtonOk = ok;
    return levelUp;
}
}  // namespace

// Returns the components a level needs to reach. The player is stored on the GameCanvas; BuildHud
// also receives it but makes no use of it.
LevelCanvasParts PlaceLevelCanvas(Humanoid* player) {
    LevelCanvasParts parts;
    auto* root = RectTransform::Create(N::Canvas);
    parts.root = root->gameObject();
    root->gameObject()->AddComponent<Canvas>();
    auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    // Width and height count equally. On a 2400 by 1080 screen the width ratio is 1.25 and the
    // height ratio 1, and the scale lands between them, so offsets in reference pixels do not
    // match screen pixels exactly.
    scaler->matchWidthOrHeight = 0.5f;
    parts.canvas = root->gameObject()->AddComponent<GameCanvas>();
    parts.canvas->Player = player;

    RectTransform* screens = Fill("Screens", root->transform());
    auto* controller = screens->gameObject()->AddComponent<UIScreenController>();
    // Creation order is drawing order: the level-up view comes last so that it covers the win
    // screen. It is also the only popup, which lets its OK button step back to the screen beneath.
    UIScreenView* controls = View(N::Controls, screens->transform());
    UIScreenView* winView = View(N::WinView, screens->transform());
    UIScreenView* failView = View(N::FailView, screens->transform());
    UIScreenView* levelUpView = View(N::LevelUpView, screens->transform(), true);
    // Every view starts off: the controls show at the level start, an end screen a little after its end,
    // and each end screen runs (and pays) when it is switched on.
    for (UIScreenView* v : {controls, winView, failView, levelUpView}) v->gameObject()->SetActive(false);
    (void)controller;

    parts.controls = BuildHud(controls, player);
    // Built before the win screen, which stores the pointer in its LevelUp field.
    parts.levelUp = BuildLevelUp(levelUpView);
    parts.win = BuildWin(winView, parts.levelUp);
    parts.fail = BuildFail(failView);

    // The canvas gets the views, which are what is shown and hidden, while `parts` carries the
    // components that sit on them. The similar names refer to different types.
    parts.canvas->PlayerControlls = controls;
    parts.canvas->WinScreen = winView;
    parts.canvas->FailScreen = failView;
    return parts;
}
