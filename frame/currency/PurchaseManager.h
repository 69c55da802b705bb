#pragma once
// Registry of owned keys, stored as a count under "Purchase_" + key. A key is owned only while its count is
// exactly 1. Writes are not flushed here (the store commits every write anyway).
#include <string>

#include "platform/core/Events.h"
#include "platform/core/Object.h"

class PurchaseManager : public SceneComponent {
public:
    static inline Ref<PurchaseManager> Instance;
    // (key, owned); raised after every change.
    static inline StaticEvent<const std::string&, bool> PurchaseEvent;
    // Kept for scenes that set it; the prefix is fixed.
    std::string PurchasePrefix = "Purchase_";

    void Awake() override;

    static void Purchase(const std::string& key);
    static void Purchase(const std::string& key, int count);
    static bool IsPurchased(const std::string& key);
    static int GetPurchasedCount(const std::string& key);
    static void Cancel(const std::string& key);
    static void Delete(const std::string& key);

    static std::string KeyOf(const std::string& key) { return "Purchase_" + key; }
};
