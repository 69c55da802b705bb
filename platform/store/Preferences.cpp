/*
 * Serves typed key-value preferences from a table in memory and writes each change through to
 * SQLite. Reads and writes run under one recursive lock, and exceptions become a log line and a
 * fallback value. Opening loads the whole table; a file that is not a usable database is moved
 * aside, and any other failure leads to an empty store in memory. Transactions hold the lock, pair
 * each nesting depth with a savepoint and keep an undo list, so that the table and the database go
 * back together. A generation number ties a transaction to the store it began on.
 */
#include "platform/store/Preferences.h"

#include "platform/core/Log.h"
#include "platform/core/Os.h"

#include <sqlite3.h>

#include <cfloat>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace {
using Value = std::variant<int, float, std::string>;

// The index follows the order of the types in Value. These words are also stored in the type
// column and accepted by its CHECK, so all three must change together.
const char* TypeName(const Value& v) {
    switch (v.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "text";
    }
}

// Why a file could not be used as a store: a damaged or foreign file is moved aside, any other
// failure (locked, no permission, disk full) leaves the file alone.
enum class OpenResult { Ok, Unusable, Failed };

bool IsUnusableFileError(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT. SQLITE_ERROR counts as unusable because a prefs table with other
    // columns makes Prepare fail with it.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_SCHEMA || primary == SQLITE_FORMAT;
}

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with, which ReadValue checks.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK (type IN ('int','float','text')), "
    "value NOT NULL)";

// Numbers the stores from 1. A new store may be allocated at the address of the one it replaced,
// so a pointer could not tell them apart.
std::atomic<uint64_t> g_generations{0};
}  // namespace

// One database connection and the values loaded from it. Reads use the values alone. It has no
// lock of its own, so callers hold g_mutex.
class PreferenceStore::Store {
public:
    explicit Store(std::filesystem::path path) : _path(std::move(path)), _generation(++g_generations) {}
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store() { CloseDb(); }

