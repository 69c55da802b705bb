#pragma once
// The player's figure on the menu's equipment tab.
#include "platform/ui/Ui.h"

class PlayerPreview;

// Turns the picture rect into a live 3D view of the player's character in the stored equipment, drawn by
// its own camera away from the menu and turned with a finger on the picture.
PlayerPreview* PlaceMenuPlayerPreview(RectTransform* picture);
