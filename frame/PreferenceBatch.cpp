#include "frame/PreferenceBatch.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

void PreferenceBatch::Put(const std::string& key, Value value) {
    for (Write& w : _writes)
        if (w.Key == key) {
            w.Val = std::move(value);
            return;
        }
    _writes.push_back({key, std::move(value)});
}

int PreferenceBatch::GetInt(const std::string& key, int def) const {
    for (const Write& w : _writes)
        if (w.Key == key) {
            if (const int* i = std::get_if<int>(&w.Val)) return *i;
            return def;
        }
    return PreferenceStore::GetInt(key, def);
}

void PreferenceBatch::Apply(const Write& w) {
    if (const int* i = std::get_if<int>(&w.Val))
        PreferenceStore::SetInt(w.Key, *i);
    else if (const std::string* s = std::get_if<std::string>(&w.Val))
        PreferenceStore::SetString(w.Key, *s);
    else
        PreferenceStore::DeleteKey(w.Key);
}

std::string PreferenceBatch::JournalText() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Write& w : _writes) {
        nlohmann::json e = {{"Key", w.Key}};
        if (const int* i = std::get_if<int>(&w.Val))
            e["Int"] = *i;
        else if (const std::string* s = std::get_if<std::string>(&w.Val))
            e["Text"] = *s;
        else
            e["Delete"] = true;
        list.push_back(std::move(e));
    }
    return list.dump();
}

void PreferenceBatch::Commit() {
    if (_writes.size() > 1) PreferenceStore::SetString(JournalKey, JournalText());
    for (const Write& w : _writes) Apply(w);
    if (_writes.size() > 1) PreferenceStore::DeleteKey(JournalKey);
    PreferenceStore::Flush();
    _writes.clear();
}

void PreferenceBatch::Recover() {
    if (!PreferenceStore::HasKey(JournalKey)) return;
    const std::string text = PreferenceStore::GetString(JournalKey);
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    std::vector<Write> writes;
    bool good = list.is_array();
    if (good)
        for (const auto& e : list) {
            if (!e.is_object() || !e.contains("Key") || !e["Key"].is_string()) {
                good = false;
                break;
            }
            Write w{e["Key"].get<std::string>(), Deleted{}};
            if (e.contains("Int") && e["Int"].is_number_integer())
                w.Val = e["Int"].get<int>();
            else if (e.contains("Text") && e["Text"].is_string())
                w.Val = e["Text"].get<std::string>();
            else if (!e.contains("Delete")) {
                good = false;
                break;
            }
            writes.push_back(std::move(w));
        }
    if (!good) {
        Log::Error("Pending writes record is unreadable; dropped: " + text.substr(0, 200));
    } else {
        for (const Write& w : writes) Apply(w);
        Log::Info("Finished " + std::to_string(writes.size()) + " pending write(s) of an interrupted save");
    }
    PreferenceStore::DeleteKey(JournalKey);
    PreferenceStore::Flush();
}
