// The two callback shapes of the simulated SDKs: listener objects (network B, the analytics tracking answer) and
// multicast events (network A). Both are delivered from the SDK's frame step on the main thread, from a copy, so a
// callback may add or remove callbacks, or start another show, while a delivery is under way.
#pragma once
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/ref.h"

namespace engine {

/// Base of every SDK listener interface: an SDK never calls a listener that has been destroyed, even one that was
/// never removed.
class SdkListener {
public:
    SdkListener() = default;
    // A copy is a different listener: it must not share the original's liveness.
    SdkListener(const SdkListener&) : alive_(std::make_shared<char>()) {}
    SdkListener& operator=(const SdkListener&) { return *this; }
    virtual ~SdkListener() = default;

    /// Expires when this listener is destroyed.
    std::weak_ptr<const void> aliveToken() const { return alive_; }

private:
    std::shared_ptr<const void> alive_ = std::make_shared<char>();
};

/// The listeners of one SDK, added and removed by reference and walked safely during callbacks.
template <typename L>
class SdkListenerList {
public:
    /// Adds LISTENER once; adding it again changes nothing.
    void add(L& listener) {
        prune();
        if (contains(listener)) return;
        entries_.push_back({&listener, listener.aliveToken()});
    }
    /// Removes LISTENER; true when it was there.
    bool remove(L& listener) {
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.listener == &listener; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    /// True when LISTENER is added and alive.
    bool contains(const L& listener) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.listener == &listener && !e.alive.expired(); });
    }
    /// Number of live listeners.
    size_t size() const {
        return static_cast<size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.alive.expired(); }));
    }
    /// Calls CALL on every listener present when it starts that is still present and alive when its turn comes.
    template <typename F>
    void forEach(const char* what, F&& call) {
        prune();
        // The snapshot goes on a stack kept from call to call (a callback may deliver again meanwhile).
        const size_t mark = snapshot_.size();
        snapshot_.insert(snapshot_.end(), entries_.begin(), entries_.end());
        const size_t end = snapshot_.size();
        for (size_t i = mark; i < end; ++i) {
            const Entry e = snapshot_[i];
            if (!stillThere(e)) continue;
            try {
                call(*e.listener);
            } catch (const std::exception& ex) {
                // A listener's fault (an empty handle, say) must not stop the frame or the other listeners.
                log::error("{}: a listener failed: {}", what, ex.what());
            }
        }
        snapshot_.resize(mark);
    }

private:
    struct Entry {
        L* listener;
        std::weak_ptr<const void> alive;
    };
    bool stillThere(const Entry& e) const {
        if (e.alive.expired()) return false;
        // Same address and same liveness token: a new listener built where a removed one lived is not it.
        return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) {
            return x.listener == e.listener && !x.alive.owner_before(e.alive) && !e.alive.owner_before(x.alive);
        });
    }
    void prune() {
        std::erase_if(entries_, [](const Entry& e) { return e.alive.expired(); });
    }
    std::vector<Entry> entries_;
    std::vector<Entry> snapshot_;
};

/// Identifies one handler added to an SdkEvent; 0 is none.
using SdkHandlerId = uint64_t;

/// A multicast event: handlers are called in the order they were added.
template <typename... Args>
class SdkEvent {
public:
    using Handler = std::function<void(const Args&...)>;

    /// Adds HANDLER; with an OWNER (a behaviour or scene object) it is dropped once the owner is removed.
    SdkHandlerId add(Handler handler, Object* owner = nullptr) {
        if (!handler) return 0;
        handlers_.push_back({++lastId_, std::move(handler), Ref<Object>(owner), owner != nullptr});
        return lastId_;
    }
    /// Removes the handler ID; true when it was there.
    bool remove(SdkHandlerId id) {
        return std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    /// Removes every handler.
    void clear() { handlers_.clear(); }
    /// Number of handlers whose owner (if any) is still alive.
    size_t size() const {
        return static_cast<size_t>(
            std::count_if(handlers_.begin(), handlers_.end(), [](const Entry& e) { return alive(e); }));
    }
    /// Calls every handler present when it starts that has not been removed before its turn.
    void emit(const char* what, const Args&... args) {
        std::erase_if(handlers_, [](const Entry& e) { return !alive(e); });
        const auto snapshot = handlers_;
        for (const Entry& e : snapshot) {
            const bool present =
                std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& x) { return x.id == e.id; });
            if (!present || !alive(e)) continue;
            try {
                e.handler(args...);
            } catch (const std::exception& ex) {
                log::error("{}: an event handler failed: {}", what, ex.what());
            }
        }
    }

private:
    struct Entry {
        SdkHandlerId id;
        Handler handler;
        Ref<Object> owner;
        bool owned;
    };
    static bool alive(const Entry& e) { return !e.owned || static_cast<bool>(e.owner); }
    std::vector<Entry> handlers_;
    SdkHandlerId lastId_ = 0;
};

}  // namespace engine
