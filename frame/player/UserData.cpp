#include "frame/player/UserData.h"

#include "frame/PreferenceBatch.h"
#include "platform/core/Log.h"

void UserData::Awake() {
    if (Instance) return;
    Instance = this;
    // A save that a crash cut short is finished before anything stored is read.
    PreferenceBatch::Recover();
    if (EquipmentData) EquipmentData->Load();
    else Log::Error("UserData has no equipment data", gameObject());
    if (ItemsLoader) ItemsLoader->Load();
    else Log::Error("UserData has no items loader", gameObject());
}

void UserData::OnDestroy() {
    if (Instance.Get() != this) return;
    if (EquipmentData) EquipmentData->Save();
}
