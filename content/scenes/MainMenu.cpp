// The menu between missions: the top bar, the tab menu (play with the levels map and the base, store,
// equipment, achievements, a locked tab), the weapon upgrade screen, and the popups (shortage, weapon
// preview, location complete) over everything.
#include <iterator>
#include <vector>

#include "actors/player/PlayerControllsUI.h"
#include "content/scenes/FrameSingletons.h"
#include "content/scenes/LoadScreenOverlay.h"
#include "content/scenes/MainMenuAchievements.h"
#include "content/scenes/MainMenuBase.h"
#include "content/scenes/MainMenuOffers.h"
#include "content/scenes/MainMenuPreview.h"
#include "content/scenes/MainMenuTutorials.h"
#include "content/templates/MenuCells.h"
#include "content/templates/MenuWidgets.h"
#include "frame/SceneSaveManager.h"
#include "frame/ui/PopupContainer.h"
#include "frame/ui/ProgressView.h"
#include "frame/ui/TabMenuView.h"
#include "frame/ui/UIScreenController.h"
#include "frame/ui/UIScreenStandalonePopup.h"
#include "levels/LocationSO.h"
#include "meta/menu/EquipStoreScreen.h"
#include "meta/menu/LevelInfoScreen.h"
#include "meta/menu/LevelMapPoint.h"
#include "meta/menu/LevelsMapScreen.h"
#include "meta/menu/LocationScreen.h"
#include "meta/menu/MainMenuController.h"
#include "meta/menu/MissionUnlocker.h"
#include "meta/menu/NotEnoughtMoneyPopup.h"
#include "meta/menu/NotificationsController.h"
#include "meta/menu/PlayScreen.h"
#include "meta/menu/PlayerPreview.h"
#include "meta/menu/PlayerEquipmentScreen.h"
#include "meta/menu/RifleUpgradeScreen.h"
#include "meta/menu/UserDataTopBarView.h"
#include "meta/menu/Weapon3DPreviewPopup.h"
#include "meta/shop/PageStoreScreen.h"
#include "platform/core/Scene.h"

using namespace Vorn::UISystem;
using namespace MenuWidgets;

