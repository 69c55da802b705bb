/*
 * Queues an offer when its object is enabled on a listed level, and stores that level once the
 * popup shows. The hub later calls Show, and the dialog's result, whatever the answer, sets the
 * end flag the hub waits for.
 */
#include "meta/offers/PerLevelOfferController.h"

#include <algorithm>

#include "levels/LevelManager.h"
#include "meta/offers/OffersHub.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"

void PerLevel_SpecialOfferController::OnEnable() {
    _showEnd = false;
    const int current = LevelManager::GlobalLevelIndex();
    const int last = PreferenceStore::GetInt(GetKey(), 0);
    // With levels 3 and 7 listed and 3 stored, entering 3 again queues nothing, while 7 passes.
    if (!ShowOnLevels.empty() && last < current &&
        std::find(ShowOnLevels.begin(), ShowOnLevels.end(), current) != ShowOnLevels.end()) {
        SpecialOffersHub::AddOffer(this);
        return;
    }
    _showEnd = true;
}

void PerLevel_SpecialOfferController::Show() {
    DialogPopup* popup = nullptr;
    SpecialOfferDialog* dialog = SpecialOfferDialog::Build(Popup, GetKey(), *this, popup);
    if (!dialog) {
        // Nothing to show counts as a decline; nothing is stored, so the offer may show another time.
        _showEnd = true;
        return;
    }
    _dialog = dialog;
    dialog->ResultEvent.AddListener(this, [this](SpecialOfferDialog::ResponseTypes a) { OnOfferResult(a); });
    popup->Show();
    PreferenceStore::SetInt(GetKey(), LevelManager::GlobalLevelIndex());
}

void PerLevel_SpecialOfferController::OnOfferResult(SpecialOfferDialog::ResponseTypes) { _showEnd = true; }

// Stores -1 and not 0, so that last < current also holds at index 0.
void PerLevel_SpecialOfferController::ResetLevel() { PreferenceStore::SetInt(GetKey(), -1); }

