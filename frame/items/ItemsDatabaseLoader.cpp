/*
 * Forwards to the static catalogue; quitting saves item state only when SaveOnQuit is set.
 */
#include "frame/items/ItemsDatabaseLoader.h"

#include "frame/items/ItemsDatabase.h"

void ItemsDatabaseLoader::Load() { ItemsDatabase::Load(); }

void ItemsDatabaseLoader::OnApplicationQuit() {
    if (SaveOnQuit) ItemsDatabase::Save();
}