namespace {
// The locations in play order with the missions on their maps (a point per mission, at a place on the
// picture given in 0..1 of its size). A mission that is not always open opens when the one before it on
// the road is complete (MissionUnlocker); the second location opens when the first is played through.
struct MissionPoint {
    // Resource path of the mission asset. BuildMap loads it, hands it to the map point and, as the
    // predecessor, to the next mission's unlocker.
    const char* mission;
    // Used as the point's anchor with no offset, so {0.3, 0.55} stays 30% across and 55% up the
    // picture whatever size the picture gets.
    Vector2 at;
};
struct LocationLine {
    const char* location;
    std::vector<MissionPoint> missions;
};
// Built on the first call and kept, so callers may hold references into it. The order carries
// meaning: BuildMap links the missions through both locations, which makes Mission_3 follow
// Mission_2.
const std::vector<LocationLine>& Locations() {
    static const std::vector<LocationLine> list = {
        {"Locations/Location_1", {{"Missions/Mission_1", {0.3f, 0.55f}}, {"Missions/Mission_2", {0.62f, 0.38f}}}},
        {"Locations/Location_2", {{"Missions/Mission_3", {0.4f, 0.5f}}}},
    };
    return list;
}

const Color kDark{0.07f, 0.08f, 0.1f, 1};
const Color kBar{0.12f, 0.14f, 0.18f, 0.95f};
const Color kRed{0.85f, 0.25f, 0.2f, 1};
const Color kGreen{0.3f, 0.8f, 0.3f, 1};
const Color kGrey{0.3f, 0.3f, 0.33f, 1};
const Color kWhite{1, 1, 1, 1};

const ObjectTemplate* T(const char* key) { return TemplateRegistry::Find(key); }

// Builds a track with a fill stretched inside it and gives both to a ProgressView, as Content and
// Bar. Neither image takes presses.
ProgressView* Bar(const std::string& name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size) {
    RectTransform* back = Box(name, parent, anchor, offset, size, &kGrey);
    back->GetComponent<Image>()->raycastTarget = false;
    RectTransform* fill = Fill("Fill", back->transform());
    auto* img = fill->gameObject()->AddComponent<Image>();
    img->color = Accent;
    img->raycastTarget = false;
    auto* p = back->gameObject()->AddComponent<ProgressView>();
    p->Content = back;
    p->Bar = fill;
    return p;
}

// A currency counter of the top bar: the currency's icon and the count.
Text* Counter(const char* name, Transform* bar, float x, const char* icon) {
    RectTransform* r = Box(name, bar, {1, 0.5f}, {x, 0}, {230, 70}, &kDark);
    auto* image = Box("Icon", r->transform(), {0, 0.5f}, {35, 0}, {56, 56}, &kWhite)->GetComponent<Image>();
    image->sprite = Resources::Load<Sprite>(icon);
    image->raycastTarget = false;
    return Label("Value", r->transform(), {0, 0.5f}, {135, 0}, "0", 32, {160, 60}, TextAnchor::MiddleLeft);
}

UserDataTopBarView* BuildTopBar(Transform* canvas) {
    // Boxes are placed by their centres: 55 below the top edge is half the height of 110, which
    // puts the bar flush with the edge. The tab bar at the bottom does the same with 65 and 130.
    RectTransform* bar = Box("TopBar", canvas, {0.5f, 1}, {0, -55}, {1920, 110}, &kBar);
    auto* view = bar->gameObject()->AddComponent<UserDataTopBarView>();
    Transform* t = bar->transform();
    view->PlayerNameView = Label("PlayerName", t, {0, 0.5f}, {180, 18}, "", 30, {320, 44}, TextAnchor::MiddleLeft);
    view->LevelView = Label("Level", t, {0, 0.5f}, {180, -22}, "", 28, {320, 40}, TextAnchor::MiddleLeft);
    view->LevelProgressView = Bar("LevelProgress", t, {0, 0.5f}, {480, -22}, {240, 18});
    // Counted from the right edge, clear of the name, level and its bar on the left.
    view->EnergyView = Counter("Energy", t, -1110, "Icons/Energy");
    // Counters are 230 wide and 240 apart, which leaves 10 between neighbours. The leftmost
    // reaches to 1920 - 1110 - 115 = 695 from the left, clear of the level bar's end at 480 + 120
    // = 600.
    view->MoneyView = Counter("Money", t, -870, "Icons/Money");
    view->GoldView = Counter("Gold", t, -630, "Icons/Gold");
    view->BlueprintView = Counter("Blueprint", t, -390, "Icons/Blueprint");
    view->PurprintView = Counter("Purprint", t, -150, "Icons/Purprint");
    return view;
}

// A tab button of a tab menu: clicks select its tab; the Active/Normal looks follow the selection.
TabMenuButton* Tab(const std::string& name, Transform* bar, float x, const std::string& caption, Text** label = nullptr) {
    Button* b = TextButton(name, bar, {0.5f, 0.5f}, {x, 0}, {300, 100}, "", kGrey, 36);
    auto* tab = b->gameObject()->AddComponent<TabMenuButton>();
    RectTransform* on = Fill("Active", b->transform());
    auto* onImage = on->gameObject()->AddComponent<Image>();
    onImage->color = Accent;
    onImage->raycastTarget = false;
    // The fill is added after the label and would be drawn over it; as first sibling it becomes a
    // backdrop and the caption stays readable.
    on->transform()->SetAsFirstSibling();
    tab->Active = on->gameObject();
    // Relies on TextButton naming its caption child Label; the result is used without a test, so a
    // rename there has to be followed here and in the other places that look it up.
    Text* text = b->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    text->SetText(caption);
    tab->NameView = text;
    // Handed out for the play tab, whose caption PlayScreen needs later; the other callers leave
    // it null.
    if (label) *label = text;
    Ref<TabMenuButton> ref = tab;
    b->onClick.AddListener(tab, [ref] { if (ref) ref->Click(); });
    return tab;
}

// Adds the component that lets a TabMenuView control the screen; BuildMainMenu fetches it again as
// TabMenuControlledView when it fills the tab menu.
UIScreenView* TabScreen(const std::string& name, Transform* controller) {
    UIScreenView* v = Screen(name, controller);
    v->gameObject()->AddComponent<TabMenuControlledUIScreen>();
    return v;
}

// Builds the mission panel at the right of the map and returns it without its PlayScreen, which
// BuildMainMenu sets once the map is built.
LevelInfoScreen* BuildLevelInfo(Transform* map) {
    RectTransform* panel = Box("LevelInfo", map, {1, 0.5f}, {-300, -40}, {520, 640}, &kBar);
    auto* info = panel->gameObject()->AddComponent<LevelInfoScreen>();
    Transform* t = panel->transform();
    // The mission's details go under Normal, while Locked is its sibling, so the panel can swap
    // one look for the other by switching two objects.
    RectTransform* normal = Fill("Normal", t);
    info->Normal = normal->gameObject();
    Transform* n = normal->transform();
    info->LevelNameView = Label("LevelName", n, {0.5f, 1}, {0, -50}, "", 40, {480, 60});
    Label("RecommendedCaption", n, {0.5f, 1}, {-110, -130}, "推荐", 28, {200, 40});
    info->RecommendedPowerView = Label("RecommendedPower", n, {0.5f, 1}, {-110, -180}, "0", 48, {200, 60});
    Label("CurrentCaption", n, {0.5f, 1}, {110, -130}, "战力", 28, {200, 40});
    info->CurrentPowerView = Label("CurrentPower", n, {0.5f, 1}, {110, -180}, "0", 48, {200, 60});
    info->RedArrows = Label("RedArrows", n, {0.5f, 1}, {200, -180}, "▼", 36, {40, 60})->gameObject();
    info->RedArrows->GetComponent<Text>()->color = kRed;
    info->GreenArrows = Label("GreenArrows", n, {0.5f, 1}, {200, -180}, "▲", 36, {40, 60})->gameObject();
    info->GreenArrows->GetComponent<Text>()->color = kGreen;
    info->WeaponIconView = Box("WeaponIcon", n, {0.5f, 0.5f}, {0, -20}, {200, 100}, &Accent)->GetComponent<Image>();
    // Box painted it in the accent colour, and an image's colour multiplies its sprite; white
    // shows the weapon icon in its own colours.
    info->WeaponIconView->color = Color::white();
    info->WeaponNameView = Label("WeaponName", n, {0.5f, 0.5f}, {0, -100}, "", 32, {480, 44});
    info->WeaponPowerView = Label("WeaponPower", n, {0.5f, 0.5f}, {0, -145}, "", 30, {480, 44});
    info->PlayButton = TextButton("PlayButton", n, {0.5f, 0}, {0, 70}, {360, 100}, "出击", Accent, 44);
    info->UpgradeButton = TextButton("UpgradeButton", n, {0.5f, 0}, {0, 180}, {360, 80}, "升级", kGrey, 34);
    info->Locked = Label("Locked", t, {0.5f, 0.5f}, {0, 0}, "锁定", 48, {480, 60})->gameObject();
    info->Locked->SetActive(false);
    // Hidden until a mission point opens it.
    info->ShowEvent.AddListener(panel->gameObject(), [p = Ref<SceneObject>(panel->gameObject())] { if (p) p->SetActive(true); });
    info->HideEvent.AddListener(panel->gameObject(), [p = Ref<SceneObject>(panel->gameObject())] { if (p) p->SetActive(false); });
    return info;
}

LevelsMapScreen* BuildMap(UIScreenView* mapView) {
    Transform* t = mapView->transform();
    // The road: each mission opens the next one on the map (ahead of the map, which reads their states when it shows).
    const char* before = nullptr;
    // before is not reset between locations, so the chain runs on across them. With no mission set
    // to AlwaysActive, Mission_2 waits for Mission_1 and Mission_3 for Mission_2; the first has no
    // predecessor and gets no unlocker.
    for (const LocationLine& line : Locations())
        for (const MissionPoint& m : line.missions) {
            auto* mission = Resources::Load<MissionSO>(m.mission);
            if (before && mission && !mission->AllwaysActive) {
                auto* unlocker = mapView->gameObject()->AddComponent<MissionUnlocker>();
                unlocker->Mission = AssetRef<MissionSO>(m.mission);
                unlocker->After = AssetRef<MissionSO>(before);
            }
            // Moves on even past a mission that is always active or did not load, so the next one
            // waits for its direct neighbour in the list.
            before = m.mission;
        }
    auto* map = mapView->gameObject()->AddComponent<LevelsMapScreen>();
    RectTransform* toggles = Box("LocationToggles", t, {0.5f, 0}, {-260, 60}, {1300, 100});
    // The insets run left, bottom, right, top. The 600 on the right clear the level panel, which
    // reaches 300 + 260 = 560 in from that edge, and the 130 below clear the toggles, whose top is
    // at 60 + 50 = 110.
    RectTransform* locations = Inset("Locations", t, {40, 130, 600, 20});
    locations->gameObject()->AddComponent<UIScreenController>();
    float x = -450;
    for (const LocationLine& line : Locations()) {
        auto* data = Resources::Load<LocationSO>(line.location);
        // A location that does not load still gets a toggle and a screen, named by its path and
        // without a picture.
        const std::string name = data ? data->Name : std::string(line.location);
        Button* b = TextButton(name + "Toggle", toggles->transform(), {0.5f, 0.5f}, {x, 0}, {420, 90}, "", kGrey, 30);
        x += 450;
        auto* toggle = b->gameObject()->AddComponent<LevelsMenu::LocationToggle>();
        toggle->NameView = b->transform()->Find("Label")->gameObject()->GetComponent<Text>();
        toggle->NameView->GetComponent<RectTransform>()->SetAnchoredPosition({-50, 0});
        toggle->CompleteView = Label("Complete", b->transform(), {1, 0.5f}, {-70, 0}, "", 28, {120, 60});
        toggle->CheckmarkView = Box("Checkmark", b->transform(), {0, 0.5f}, {20, 0}, {16, 70}, &Accent)->GetComponent<Image>();
        toggle->LockedCheckmarkView = Box("LockedCheckmark", b->transform(), {0, 0.5f}, {20, 0}, {16, 70}, &kRed)->GetComponent<Image>();
        // Toggles and LocationScreens each gain one entry per pass, so the same index means the
        // same location in both lists.
        map->Toggles.emplace_back(toggle);

        UIScreenView* view = Screen(name, locations->transform());
        auto* location = view->gameObject()->AddComponent<LocationScreen>();
        location->Data = AssetRef<LocationSO>(line.location);
        location->ScreenView = view;
        location->Selector = view->gameObject()->AddComponent<SelectableObjectsController>();
        location->Selector->SetIsEnabled(true);
        RectTransform* picture = Fill("MapPicture", view->transform());
        auto* image = picture->gameObject()->AddComponent<Image>();
        image->sprite = data ? data->MapTexture.Get() : nullptr;
        image->raycastTarget = false;
        for (const MissionPoint& m : line.missions) {
            auto* mission = Resources::Load<MissionSO>(m.mission);
            const std::string key = mission ? mission->Key : std::string(m.mission);
            RectTransform* r = Box("Point_" + key, picture->transform(), m.at, {0, 0}, {200, 130}, &kBar);
            auto* point = r->gameObject()->AddComponent<LevelMapPoint>();
            point->Mission = AssetRef<MissionSO>(m.mission);
            RectTransform* active = Fill("Active", r->transform());
            Label("Name", active->transform(), {0.5f, 1}, {0, -28}, key, 28, {200, 40});
            RectTransform* back = Box("Progress", active->transform(), {0.5f, 0.5f}, {0, -5}, {170, 16}, &kGrey);
            auto* fill = Fill("Fill", back->transform())->gameObject()->AddComponent<Image>();
            fill->color = Accent;
            // As a horizontally filled image the bar shows progress through its fill amount, so
            // its rectangle can stay as wide as the track.
            fill->type = ImageType::Filled;
            fill->fillMethod = FillMethod::Horizontal;
            fill->raycastTarget = false;
            point->ProgressBarView = fill;
            point->ProgressTextView = Label("ProgressText", active->transform(), {0.5f, 0}, {0, 25}, "", 26, {200, 36});
            point->Active = active->gameObject();
            point->Locked = Label("Locked", r->transform(), {0.5f, 0.5f}, {0, 0}, "锁定", 32, {200, 50})->gameObject();
            RectTransform* selected = Box("Selected", r->transform(), {0.5f, 0}, {0, -8}, {200, 8}, &Accent);
            point->Activated = {selected->gameObject()};
            selected->gameObject()->SetActive(false);
            Ref<LevelMapPoint> p = point;
            r->gameObject()->AddComponent<Button>()->onClick.AddListener(point, [p] { if (p) p->Select(); });
        }
        map->LocationScreens.emplace_back(location);
    }
    // Built after the locations, so it is drawn above them, and under the map view rather than a
    // location, so one panel serves all missions.
    map->LevelInfo = BuildLevelInfo(t);
    return map;
}

// A store page of cells under a section.
template <class Page>
Page* BuildPage(const std::string& name, Transform* section, EquipStoreScreen* store, const char* list,
                std::vector<const ObjectTemplate*> cells) {
    // The 110 at the top leave room for the page tabs, 100 high and centred 50 below the section's
    // upper edge.
    RectTransform* r = Inset(name, section, {0, 0, 0, 110});
    auto* page = r->gameObject()->AddComponent<Page>();
    page->Store = store;
    // The VIP pages pass null and keep ItemsList unset.
    if (list) page->ItemsList = AssetRef<ShopListSO>(list);
    page->ItemTemplate = std::move(cells);
    page->AlwaysLockedItemTemplate = T(MenuCells::Locked);
    RectTransform* content = Fill("Content", r->transform());
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {340, 470};
    grid->spacing = {24, 24};
    grid->padding.left = 20;
    grid->padding.top = 20;
    page->ContentRoot = content;
    // Pages start hidden; the TabMenuView that gets them as controlled views decides which one
    // shows.
    r->gameObject()->SetActive(false);
    return page;
}

// Builds the section screen and its page tabs. Tab i belongs to page i by position alone, so
// captions and pages must have the same length and order.
ShopSectionScreen* BuildSection(const std::string& name, Transform* controller, std::vector<std::pair<std::string, TabMenuControlledView*>>& pages,
                                const std::vector<std::string>& captions) {
    UIScreenView* view = Screen(name, controller);
    auto* section = view->gameObject()->AddComponent<ShopSectionScreen>();
    RectTransform* bar = Box("PageTabs", view->transform(), {0.5f, 1}, {0, -50}, {1200, 100});
    auto* menuObject = bar->gameObject();
    auto* tabs = menuObject->AddComponent<TabMenuView>();
    tabs->DefaultTabIndex = 0;
    for (size_t i = 0; i < captions.size(); ++i) {
        // Tabs are centred 240 apart from -480, so five of them end at 480 and stay within the
        // bar's 1200.
        TabMenuButton* b = Tab(name + "Page" + std::to_string(i), bar->transform(), -480.0f + 240.0f * static_cast<float>(i), captions[i]);
        // Tab makes buttons 300 wide, which would overlap at this spacing; 220 leaves 20 between
        // them.
        b->GetComponent<RectTransform>()->SetSizeDelta({220, 90});
        tabs->ItemViews.emplace_back(b);
    }
    for (auto& [pageName, page] : pages) tabs->ControlledViews.emplace_back(page);
    section->TabMenu = tabs;
    return section;
}

// Called twice, for the store tab and for the equipment tab. Each call makes its own screens and
// pages, while the upgrade screen and the preview popup are shared and therefore have to exist
// beforehand.
EquipStoreScreen* BuildStore(const std::string& name, Transform* parent, RifleUpgradeScreen* upgrade, Weapon3DPreviewPopup* preview) {
    RectTransform* r = Fill(name, parent);
    r->gameObject()->AddComponent<UIScreenController>();
    auto* store = r->gameObject()->AddComponent<EquipStoreScreen>();
    store->RifleUpgrade = upgrade;
    store->Weapon3DPreviewPopup = preview;
    Transform* t = r->transform();
    const std::vector<const ObjectTemplate*> guns = {T(MenuCells::Rifle), T(MenuCells::RareRifle)};
    {
        // Built before the section's screen so the pages sit under it.
        UIScreenView* sectionView = nullptr;
        std::vector<std::pair<std::string, TabMenuControlledView*>> pages;
        RectTransform* holder = Fill("WeaponPages", t);
        auto* rifles = BuildPage<PageRiflesStoreScreen>("Rifles", holder->transform(), store, "Shop/Lists/Rifles", guns);
        auto* snipers = BuildPage<PageRiflesStoreScreen>("Snipers", holder->transform(), store, "Shop/Lists/Snipers", guns);
        // The three gun pages are the same type, so the slot a gun goes to has to be told apart
        // here; the rifles page keeps the default.
        snipers->EquipType = PlayerEquipmentData::SlotTypes::SniperSlot;
        auto* shotguns = BuildPage<PageRiflesStoreScreen>("Shotguns", holder->transform(), store, "Shop/Lists/Shotguns", guns);
        shotguns->EquipType = PlayerEquipmentData::SlotTypes::ShotgunSlot;
        auto* items = BuildPage<PageAmmoStoreScreen>("Items", holder->transform(), store, "Shop/Lists/Items", {T(MenuCells::Grenade)});
        // A plain page with no list and no cells, present so that the fifth tab has a view to
        // control.
        auto* vip = BuildPage<PageStoreScreen>("WeaponVIP", holder->transform(), store, nullptr, {});
        // Clicks on a gun page come back to the store that holds it: UpgradeClickEvent leads to
        // OpenUpgrade, BuyEvent to OnBuy. The items page is not part of this loop.
        for (PageRiflesStoreScreen* p : {rifles, snipers, shotguns}) {
            Ref<EquipStoreScreen> s = store;
            p->UpgradeClickEvent.AddListener(store, [s](RifleShopItemSO* i) { if (s) s->OpenUpgrade(i); });
            p->BuyEvent.AddListener(store, [s](RifleShopItemSO* i) { if (s) s->OnBuy(i); });
        }
        pages = {{"Rifles", rifles}, {"Snipers", snipers}, {"Shotguns", shotguns}, {"Items", items}, {"VIP", vip}};
        ShopSectionScreen* section = BuildSection("WeaponSection", t, pages, {"步枪", "狙击", "霰弹枪", "道具", "VIP"});
        sectionView = section->GetComponent<UIScreenView>();
        // BuildSection needs the finished pages, so they are built under a holder that moves into
        // the section's screen afterwards. The false keeps the holder's local layout, so it
        // stretches over its new parent.
        holder->transform()->SetParent(sectionView->transform(), false);
        store->WeaponSection = section;
    }
    {
        std::vector<std::pair<std::string, TabMenuControlledView*>> pages;
        RectTransform* holder = Fill("EquipPages", t);
        const std::vector<const ObjectTemplate*> outfit = {T(MenuCells::Outfit), T(MenuCells::Outfit)};
        // The part's name serves as object name and list name: Head loads Shop/Lists/Head. The
        // order must match the captions below.
        for (const char* part : {"Head", "Body", "Legs", "Foot"})
            pages.emplace_back(part, BuildPage<PageOutfitStoreScreen>(part, holder->transform(), store,
                                                                       (std::string("Shop/Lists/") + part).c_str(), outfit));
        pages.emplace_back("VIP", BuildPage<PageStoreScreen>("EquipVIP", holder->transform(), store, nullptr, {}));
        ShopSectionScreen* section = BuildSection("EquipSection", t, pages, {"头部", "身体", "腿部", "脚部", "VIP"});
        holder->transform()->SetParent(section->transform(), false);
        store->EquipSection = section;
    }
    return store;
}

// Works for each slot type that has the fields Empty, Filled, IconView, NameView, FrameRare0 and
// FrameRare1. Fields that belong to one kind, such as the power or the counter, are added by the
// caller.
template <class Slot>
Slot* SlotView(const std::string& name, Transform* parent, Vector2 offset, const std::string& caption) {
    Button* b = TextButton(name, parent, {0.5f, 0.5f}, offset, {260, 150}, "", kBar, 26);
    auto* slot = b->gameObject()->AddComponent<Slot>();
    RectTransform* empty = Fill("Empty", b->transform());
    Label("Caption", empty->transform(), {0.5f, 0.5f}, {0, 0}, caption, 28, {240, 40});
    slot->Empty = empty->gameObject();
    RectTransform* filled = Fill("Filled", b->transform());
    slot->Filled = filled->gameObject();
    slot->IconView = Box("Icon", filled->transform(), {0.5f, 0.6f}, {0, 0}, {120, 70}, &kWhite)->GetComponent<Image>();
    slot->IconView->raycastTarget = false;
    slot->NameView = Label("Name", filled->transform(), {0.5f, 0}, {0, 28}, "", 26, {250, 36});
    // Two strips in the same place at the top edge, one grey and one in the accent colour, for the
    // slot to choose between.
    slot->FrameRare0 = Box("FrameRare0", filled->transform(), {0.5f, 1}, {0, -4}, {250, 6}, &kGrey)->gameObject();
    slot->FrameRare1 = Box("FrameRare1", filled->transform(), {0.5f, 1}, {0, -4}, {250, 6}, &Accent)->gameObject();
    return slot;
}

// Puts the character with its slots on the left and a store of its own on the right, and adds the
// PlayerEquipmentScreen that BuildMainMenu later fetches from the view.
void BuildEquipment(UIScreenView* view, MainMenuController* menu, RifleUpgradeScreen* upgrade, Weapon3DPreviewPopup* preview) {
    Transform* t = view->transform();
    RectTransform* left = Box("Character", t, {0, 0.5f}, {420, 0}, {800, 800}, &kBar);
    auto* screen = view->gameObject()->AddComponent<PlayerEquipmentScreen>();
    Transform* l = left->transform();
    Label("Title", l, {0.5f, 1}, {0, -35}, "装备", 36, {400, 50});
    screen->Player = PlaceMenuPlayerPreview(Box("Figure", l, {0.5f, 0.5f}, {0, 20}, {240, 460}, nullptr));
    // Slots are 150 high and 170 apart, which leaves 20 between them in both columns; at x -260
    // and 260 with a width of 260 they end 130 from the middle, just outside the figure's 120.
    screen->MainSlot = SlotView<EquipMenu_WeaponSlot>("MainSlot", l, {-260, 220}, "主武器");
    // Hung under Filled, so that the number disappears together with the weapon when the slot
    // shows its empty look.
    screen->MainSlot->PowerView = Label("Power", screen->MainSlot->Filled->transform(), {0.5f, 1}, {0, -18}, "", 22, {250, 30});
    screen->ShotgunSlot = SlotView<EquipMenu_WeaponSlot>("ShotgunSlot", l, {-260, 50}, "霰弹枪");
    screen->ShotgunSlot->PowerView = Label("Power", screen->ShotgunSlot->Filled->transform(), {0.5f, 1}, {0, -18}, "", 22, {250, 30});
    screen->ThrowSlot1 = SlotView<EquipMenu_ItemSlot>("ThrowSlot1", l, {-260, -120}, "手雷");
    screen->ThrowSlot1->CounterView = Label("Counter", screen->ThrowSlot1->Filled->transform(), {1, 1}, {-30, -20}, "", 24, {60, 30});
    screen->UsageSlot1 = SlotView<EquipMenu_ItemSlot>("UsageSlot1", l, {-260, -290}, "医疗包");
    screen->UsageSlot1->CounterView = Label("Counter", screen->UsageSlot1->Filled->transform(), {1, 1}, {-30, -20}, "", 24, {60, 30});
    // The kits the level's aid-kit button spends.
    screen->UsageSlot1->CountKey = PlayerControllsUI::AidKitKey;
    // The four outfit slots differ in name, place and caption; health and armour are kept as
    // objects, not texts, which lets the slot hide either one.
    auto outfit = [l](const char* name, Vector2 at, const char* caption) {
        auto* s = SlotView<EquipMenu_OutfitSlot>(name, l, at, caption);
        s->HealthParamView = Label("Health", s->Filled->transform(), {0, 1}, {50, -18}, "", 22, {100, 30})->gameObject();
        s->ArmorParamView = Label("Armor", s->Filled->transform(), {1, 1}, {-50, -18}, "", 22, {100, 30})->gameObject();
        return s;
    };
    screen->OutfitSlotHead = outfit("OutfitSlotHead", {260, 250}, "头部");
    screen->OutfitSlotBody = outfit("OutfitSlotBody", {260, 80}, "身体");
    screen->OutfitSlotLegs = outfit("OutfitSlotLegs", {260, -90}, "腿部");
    screen->OutfitSlotFoot = outfit("OutfitSlotFoot", {260, -260}, "脚部");
    // The weapon column (under the warehouse button) and the outfit column stay inside the frame; the totals
    // sit under the figure, clear of both.
    Label("HealthCaption", l, {0.5f, 0}, {-60, 40}, "生命", 28, {100, 40});
    screen->HealthView = Label("HealthView", l, {0.5f, 0}, {10, 40}, "100", 30, {80, 40});
    Label("ArmorCaption", l, {0.5f, 0}, {90, 40}, "护甲", 28, {100, 40});
    screen->ArmorView = Label("ArmorView", l, {0.5f, 0}, {160, 40}, "0", 30, {80, 40});
    // The character panel ends at 420 + 400 = 820, so 840 leaves a gap of 20.
    RectTransform* right = Inset("StoreSide", t, {840, 0, 20, 0});
    screen->EquipStore = BuildStore("EquipStore", right->transform(), upgrade, preview);
    screen->MainMenu = menu;
}

// The warehouse over the tabs: the guns by kind, each cell opening its upgrades. The equipment tab's
// 仓库 button opens it.
void BuildWarehouse(Transform* layer, Transform* opener, EquipStoreScreen* store, RifleUpgradeScreen* upgrade) {
    // The layer has a controller of its own, separate from that of the tab screens, so the
    // warehouse is not one more screen among the tabs.
    layer->gameObject()->AddComponent<UIScreenController>();
    UIScreenView* view = Screen("Warehouse", layer);
    view->gameObject()->AddComponent<Image>()->color = Color(0.07f, 0.08f, 0.1f, 0.97f);
    auto* warehouse = view->gameObject()->AddComponent<WarhouseScreen>();
    warehouse->ScreenView = view;
    warehouse->RifleUpgrade = upgrade;
    Ref<WarhouseScreen> w = warehouse;
    RectTransform* holder = Inset("Pages", view->transform(), {0, 0, 0, 100});
    const std::vector<const ObjectTemplate*> guns = {T(MenuCells::Rifle), T(MenuCells::RareRifle)};
    RectTransform* bar = Box("PageTabs", view->transform(), {0.5f, 1}, {-200, -50}, {1200, 100});
    auto* tabs = bar->gameObject()->AddComponent<TabMenuView>();
    tabs->DefaultTabIndex = 0;
    // One row per tab: the name is both the object's and the end of the list path, the slot type
    // goes to the page, and captions below follows the same order.
    const std::pair<const char*, PlayerEquipmentData::SlotTypes> kinds[] = {
        {"Rifles", PlayerEquipmentData::SlotTypes::MainSlot},
        {"Snipers", PlayerEquipmentData::SlotTypes::SniperSlot},
        {"Shotguns", PlayerEquipmentData::SlotTypes::ShotgunSlot}};
    const char* captions[] = {"步枪", "狙击", "霰弹枪"};
    for (size_t i = 0; i < std::size(kinds); ++i) {
        auto* page = BuildPage<PageRiflesStoreScreen>(kinds[i].first, holder->transform(), store,
                                                      (std::string("Shop/Lists/") + kinds[i].first).c_str(), guns);
        page->EquipType = kinds[i].second;
        // Unlike in the store, an upgrade click goes to the warehouse, not to the EquipStoreScreen
        // the page was given, and BuyEvent has no listener here.
        page->UpgradeClickEvent.AddListener(warehouse, [w](RifleShopItemSO* item) { if (w) w->OnRifleItemClick(item); });
        TabMenuButton* b = Tab(std::string("WarehousePage") + std::to_string(i), bar->transform(), -240.0f + 240.0f * static_cast<float>(i), captions[i]);
        b->GetComponent<RectTransform>()->SetSizeDelta({220, 90});
        tabs->ItemViews.emplace_back(b);
        tabs->ControlledViews.emplace_back(page);
    }
    warehouse->ItemsTabMenu = tabs;
    Button* close = TextButton("CloseButton", view->transform(), {1, 1}, {-120, -50}, {140, 90}, "X", kGrey, 40);
    // Closing is split in two: the button asks the warehouse to hide, and a listener on its
    // CloseEvent hides the view.
    close->onClick.AddListener(warehouse, [w] { if (w) w->Hide(); });
    warehouse->CloseEvent.AddListener(warehouse, [v = Ref<UIScreenView>(view)] { if (v) v->Hide(false); });
    // Placed in the opener, the equipment tab's character panel, so it comes and goes with that
    // tab although the screen it opens lies elsewhere.
    Button* open = TextButton("WarehouseButton", opener, {0, 1}, {110, -50}, {180, 80}, "仓库", kGrey, 32);
    open->onClick.AddListener(warehouse, [w] { if (w) w->Show(); });
}

// Builds the one upgrade screen that both stores and the warehouse open, in a layer over the whole
// canvas. It has to exist before them because they keep a pointer to it.
RifleUpgradeScreen* BuildUpgrade(Transform* canvas) {
    RectTransform* layer = Fill("UpgradeLayer", canvas);
    layer->gameObject()->AddComponent<UIScreenController>();
    UIScreenView* view = Screen("RifleUpgrade", layer->transform());
    view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.85f);
    auto* screen = view->gameObject()->AddComponent<RifleUpgradeScreen>();
    Transform* t = view->transform();
    // Two columns share the view by anchor: the gun and its power around 0.3 of the width, the
    // parameters and the buy buttons around 0.68.
    screen->ItemNameView = Label("ItemName", t, {0.3f, 1}, {0, -160}, "", 48, {600, 70});
    screen->IconView = Box("Icon", t, {0.3f, 0.5f}, {0, 100}, {360, 180}, &kWhite)->GetComponent<Image>();
    Label("PowerCaption", t, {0.3f, 0.5f}, {-120, -60}, "战力", 32, {160, 50});
    screen->PowerView = Label("Power", t, {0.3f, 0.5f}, {20, -60}, "", 40, {160, 50});
    screen->PowerAddView = Label("PowerAdd", t, {0.3f, 0.5f}, {140, -60}, "", 32, {120, 50});
    screen->PowerMaxView = Label("PowerMax", t, {0.3f, 0.5f}, {0, -120}, "", 28, {300, 40});
    RectTransform* rows = Box("Params", t, {0.68f, 0.5f}, {0, 150}, {780, 420});
    // Left without rows here: the screen gets the root, the selector and the row template.
    screen->ParamsViewsRoot = rows;
    screen->ParamsSelector = rows->gameObject()->AddComponent<SelectableObjectsController>();
    screen->ParamsSelector->SetIsEnabled(true);
    screen->ParamViewItem = T(MenuCells::ParamRow);
    RectTransform* controls = Box("UpgradeControlls", t, {0.68f, 0.5f}, {0, -200}, {780, 120});
    screen->UpgradeControlls = controls->gameObject();
    screen->BuyButtonMoney = TextButton("BuyButtonMoney", controls->transform(), {0.5f, 0.5f}, {-180, 0}, {320, 100}, "", Color(0.2f, 0.55f, 0.25f, 1), 36);
    // The price is the button's own label, which is why the button is made with an empty caption;
    // the screen writes into it.
    screen->PriceMoneyUpgradeView = screen->BuyButtonMoney->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    screen->BuyButtonGold = TextButton("BuyButtonGold", controls->transform(), {0.5f, 0.5f}, {180, 0}, {320, 100}, "", Color(0.8f, 0.65f, 0.15f, 1), 36);
    screen->PriceGoldUpgradeView = screen->BuyButtonGold->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    Button* close = TextButton("CloseButton", t, {1, 1}, {-120, -160}, {140, 90}, "X", kGrey, 40);
    Ref<RifleUpgradeScreen> s = screen;
    close->onClick.AddListener(screen, [s] { if (s) s->Hide(); });
    return screen;
}

