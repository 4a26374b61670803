// One time-sorted queue serves delayed calls, routine wake-ups and delayed removals.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/ref.h"

namespace engine {

class Behaviour;
struct MethodInfo;

struct TimerEntry {
    enum class Kind : uint8_t { Call, Routine, Remove };
    double due = 0;
    uint64_t sequence = 0;
    Kind kind = Kind::Call;
    Ref<Object> target;                  // the behaviour (calls, routines) or what to remove
    const MethodInfo* method = nullptr;  // calls
    uint64_t routine = 0;                // routines
    uint32_t epoch = 0;                  // calls: the owner's cancel epoch when scheduled
    float interval = 0;                  // repeating calls
    bool rearmed = false;                // a repeat's next run: it may catch up within the same pass
};

class TimerQueue {
public:
    /// Adds an entry; its sequence number keeps equal due times in scheduling order.
    void push(TimerEntry entry);
    /// Pops every entry due at NOW (within kElapsedTolerance) that was scheduled before this pass began (or re-armed by
    /// it), in (due, sequence) order.
    template <typename Handler>
    void runDue(double now, Handler&& handle) {
        const uint64_t limit = nextSequence_;
        std::vector<TimerEntry> later = std::move(spare_);  // a buffer that has grown already, when there is one
        later.clear();
        while (!heap_.empty() && reached(now, heap_.front().due)) {
            std::pop_heap(heap_.begin(), heap_.end(), Later{});
            TimerEntry e = heap_.back();
            heap_.pop_back();
            if (e.sequence >= limit && !e.rearmed) {
                later.push_back(e);  // scheduled during this pass: wait for the next one
                continue;
            }
            handle(e);
        }
        for (auto& e : later) {
            heap_.push_back(e);
            std::push_heap(heap_.begin(), heap_.end(), Later{});
        }
        spare_ = std::move(later);
    }
    /// True when a live call entry of OWNER with METHOD (any when null) and EPOCH is pending.
    bool hasCall(const Object& owner, const MethodInfo* method, uint32_t epoch) const;
    /// Number of pending entries (live or stale).
    size_t size() const { return heap_.size(); }
    /// Drops everything.
    void clear() { heap_.clear(); }

private:
    struct Later {
        bool operator()(const TimerEntry& a, const TimerEntry& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    std::vector<TimerEntry> heap_;  // a min-heap by (due, sequence)
    std::vector<TimerEntry> spare_;
    uint64_t nextSequence_ = 1;
};

}  // namespace engine
