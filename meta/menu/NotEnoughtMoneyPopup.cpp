/*
 * Listens for failed payments while enabled and fills the popup from the event's amounts and the
 * currency's data. Buying from here only raises ClickBuyEvent, and its listeners do the rest.
 */
#include "meta/menu/NotEnoughtMoneyPopup.h"

#include "frame/player/UserData.h"
#include "meta/shop/ShopItemView.h"
#include "meta/shop/ShopPurchase.h"

void NotEnoughtMoneyPopup::OnEnable() {
    if (CurrencyManager* c = ShopPurchase::Currency())
        _token = c->NotEnoughEvent.AddListener(this, [this](int r, int h, CurrencyTypes t) { OnEvent(r, h, t); });
}

void NotEnoughtMoneyPopup::OnDisable() {
    if (CurrencyManager* c = ShopPurchase::Currency()) c->NotEnoughEvent.RemoveListener(_token);
    _token = 0;
}

void NotEnoughtMoneyPopup::OnEvent(int required, int have, CurrencyTypes currencyType) {
    CurrencyManager* c = ShopPurchase::Currency();
    // Without a currency manager a default item is used, so the shortage can still be shown.
    const CurrencyDataSO::Item data = c ? c->GetCurrencyData(currencyType) : CurrencyDataSO::Item{};
    if (Image* i = CurrencyIcon.Get()) i->sprite = data.IconMid.Get();
    if (Text* t = HeaderText.Get()) t->SetText(Header + ShopItemView::Upper(CurrencyTypeName(currencyType)));
    // Shows the gap, not the price: 500 required and 320 owned gives 180.
    if (Text* t = MoneyView.Get()) t->SetText("还差 " + std::to_string(required - have));
    // The two buttons take opposite values, so one of them is offered in either case.
    if (SceneObject* o = BuyButton.Get()) o->SetActive(data.CanBuy);
    if (SceneObject* o = OkButton.Get()) o->SetActive(!data.CanBuy);
    if (auto* p = Popup.Get()) p->Show();
}

void NotEnoughtMoneyPopup::OnClickBuyButton() {
    if (auto* p = Popup.Get()) p->Hide();
    ClickBuyEvent.Invoke();
}