// A popup: a controller object (always active, where its logic listens) with one popup screen.
UIScreenStandalonePopup* Popup(const std::string& name, Transform* container, Vector2 size, UIScreenView*& view) {
    RectTransform* root = Fill(name, container);
    auto* popup = root->gameObject()->AddComponent<UIScreenStandalonePopup>();
    view = Screen("PopupView", root->transform(), true);
    view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.55f);
    // Callers find this box by the name Panel and put their contents under it, so the name is part
    // of the contract with the three builders below.
    Box("Panel", view->transform(), {0.5f, 0.5f}, {0, 0}, size, &kBar);
    popup->PopupView = view;
    return popup;
}

// Links a shortage to the store: the buy button calls OnClickBuyButton, and ClickBuyEvent leads to
// ShowStore of the menu.
NotEnoughtMoneyPopup* BuildShortage(Transform* container, MainMenuController* menu) {
    UIScreenView* view = nullptr;
    UIScreenStandalonePopup* popup = Popup("NotEnoughMoneyPopup", container, {760, 460}, view);
    auto* shortage = popup->gameObject()->AddComponent<NotEnoughtMoneyPopup>();
    shortage->Popup = popup;
    Transform* panel = view->transform()->Find("Panel");
    shortage->HeaderText = Label("Header", panel, {0.5f, 1}, {0, -60}, "", 44, {700, 60});
    shortage->CurrencyIcon = Box("CurrencyIcon", panel, {0.5f, 0.5f}, {-170, 20}, {80, 80}, &kWhite)->GetComponent<Image>();
    shortage->MoneyView = Label("Missing", panel, {0.5f, 0.5f}, {40, 20}, "", 40, {400, 60});
    // Both buttons take the same place; the popup gets them as objects so that it can show one and
    // hide the other.
    Button* buy = TextButton("BuyButton", panel, {0.5f, 0}, {0, 80}, {320, 100}, "获取", Accent, 38);
    Button* ok = TextButton("OkButton", panel, {0.5f, 0}, {0, 80}, {320, 100}, "OK", kGrey, 38);
    shortage->BuyButton = buy->gameObject();
    shortage->OkButton = ok->gameObject();
    Ref<NotEnoughtMoneyPopup> s = shortage;
    buy->onClick.AddListener(shortage, [s] { if (s) s->OnClickBuyButton(); });
    ok->onClick.AddListener(shortage, [p = Ref<UIScreenStandalonePopup>(popup)] { if (p) p->Hide(); });
    Ref<MainMenuController> m = menu;
    shortage->ClickBuyEvent.AddListener(shortage, [m] { if (m) m->ShowStore(); });
    return shortage;
}

