#pragma once
// The base's gold tank: bought for in-game currency (two prices, one per button of its buy popup); while
// it works, gold accrues in its timed item, and the gold is paid into the wallet when it goes locked.
#include <vector>

#include "frame/GameStateEnablers.h"
#include "frame/currency/PriceItem.h"
#include "frame/ui/DialogPopup.h"
#include "meta/base/TimeItem.h"
#include "meta/offers/OfferDialog.h"
#include "platform/render/Rendering.h"

class LockedTank : public SceneComponent {
public:
    Ref<Renderer> GetRenderer;
    std::shared_ptr<Material> LockedMaterial, NormalMaterial;
    Ref<SceneObject> LockedObject, NormalObject;
    Ref<TimeItem> GoldGen;
    Ref<EnableIfPurchased> PurchaseActivator;
    const ObjectTemplate* BuyDialog = nullptr;
    std::vector<PriceItem> Prices;

    bool IsUnlocked() const { return _isUnlocked; }
    void SetUnlockState(bool unlocked);
    void Unlock() { SetUnlockState(true); }
    void Lock() { SetUnlockState(false); }
    void Buy();
    void OnBuyed();
    void CollectItems();
    // The buy popup's answer for a button; also what its buttons call.
    void Purchase(int button);
    DialogPopup* ActivePopup() const { return _activePopup.Get(); }
    SpecialOfferDialog* ActiveDialog() const { return SpecialOfferDialog::Of(_activePopup.Get()); }

    void Start() override;

private:
    void Apply();
    bool _isUnlocked = true;
    Ref<DialogPopup> _activePopup;
};
