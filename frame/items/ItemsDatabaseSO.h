#pragma once
// The item catalogue: every item, in the order every enumeration sees. Items are asset paths in the JSON.
#include <vector>

#include "frame/items/ItemDataSO.h"
#include "platform/core/Assets.h"

class ItemsDatabaseSO : public DataAsset {
public:
    std::vector<Ref<ItemDataSO>> Items;

    template <class T>
    std::vector<T*> GetItemsOfType() const {
        std::vector<T*> out;
        for (const auto& item : Items)
            if (auto* t = dynamic_cast<T*>(item.Get())) out.push_back(t);
        return out;
    }

    void Read(const Json& json) override;
};
