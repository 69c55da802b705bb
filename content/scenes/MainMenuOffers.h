#pragma once
class Transform;

// The menu's offers: the network clock, the offer hub with the carousel of open buttons, the per-level
// aid-kit offer and the timed weapon deal. `canvas` is the menu's canvas.
void PlaceMenuOffers(Transform* canvas);
