/*
 * Changes one character's head key in memory; without a record it returns silently, while a bad
 * index is logged. The key is not checked against the catalogue.
 */
#include "actors/player/OutfitSetter.h"

#include "frame/player/UserData.h"
#include "platform/core/Log.h"

void OutfitSetter::SetHead(int characterIndex, const std::string& key) {
    UserData* root = UserData::Instance.Get();
    PlayerEquipmentData* record = root ? root->EquipmentData.Get() : nullptr;
    if (!record) return;
    if (characterIndex < 0 || characterIndex >= static_cast<int>(record->Characters.size())) {
        Log::Warning(fmt::format("OutfitSetter: no character {0}", characterIndex), gameObject());
        return;
    }
    record->Characters[static_cast<size_t>(characterIndex)].EquipHead = key;
}
