#pragma once
// Marks the grip or holster point of an item: its local pose is the offset by which the item hangs.
#include "platform/core/Object.h"

class ItemConnectPoint : public SceneComponent {};
