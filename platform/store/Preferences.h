#pragma once
// The persistent key-value store of the game: int, float and text values by text key.
// Reads come from memory; every write is committed to SQLite before it returns, so it survives the
// process dying. Flush also syncs the file to disk.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

class PreferenceStore {
public:
    static constexpr const char* FileName = "prefs.sqlite3";

    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float def = 0);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Flush();

    // Replaces the current store by the database file at path. A file that is not a usable store is
    // moved aside (kept as "<path>.corrupt-<timestamp>") and a fresh one is made. False when the file
    // could not be opened at all; the current store is then an empty in-memory one.
    static bool Open(const std::filesystem::path& path);
    // Opens FileName in Os::DataFolder().
    static bool OpenInDataFolder();
    // Replaces the current store by an empty in-memory one.
    static void OpenInMemory();
    // Closes the current store. The next call opens an in-memory store.
    static void Close();
    // File of the current store; empty when in memory.
    static std::filesystem::path CurrentPath();
    // Why the last Open or OpenInDataFolder returned false; empty after one that succeeded.
    static std::string LastOpenError();

    // Runs writes as one transaction (see PreferenceTransaction): all of them are stored or none. A
    // body that throws is rolled back (logged). True when the writes were stored.
    static bool Atomically(const std::function<void()>& writes);

    // Writes that reached the database since the store was opened: each statement, and each commit of
    // an outermost transaction.
    static int64_t WriteCount();
    // Test hook for crashes: the n-th write from now is the last one. Right after it, atFault runs (a
    // test kills its process there); without atFault the store goes quiet instead, as if the process
    // had died at that point: nothing more reaches the file (an open transaction is lost with the
    // connection), while values go on changing in memory. n <= 0 removes the hook; opening another
    // store removes it too.
    static void FailAfterWrites(int n, std::function<void()> atFault = {});

    class Store;
};

// Writes that belong together, stored all or nothing. While it is open, writes of this thread change the
// values at once (reads see them) and reach the file when the outermost transaction commits, in one SQLite
// transaction. Destroyed without Commit, it is rolled back: the file and the values are as before it.
// Other threads' store calls wait until it ends. Transactions nest: an inner Commit folds into the outer
// one, an inner rollback undoes only what the inner one wrote.
class PreferenceTransaction {
public:
    PreferenceTransaction();
    ~PreferenceTransaction();
    PreferenceTransaction(const PreferenceTransaction&) = delete;
    PreferenceTransaction& operator=(const PreferenceTransaction&) = delete;

    // True when the writes are stored (for an inner transaction: kept for the outer one). False when a
    // write or the commit failed, or the store was replaced meanwhile; what it wrote is then undone.
    bool Commit();
    // Undoes what it wrote. Nothing happens after Commit or a first Rollback.
    void Rollback();
    bool IsOpen() const { return _open; }

private:
    std::unique_lock<std::recursive_mutex> _lock;
    uint64_t _store = 0;
    int _depth = -1;
    bool _open = false;
};