Weapon3DPreviewPopup* BuildPreview(Transform* container) {
    UIScreenView* view = nullptr;
    UIScreenStandalonePopup* popup = Popup("WeaponPreviewPopup", container, {900, 600}, view);
    auto* preview = popup->gameObject()->AddComponent<Weapon3DPreviewPopup>();
    preview->Popup = popup;
    Transform* panel = view->transform()->Find("Panel");
    preview->HeaderText = Label("Header", panel, {0.5f, 1}, {0, -50}, "预览", 44, {800, 60});
    preview->NameView = Label("Name", panel, {0.5f, 1}, {0, -120}, "", 40, {800, 60});
    preview->PurchasedEnable = {Label("Purchased", panel, {0.5f, 0.5f}, {0, 0}, "NEW", 56, {400, 80})->gameObject()};
    preview->PurchasedEnable[0]->GetComponent<Text>()->color = Accent;
    Button* close = TextButton("CloseButton", panel, {0.5f, 0}, {0, 80}, {320, 100}, "OK", Accent, 38);
    // Hides through the preview, not directly through the popup as the shortage's OK button does.
    close->onClick.AddListener(preview, [p = Ref<Weapon3DPreviewPopup>(preview)] { if (p) p->Hide(); });
    return preview;
}

LocationCompletePopup* BuildLocationComplete(Transform* container) {
    UIScreenView* view = nullptr;
    UIScreenStandalonePopup* popup = Popup("LocationCompletePopup", container, {1100, 700}, view);
    auto* complete = popup->gameObject()->AddComponent<LocationCompletePopup>();
    complete->Popup = popup;
    Transform* panel = view->transform()->Find("Panel");
    complete->LocationNameView = Label("LocationName", panel, {0.5f, 1}, {0, -60}, "", 48, {1000, 60});
    RectTransform* next = Box("NextLocation", panel, {0.5f, 1}, {0, -140}, {1000, 60});
    complete->NextLocationView = next->gameObject();
    complete->NextLocationNameView = Label("NextName", next->transform(), {0.5f, 0.5f}, {0, 0}, "", 36, {1000, 60});
    RectTransform* rewards = Box("Rewards", panel, {0.5f, 0.5f}, {0, -20}, {1000, 220});
    auto* row = rewards->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The row centres the rewards and leaves their sizes alone, so each keeps its template's width
    // and height however many there are.
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childForceExpandWidth = false;
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->spacing = 20;
    complete->RewardsRoot = rewards;
    complete->RewardItemTemplate = T(MenuCells::Reward);
    complete->ClaimButton = TextButton("ClaimButton", panel, {0.5f, 0}, {0, 80}, {320, 100}, "领取", Accent, 38);
    complete->ClaimButton->onClick.AddListener(complete, [c = Ref<LocationCompletePopup>(complete)] { if (c) c->Claim(); });
    return complete;
}

