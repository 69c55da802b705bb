/*
 * Switches the gold tank between locked and unlocked, pays its accrued gold into the wallet, and
 * sells it through a popup. Every state change goes through Apply, which ends by trying to
 * collect; the timed item's count event tries again later. Buy wires the popup's buttons to
 * Purchase, which stores price and ownership together, then raises the purchase event and answers
 * the popup. Purchase does not switch the lock state itself.
 */
#include "meta/base/LockedTank.h"

#include "frame/ClampToInt32.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/currency/PurchaseManager.h"
#include "frame/player/UserData.h"
#include "frame/ui/ButtonValueIcon.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace {
CurrencyManager* Wallet() {
    // The user's own currency manager takes precedence; the global instance is the fallback.
    if (UserData* user = UserData::Instance.Get())
        if (CurrencyManager* c = user->Currency.Get()) return c;
    return CurrencyManager::Instance.Get();
}
}  // namespace

void LockedTank::Start() {
    Ref<LockedTank> self = this;
    if (TimeItem* gold = GoldGen.Get()) gold->CountUpdateEvent.AddListener(this, [self] { if (self) self->CollectItems(); });
}

void LockedTank::SetUnlockState(bool unlocked) {
    _isUnlocked = unlocked;
    Apply();
}

void LockedTank::Apply() {
    if (TimeItem* gold = GoldGen.Get()) gold->gameObject()->SetActive(_isUnlocked);
    if (Renderer* r = GetRenderer.Get()) r->SetSharedMaterial(_isUnlocked ? NormalMaterial : LockedMaterial);
    if (LockedObject) LockedObject->SetActive(!_isUnlocked);
    if (NormalObject) NormalObject->SetActive(_isUnlocked);
    // This pays out just when the tank has gone locked; after an unlock CollectItems returns at
    // once.
    CollectItems();
}

void LockedTank::CollectItems() {
    TimeItem* gold = GoldGen.Get();
    if (_isUnlocked || !gold) return;
    // The amount comes from the store, under the item's own key, not from the item object.
    const int accrued = PreferenceStore::GetInt(gold->GetItemCountKey(), 0);
    if (accrued <= 0) return;
    CurrencyManager* wallet = Wallet();
    if (!wallet) {
        // The count is left untouched here, so a later call can still pay it.
        Log::Error("Gold tank: no currency manager, gold kept in the tank", gameObject());
        return;
    }
    // The gold and the emptied tank go together, so a crash cannot pay the same gold twice.
    PreferenceStore::Atomically([&] {
        wallet->Add(CurrencyTypes::Gold, accrued);
        gold->Count(0);
    });
}

void LockedTank::OnBuyed() {
    if (TimeItem* gold = GoldGen.Get()) gold->ResetAll();
}

void LockedTank::Buy() {
    DialogPopup* popup = nullptr;
    if (!DialogPopup::TryBuild(BuyDialog, popup)) return;
    _activePopup = popup;
    Ref<LockedTank> self = this;
    for (int i = 0; i < 2; ++i) {
        // A popup with fewer than two buttons is allowed; the absent ones are skipped.
        Button* button = i < static_cast<int>(popup->Buttons.size()) ? popup->Buttons[static_cast<size_t>(i)] : nullptr;
        if (!button) continue;
        if (i < static_cast<int>(Prices.size()))
            if (auto* caption = button->gameObject()->GetComponentInChildren<ButtonValueIcon>(true))
                caption->SetText(std::to_string(Prices[static_cast<size_t>(i)].Value));
        button->onClick.AddListener(this, [self, i] { if (self) self->Purchase(i); });
    }
    popup->Show();
}

void LockedTank::Purchase(int button) {
    // The offer dialog of the popup answers (with its confirmation); a bare dialog popup answers itself.
    DialogPopup* popup = _activePopup.Get();
    SpecialOfferDialog* dialog = SpecialOfferDialog::Of(popup);
    auto answer = [popup, dialog](int result) {
        if (dialog)
            dialog->SendResponse(result > 0 ? SpecialOfferDialog::ResponseTypes::Success : SpecialOfferDialog::ResponseTypes::Cancel);
        else if (popup)
            popup->Reply(result);
    };
    CurrencyManager* wallet = Wallet();
    const std::string key = PurchaseActivator ? PurchaseActivator->Key : std::string();
    // An empty key is refused before any money moves, because the ownership could not be recorded
    // under it. Buttons above 1 are refused even if more prices are listed.
    if (button < 0 || button >= static_cast<int>(Prices.size()) || button > 1 || !wallet || key.empty()) {
        Log::Warning("Gold tank: nothing to buy with button " + std::to_string(button), gameObject());
        answer(-1);
        return;
    }
    const PriceItem& price = Prices[static_cast<size_t>(button)];
    // A shortage is settled before the transaction opens, so nothing has to be undone.
    if (!wallet->CanRemove(price.Type, price.Value)) {
        wallet->TryRemove(price.Type, price.Value);  // raises the not-enough event
        answer(-1);
        return;
    }
    // The price and the ownership it bought are one transaction.
    PreferenceTransaction transaction;
    const bool paid = wallet->TryRemove(price.Type, price.Value);
    if (paid) PreferenceStore::SetInt(PurchaseManager::KeyOf(key), 1);
    // Commit is reached only if the price was paid; a failure of either step rolls back both
    // writes.
    if (!paid || !transaction.Commit()) {
        transaction.Rollback();
        Log::Error("Gold tank: the purchase was not stored", gameObject());
        // Raised after the rollback, so that listeners can refresh a balance shown during the
        // attempt.
        wallet->UpdateEvent.Invoke();
        answer(-1);
        return;
    }
    // Listeners hear of the purchase only once it is committed, and before the popup is answered.
    PurchaseManager::PurchaseEvent.Invoke(key, true);
    answer(1);
}
