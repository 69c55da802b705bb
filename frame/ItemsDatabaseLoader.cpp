/*
 * Loads the items database on request and optionally saves it on quit.
 */
#include "frame/ItemsDatabaseLoader.h"

#include "frame/ItemsDatabase.h"

void ItemsDatabaseLoader::Load() { ItemsDatabase::Load(); }

void ItemsDatabaseLoader::OnApplicationQuit() {
    if (SaveOnQuit) ItemsDatabase::Save();
}
