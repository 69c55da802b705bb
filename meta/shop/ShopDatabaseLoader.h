#pragma once
// Kept for scenes that carry it; the shop list loads itself on first use.
#include "platform/core/Object.h"

class ShopDatabaseLoader : public SceneComponent {};
