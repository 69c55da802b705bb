#pragma once
// Writes that belong together (a price and what it paid for), committed so that a crash at any moment
// leaves either none or all of them. The store commits each write on its own, so a batch of several
// first stores the whole set as one journal record, applies it, then drops the journal; a start that
// finds a journal applies it again (every entry is a final value, so applying twice is harmless).
#include <string>
#include <variant>
#include <vector>

class PreferenceBatch {
public:
    static constexpr const char* JournalKey = "PendingWrites";

    void SetInt(const std::string& key, int value) { Put(key, value); }
    void SetString(const std::string& key, const std::string& value) { Put(key, value); }
    void DeleteKey(const std::string& key) { Put(key, Deleted{}); }
    // The value this batch will leave, or the stored one.
    int GetInt(const std::string& key, int def = 0) const;
    bool Empty() const { return _writes.empty(); }

    // Applies every write; the batch is empty afterwards.
    void Commit();
    // The journal text of the pending writes (what Commit stores first).
    std::string JournalText() const;

    // Finishes a commit that a crash interrupted. A journal that does not read is logged and dropped.
    static void Recover();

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
