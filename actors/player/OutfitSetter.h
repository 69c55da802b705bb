#pragma once
// Writes a head outfit key into the equipment record (no event, no save).
#include <string>

#include "platform/core/Object.h"

class OutfitSetter : public SceneComponent {
public:
    int CharacterIndex = 0;

    void SetHead(const std::string& key) { SetHead(CharacterIndex, key); }
    void SetHead(int characterIndex, const std::string& key);
};
