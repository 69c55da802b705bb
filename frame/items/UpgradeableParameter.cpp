/*
 * Steps an index through a list of levels, sums their power and reads the whole parameter from
 * JSON. Read does not compare the index with the number of items, so it may lie outside the list;
 * At and GetPower each deal with that case themselves.
 */
#include "frame/items/UpgradeableParameter.h"

#include <algorithm>

#include "frame/ClampToInt32.h"
#include "platform/core/Assets.h"

int UpgradeableParameter::Clamp(int i) const {
    // An empty list is answered first, because std::clamp would get an upper bound of -1, below
    // its lower one. With 3 items, 7 becomes 2 and -1 becomes 0.
    if (Items.empty()) return 0;
    return std::clamp(i, 0, static_cast<int>(Items.size()) - 1);
}

const UpgradeableParameter::Item& UpgradeableParameter::At(int i) const {
    // Static, so the reference returned for a level outside the list stays valid after the call.
    static const Item empty;
    if (!InRange(i)) {
        LogOutOfRange(i);
        return empty;
    }
    return Items[static_cast<size_t>(i)];
}

void UpgradeableParameter::LogOutOfRange(int i) const {
    Log::Error(fmt::format("Parameter '{0}' has no level {1} (it has {2})", PPKey, i, Items.size()));
}

int UpgradeableParameter::GetPower() const {
    int64_t sum = 0;
    // Power is cumulative: with powers 10, 20 and 30 and Index 1 the result is 30. An index past
    // the end counts every item, and a negative one gives 0.
    const int last = std::min(Index, static_cast<int>(Items.size()) - 1);
    for (int i = 0; i <= last; ++i) sum += Items[static_cast<size_t>(i)].Power;
    return ClampToInt32(sum);
}

int UpgradeableParameter::GetMaxPower() const {
    int64_t sum = 0;
    for (const Item& item : Items) sum += item.Power;
    return ClampToInt32(sum);
}

bool UpgradeableParameter::Upgrade() {
    if (!CanUpgrade()) return false;
    // Only the index moves; no price is taken and nothing is stored here.
    ++Index;
    return true;
}

bool UpgradeableParameter::DegradeTION() {
    if (Index <= 0) return false;
    --Index;
    return true;
}

namespace {
// Missing or null counts as success and leaves the field as it was, so false means a present value
// that could not be read.
template <class T>
bool Optional(const nlohmann::json& json, const char* key, T& field) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return true;
    return JsonRead::Field(json, key, field);
}
}  // namespace

bool UpgradeableParameter::Read(const nlohmann::json& json) {
    if (!json.is_object()) return false;
    // All changes go to a copy, so a failure anywhere, even in the last item's prices, leaves this
    // object as it was.
    UpgradeableParameter next = *this;
    if (!Optional(json, "PPKey", next.PPKey) || !Optional(json, "Index", next.Index)) return false;
    // Takes a name or a number from 0 to 2. Unlike the members read through Optional, an explicit
    // null is refused here.
    if (auto it = json.find("ValueType"); it != json.end()) {
        if (it->is_string()) {
            const auto& s = it->get_ref<const std::string&>();
            if (s == "Int") next.ValueType = ValueTypes::Int;
            else if (s == "Float") next.ValueType = ValueTypes::Float;
            else if (s == "String") next.ValueType = ValueTypes::String;
            else return false;
        } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= 2) {
            next.ValueType = static_cast<ValueTypes>(it->get<int>());
        } else {
            return false;
        }
    }
    if (auto it = json.find("Items"); it != json.end()) {
        if (!it->is_array()) return false;
        // A present list replaces the old items instead of adding to them, and an empty one clears
        // them; without the member they stay.
        next.Items.clear();
        for (const auto& e : *it) {
            if (!e.is_object()) return false;
            Item item;
            if (!Optional(e, "ValueI", item.ValueI) || !Optional(e, "ValueF", item.ValueF) ||
                !Optional(e, "ValueS", item.ValueS) || !Optional(e, "Price", item.Price) ||
                !Optional(e, "PriceGold", item.PriceGold) || !Optional(e, "Power", item.Power))
                return false;
            if (auto p = e.find("Prices"); p != e.end()) {
                if (!p->is_array()) return false;
                for (const auto& pe : *p) {
                    // Starts from the defaults, so an entry giving only a Value of 10 is a price
                    // of 10 Money.
                    PriceItem price;
                    if (!price.Read(pe)) return false;
                    item.Prices.push_back(price);
                }
            }
            next.Items.push_back(std::move(item));
        }
    }
    *this = std::move(next);
    return true;
}
