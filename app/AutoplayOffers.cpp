/*
 * Walks the special-offer dialogs and answers with the first whose popup view and close button are
 * both active in the hierarchy.
 */
#include "app/AutoplayOffers.h"

#include "meta/offers/OfferDialog.h"
#include "platform/core/Object.h"

Transform* ShownOfferCloseButton(std::string& popupName) {
    for (SpecialOfferDialog* dialog : FindObjectsOfType<SpecialOfferDialog>()) {
        DialogPopup* popup = dialog->OwnerPopup.Get();
        if (!popup || !popup->PopupView || !popup->PopupView->gameObject()->activeInHierarchy()) continue;
        Transform* close = popup->transform()->FindDeep("CloseOfferButton");
        if (!close || !close->gameObject()->activeInHierarchy()) continue;
        // Written only on a hit: with nullptr the caller's string keeps its old value.
        popupName = popup->gameObject()->name;
        return close;
    }
    return nullptr;
}
