#pragma once
// An offer shown once when the player reaches one of the chosen global level indices (on entering the
// scene that holds it). The index at which it last showed is stored under "SpecialOffer_" + Key.
#include <string>
#include <vector>

#include "meta/offers/OfferInterface.h"
#include "meta/offers/OfferDialog.h"
#include "platform/core/Object.h"

class ObjectTemplate;

class PerLevel_SpecialOfferController : public SceneComponent, public ISpecialOffer {
public:
    std::string Key = "ShowPreLevel_AID";
    std::vector<int> ShowOnLevels;
    const ObjectTemplate* Popup = nullptr;

    std::string GetKey() const override { return "SpecialOffer_" + Key; }
    bool IsShowEnd() const override { return _showEnd; }
    void SetIsShowEnd(bool value) override { _showEnd = value; }
    void Call() override { Show(); }

    void Show();
    void OnOfferResult(SpecialOfferDialog::ResponseTypes answer);
    // The offer may show again.
    void ResetLevel();
    // The dialog of the popup on show (none before, or once it is gone).
    SpecialOfferDialog* Dialog() const { return _dialog.Get(); }

    void OnEnable() override;

private:
    bool _showEnd = false;
    Ref<SpecialOfferDialog> _dialog;
};
