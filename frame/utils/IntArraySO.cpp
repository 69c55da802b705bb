#include "frame/utils/IntArraySO.h"

#include "platform/core/Log.h"

REGISTER_DATA_ASSET(IntArraySO);

void IntArraySO::Read(const Json& json) {
    auto it = json.find("Items");
    if (it == json.end()) return;
    if (!it->is_array()) {
        Log::Warning("IntArraySO " + name + ": Items is not a list");
        return;
    }
    Items.clear();
    for (const Json& v : *it) {
        if (v.is_number_integer()) Items.push_back(v.get<int>());
        else Log::Warning("IntArraySO " + name + ": an item that is not a whole number was skipped");
    }
}