    // An empty path opens an in-memory database.
    OpenResult Open(std::string& error) {
        std::string name = _path.empty() ? std::string(":memory:") : _path.string();
        int rc = sqlite3_open_v2(name.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Failed rather than Unusable, so a file that cannot even be opened is left where it is.
        if (rc != SQLITE_OK) return Fail(rc, error, OpenResult::Failed);
        sqlite3_busy_timeout(_db, 2000);
        sqlite3_extended_result_codes(_db, 1);

        if (!_path.empty()) {
            if ((rc = sqlite3_exec(_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
                return Fail(rc, error);
            // With WAL, NORMAL syncs at checkpoints instead of at each commit. A power cut can
            // lose the latest commits without damaging the file; Flush forces a checkpoint.
            if ((rc = sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
                return Fail(rc, error);
        }
        if ((rc = sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return Fail(rc, error);
        // Preparing the writes also checks that an existing table has the columns and key we need.
        if ((rc = Prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                          &_upsert)) != SQLITE_OK ||
            (rc = Prepare("DELETE FROM prefs WHERE key = ?1", &_delete)) != SQLITE_OK ||
            (rc = Prepare("DELETE FROM prefs", &_deleteAll)) != SQLITE_OK)
            return Fail(rc, error);
        if ((rc = Load()) != SQLITE_OK) return Fail(rc, error);
        // A store that cannot take a write must say so now, not lose the first win. Setting the version
        // to itself commits a page: a read-only file or folder, or a full disk, fails here.
        if (!_path.empty()) {
            if ((rc = sqlite3_exec(_db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr)) != SQLITE_OK)
                return Fail(rc, error, OpenResult::Failed);
        }
        return OpenResult::Ok;
    }

    const std::filesystem::path& Path() const { return _path; }

    // The pointer leads into the table and lasts until that key is erased or the table is cleared,
    // so it is used under the lock.
    const Value* Find(const std::string& key) const {
        auto it = _values.find(key);
        return it == _values.end() ? nullptr : &it->second;
    }

    uint64_t Generation() const { return _generation; }

    // Remember must run before the table changes, as it copies the old value. If the SQLite write
    // fails the table still takes the new value; inside a transaction the failure is noted and
    // Commit undoes both.
    void Put(const std::string& key, Value value) {
        Remember(key);
        if (Writing(_upsert)) {
            BindKey(_upsert, key);
            // SQLITE_STATIC means SQLite does not copy the text, so key and value must stay in
            // place until Run has cleared the bindings. That is why the value is moved into the
            // table last.
            sqlite3_bind_text(_upsert, 2, TypeName(value), -1, SQLITE_STATIC);
            // A float widens to a double exactly, so Load gets the same float back when it narrows
            // the number.
            if (auto* i = std::get_if<int>(&value))
                sqlite3_bind_int(_upsert, 3, *i);
            else if (auto* f = std::get_if<float>(&value))
                sqlite3_bind_double(_upsert, 3, *f);
            else {
                auto& s = std::get<std::string>(value);
                sqlite3_bind_text64(_upsert, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
            Run(_upsert, "write", key);
        }
        _values.insert_or_assign(key, std::move(value));
    }

    // For a key that is not stored the DELETE matches no row, yet it succeeds and counts as a
    // write.
    void Erase(const std::string& key) {
        Remember(key);
        if (Writing(_delete)) {
            BindKey(_delete, key);
            Run(_delete, "delete", key);
        }
        _values.erase(key);
    }

    void Clear() {
        // One SQL statement empties the database, but the undo list needs each key to rebuild the
        // table on rollback.
        for (const auto& [key, value] : _values) Remember(key);
        if (Writing(_deleteAll)) Run(_deleteAll, "delete all keys", "");
        _values.clear();
    }

    // A warning the first time a key is read as another type than the one it is stored as.
    void WarnType(const std::string& key, const Value& stored, const char* asked) {
        // The second member is false for a key seen before, so there is one warning per key and
        // store, whatever type is asked for next.
        if (!_typeWarned.insert(key).second) return;
        Log::Warningf("Preference \"{0}\" is stored as {1}, not {2}; the default is used", key, TypeName(stored),
                      asked);
    }

    // Returns the depth that Commit and Rollback need: 0 for the outermost transaction, with
    // savepoint t0, then 1 with t1. With no transaction open, SAVEPOINT starts one. Without a
    // database, or once quiet, the level works on the table alone and is not marked failed.
    int Begin() {
        const int depth = static_cast<int>(_levels.size());
        bool sql = false;
        if (_db && !_quiet) {
            const std::string savepoint = fmt::format("SAVEPOINT t{}", depth);
            int rc = sqlite3_exec(_db, savepoint.c_str(), nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                sql = true;
            else
                Log::Errorf("Preference store could not begin a transaction: {0}", sqlite3_errmsg(_db));
        }
        // Without its savepoint the transaction cannot be stored; its writes are undone at the end.
        _levels.push_back({_undo.size(), _db && !_quiet && !sql, sql});
        return depth;
    }

    bool Commit(int depth) {
        // Only the innermost level can be committed. With two open, depth 1 passes; depth 0 is
        // rolled back and takes the inner one with it.
        if (depth != static_cast<int>(_levels.size()) - 1) {
            Log::Error("Preference store: a transaction was ended out of order; it is undone");
            Rollback(depth);
            return false;
        }
        if (_levels.back().failed) {
            Log::Error("Preference store: a write of the transaction failed; the transaction is undone");
            Rollback(depth);
            return false;
        }
        if (_levels.back().sql && !_quiet) {
            const std::string release = fmt::format("RELEASE t{}", depth);
            int rc = sqlite3_exec(_db, release.c_str(), nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                Log::Errorf("Preference store could not commit a transaction: {0}", sqlite3_errmsg(_db));
                Rollback(depth);
                return false;
            }
            // Releasing an inner savepoint only merges it into the outer one, while releasing t0
            // commits. That commit counts as a write, so a transaction with two successful Puts
            // adds 3.
            if (depth == 0) CountWrite();
        }
        _levels.pop_back();
        // Undo entries of a committed inner level are kept until here, since an outer rollback
        // must still reverse them.
        if (_levels.empty()) {
            _undo.clear();
            if (_flushPending) {
                _flushPending = false;
                Flush();
            }
        }
        return true;
    }

    void Rollback(int depth) {
        // An inner transaction ended after its outer one was rolled back has a depth that no
        // longer exists, and nothing is left to undo.
        if (depth < 0 || depth >= static_cast<int>(_levels.size())) return;
        // Inner transactions left open go with it.
        const Level level = _levels[depth];
        // Level was copied first, because this drops its entry from the vector.
        _levels.resize(depth);
        if (level.sql && _db && !_quiet) {
            // ROLLBACK TO undoes the writes but leaves the savepoint open; RELEASE then removes
            // it.
            const std::string sql = fmt::format("ROLLBACK TO t{0}; RELEASE t{0}", depth);
            if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                Log::Errorf("Preference store could not undo a transaction: {0}", sqlite3_errmsg(_db));
                // Autocommit is off while a transaction is open. If it stayed open, later writes
                // would join it and not be committed.
                if (depth == 0 && !sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
        // Newest first. A key changed from 1 to 2 to 3 has undo entries 1 and 2; going backwards
        // restores 2, then 1, where forwards would end on 2.
        for (size_t i = _undo.size(); i > level.undoStart; --i) {
            Undo& u = _undo[i - 1];
            if (u.old)
                _values.insert_or_assign(u.key, std::move(*u.old));
            else
                _values.erase(u.key);
        }
        _undo.resize(level.undoStart);
        if (_levels.empty()) _flushPending = false;
    }

    int64_t Writes() const { return _writes; }

    void FailAfter(int n, std::function<void()> atFault) {
        // Counted from now: after 10 writes, n = 3 sets the mark at 13. Zero or a negative n turns
        // it off.
        _faultAt = n > 0 ? _writes + n : 0;
        _atFault = std::move(atFault);
    }

    void Flush() {
        if (!_db || _path.empty() || _quiet) return;
        if (!_levels.empty()) {
            // A checkpoint cannot run inside an open write transaction, so the outermost Commit
            // does it; an outermost rollback drops the request.
            _flushPending = true;
            return;
        }
        int rc = sqlite3_exec(_db, "PRAGMA wal_checkpoint(FULL)", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) Log::Errorf("Preference store could not flush: {0}", sqlite3_errmsg(_db));
    }

    void CloseDb() {
        // Statements are finalised before the connection closes. Finalising null does nothing, so
        // this also works after a half-finished Open and when called twice.
        for (sqlite3_stmt** s : {&_upsert, &_delete, &_deleteAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (_db) sqlite3_close_v2(_db);
        _db = nullptr;
    }

private:
    OpenResult Fail(int rc, std::string& error, OpenResult kind = OpenResult::Unusable) {
        // Read before CloseDb, because the message belongs to the connection.
        error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        // The default kind holds only if the code blames the file. A locked database (SQLITE_BUSY)
        // becomes Failed here and is not moved aside.
        if (kind == OpenResult::Unusable && !IsUnusableFileError(rc)) kind = OpenResult::Failed;
        CloseDb();
        _values.clear();
        return kind;
    }

    int Prepare(const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    }

    static void BindKey(sqlite3_stmt* s, const std::string& key) {
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    bool Writing(sqlite3_stmt* s) const { return s && !_quiet; }

    // Keeps the value a transaction replaces, to put it back if the transaction is undone.
    void Remember(const std::string& key) {
        if (_levels.empty()) return;
        auto it = _values.find(key);
        // An empty optional records that the key did not exist, and Rollback then erases it.
        _undo.push_back({key, it == _values.end() ? std::nullopt : std::optional<Value>(it->second)});
    }

    void Run(sqlite3_stmt* s, const char* what, const std::string& key) {
        int rc = sqlite3_step(s);
        // Makes the statement ready for its next use; clearing the bindings also drops the
        // pointers to the caller's text.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) {
            Log::Errorf("Preference store could not {0} \"{1}\": {2}", what, key, sqlite3_errmsg(_db));
            // Only the innermost level is marked, so an outer transaction can still be stored
            // after the inner one is undone.
            if (!_levels.empty()) _levels.back().failed = true;
            return;
        }
        CountWrite();
    }

    void CountWrite() {
        ++_writes;
        if (_faultAt <= 0 || _writes != _faultAt) return;
        // Cleared before the callback runs, so the fault fires once even if the callback writes.
        _faultAt = 0;
        if (_atFault)
            _atFault();
        else
            _quiet = true;
    }

    int Load() {
        sqlite3_stmt* select = nullptr;
        int rc = Prepare("SELECT key, type, value FROM prefs", &select);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            std::string key = ColumnText(select, 0);
            std::string type = ColumnText(select, 1);
            std::string problem;
            std::optional<Value> value = ReadValue(select, type, problem);
            if (sqlite3_column_type(select, 0) != SQLITE_TEXT) problem = "key is not text";
            if (!problem.empty() || !value) {
                // The row stays in the file. The key reads as missing until it is set again.
                Log::Warningf("Preference store skipped stored key \"{0}\": {1}", key, problem);
                continue;
            }
            _values.insert_or_assign(std::move(key), std::move(*value));
        }
        sqlite3_finalize(select);
        // SQLITE_DONE is the normal end of the rows; any other code, such as a damaged page met
        // halfway, makes Open fail.
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    static std::string ColumnText(sqlite3_stmt* s, int column) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        // The length is asked for after the text, so it is that of the UTF-8 form, and zero bytes
        // inside the text are kept.
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
    }

    static std::optional<Value> ReadValue(sqlite3_stmt* s, const std::string& type, std::string& problem) {
        int stored = sqlite3_column_type(s, 2);
        if (type == "int") {
            // Read as 64 bits first, so 2147483648 is refused instead of wrapping to a negative
            // int.
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (stored != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
                v > std::numeric_limits<int>::max()) {
                problem = "int value is not a 32-bit integer";
                return std::nullopt;
            }
            return Value(static_cast<int>(v));
        }
        if (type == "float") {
            double v = sqlite3_column_double(s, 2);
            // A whole number is accepted as a float. Infinity passes, as SetFloat allows it, but a
            // finite 1e300 is beyond FLT_MAX and is refused.
            if ((stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) || (std::isfinite(v) && std::fabs(v) > FLT_MAX)) {
                problem = "float value is not a float";
                return std::nullopt;
            }
            return Value(static_cast<float>(v));
        }
        if (type == "text") {
            if (stored != SQLITE_TEXT) {
                problem = "text value is not text";
                return std::nullopt;
            }
            return Value(ColumnText(s, 2));
        }
        problem = "unknown type \"" + type + "\"";
        return std::nullopt;
    }

    struct Undo {
        std::string key;
        std::optional<Value> old;
    };
    struct Level {
        // Size of the undo list when the level began; Rollback works back down to it.
        size_t undoStart;
        // Set by Begin when the savepoint could not be made and by Run when a write fails; Commit
        // then undoes the level.
        bool failed;
        bool sql;  // has its savepoint
    };

    std::filesystem::path _path;
    uint64_t _generation;
    std::vector<Undo> _undo;
    std::vector<Level> _levels;
    bool _flushPending = false;
    // Once set, no more SQL is sent and only the table changes. An open savepoint is then never
    // released, so closing the database discards its writes.
    bool _quiet = false;
    int64_t _writes = 0;
    int64_t _faultAt = 0;
    std::function<void()> _atFault;
    std::unordered_set<std::string> _typeWarned;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::unordered_map<std::string, Value> _values;
};

namespace {
// Recursive because a transaction holds it while the calls inside, such as SetInt within
// Atomically, lock it again.
std::recursive_mutex g_mutex;
std::unique_ptr<PreferenceStore::Store> g_current;
std::string g_openError;

std::unique_ptr<PreferenceStore::Store> MakeInMemory() {
    auto store = std::make_unique<PreferenceStore::Store>(std::filesystem::path());
    std::string error;
    // Without SQLite the store still works from its table alone.
    if (store->Open(error) != OpenResult::Ok) Log::Errorf("Preference store could not open in memory: {0}", error);
    // After a failed Open the statements are null, so Writing is false and Put changes only the
    // table.
    return store;
}

PreferenceStore::Store& Current() {
    // A call before Open or after Close gets an empty store in memory, and what it writes is not
    // kept on disk.
    if (!g_current) g_current = MakeInMemory();
    return *g_current;
}

std::filesystem::path AsidePath(const std::filesystem::path& path) {
    Os::CalendarTime t = Os::Break(Os::UtcNow());
    std::string base = fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", path.string(), t.year, t.month,
                                   t.day, t.hour, t.minute, t.second);
    std::filesystem::path candidate = base;
    std::error_code ec;
    // A name already taken within the same second gets -2, then -3.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) candidate = fmt::format("{}-{}", base, n);
    return candidate;
}

// Renames the file and its journal companions; nothing is deleted.
bool MoveAside(const std::filesystem::path& path, std::filesystem::path& aside, std::string& error) {
    aside = AsidePath(path);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // SQLite finds these files by the database's name, so they take the new name with it and do
    // not sit beside the fresh file. A failure here is ignored; only the main rename decides the
    // result.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path companion = path.string() + suffix;
        if (std::filesystem::exists(companion, ec))
            std::filesystem::rename(companion, aside.string() + suffix, ec);
    }
    return true;
}

// The result type comes from the fallback, which is returned after an exception, so callers get a
// value instead of a throw.
template <class F, class R>
R Guarded(const char* what, R fallback, F&& f) {
    try {
        std::lock_guard lock(g_mutex);
        return f();
    } catch (const std::exception& e) {
        Log::Errorf("Preference store {0} failed: {1}", what, e.what());
    } catch (...) {
        Log::Errorf("Preference store {0} failed", what);
    }
    return fallback;
}

template <class F>
void GuardedVoid(const char* what, F&& f) {
    Guarded(what, 0, [&] {
        f();
        return 0;
    });
}

// The stored value when it is of type T; `def` when there is none or (with a warning) one of another type.
template <class T>
T Read(const std::string& key, const T& def, const char* typeName) {
    return Guarded("read", def, [&] {
        PreferenceStore::Store& store = Current();
        const Value* v = store.Find(key);
        // Null when the key holds another type, with no conversion: a key stored as int 5 gives
        // GetFloat its default, not 5.0.
        const T* value = v ? std::get_if<T>(v) : nullptr;
        if (v && !value) store.WarnType(key, *v, typeName);
        return value ? *value : def;
    });
}
}  // namespace

int PreferenceStore::GetInt(const std::string& key, int def) { return Read(key, def, "int"); }

void PreferenceStore::SetInt(const std::string& key, int value) {
    GuardedVoid("write", [&] { Current().Put(key, value); });
}

float PreferenceStore::GetFloat(const std::string& key, float def) { return Read(key, def, "float"); }

void PreferenceStore::SetFloat(const std::string& key, float value) {
    // SQLite keeps NaN as NULL, which the table refuses; keep the old value rather than half-write.
    if (std::isnan(value)) {
        Log::Errorf("Preference store refused NaN for \"{0}\"", key);
        return;
    }
    GuardedVoid("write", [&] { Current().Put(key, value); });
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) { return Read(key, def, "text"); }

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    GuardedVoid("write", [&] { Current().Put(key, value); });
}

bool PreferenceStore::HasKey(const std::string& key) {
    return Guarded("read", false, [&] { return Current().Find(key) != nullptr; });
}

void PreferenceStore::DeleteKey(const std::string& key) {
    GuardedVoid("delete", [&] { Current().Erase(key); });
}

void PreferenceStore::DeleteAll() {
    GuardedVoid("delete", [&] { Current().Clear(); });
}

void PreferenceStore::Flush() {
    GuardedVoid("flush", [&] { Current().Flush(); });
}

bool PreferenceStore::Open(const std::filesystem::path& path) {
    return Guarded("open", false, [&] {
        // The old store is closed first, so reopening the same path does not compete with its own
        // connection. This holds even if the new path then fails.
        g_current.reset();
        g_openError.clear();
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        auto store = std::make_unique<Store>(path);
        std::string error;
        OpenResult result = store->Open(error);
        if (result == OpenResult::Unusable) {
            std::filesystem::path aside;
            std::string moveError;
            if (!MoveAside(path, aside, moveError)) {
                g_openError = fmt::format("{0} is not a usable database ({1}) and could not be moved aside ({2})",
                                          path.string(), error, moveError);
                Log::Errorf("Preference store {0}; using an empty store in memory", g_openError);
                g_current = MakeInMemory();
                return false;
            }
            Log::Errorf("Preference store {0} is not a usable database ({1}); moved it to {2} and started a "
                        "fresh store",
                        path.string(), error, aside.string());
            // The path is free now, so this makes a new file. A second failure is not moved aside
            // again but ends in the in-memory store below.
            store = std::make_unique<Store>(path);
            result = store->Open(error);
        }
        if (result != OpenResult::Ok) {
            // The folder's own state says more than SQLite's "unable to open database file".
            std::string reason = error;
            if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path(), ec))
                reason = std::filesystem::exists(path.parent_path(), ec) ? "it is not a folder"
                                                                          : "the folder cannot be made";
            g_openError = fmt::format("could not open {0} ({1})", path.string(), reason);
            Log::Errorf("Preference store {0}; using an empty store in memory", g_openError);
            // False still leaves a working store, but its values are lost when it is replaced or
            // closed.
            g_current = MakeInMemory();
            return false;
        }
        g_current = std::move(store);
        return true;
    });
}

bool PreferenceStore::OpenInDataFolder() { return Open(Os::DataFolder() / FileName); }

void PreferenceStore::OpenInMemory() {
    GuardedVoid("open", [&] { g_current = MakeInMemory(); });
}

void PreferenceStore::Close() {
    GuardedVoid("close", [&] { g_current.reset(); });
}

std::filesystem::path PreferenceStore::CurrentPath() {
    return Guarded("read", std::filesystem::path(), [&] { return Current().Path(); });
}

std::string PreferenceStore::LastOpenError() {
    return Guarded("read", std::string(), [&] { return g_openError; });
}

bool PreferenceStore::Atomically(const std::function<void()>& writes) {
    // After an exception the early returns destroy this object, and its destructor rolls the
    // writes back.
    PreferenceTransaction transaction;
    try {
        writes();
    } catch (const std::exception& e) {
        Log::Errorf("Preference store: a transaction failed and is undone: {0}", e.what());
        return false;
    } catch (...) {
        Log::Error("Preference store: a transaction failed and is undone");
        return false;
    }
    return transaction.Commit();
}

int64_t PreferenceStore::WriteCount() {
    return Guarded("read", int64_t{0}, [&] { return Current().Writes(); });
}

void PreferenceStore::FailAfterWrites(int n, std::function<void()> atFault) {
    // The setting belongs to the current store and goes with it when another is opened.
    GuardedVoid("configure", [&] { Current().FailAfter(n, std::move(atFault)); });
}

// The lock is held from here until Commit or Rollback, so calls from other threads wait and do not
// see half-made changes.
PreferenceTransaction::PreferenceTransaction() : _lock(g_mutex) {
    try {
        PreferenceStore::Store& store = Current();
        _store = store.Generation();
        _depth = store.Begin();
        _open = true;
    } catch (const std::exception& e) {
        Log::Errorf("Preference store could not begin a transaction: {0}", e.what());
    }
}

PreferenceTransaction::~PreferenceTransaction() {
    if (_open) Rollback();
}

bool PreferenceTransaction::Commit() {
    if (!_open) return false;
    // Cleared first, so the destructor does not roll back as well; Store::Commit undoes a failed
    // transaction itself.
    _open = false;
    bool stored = false;
    try {
        if (!g_current || g_current->Generation() != _store)
            Log::Error("Preference store was replaced during a transaction; its writes are not stored");
        else
            stored = g_current->Commit(_depth);
    } catch (const std::exception& e) {
        Log::Errorf("Preference store could not commit a transaction: {0}", e.what());
    }
    // Released now rather than at destruction, so a finished transaction still in scope does not
    // hold up other threads.
    _lock.unlock();
    return stored;
}

void PreferenceTransaction::Rollback() {
    if (!_open) return;
    _open = false;
    try {
        // If the store was replaced, closing its database already discarded the open writes, and
        // the new store must not be touched.
        if (g_current && g_current->Generation() == _store) g_current->Rollback(_depth);
    } catch (const std::exception& e) {
        Log::Errorf("Preference store could not undo a transaction: {0}", e.what());
    }
    _lock.unlock();
}
