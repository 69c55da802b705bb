#pragma once
// The player's soft currencies. Everything lives in the preference store (nothing is cached), so several
// managers always agree; every write is flushed.
#include <string>
#include <vector>

#include "frame/currency/CurrencyDataSO.h"
#include "frame/currency/CurrencyTypes.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class CurrencyManager : public SceneComponent {
public:
    struct CurrencyStartData {
        CurrencyTypes Type = CurrencyTypes::Money;
        int Value = 0;
    };

    // The first live instance.
    static inline Ref<CurrencyManager> Instance;

    std::vector<CurrencyStartData> StartData;
    AssetRef<CurrencyDataSO> CurrencyData;
    SceneEvent<> UpdateEvent;
    // (required, have, type)
    SceneEvent<int, int, CurrencyTypes> NotEnoughEvent;
    std::string PPPrefix = "currency_";

    void Awake() override;

    int GetStartData(CurrencyTypes type) const;
    CurrencyDataSO::Item GetCurrencyData(CurrencyTypes type) const;
    int GetCount(CurrencyTypes type) const;
    int GetCountMax(CurrencyTypes type) const;
    // Never below 0.
    void Add(CurrencyTypes type, int value);
    bool CanRemove(CurrencyTypes type, int value) const;
    // Unguarded: may store a negative count. TryRemove is the checked form.
    void Remove(CurrencyTypes type, int value);
    bool TryRemove(CurrencyTypes type, int value);

    std::string KeyOf(CurrencyTypes type) const { return PPPrefix + CurrencyTypeName(type); }

private:
    void Store(CurrencyTypes type, int64_t value);
};
