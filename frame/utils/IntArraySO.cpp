/*
 * Loads the numbers from JSON; when the list cannot be read, the old items stay.
 */
#include "frame/utils/IntArraySO.h"

#include "platform/core/Log.h"

REGISTER_DATA_ASSET(IntArraySO);

void IntArraySO::Read(const Json& json) {
    const Json* list = JsonRead::List(json, "Items", "a list of whole numbers");
    if (!list) return;
    Items.clear();
    for (const Json& v : *list) {
        // 3 is kept, while 3.5 is skipped with a warning.
        if (v.is_number_integer()) Items.push_back(v.get<int>());
        else Log::Warning("IntArraySO " + name + ": an item that is not a whole number was skipped");
    }
}
