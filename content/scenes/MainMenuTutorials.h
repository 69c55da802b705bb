#pragma once
// The menu's guided steps on a new player's road: body armour, the first gun and the next mission on the
// first visit; the first upgrade and the first unlock later; the base's research room when the base opens.
// Placed after the rest of the menu scene is built (it covers the menu's controls).
void PlaceMenuTutorials();
