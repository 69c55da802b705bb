#pragma once
// Scene and static events. A raise works on the listener list as it stood when the raise began: a listener
// removed during the raise still gets it, one added during it does not. A listener that throws is logged
// and the others still run.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace detail {
// Shared counter so nested raises of different events stay ordered.
uint64_t NextRaiseSerial();
uint64_t CurrentRaiseSerial();
void LogListenerException(const char* what);
}  // namespace detail

using ListenerToken = uint64_t;

template <class... Args>
class SceneEvent {
public:
    using Callback = std::function<void(Args...)>;

    SceneEvent() = default;
    SceneEvent(const SceneEvent&) = delete;
    SceneEvent& operator=(const SceneEvent&) = delete;

    ListenerToken AddListener(Callback callback) { return Add(std::move(callback), {}, false); }
    // Silenced (and dropped) once the bound object is gone.
    ListenerToken AddListener(const Ref<Object>& bound, Callback callback) { return Add(std::move(callback), bound, true); }
    template <class T>
    ListenerToken AddListener(T* bound, Callback callback) { return Add(std::move(callback), Ref<Object>(bound), true); }

    bool RemoveListener(ListenerToken token) {
        for (auto& e : _listeners)
            if (e->token == token && !e->removed) {
                e->removed = true;
                e->removedAt = detail::CurrentRaiseSerial();
                if (_depth == 0) Compact();
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& e : _listeners) {
            if (!e->removed) {
                e->removed = true;
                e->removedAt = detail::CurrentRaiseSerial();
            }
        }
        if (_depth == 0) Compact();
    }
    // Room for `more` listeners than it has now, made up front (while a scene loads), so that adding them in
    // play, and adding them again after they were removed, allocates nothing.
    void Reserve(size_t more) {
        _listeners.reserve(_listeners.size() + more);
        for (auto& spare : _spares)
            if (!spare && more > 0) {
                spare = std::make_shared<Entry>();
                --more;
            }
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& e : _listeners)
            if (!e->removed && (!e->isBound || e->bound)) ++n;
        return n;
    }

    void Invoke(Args... args) {
        const uint64_t serial = detail::NextRaiseSerial();
        ++_depth;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Entry> e = _listeners[i];
            if (e->addedAt >= serial) continue;
            if (e->removed && e->removedAt < serial) continue;
            if (e->isBound && !e->bound) {
                e->removed = true;
                continue;
            }
            try {
                e->callback(args...);
            } catch (const std::exception& ex) {
                detail::LogListenerException(ex.what());
            } catch (...) {
                detail::LogListenerException("unknown exception");
            }
        }
        if (--_depth == 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        ListenerToken token;
        Callback callback;
        Ref<Object> bound;
        bool isBound = false;
        bool removed = false;
        uint64_t addedAt = 0;
        uint64_t removedAt = 0;
    };
    ListenerToken Add(Callback cb, Ref<Object> bound, bool isBound) {
        std::shared_ptr<Entry> e;
        for (auto& spare : _spares)
            if (spare) {
                e = std::move(spare);
                break;
            }
        if (e)
            *e = Entry{};
        else
            e = std::make_shared<Entry>();
        e->token = ++s_nextToken;
        e->callback = std::move(cb);
        e->bound = bound;
        e->isBound = isBound;
        e->addedAt = detail::CurrentRaiseSerial();
        _listeners.push_back(std::move(e));
        return _listeners.back()->token;
    }
    void Compact() {
        // A few removed entries nobody else holds are kept for the next Add: a listener that comes and goes
        // (a weapon's, at each swap) then allocates nothing. What they captured is released now, as before.
        for (auto& e : _listeners)
            if (e->removed && e.use_count() == 1)
                for (auto& spare : _spares)
                    if (!spare) {
                        e->callback = nullptr;
                        e->bound = {};
                        spare = std::move(e);
                        break;
                    }
        std::erase_if(_listeners, [](const std::shared_ptr<Entry>& e) { return !e || e->removed; });
    }

    std::vector<std::shared_ptr<Entry>> _listeners;
    std::shared_ptr<Entry> _spares[2];
    int _depth = 0;
    static inline ListenerToken s_nextToken = 0;
};

// Same contract for events that live in static storage.
template <class... Args>
class StaticEvent : public SceneEvent<Args...> {};