// Builds from the back to the front, since later siblings on the canvas are drawn over earlier
// ones: background, top bar, tab screens, offers, warehouse, upgrades, popups. Screens that others
// point to come first, and the menu controller is created early but gets its screens at the end.
void BuildMainMenu() {
    SceneObject* root = SceneObject::Create("MainMenu");
    root->AddComponent<SceneSaveManager>();
    root->AddComponent<NotificationsController>();
    PlaceFrameSingletons();
    // Given no parent, it is a root object apart from the menu canvas and draws over it by its own
    // sorting order.
    LoadScreen* loader = PlaceLoadScreen();

    RectTransform* canvas = RectTransform::Create("MenuCanvas");
    canvas->gameObject()->AddComponent<Canvas>();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    // Weighs width and height equally against 1920 by 1080. A 3840 by 1080 screen has factors 2
    // and 1, and their geometric mean gives a scale of about 1.41.
    scaler->matchWidthOrHeight = 0.5f;
    Fill("Background", canvas->transform())->gameObject()->AddComponent<Image>()->color = kDark;
    Transform* c = canvas->transform();

    // Created before the screens because the equipment tab and the shortage popup take a pointer
    // to it; nothing should use its screen fields before they are filled below.
    auto* menu = root->AddComponent<MainMenuController>();
    menu->Loader = loader;

    BuildTopBar(c);
    // The insets match the bars: 130 for the tab bar below, 110 for the top bar above.
    RectTransform* screens = Inset("TabScreens", c, {0, 130, 0, 110});
    screens->gameObject()->AddComponent<UIScreenController>();
    UIScreenView* playView = TabScreen("PlayTab", screens->transform());
    UIScreenView* storeView = TabScreen("StoreTab", screens->transform());
    UIScreenView* equipView = TabScreen("EquipmentTab", screens->transform());
    UIScreenView* achievsView = TabScreen("AchievementsTab", screens->transform());
    UIScreenView* lockedView = TabScreen("LockedTab", screens->transform());
    Label("Empty", lockedView->transform(), {0.5f, 0.5f}, {0, 0}, "锁定", 48, {600, 70});

    // Below the upgrade screen and the popups, which cover them.
    PlaceMenuOffers(c);
    // An empty layer that reserves the place in the drawing order. It is filled further down, when
    // the equipment tab and the store it needs exist.
    RectTransform* warehouseLayer = Inset("WarehouseLayer", c, {0, 0, 0, 110});

    RifleUpgradeScreen* upgrade = BuildUpgrade(c);
    RectTransform* popups = Fill("Popups", c);
    popups->gameObject()->AddComponent<PopupContainer>();
    Weapon3DPreviewPopup* preview = BuildPreview(popups->transform());
    BuildShortage(popups->transform(), menu);
    LocationCompletePopup* complete = BuildLocationComplete(popups->transform());

    // Play tab: the map and the base in one screen controller.
    auto* play = playView->gameObject()->AddComponent<PlayScreen>();
    play->MainMenu = menu;
    RectTransform* playScreens = Fill("PlayScreens", playView->transform());
    auto* playController = playScreens->gameObject()->AddComponent<UIScreenController>();
    UIScreenView* mapView = Screen("MapScreen", playScreens->transform());
    UIScreenView* baseView = Screen("BaseScreen", playScreens->transform());
    playController->ActiveView = mapView;
    play->MapScreen = mapView;
    play->BaseScreen = baseView;
    LevelsMapScreen* map = BuildMap(mapView);
    map->LevelInfo->PlayScreen = play;
    Ref<LocationCompletePopup> completeRef = complete;
    map->LocationCompleteEvent.AddListener(map, [completeRef](LocationSO* done, LocationSO* next) {
        if (completeRef) completeRef->Show(done, next);
    });

    // Store tab: the weapon and equipment sections on their own.
    auto* store = storeView->gameObject()->AddComponent<StoreScreen>();
    store->TabControlled = storeView->GetComponent<TabMenuControlledView>();
    EquipStoreScreen* storeSections = BuildStore("StoreSections", storeView->transform(), upgrade, preview);
    // Runs each time the store tab begins to show, so the store opens on the rifles whatever was
    // left open before. The equipment tab's store gets no such listener here.
    storeView->ShowingEvent.AddListener(storeSections, [s = Ref<EquipStoreScreen>(storeSections)] { if (s) s->ShowRifles(); });

    BuildEquipment(equipView, menu, upgrade, preview);
    // Must follow BuildEquipment, which creates the Character panel looked up here by name. The
    // pages get the store tab's sections as their store.
    BuildWarehouse(warehouseLayer->transform(), equipView->transform()->Find("Character"), storeSections, upgrade);

    // The tab bar.
    RectTransform* bar = Box("TabBar", c, {0.5f, 0}, {0, 65}, {1920, 130}, &kBar);
    auto* tabs = bar->gameObject()->AddComponent<TabMenuView>();
    Text* playCaption = nullptr;
    // Button i selects view i, so this list and ControlledViews below must keep the same order.
    // The call for the play tab also fills playCaption, used further down.
    tabs->ItemViews = {Tab("PlayTabButton", bar->transform(), -680, "基地", &playCaption),
                       Tab("StoreTabButton", bar->transform(), -340, "商店"),
                       Tab("EquipmentTabButton", bar->transform(), 0, "装备"),
                       Tab("AchievementsTabButton", bar->transform(), 340, "成就"),
                       Tab("LockedTabButton", bar->transform(), 680, "锁定")};
    tabs->ControlledViews = {playView->GetComponent<TabMenuControlledView>(), storeView->GetComponent<TabMenuControlledView>(),
                             equipView->GetComponent<TabMenuControlledView>(), achievsView->GetComponent<TabMenuControlledView>(),
                             lockedView->GetComponent<TabMenuControlledView>()};
    tabs->DefaultTabIndex = 0;
    // Under the warehouse, which covers it while it shows: a modal screen takes every press over it.
    bar->transform()->SetSiblingIndex(warehouseLayer->transform()->GetSiblingIndex());
    // After the tabs, because it looks up the achievements button by the name given above.
    BuildAchievementsTab(achievsView, bar->transform()->Find("AchievementsTabButton"), root->transform());
    // A tab has one caption for both looks, so PlayScreen gets the same text twice.
    play->PlayButtonText = playCaption;
    play->PlayButtonActiveText = playCaption;
    // The play tab opens on the map.
    playView->ShowingEvent.AddListener(play, [p = Ref<PlayScreen>(play)] { if (p && !p->MapIsShowed()) p->ShowMapForce(); });
    menu->Tabs = tabs;
    menu->PlayScreen = play;
    menu->StoreScreen = store;
    menu->EquipmentScreen = equipView->GetComponent<PlayerEquipmentScreen>();
    menu->AchievsScreen = achievsView->GetComponent<TabMenuControlledView>();
    menu->LockedScreen = lockedView->GetComponent<TabMenuControlledView>();

    // The base screen keeps no record of its own: the play tab always opens on the map, the base's
    // opening has its own key and every module keeps its own record.

    // The home base behind the base screen.
    MenuBaseParts base;
    base.BaseView = baseView;
    base.Canvas = c;
    // These lookups go by names and paths set above, TopBar/Blueprint being the counter inside the
    // top bar; renaming an object there has to be repeated here.
    base.Background = c->Find("Background")->gameObject();
    base.Popups = popups->transform();
    base.BlueprintCounter = c->Find("TopBar/Blueprint")->gameObject()->GetComponent<RectTransform>();
    BuildMenuBase(base);
    PlaceMenuTutorials();
}
// A static whose construction at program start ties the scene name MainMenu to its builder;
// nothing in the file calls BuildMainMenu itself.
const SceneRecipeRegistration s_mainMenu("MainMenu", &BuildMainMenu);
}  // namespace
