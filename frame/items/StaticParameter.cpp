/*
 * Reads a parameter into a copy that replaces the original only when all four members pass.
 */
#include "frame/items/StaticParameter.h"

#include "platform/core/Assets.h"

bool StaticParameter::Read(const nlohmann::json& json) {
    if (!json.is_object()) return false;
    StaticParameter next = *this;
    // A missing or null member counts as success, so only a present value that cannot be read
    // fails.
    auto ok = [&](const char* key, auto& field) {
        auto it = json.find(key);
        if (it == json.end() || it->is_null()) return true;
        return JsonRead::Field(json, key, field);
    };
    if (!ok("Key", next.Key) || !ok("ValueI", next.ValueI) || !ok("ValueF", next.ValueF) || !ok("ValueS", next.ValueS))
        return false;
    *this = std::move(next);
    return true;
}
