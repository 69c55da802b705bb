#pragma once
// Writes that belong together (a price and what it paid for), gathered first and then stored in one
// store transaction, so a crash at any moment leaves either none or all of them.
#include <string>
#include <variant>
#include <vector>

class PreferenceBatch {
public:
    void SetInt(const std::string& key, int value) { Put(key, value); }
    void SetString(const std::string& key, const std::string& value) { Put(key, value); }
    void DeleteKey(const std::string& key) { Put(key, Deleted{}); }
    // The value this batch will leave, or the stored one.
    int GetInt(const std::string& key, int def = 0) const;
    bool Empty() const { return _writes.empty(); }

    // Stores every write in one transaction; false (nothing stored) when the store refused it. The batch
    // is empty afterwards.
    bool Commit();

private:
    struct Deleted {};
    using Value = std::variant<int, std::string, Deleted>;
    struct Write {
        std::string Key;
        Value Val;
    };
    void Put(const std::string& key, Value value);
    static void Apply(const Write& write);
    std::vector<Write> _writes;
};
