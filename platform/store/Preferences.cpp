#include "platform/store/Preferences.h"

#include "platform/core/Log.h"
#include "platform/core/Os.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <mutex>
#include <unordered_map>
#include <variant>

namespace {
using Value = std::variant<int, float, std::string>;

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
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_SCHEMA || primary == SQLITE_FORMAT;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK (type IN ('int','float','text')), "
    "value NOT NULL)";
}  // namespace

class PreferenceStore::Store {
public:
    explicit Store(std::filesystem::path path) : _path(std::move(path)) {}
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store() { CloseDb(); }

    // An empty path opens an in-memory database.
    OpenResult Open(std::string& error) {
        std::string name = _path.empty() ? std::string(":memory:") : _path.string();
        int rc = sqlite3_open_v2(name.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, error, OpenResult::Failed);
        sqlite3_busy_timeout(_db, 2000);
        sqlite3_extended_result_codes(_db, 1);

        if (!_path.empty()) {
            if ((rc = sqlite3_exec(_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
                return Fail(rc, error);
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
        return OpenResult::Ok;
    }

    const std::filesystem::path& Path() const { return _path; }

    const Value* Find(const std::string& key) const {
        auto it = _values.find(key);
        return it == _values.end() ? nullptr : &it->second;
    }

    void Put(const std::string& key, Value value) {
        if (_upsert) {
            BindKey(_upsert, key);
            sqlite3_bind_text(_upsert, 2, TypeName(value), -1, SQLITE_STATIC);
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

    void Erase(const std::string& key) {
        if (_delete) {
            BindKey(_delete, key);
            Run(_delete, "delete", key);
        }
        _values.erase(key);
    }

    void Clear() {
        if (_deleteAll) Run(_deleteAll, "delete all keys", "");
        _values.clear();
    }

    void Flush() {
        if (!_db || _path.empty()) return;
        int rc = sqlite3_exec(_db, "PRAGMA wal_checkpoint(FULL)", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) Log::Errorf("Preference store could not flush: {0}", sqlite3_errmsg(_db));
    }

    void CloseDb() {
        for (sqlite3_stmt** s : {&_upsert, &_delete, &_deleteAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (_db) sqlite3_close_v2(_db);
        _db = nullptr;
    }

private:
    OpenResult Fail(int rc, std::string& error, OpenResult kind = OpenResult::Unusable) {
        error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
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

    void Run(sqlite3_stmt* s, const char* what, const std::string& key) {
        int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE)
            Log::Errorf("Preference store could not {0} \"{1}\": {2}", what, key, sqlite3_errmsg(_db));
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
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
                Log::Warningf("Preference store skipped stored key \"{0}\": {1}", key, problem);
                continue;
            }
            _values.insert_or_assign(std::move(key), std::move(*value));
        }
        sqlite3_finalize(select);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    static std::string ColumnText(sqlite3_stmt* s, int column) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
    }

    static std::optional<Value> ReadValue(sqlite3_stmt* s, const std::string& type, std::string& problem) {
        int stored = sqlite3_column_type(s, 2);
        if (type == "int") {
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

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::unordered_map<std::string, Value> _values;
};

namespace {
std::mutex g_mutex;
std::unique_ptr<PreferenceStore::Store> g_current;

std::unique_ptr<PreferenceStore::Store> MakeInMemory() {
    auto store = std::make_unique<PreferenceStore::Store>(std::filesystem::path());
    std::string error;
    // Without SQLite the store still works from its table alone.
    if (store->Open(error) != OpenResult::Ok) Log::Errorf("Preference store could not open in memory: {0}", error);
    return store;
}

PreferenceStore::Store& Current() {
    if (!g_current) g_current = MakeInMemory();
    return *g_current;
}

std::filesystem::path AsidePath(const std::filesystem::path& path) {
    Os::CalendarTime t = Os::Break(Os::UtcNow());
    std::string base = fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", path.string(), t.year, t.month,
                                   t.day, t.hour, t.minute, t.second);
    std::filesystem::path candidate = base;
    std::error_code ec;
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
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path companion = path.string() + suffix;
        if (std::filesystem::exists(companion, ec))
            std::filesystem::rename(companion, aside.string() + suffix, ec);
    }
    return true;
}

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
}  // namespace

int PreferenceStore::GetInt(const std::string& key, int def) {
    return Guarded("read", def, [&] {
        const Value* v = Current().Find(key);
        const int* i = v ? std::get_if<int>(v) : nullptr;
        return i ? *i : def;
    });
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    GuardedVoid("write", [&] { Current().Put(key, value); });
}

float PreferenceStore::GetFloat(const std::string& key, float def) {
    return Guarded("read", def, [&] {
        const Value* v = Current().Find(key);
        const float* f = v ? std::get_if<float>(v) : nullptr;
        return f ? *f : def;
    });
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    // SQLite keeps NaN as NULL, which the table refuses; keep the old value rather than half-write.
    if (std::isnan(value)) {
        Log::Errorf("Preference store refused NaN for \"{0}\"", key);
        return;
    }
    GuardedVoid("write", [&] { Current().Put(key, value); });
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) {
    return Guarded("read", def, [&] {
        const Value* v = Current().Find(key);
        const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
        return s ? *s : def;
    });
}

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
        g_current.reset();
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        auto store = std::make_unique<Store>(path);
        std::string error;
        OpenResult result = store->Open(error);
        if (result == OpenResult::Unusable) {
            std::filesystem::path aside;
            std::string moveError;
            if (!MoveAside(path, aside, moveError)) {
                Log::Errorf("Preference store {0} is not a usable database ({1}) and could not be moved aside "
                            "({2}); using an empty store in memory",
                            path.string(), error, moveError);
                g_current = MakeInMemory();
                return false;
            }
            Log::Errorf("Preference store {0} is not a usable database ({1}); moved it to {2} and started a "
                        "fresh store",
                        path.string(), error, aside.string());
            store = std::make_unique<Store>(path);
            result = store->Open(error);
        }
        if (result != OpenResult::Ok) {
            Log::Errorf("Preference store could not open {0} ({1}); using an empty store in memory", path.string(),
                        error);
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
