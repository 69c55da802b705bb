/*
 * Builds the menu's lessons on a canvas of their own and ties them to controls the menu already
 * has, found by name, by type or through the equipment screen. Each lesson is a step object with
 * hidden content that carries the lesson's logic. Events chain some steps directly (armour to gun,
 * room presentation to research), while a starter holds a start condition for each step plus a
 * shared calm check. The menu and its base must therefore be built before PlaceMenuTutorials runs;
 * a missing menu controller, canvas or equipment screen stops it with a logged error.
 */
#include "content/scenes/MainMenuTutorials.h"

#include "content/templates/MenuWidgets.h"
#include "frame/LoadScreen.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/ui/CanvasFader2.h"
#include "frame/ui/UIScreenController.h"
#include "frame/ui/UIScreenStandalonePopup.h"
#include "levels/MissionSO.h"
#include "levels/tutorials/BaseTutorials.h"
#include "levels/tutorials/MenuPointerTutorials.h"
#include "levels/tutorials/TutorialStarter.h"
#include "levels/tutorials/TutorialsHandler.h"
#include "levels/tutorials/UpgradeWeaponTutorial.h"
#include "meta/base/IsoCameraMover.h"
#include "meta/base/MetaBaseController.h"
#include "meta/base/MetaBaseModule.h"
#include "meta/base/ResearchRoom.h"
#include "meta/menu/EquipStoreScreen.h"
#include "meta/menu/MainMenuController.h"
#include "meta/menu/PlayerEquipmentScreen.h"
#include "meta/menu/RifleUpgradeScreen.h"
#include "meta/shop/PageStoreScreen.h"
#include "meta/shop/ShopDatabase.h"
#include "meta/shop/ShopPurchase.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

using namespace MenuWidgets;
using Vorn::UISystem::UIScreenView;
using Vorn::UISystem::UIScreenController;

namespace {
const Color kPointer{1, 0.85f, 0.2f, 0.35f};
const Color kSlide{0.1f, 0.12f, 0.15f, 0.92f};

// Looks up a control below root and returns null with a logged error when root, the object or its
// RectTransform is missing. A null root is accepted, so the result of another FindDeep can be
// passed straight in.
RectTransform* Named(Transform* root, const std::string& name) {
    Transform* t = root ? root->FindDeep(name) : nullptr;
    RectTransform* r = t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!r) Log::Error("The menu's tutorials find no control " + name);
    return r;
}

// A pointer: a lit frame that takes the tap, with its caption above it.
Button* Pointer(const std::string& name, Transform* parent, const std::string& caption = "点这里 ▼") {
    RectTransform* r = Box(name, parent, {0.5f, 0.5f}, {0, 0}, {100, 100}, &kPointer);
    auto* button = r->gameObject()->AddComponent<Button>();
    Text* hint = Label("Hint", r->transform(), {0.5f, 1}, {0, 40}, caption, 34, {360, 50});
    hint->color = Color(1, 0.85f, 0.2f, 1);
    hint->raycastTarget = false;
    r->gameObject()->SetActive(false);
    return button;
}

// Makes a step whose own object is left switched on while its content starts off. The content is
// handed back through the reference, overwriting the caller's variable, so a lesson's components
// must be added to it before the next Step call.
TutorialObject* Step(const std::string& id, Transform* parent, SceneObject*& content) {
    SceneObject* o = SceneObject::Create("Tutorial_" + id, parent);
    auto* step = o->AddComponent<TutorialObject>();
    step->ID = id;
    content = Fill("Content", o->transform())->gameObject();
    content->SetActive(false);
    step->Content = content;
    return step;
}

