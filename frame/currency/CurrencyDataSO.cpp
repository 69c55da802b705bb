/*
 * Fills the per-currency table from JSON. Entries it cannot use are logged and skipped, and the
 * old table is replaced only once the whole list has been walked.
 */
#include "frame/currency/CurrencyDataSO.h"

REGISTER_DATA_ASSET(CurrencyDataSO);

void CurrencyDataSO::Read(const Json& json) {
    const Json* list = JsonRead::List(json, "Items");
    if (!list) return;
    std::vector<Item> items;
    for (const Json& e : *list) {
        if (!e.is_object()) {
            Log::Error(fmt::format("Currency data '{0}': an entry is not an object", name));
            continue;
        }
        Item item;
        // A missing CurrencyType is accepted and keeps the default, Money; only a present value
        // that cannot be parsed drops the entry.
        if (auto t = e.find("CurrencyType"); t != e.end() && !ParseCurrencyType(*t, item.CurrencyType)) {
            Log::Error(fmt::format("Currency data '{0}': unknown currency type {1}", name, t->dump()));
            continue;
        }
        JsonRead::Field(e, "IconSmall", item.IconSmall);
        JsonRead::Field(e, "IconMid", item.IconMid);
        JsonRead::Field(e, "IcomBig", item.IcomBig);
        JsonRead::Field(e, "CanBuy", item.CanBuy);
        JsonRead::Field(e, "Max", item.Max);
        items.push_back(std::move(item));
    }
    Items = std::move(items);
}
