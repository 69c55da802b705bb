#pragma once
// The autoplay's answer to offers: an offer popup over the menu is declined with its close button, as a
// player in a hurry would.
#include <string>

class Transform;

// The close button of an offer popup showing now, with the popup's name; nullptr when none shows.
Transform* ShownOfferCloseButton(std::string& popupName);