// Asked every frame of the menu: walked in place, no list built.
bool AnyPopupShown() {
    bool shown = false;
    // The callback returns true to end the walk at the first visible popup. That matters because
    // each call overwrites shown: going on to a hidden popup would turn the answer back to false.
    // A popup without a view counts as hidden.
    VisitObjectsOfType<Vorn::UISystem::UIScreenStandalonePopup>(false, [&](Vorn::UISystem::UIScreenStandalonePopup* popup) {
        shown = popup->PopupView && popup->PopupView->gameObject()->activeInHierarchy();
        return shown;
    });
    return shown;
}

// Without a currency manager the player counts as having nothing, so a lesson that needs a price
// above zero does not start.
int Count(CurrencyTypes type) {
    CurrencyManager* c = ShopPurchase::Currency();
    return c ? c->GetCount(type) : 0;
}
}  // namespace

void PlaceMenuTutorials() {
    auto* menu = FindObjectOfType<MainMenuController>(true);
    SceneObject* canvasObject = nullptr;
    for (SceneObject* o : AllSceneObjects())
        if (o->name == "MenuCanvas") canvasObject = o;
    if (!menu || !canvasObject || !menu->EquipmentScreen) {
        Log::Error("The menu's tutorials need the menu controller and its canvas");
        return;
    }
    Transform* c = canvasObject->transform();
    PlayerEquipmentScreen* equipment = menu->EquipmentScreen.Get();

    // Above every screen and popup of the menu.
    RectTransform* canvas = RectTransform::Create("TutorialCanvas");
    canvas->gameObject()->AddComponent<Canvas>()->sortingOrder = 50;
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    canvas->gameObject()->AddComponent<TutorialsHandler>();
    Transform* t = canvas->transform();

    // A control missing here is logged by Named and leaves a null origin; the lessons are still
    // built.
    RectTransform* equipTab = Named(c, "EquipmentTabButton");
    RectTransform* playTab = Named(c, "PlayTabButton");
    RectTransform* mainSlot = equipment->MainSlot ? equipment->MainSlot->GetComponent<RectTransform>() : nullptr;
    RectTransform* bodySlot = equipment->OutfitSlotBody ? equipment->OutfitSlotBody->GetComponent<RectTransform>() : nullptr;
    RectTransform* closePreview = Named(c->FindDeep("WeaponPreviewPopup"), "CloseButton");
    RectTransform* levelPlay = Named(c->FindDeep("LevelInfo"), "PlayButton");
    auto* mission = Resources::Load<MissionSO>("Missions/Mission_2");
    // The map point is named after the mission's key; if the asset does not load, the name falls
    // back to Point_Mission_2.
    RectTransform* missionPoint = Named(c, "Point_" + (mission ? mission->Key : std::string("Mission_2")));

    // Body armour.
    SceneObject* content = nullptr;
    TutorialObject* equipStep = Step("Menu_BuyEquip", t, content);
    auto* buyEquip = content->AddComponent<BuyEquipTutorial>();
    buyEquip->Tutorial = equipStep;
    buyEquip->MainMenu = menu;
    buyEquip->ButtonPointer = Pointer("TutorialPointer", content->transform());
    buyEquip->EquipButtonOrigin = equipTab;
    buyEquip->SlotOrigin = bodySlot;

    // The first gun, bought, worn, and the next mission (the second: the first is won by then).
    TutorialObject* weaponStep = Step("Menu_BuyWeapon", t, content);
    auto* buyWeapon = content->AddComponent<BuyWeaponTutorial>();
    buyWeapon->Tutorial = weaponStep;
    buyWeapon->MainMenu = menu;
    buyWeapon->ButtonPointer = Pointer("TutorialPointer", content->transform());
    buyWeapon->ButtonMissionPointer = Pointer("MissionPointer", content->transform(), "选择任务 ▼");
    buyWeapon->EquipButtonOrigin = equipTab;
    buyWeapon->SlotOrigin = mainSlot;
    buyWeapon->ClosePopupOrigin = closePreview;
    buyWeapon->PlayButtonOrigin = playTab;
    buyWeapon->MissionButton = missionPoint;
    buyWeapon->PlayMissionOrigin = levelPlay;
    Ref<TutorialObject> weaponRef = weaponStep;
    // Finishing the armour step starts the gun step at once, in the same visit. The starter's
    // condition for the gun step covers the player who finished the armour step earlier and comes
    // back to the menu. The callback runs later, so it holds a Ref and tests it before use, as the
    // other listeners here do.
    equipStep->CompleteEvent.AddListener(weaponStep, [weaponRef] { if (weaponRef) weaponRef->Activate(); });

    // The first upgrade of that gun.
    TutorialObject* upgradeStep = Step("Menu_UpgradeWeapon", t, content);
    auto* upgrade = content->AddComponent<UpgradeWeaponTutorial>();
    upgrade->Tutorial = upgradeStep;
    upgrade->MainMenu = menu;
    if (EquipStoreScreen* store = equipment->EquipStore.Get())
        if (Transform* rifles = store->transform()->FindDeep("Rifles"))
            upgrade->RiflesScreen = rifles->gameObject()->GetComponent<PageRiflesStoreScreen>();
    upgrade->UpgradeScreen = FindObjectOfType<RifleUpgradeScreen>(true);
    upgrade->EquipButtonOrigin = equipTab;
    upgrade->StartButton = Pointer("UpgradeStartPointer", content->transform());
    upgrade->UpgradeButton = Pointer("UpgradePointer", content->transform(), "升级 ▼");
    upgrade->ParamButton = Pointer("ParamPointer", content->transform(), "选择参数 ▼")->GetComponent<RectTransform>();
    upgrade->BuyButton = Pointer("UpgradeBuyPointer", content->transform(), "购买升级 ▼");

    // The first unlock, once the blueprints for it are there.
    TutorialObject* unlockStep = Step("Menu_UnlockWeapon", t, content);
    auto* unlock = content->AddComponent<UnlockWeaponTutorial>();
    unlock->Tutorial = unlockStep;
    unlock->MainMenu = menu;
    unlock->PointerButton = Pointer("TutorialPointer", content->transform(), "解锁 ▼");
    unlock->EquipButtonOrigin = equipTab;
    unlock->EquipSlot = mainSlot;
    Ref<TutorialObject> unlockRef = unlockStep;
    Ref<UnlockWeaponTutorial> unlockTutorial = unlock;
    // An unlock that was not paid is reported as a failure: the step is not remembered.
    unlock->EndEvent.AddListener(unlockStep, [unlockRef, unlockTutorial] {
        if (!unlockRef || !unlockTutorial) return;
        // The end event carries no result, so Unlocked() decides between completing and failing.
        if (unlockTutorial->Unlocked())
            unlockRef->Complete();
        else
            unlockRef->Fail(unlockTutorial->TargetWeaponKey + " was not unlocked");
    });

    // The base: the research room shown, opened and its first blueprints collected.
    auto* mover = FindObjectOfType<IsoCameraMover>(true);
    MetaBaseModule* module = nullptr;
    // Both base lessons need this module: without it their view points are null and their start
    // conditions stay false, so the starter does not begin them.
    for (MetaBaseModule* m : FindObjectsOfType<MetaBaseModule>(true))
        if (m->gameObject()->name == "ResearchModule") module = m;
    auto* room = FindObjectOfType<ResearchRoom>(true);
    UIScreenView* baseView = nullptr;
    if (Transform* b = c->FindDeep("BaseScreen")) baseView = b->gameObject()->GetComponent<UIScreenView>();
    RectTransform* claim = baseView ? Named(baseView->transform(), "ClaimButton") : nullptr;

    TutorialObject* objectStep = Step("Base_UnlockObject", t, content);
    auto* present = content->AddComponent<UnlockObjectTutorial>();
    present->CameraMover = mover;
    present->ViewPoint = module ? module->transform() : nullptr;
    Ref<TutorialObject> objectRef = objectStep;
    // The end of the presentation completes the step, and that completion activates the research
    // step further down.
    present->StopEvent.AddListener(objectStep, [objectRef] { if (objectRef) objectRef->Complete(); });
    Label("Caption", content->transform(), {0.5f, 1}, {0, -240}, "新建筑: 研究室", 44, {900, 60});

    TutorialObject* researchStep = Step("Base_Research", t, content);
    auto* research = content->AddComponent<UnlockResearchTutorial>();
    research->CameraMover = mover;
    research->ViewPoint = module ? module->transform() : nullptr;
    research->Module = module;
    research->ResearchRoom = room;
    RectTransform* locker = Fill("AreaLocker", content->transform());
    auto* lockerImage = locker->gameObject()->AddComponent<Image>();
    lockerImage->color = Color(0, 0, 0, 0.45f);
    // The dimming image does not catch taps, so it does not block the controls below it.
    lockerImage->raycastTarget = false;
    auto* group = locker->gameObject()->AddComponent<CanvasGroup>();
    auto* fader = locker->gameObject()->AddComponent<CanvasFader2>();
    fader->CanvasGroup = group;
    fader->FadeTime = 0.5f;
    research->AreaLocker = fader;
    RectTransform* slidesRoot = Fill("Slides", content->transform());
    slidesRoot->gameObject()->AddComponent<UIScreenController>();
    auto* slides = slidesRoot->gameObject()->AddComponent<SlidesTutorial>();
    // The loop bound and the fixed indexes 1 (claim hint) and 3 (OK button) below rely on there
    // being four texts. Adding or removing one means changing them too.
    const char* texts[] = {"这是你的基地", "研究室已开放: 领取蓝图", "蓝图用于解锁新武器", "研究室会持续生产蓝图"};
    for (int i = 0; i < 4; ++i) {
        UIScreenView* slide = Screen("Slide" + std::to_string(i), slidesRoot->transform());
        RectTransform* panel = Box("Panel", slide->transform(), {0.5f, 1}, {0, -200}, {1000, 110}, &kSlide);
        panel->GetComponent<Image>()->raycastTarget = false;
        Label("Text", panel->transform(), {0.5f, 0.5f}, {0, 0}, texts[i], 40, {960, 80});
        slides->Slides.emplace_back(slide);
    }
    // The second slide points at the claim control; the last one is closed by the player.
    if (claim) {
        // The frame is a child of the second slide, so it can show only with that slide. Unlike
        // the frames made by Pointer it takes no taps: they are left to the real claim button,
        // whose added listener reports the claim to the research lesson.
        RectTransform* frame = Box("ClaimHint", slides->Slides[1]->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100}, &kPointer);
        frame->GetComponent<Image>()->raycastTarget = false;
        frame->gameObject()->AddComponent<TutorialHint>()->Target = claim;
        Text* hint = Label("Hint", frame->transform(), {0.5f, 1}, {0, 40}, "点这里 ▼", 34, {360, 50});
        hint->raycastTarget = false;
        Ref<UnlockResearchTutorial> researchRef = research;
        claim->GetComponent<Button>()->onClick.AddListener(research, [researchRef] { if (researchRef) researchRef->OnGetBlueprints(); });
    }
    Button* ok = TextButton("SlidesOkButton", slides->Slides[3]->transform(), {0.5f, 1}, {0, -330}, {260, 90}, "OK", Accent, 36);
    Ref<SlidesTutorial> slidesRef = slides;
    ok->onClick.AddListener(slides, [slidesRef] { if (slidesRef) slidesRef->NextSlide(); });
    research->Slides = slides;
    Ref<TutorialObject> researchRef = researchStep;
    slides->EndEvent.AddListener(researchStep, [researchRef] { if (researchRef) researchRef->Complete(); });
    // Leads straight from the presentation to the research lesson in one visit; the starter's
    // research condition covers a presentation completed earlier.
    objectStep->CompleteEvent.AddListener(researchStep, [researchRef] { if (researchRef) researchRef->Activate(); });
    // Leaving the base before collecting ends the lesson as failed: it does not hold the menu.
    if (baseView) {
        Ref<UnlockResearchTutorial> r = research;
        // The base screen can be left at other times too, so each branch first checks that its own
        // step is the active one. Research fails only while the blueprints are not taken: after
        // the claim, leaving no longer fails it. The presentation has no such exception and fails
        // whenever it is cut short.
        baseView->HidingEvent.AddListener(researchStep, [researchRef, r, objectRef] {
            if (researchRef && r && TutorialsHandler::ActiveTutorialObject() == researchRef->gameObject() && !r->BlueprintsTaken())
                researchRef->Fail("the base was left before the blueprints were collected");
            if (objectRef && TutorialsHandler::ActiveTutorialObject() == objectRef->gameObject())
                objectRef->Fail("the base was left during its presentation");
        });
    }

    // When each step may start.
    auto* starter = canvas->gameObject()->AddComponent<TutorialStarter>();
    Ref<LoadScreen> loader = menu->Loader;
    // No popup may be visible and no loading may be running. A menu without a loader counts as not
    // loading.
    starter->Calm = [loader] { return !AnyPopupShown() && !(loader && loader->IsLoading()); };
    // Later lessons wait for a later visit: the first one ends by starting a mission.
    const bool firstGunBefore = weaponStep->IsCompleted();
    Ref<TutorialObject> equipRef = equipStep;
    Ref<UIScreenView> baseRef = baseView;
    Ref<MetaBaseModule> moduleRef = module;
    // True while the base screen is visible, the base is unlocked and the research module is still
    // locked. Once the module is unlocked, the starter begins neither base lesson. A missing
    // screen or module gives false before anything is called on it.
    auto baseOpen = [baseRef, moduleRef] {
        return baseRef && baseRef->gameObject()->activeInHierarchy() && MetaBase::MetaBaseController::BaseUnlocked() && moduleRef &&
               !moduleRef->IsUnlocked();
    };
    // The store's lessons come back from the first mission: the menu opens then, and the first gun is
    // bought for the mission after it.
    auto* firstMission = Resources::Load<MissionSO>("Missions/Mission_1");
    if (!firstMission) Log::Error("The menu's tutorials find no first mission: the store's lessons stay off");
    Ref<MissionSO> firstRef = firstMission;
    auto firstMissionWon = [firstRef] { return firstRef && firstRef->IsComplite(); };
    // Each entry pairs a step with its start condition. Say the first mission is won and no lesson
    // is done: the armour step qualifies and the gun step waits for it. firstGunBefore was read
    // once above and is copied into the lambdas, so finishing the gun step in this visit leaves it
    // false, and the upgrade and unlock lessons wait until the menu is set up again.
    starter->Steps = {
        {equipStep, firstMissionWon},
        {weaponStep, [equipRef, firstMissionWon] { return equipRef && equipRef->IsCompleted() && firstMissionWon(); }},
        {upgradeStep, [firstGunBefore] { return firstGunBefore && ShopDatabase::IsBuyed("Weapon_MP5"); }},
        {unlockStep,
         [firstGunBefore] {
             if (!firstGunBefore) return false;
             ShopItemSO* famas = nullptr;
             // The order of these tests matters: GetFromKey must succeed before famas is read. The
             // lesson qualifies while the weapon is locked and its price is in hand: for a price
             // of 10, a count of 9 keeps it waiting and 10 is enough.
             return ShopDatabase::GetFromKey("Famas", famas) && !ShopDatabase::IsUnlocked("Famas") &&
                    Count(famas->UnlockCurrency.Type) >= famas->UnlockCurrency.Value;
         }},
        {objectStep, baseOpen},
        {researchStep, [objectRef, baseOpen] { return objectRef && objectRef->IsCompleted() && baseOpen(); }},
    };
}
