/*
 * Awake claims Instance before loading, and OnDestroy saves only for that same instance, so a
 * spare copy cannot overwrite the stored record.
 */
#include "frame/player/UserData.h"

#include "platform/core/Log.h"

void UserData::Awake() {
    if (Instance) return;
    Instance = this;
    if (EquipmentData) EquipmentData->Load();
    else Log::Error("UserData has no equipment data", gameObject());
    if (ItemsLoader) ItemsLoader->Load();
    else Log::Error("UserData has no items loader", gameObject());
}

void UserData::OnDestroy() {
    if (Instance.Get() != this) return;
    if (EquipmentData) EquipmentData->Save();
}
