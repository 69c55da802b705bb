#pragma once
// The persistent key-value store of the game: int, float and text values by text key.
// Reads come from memory; every write is committed to SQLite before it returns, so it survives the
// process dying. Flush also syncs the file to disk.
#include <filesystem>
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

    class Store;
};
