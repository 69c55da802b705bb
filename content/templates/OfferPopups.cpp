// The offer popups: each a dialog under the popup container with its success and failure confirmations,
// and the open button a postponed timed offer leaves in the menu.
#include "content/templates/OfferPopups.h"

#include "content/templates/MenuWidgets.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/ui/DialogPopup.h"
#include "frame/ui/SuccessfulActionView.h"
#include "meta/offers/OfferDialog.h"
#include "meta/offers/OfferWeaponItem.h"
#include "meta/offers/TimeOfferOpenButton.h"
#include "meta/shop/ShopPurchase.h"
#include "services/RewardedVideoController.h"

using namespace MenuWidgets;

namespace {
const Color kBar{0.12f, 0.14f, 0.18f, 0.97f};
const Color kGrey{0.3f, 0.3f, 0.33f, 1};
const Color kGreen{0.2f, 0.6f, 0.3f, 1};
const Color kRed{0.75f, 0.22f, 0.2f, 1};
const Color kGold{0.8f, 0.65f, 0.15f, 1};

// A confirmation over the panel: a coloured band with its caption, hidden until the answer plays it.
SuccessfulActionView* Confirmation(const std::string& name, Transform* panel, const std::string& caption, const Color& color) {
    RectTransform* r = Box(name, panel, {0.5f, 0.5f}, {0, 0}, {560, 150}, &color);
    r->gameObject()->AddComponent<CanvasGroup>();
    Label("Caption", r->transform(), {0.5f, 0.5f}, {0, 0}, caption, 44, {540, 80});
    // A thin bar along the bottom of the band. The Filled type makes the image draw only the part
    // given by its fill amount, from one side to the other, which lets the view animate it as
    // MarkView.
    RectTransform* mark = Box("Mark", r->transform(), {0.5f, 0}, {0, 12}, {500, 8}, &Accent);
    auto* image = mark->gameObject()->GetComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    auto* view = r->gameObject()->AddComponent<SuccessfulActionView>();
    view->MarkView = image;
    view->StayDelay = 1;
    r->gameObject()->SetActive(false);
    return view;
}

// The popup's controller object and its popup screen with a dimmed backdrop and a panel.
DialogPopup* PopupFrame(const char* name, Transform* parent, Vector2 size, Transform*& panel) {
    // The DialogPopup sits on the root and the visible screen is its child, so the logic stays on
    // an object apart from the one that is shown and hidden. `panel` is an output: callers pass a
    // null pointer and get back the transform to which they add their content.
    RectTransform* root = Fill(name, parent);
    auto* popup = root->gameObject()->AddComponent<DialogPopup>();
    // The dialog hides the popup itself once the answer has played its confirmation.
    popup->HideAfterReply = false;
    Vorn::UISystem::UIScreenView* view = Screen("PopupView", root->transform(), true);
    // The backdrop's Image is on the screen object itself, which fills its parent, so the dimming
    // covers everything behind the panel.
    view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    popup->PopupView = view;
    panel = Box("Panel", view->transform(), {0.5f, 0.5f}, {0, 0}, size, &kBar)->transform();
    return popup;
}

// Puts the dialog on the popup's own object and connects the parts both offers share: owner, two
// confirmations and the close button. It is a template so that each builder gets its concrete
// dialog type back and can set the fields only that type has.
template <class Dialog>
Dialog* AddDialog(DialogPopup* popup, Transform* panel, const std::string& success, const std::string& failure) {
    auto* dialog = popup->gameObject()->AddComponent<Dialog>();
    dialog->OwnerPopup = popup;
    dialog->SuccessfulNotification = Confirmation("SuccessView", panel, success, kGreen);
    dialog->FailureNotification = Confirmation("FailureView", panel, failure, kRed);
    Button* close = TextButton("CloseOfferButton", panel, {1, 1}, {-50, -50}, {80, 80}, "X", kGrey, 40);
    // Closing counts as an answer: it goes through the dialog as a cancel instead of hiding the
    // popup directly.
    close->onClick.AddListener(dialog, [d = Ref<Dialog>(dialog)] { if (d) d->SendCancel(); });
    return dialog;
}

// The watch button only starts the video. The items are added by the SuccessEvent listener, so
// nothing is granted at the tap itself. The 2 in both captions is plain text, so a change to
// VideoRewardCount has to be made there as well.
SceneObject* BuildAidKitVideo(Transform* parent) {
    Transform* panel = nullptr;
    DialogPopup* popup = PopupFrame("AidKitVideoOffer", parent, {900, 560}, panel);
    auto* dialog = AddDialog<SpecialOfferDialog_VideoReward>(popup, panel, "获得 医疗包 x2", "视频未完成");
    Label("Header", panel, {0.5f, 1}, {0, -60}, "特别奖励", 48, {800, 70});
    Label("Text", panel, {0.5f, 0.5f}, {0, 60}, "观看视频，免费获得 2 个医疗包", 34, {820, 60});
    // Box takes the colour by pointer and reads it during the call, so a named local is needed to
    // have an address to pass.
    const Color white = Color::white();
    Image* icon = Box("Icon", panel, {0.5f, 0.5f}, {0, -40}, {120, 120}, &white)->GetComponent<Image>();
    icon->sprite = Resources::Load<Sprite>("Icons/AidKit");
    icon->raycastTarget = false;
    Button* watch = TextButton("WatchVideoButton", panel, {0.5f, 0}, {0, 80}, {400, 100}, "观看视频", Accent, 38);
    auto* video = popup->gameObject()->AddComponent<RewardedVideoController>();
    video->Placement = "SpecialOffer";
    video->ControlledButton = watch->gameObject();
    watch->onClick.AddListener(video, [v = Ref<RewardedVideoController>(video)] { if (v) v->Show(); });
    dialog->RewardedVideoController = video;
    dialog->SuccessEvent.AddListener(dialog, [] {
        PlayerEquipmentData::AddItemCount(OfferPopups::VideoRewardItem, OfferPopups::VideoRewardCount);
    });
    return popup->gameObject();
}

// Pays the deal and owns the weapon, unlocked, in one transaction; an owned weapon is taken without paying.
bool BuyDeal() { return ShopPurchase::BuyUnlocked(OfferPopups::DealWeapon, {CurrencyTypes::Gold, OfferPopups::DealGold}); }

// The same two-halves layout as the store's stat rows, but larger: 360 wide, with the caption and
// the value 180 each. Both versions are in unnamed namespaces, so the equal names do not clash.
ShopItemParamView* Param(const std::string& name, Transform* parent, Vector2 offset, const std::string& caption) {
    RectTransform* r = Box(name, parent, {0.5f, 0.5f}, offset, {360, 40});
    Label("Caption", r->transform(), {0, 0.5f}, {90, 0}, caption, 28, {180, 40}, TextAnchor::MiddleLeft);
    auto* p = r->gameObject()->AddComponent<ShopItemParamView>();
    p->ValueView = Label("Value", r->transform(), {1, 0.5f}, {-90, 0}, "0", 28, {180, 40}, TextAnchor::MiddleRight);
    return p;
}

// One deal is described by the constants in OfferPopups: DealWeapon picks both the item shown on
// the card and the weapon BuyDeal hands over, and DealGold gives both the button's caption and the
// price charged. Keep using them in both places, or the player would see one offer and pay for
// another.
SceneObject* BuildWeaponDeal(Transform* parent) {
    Transform* panel = nullptr;
    DialogPopup* popup = PopupFrame("WeaponDealOffer", parent, {1000, 700}, panel);
    auto* dialog = AddDialog<SpecialOfferDialog>(popup, panel, "购买成功", "金币不足");
    // A refused payment leaves the deal open for another try (or the close button).
    dialog->DontHideAfterFail = true;
    Label("Header", panel, {0.5f, 1}, {0, -60}, "限时特惠", 50, {800, 70});
    dialog->TimeView = Label("TimeLeft", panel, {0.5f, 1}, {0, -120}, "-", 36, {600, 50});
    dialog->TimeView->color = Accent;

    // The 820 wide card has two columns. The left labels are anchored at a quarter of the width,
    // 205 from the left edge, and reach from 15 to 395 at their widest; the stat rows are centred
    // 200 right of the middle and cover 430 to 790. The rows step down by 55.
    RectTransform* cardRect = Box("WeaponCard", panel, {0.5f, 0.5f}, {0, 0}, {820, 300}, &kGrey);
    Transform* card = cardRect->transform();
    auto* item = cardRect->gameObject()->AddComponent<SpecialOfferWeaponItem>();
    item->WeaponShopItem = AssetRef<WeaponShopItemSO>(std::string("Shop/") + OfferPopups::DealWeapon);
    item->NameView = Label("Name", card, {0.25f, 1}, {0, -50}, "", 44, {380, 60});
    item->PowerView = Label("Power", card, {0.25f, 0.5f}, {0, -10}, "", 32, {380, 50});
    Label("PowerMaxCaption", card, {0.25f, 0}, {-50, 60}, "最高战力", 26, {160, 40});
    item->PowerMaxView = Label("PowerMax", card, {0.25f, 0}, {70, 60}, "", 26, {120, 40});
    item->DamageView = Param("Damage", card, {200, 90}, "伤害");
    item->FireRateView = Param("FireRate", card, {200, 35}, "射速");
    item->AccuracyView = Param("Accuracy", card, {200, -20}, "准度");
    item->AmmoView = Param("Ammo", card, {200, -75}, "弹药");

    Button* buy = TextButton("BuyDealButton", panel, {0.5f, 0}, {0, 80}, {420, 100},
                             std::to_string(OfferPopups::DealGold) + " 金币  购买", kGold, 38);
    // The dialog is tested before BuyDeal runs, so no gold is taken when there is no dialog left
    // to report to. The purchase result then selects the reply: true sends success, false sends
    // failure, after which the deal stays open because of DontHideAfterFail.
    buy->onClick.AddListener(dialog, [d = Ref<SpecialOfferDialog>(dialog)] {
        if (!d) return;
        if (BuyDeal())
            d->SendSuccess();
        else
            d->SendFailure();
    });
    return popup->gameObject();
}

// Stacks two lines in a 100 high button: the caption is moved up by 18 and the time sits 22 below
// the centre, which puts them 40 apart. The time shows "-" until TimeView is written. The button
// is handed to TimeOfferOpenButton through GetButton, and no click listener is added here.
SceneObject* BuildOpenButton(Transform* parent) {
    Button* b = TextButton("TimeOfferButton", parent, {0.5f, 0.5f}, {0, 0}, {260, 100}, "", kGold, 30);
    auto* open = b->gameObject()->AddComponent<TimeOfferOpenButton>();
    open->GetButton = b;
    Text* caption = b->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    caption->SetText("限时特惠");
    caption->GetComponent<RectTransform>()->SetAnchoredPosition({0, 18});
    open->TimeView = Label("Time", b->transform(), {0.5f, 0.5f}, {0, -22}, "-", 28, {250, 40});
    return b->gameObject();
}

// These objects exist only for what their constructors do when the program's statics are
// initialised; nothing reads them afterwards. A new popup needs its own line here with its own key
// and id.
const TemplateRegistration s_aid(OfferPopups::AidKitVideo, "offer-aidkit-video", &BuildAidKitVideo);
const TemplateRegistration s_deal(OfferPopups::WeaponDeal, "offer-weapon-deal", &BuildWeaponDeal);
const TemplateRegistration s_button(OfferPopups::OpenButton, "offer-open-button", &BuildOpenButton);
}  // namespace
